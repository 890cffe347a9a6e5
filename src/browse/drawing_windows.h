#pragma once
// The drawing list window ("图纸名列表") and the modal drawing viewer
// ("图纸"), which shows one drawing in a small page ($temp.html in the run
// directory) with a toolbar to move, zoom and restore the picture.
#include <QString>

#include "platform/window.h"

class Grid;
class HtmlBrowser;

// The names of a record's drawings (column 1) with their hidden full paths
// (column 2); a double-click on a data row opens that drawing. There is at
// most one such window; it is not modal.
class DrawingListWindow : public Window {
    Q_OBJECT
public:
    DrawingListWindow();
    ~DrawingListWindow() override;

    // Refills the list from a record's packed file table (the path column
    // hidden); the number of grid rows, header included.
    int showDrawings(const QString& files);
    // The full path of the drawing in data row row ("" outside the list).
    QString drawingPath(int row) const;

    Grid* 高级表格1;
};

// Shows AppState.drawingPath. Writes its page when created, keeps the browser
// over the whole client area, and deletes the page when it is destroyed.
class DrawingViewerWindow : public Window {
    Q_OBJECT
public:
    DrawingViewerWindow();

    HtmlBrowser* 超文本浏览框1;

protected:
    void onCreated() override;
    void onSizeChanged() override;
    void onAboutToBeDestroyed() override;
};

// The drawing list window while it exists (loaded and not yet destroyed),
// otherwise null.
DrawingListWindow* drawingListWindow();

// Double-click in the list: opens the drawing of the current data row in the
// viewer (modal); nothing on the header row or without a current row.
void openSelectedDrawing(DrawingListWindow* list);
// Opens the viewer modally on AppState.drawingPath; returns once it is closed.
void openDrawingViewer(QWidget* owner);

// The viewer's handlers. showDrawingPage writes the page and opens it in the
// browser; false (after a message box) when the page cannot be written.
bool showDrawingPage(DrawingViewerWindow* viewer);
void fitViewerBrowser(DrawingViewerWindow* viewer);
void deleteViewerPage();

// The page file: "$temp.html" in the run directory.
QString viewerPagePath();
// The page text for a drawing: the toolbar pictures come from picturesFolder
// (a native folder path), both picture elements show drawingPath. Both go in
// as file URLs with the HTML special characters written as references.
QString buildViewerPage(const QString& picturesFolder, const QString& drawingPath);
// &, <, >, " and ' as character references.
QString escapeHtmlAttribute(const QString& value);
// A native file path as a fully encoded file URL ("" for "").
QString fileUrlText(const QString& path);
