#include "browse/drawings.h"

#include <QPointer>

#include "app/app_state.h"
#include "browse/drawing_windows.h"
#include "app/widget_routines.h"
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
        list->load(mainWindow, false);
    }
    Grid* grid = list->高级表格1;
    renderPackedSubTable(state.db(), list, grid, files, QString::number(state.currentLibraryId),
                         QStringLiteral("WJM"));
    // The path column stays hidden.
    grid->setColumnWidth(2, 0);

    const int rows = grid->rowCount();
    if (rows > 2) {
        list->setVisible(true);
        list->raise();
        list->activateWindow();
        return;
    }
    // One drawing: straight into the viewer; the list is never shown.
    list->setVisible(false);
    state.drawingPath = grid->cellText(1, 2);
    openDrawingViewer(mainWindow);
    if (list) list->destroyWindow();
}
