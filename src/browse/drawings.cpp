#include "browse/drawings.h"

#include <QPointer>

#include "app/app_state.h"
#include "browse/drawing_windows.h"
#include "data/routines.h"
#include "data/subtables.h"
#include "platform/grid.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

// True when a file table holds at least one stored row: both marks, and a
// piece after the first row mark (the renderer makes one data row per piece).
bool holdsDrawings(const QString& files) {
    return files.contains(packed::kRowMark) && files.contains(packed::kCellMark) &&
           text::split(files, packed::kRowMark).size() > 1;
}

}  // namespace

void viewRecordDrawings(Window* mainWindow, Grid* recordGrid) {
    if (!recordGrid) return;
    const int row = recordGrid->currentRow();
    const int lastColumn = recordGrid->columnCount() - 1;
    if (row <= 0 || lastColumn < 0) return;
    AppState& state = appState();
    if (!state.database || !state.database->isOpen()) return;

    // The hidden last column holds the record's ID.
    const QString id = recordGrid->cellText(row, lastColumn);
    const QString files = queryOneValue(state.db(), state.recordTable, QStringLiteral("WJM"),
                                        BoundCondition(QStringLiteral("ID = ?"), {id}));
    if (!holdsDrawings(files)) return;

    // The one list window: refilled when it is open, else made (hidden).
    QPointer<DrawingListWindow> list = drawingListWindow();
    if (!list) {
        list = new DrawingListWindow;
        list->setVisible(false);
        // Over the right end of the record list, below the tabs, the search
        // panel and the toolbar, so that the main window stays usable.
        if (recordGrid->isVisible()) {
            const QPoint gridTopRight = recordGrid->mapToGlobal(QPoint(recordGrid->width(), 0));
            list->move(gridTopRight.x() - list->width(), gridTopRight.y());
        }
        list->load(mainWindow, false);
    }
    const int rows = list->showDrawings(files);
    if (rows > 2) {
        list->setVisible(true);
        list->raise();
        list->activateWindow();
        return;
    }
    // One drawing: straight into the viewer; the list is never shown.
    list->setVisible(false);
    state.drawingPath = list->drawingPath(1);
    openDrawingViewer(mainWindow);
    if (list) list->destroyWindow();
}
