/*
 * Lists the drawings of a record in a grid and shows the chosen one in a browser control. The grid
 * keeps each path in a hidden column; a double-click copies it to AppState.drawingPath, which has
 * to be set before openDrawingViewer because the viewer reads it while it is being created. The
 * viewer fills an HTML template with the pictures folder and the drawing, writes it to a temporary
 * page and opens that page. The page is removed when the viewer is about to be destroyed.
 */
#include "browse/drawing_windows.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QUrl>

#include "app/app_state.h"
#include "app/widget_routines.h"
#include "browse/html_browser.h"
#include "platform/app_services.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "platform/make_control.h"
#include "platform/text.h"

namespace {

// Follows the list window created last. The pointer turns null by itself when that window is
// deleted, so the destructor has nothing to reset.
QPointer<DrawingListWindow> theList;

const QString kPicturesMark = QStringLiteral("{{pictures}}");
const QString kDrawingMark = QStringLiteral("{{drawing}}");

QString pageTemplate() {
    QFile file(QStringLiteral(":/viewer/page.html"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

}  // namespace

DrawingListWindow::DrawingListWindow() : Window(0, 0, 261, 294) {
    setCaption(QStringLiteral("图纸名列表"));
    高级表格1 = control::make<Grid>(this, "高级表格1", {0, 0, 256, 264});
    高级表格1->setNewRowsReadOnly(true);
    // A double-click on the header (row 0) opens nothing.
    connect(高级表格1, &Grid::doubleClicked, this, [this](int row, int) {
        if (row > 0) openSelectedDrawing(this);
    });
    theList = this;
}

DrawingListWindow::~DrawingListWindow() = default;

int DrawingListWindow::showDrawings(const QString& files) {
    renderPackedSubTable(appState().db(), this, 高级表格1, files, QString::number(appState().currentLibraryId),
                         QStringLiteral("WJM"));
    // The path column stays hidden.
    高级表格1->setColumnWidth(2, 0);
    // The header row is counted too: two listed drawings give 3.
    return 高级表格1->rowCount();
}

QString DrawingListWindow::drawingPath(int row) const {
    // Row 0 holds the captions, and a row past the end has no cell to read; both give an empty
    // text.
    return row > 0 && row < 高级表格1->rowCount() ? 高级表格1->cellText(row, 2) : QString();
}

DrawingViewerWindow::DrawingViewerWindow() : Window(0, 0, 1011, 662) {
    setCaption(QStringLiteral("图纸"));
    setCentredOverOwner(true);
    超文本浏览框1 = control::make<HtmlBrowser>(this, "超文本浏览框1", {0, 0, 616, 408});
}

void DrawingViewerWindow::onCreated() {
    // If the page could not be written there is nothing to show, so the viewer closes itself after
    // the message.
    if (!showDrawingPage(this)) destroyWindow();
}

void DrawingViewerWindow::onSizeChanged() { fitViewerBrowser(this); }

void DrawingViewerWindow::onAboutToBeDestroyed() { deleteViewerPage(); }

DrawingListWindow* drawingListWindow() {
    // The object can exist without being loaded as a window, so a live pointer alone is not
    // enough.
    return window::isLoaded(QPointer<Window>(theList.data())) ? theList.data() : nullptr;
}

void openSelectedDrawing(DrawingListWindow* list) {
    if (!list) return;
    const int row = list->高级表格1->currentRow();
    // Covers both the header and a grid with no current row; the path handed over earlier then
    // stays unchanged.
    if (row <= 0) return;
    appState().drawingPath = list->drawingPath(row);
    openDrawingViewer(list);
}

void openDrawingViewer(QWidget* owner) {
    auto* viewer = new DrawingViewerWindow;
    viewer->load(owner, true);
}

bool showDrawingPage(DrawingViewerWindow* viewer) {
    const QString pictures = app::runPath(QStringLiteral("images"));
    const QString page = viewerPagePath();
    const QString content = buildViewerPage(pictures, appState().drawingPath);
    // The inserted URLs are plain ASCII after full encoding, so the conversion to GBK matters only
    // for the template's own text.
    if (!file::write(page, text::toGbk(content))) {
        dialog::messageBox(QStringLiteral("无法写入图纸页面文件：") + page);
        return false;
    }
    html::open(viewer->超文本浏览框1, page);
    return true;
}

void fitViewerBrowser(DrawingViewerWindow* viewer) {
    control::move(viewer->超文本浏览框1, std::nullopt, std::nullopt, viewer->clientWidth(),
                  viewer->clientHeight());
}

void deleteViewerPage() { file::remove(viewerPagePath()); }

// Writing, opening and deleting must agree on this one name. It is fixed, so a viewer opened later
// overwrites the page of an earlier one.
QString viewerPagePath() { return app::runPath(QStringLiteral("$temp.html")); }

// The single pass writes into a new text, so an ampersand added by one replacement is not escaped
// again: a&b becomes a&amp;b. Both kinds of quote are covered, so the result fits an attribute in
// either.
QString escapeHtmlAttribute(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString fileUrlText(const QString& path) {
    if (path.isEmpty()) return QString();
    return QUrl::fromLocalFile(QDir::fromNativeSeparators(path)).toString(QUrl::FullyEncoded);
}

QString buildViewerPage(const QString& picturesFolder, const QString& drawingPath) {
    // The folder's URL ends in "/" so that each picture's name follows it.
    QString folderUrl = fileUrlText(picturesFolder);
    if (!folderUrl.endsWith(QLatin1Char('/'))) folderUrl += QLatin1Char('/');
    QString page = pageTemplate();
    // Braces in a path are percent-encoded, so the folder put in here cannot contain the mark
    // replaced next.
    page.replace(kPicturesMark, escapeHtmlAttribute(folderUrl));
    page.replace(kDrawingMark, escapeHtmlAttribute(fileUrlText(drawingPath)));
    return page;
}
