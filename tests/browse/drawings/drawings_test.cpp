// The drawing list and the drawing viewer, driven the way the main window's
// "看图  " button drives them, with a real browser showing the page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>
#include <memory>

#include "app/app_state.h"
#include "app/widget_routines.h"
#include "browse/drawing_windows.h"
#include "browse/drawings.h"
#include "browse/html_browser.h"
#include "data/subtables.h"
#include "platform/app_services.h"
#include "platform/grid.h"
#include "platform/text.h"
#include "platform/window.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"
#include "support/small_disk.h"

namespace {

using testing_support::ScriptedPrompts;
using testing_support::SmallDisk;
using testing_support::TempRunDirectory;

// Milliseconds. This is the default limit of waitFor, so it also bounds runScript and
// waitForPicture. It is generous because the browser engine may have to start before the first
// page loads.
constexpr int kLoadTimeout = 30000;

// The seven file names the page's toolbar refers to. SetUp places a picture under every one of
// them in the run directory's images folder.
const QStringList kToolbarPictures = {"up.gif",   "down.gif", "left.gif",    "right.gif",
                                      "zoom.gif", "zoom_in.gif", "zoom_out.gif"};

// Spins the event loop until pred holds or the time is up.
bool waitFor(const std::function<bool()>& pred, int timeoutMs = kLoadTimeout) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds without
    // handling any event. A condition that itself waits, as the one in waitForPicture does, can
    // make the whole call last longer than timeoutMs.
    while (!pred()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(5);
    }
    return true;
}

// Runs script in the browser's page and returns its result (invalid on timeout).
QVariant runScript(HtmlBrowser* browser, const QString& script) {
    QVariant result;
    bool done = false;
    // The page answers asynchronously through the event loop. The wait below therefore has to spin
    // that loop; simply sleeping would not let the callback run.
    browser->page()->runJavaScript(script, [&](const QVariant& r) {
        result = r;
        done = true;
    });
    waitFor([&] { return done; });
    return result;
}

// Waits until the page and its drawing have finished loading.
bool waitForPicture(HtmlBrowser* browser) {
    // Each round asks the page again, and an invalid answer converts to false and means another
    // round. An img element's complete is also true after a failed load, so tests that care
    // whether the picture really arrived check naturalWidth as well.
    return waitFor([&] {
        return runScript(browser,
                          "document.readyState === 'complete' && "
                          "document.getElementById('images1') !== null && "
                          "document.getElementById('images1').complete")
            .toBool();
    });
}

// Leaves out viewers that exist but are not loaded. livingWindows below counts those too, which is
// why the leak checks use that one and not this.
QList<DrawingViewerWindow*> loadedViewers() {
    QList<DrawingViewerWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<DrawingViewerWindow*>(w); v && v->isLoaded()) found << v;
    return found;
}

int livingWindows(const char* className) {
    int n = 0;
    // Goes by class name and ignores whether the window is loaded or visible, so a window that was
    // closed but not deleted still counts.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits(className)) ++n;
    return n;
}

void flushDeletes() {
    // processEvents does not by itself carry out every pending deleteLater, so deferred deletions
    // are sent explicitly. The second pass catches deletions that were requested while the events
    // in between were handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// While a modal viewer is expected: inspect runs on the viewer once it is
// loaded, then the viewer is closed. A viewer that never closes is destroyed
// by the watchdog, so no test can hang.
class ViewerSession {
public:
    // Make the session before the call that opens the viewer. That call does not return while the
    // modal viewer is open, so the inspection has to be queued beforehand and run from the
    // viewer's own event loop.
    explicit ViewerSession(std::function<void(DrawingViewerWindow*)> inspect) : inspect_(std::move(inspect)) {
        QTimer::singleShot(0, &guard_, [this] {
            // If no viewer shows up within five seconds, the session gives up quietly and
            // viewersSeen() stays 0. A test must check that count, or its inspection could be
            // skipped unnoticed.
            if (!waitFor([] { return !loadedViewers().isEmpty(); }, 5000)) return;
            DrawingViewerWindow* viewer = loadedViewers().first();
            // Counted before the inspection, because a failed ASSERT inside inspect returns from
            // that lambda only. The viewer is then still counted and still closed below, and the
            // blocked call can return.
            ++viewersSeen_;
            if (inspect_) inspect_(viewer);
            // The inspection may have closed the viewer itself, so this is checked first.
            if (viewer->isLoaded()) viewer->close();
        });
        watchdog_.setSingleShot(true);
        // The watchdog also fires while an inspection is waiting, since waitFor keeps handling
        // events. The forced closes are counted so that a test can tell them from a normal end.
        QObject::connect(&watchdog_, &QTimer::timeout, &guard_, [this] {
            for (DrawingViewerWindow* v : loadedViewers()) {
                ++forcedCloses_;
                v->destroyWindow();
            }
        });
        // Two minutes leave room for an inspection with several page waits of up to 30 seconds.
        // The time runs from the construction of the session, not from the opening of the viewer.
        watchdog_.start(120000);
    }
    int viewersSeen() const { return viewersSeen_; }
    int forcedCloses() const { return forcedCloses_; }

private:
    std::function<void(DrawingViewerWindow*)> inspect_;
    QObject guard_;
    QTimer watchdog_;
    int viewersSeen_ = 0;
    int forcedCloses_ = 0;
};

// A viewer that opens where none is expected is closed again and counted.
class NoViewerExpected {
public:
    // The poll needs a running event loop. A modal viewer provides one, so an unexpected viewer is
    // destroyed from inside the call that opened it and that call cannot block the test for good.
    NoViewerExpected() {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
            for (DrawingViewerWindow* v : loadedViewers()) {
                ++opened_;
                v->destroyWindow();
            }
        });
        poll_.start(50);
    }
    int opened() const { return opened_; }

private:
    QTimer poll_;
    int opened_ = 0;
};

void saveImage(const QString& path, int width, int height, Qt::GlobalColor colour, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // In a helper, ASSERT_TRUE leaves only the helper. The test is marked as failed, but the
    // caller goes on to its next statement.
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

QString packFiles(const QList<QPair<QString, QString>>& drawings) {
    QString value;
    // Builds the stored form of WJM: every drawing begins with a row mark, and a cell mark stands
    // before its name and before its path. Two drawings A and B give row, cell, A, cell, path of
    // A, row, cell, B, cell, path of B. An empty list gives an empty string.
    for (const auto& [name, path] : drawings) value += packed::kRowMark + packed::kCellMark + name + packed::kCellMark + path;
    return value;
}

class DrawingsTest : public ::testing::Test {
protected:
    // The order matters: folders before the pictures saved into them, the database file before it
    // is opened, and initializeAppState before anything touches appState().database, which that
    // call creates.
    void SetUp() override {
        QDir root(run.path());
        ASSERT_TRUE(root.mkpath("images"));
        ASSERT_TRUE(root.mkpath("drawings"));
        ASSERT_TRUE(root.mkpath("elsewhere/O'Neil & Sons"));
        // The toolbar pictures: the program's own when the source tree has
        // them, else 20 x 20 stand-ins.
        for (const QString& name : kToolbarPictures) {
            const QString target = root.filePath("images/" + name);
            const QString shipped = QStringLiteral(QM_SOURCE_DIR "/resources/images/") + name;
            if (!QFile::exists(shipped) || !QFile::copy(shipped, target))
                saveImage(target, 20, 20, Qt::darkGreen, "PNG");
        }
        firstPath = root.filePath("drawings/电源板.png");
        secondPath = root.filePath("drawings/second.jpg");
        oddPath = root.filePath("elsewhere/O'Neil & Sons/a'b&c <x>.bmp");
        // The three pictures have different widths, 250, 300 and 180, so a test can tell from
        // naturalWidth which one the viewer is showing.
        saveImage(firstPath, 250, 100, Qt::red, "PNG");
        saveImage(secondPath, 300, 120, Qt::blue, "JPG");
        saveImage(oddPath, 180, 90, Qt::yellow, "BMP");

        makeDatabase(root.filePath("qvdata.kdb"));
        initializeAppState();
        ASSERT_TRUE(appState().database->open(root.filePath("qvdata.kdb")));
        // Lookups go to the user table. Record 7 is stored only in qvsj and must therefore not be
        // found. Library 2 is the KID that makeDatabase gives every record.
        appState().recordTable = "qvsj_yh";
        appState().currentLibraryId = 2;

        mainWindow = new Window(0, 0, 800, 600);
        recordGrid = new Grid(mainWindow);
        recordGrid->setObjectName("高级表格1");
        // Below the tabs, search panel and toolbar, as in the main window.
        recordGrid->setGeometry(0, 121, 600, 400);
        mainWindow->load(nullptr, false);
        // The third column holds the record's ID and has width 0, so it is present but hidden. Row
        // 0 of the grid is the caption row.
        setUpGridColumns(mainWindow, recordGrid, 22, 1, {50, 120, 0}, {"NO", "型号", "ID"});
        for (int id : {1, 2, 3, 4, 5, 6, 7, 8}) {
            recordGrid->addRow();
            // With the caption in row 0, the first added row is 1, so record n stands in row n.
            // selectRecord and the table of cases in RecordsWithoutDrawingsDoNothing depend on
            // this.
            const int row = recordGrid->rowCount() - 1;
            recordGrid->setCell(row, 0, QString::number(id));
            recordGrid->setCell(row, 1, "XH" + QString::number(id));
            recordGrid->setCell(row, 2, QString::number(id));
        }
    }

    // Runs even when an ASSERT in SetUp failed, hence the check for a main window that was never
    // made. Windows go first and their deferred deletions are flushed before the state is
    // released, so no window outlives the state it may use.
    void TearDown() override {
        for (DrawingViewerWindow* v : loadedViewers()) v->destroyWindow();
        if (DrawingListWindow* list = drawingListWindow()) list->destroyWindow();
        if (mainWindow) mainWindow->destroyWindow();
        flushDeletes();
        releaseAppState();
    }

    // Records 1..6 of the user data; record 7 only in the system data.
    void makeDatabase(const QString& path) {
        // The values follow the order of the columns list below; change both together. SC is left
        // empty and XH is derived from the id, as in the grid.
        auto row = [](int id, const QString& wjm) {
            return QVariantList{id, "2", "", "XH" + QString::number(id), wjm};
        };
        const QStringList columns = {"ID", "KID", "SC", "XH", "WJM"};
        testing_support::FixtureDb(path)
            .insert("klb", {"ID", "MC", "KMC", "XT", "PX"},
                    {{1, "资料总览", "-1", "1", 3}, {2, "维修资料", "", "1", 1}, {3, "集成电路", "", "1", 2}})
            .insert("qvsj_yh", columns,
                    {row(1, packFiles({{"电源板", firstPath}})),
                     row(2, packFiles({{"电源板", firstPath}, {"主板", secondPath}})),
                     row(3, packFiles({{"奇怪的路径", oddPath}})),
                     row(4, ""),
                     row(5, firstPath),  // a path without row and cell marks
                     row(6, packed::kCellMark + packed::kRowMark)})  // marks, but no stored row
            // Record 7 exists in the system data only; 8 nowhere.
            .insert("qvsj", columns, {row(7, packFiles({{"电源板", firstPath}}))});
    }

    // Works because row numbers equal record ids in this fixture. It makes the row current without
    // clicking, so nothing opens yet.
    void selectRecord(int id) { recordGrid->setCurrentCell(id, 1); }

    QByteArray pageBytes() const {
        // The page file exists only while a viewer is open, so this must be called from inside an
        // inspection. A file that cannot be opened reads as empty.
        QFile page(viewerPagePath());
        return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
    }

    // Record 1's drawing is asked for, the page cannot be written: the one
    // message says so and no viewer opens.
    void expectPageRefused() {
        ScriptedPrompts prompts;
        // The answer has to be scripted before the call, since the message appears while
        // viewRecordDrawings is running.
        prompts.answerMessage();
        NoViewerExpected guard;
        selectRecord(1);
        viewRecordDrawings(mainWindow, recordGrid);
        EXPECT_EQ(guard.opened(), 0);
        // An ASSERT, because the next line takes the first message and the list must not be empty
        // there.
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages().first(), "无法写入图纸页面文件：" + viewerPagePath());
        EXPECT_TRUE(loadedViewers().isEmpty());
        EXPECT_EQ(drawingListWindow(), nullptr);
    }

    TempRunDirectory run;
    QString firstPath, secondPath, oddPath;
    Window* mainWindow = nullptr;
    Grid* recordGrid = nullptr;
};

TEST_F(DrawingsTest, OneDrawingOpensTheViewerAtOnceAndLeavesNothingBehind) {
    ScriptedPrompts prompts;
    selectRecord(1);
    // Set inside the inspection and checked again after the viewer has closed. The later check
    // also fails if the inspection never ran.
    bool pageWasThere = false;
    ViewerSession session([&](DrawingViewerWindow* viewer) {
        EXPECT_EQ(viewer->caption(), "图纸");
        EXPECT_EQ(viewer->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(viewer->size(), QSize(1011, 662));
        EXPECT_EQ(viewer->超文本浏览框1->objectName(), "超文本浏览框1");
        EXPECT_EQ(appState().drawingPath, firstPath);
        // The list was made for the lookup but never shown.
        if (DrawingListWindow* list = drawingListWindow()) {
            EXPECT_FALSE(list->isVisible());
        }
        pageWasThere = QFile::exists(viewerPagePath());
        EXPECT_TRUE(pageWasThere);

        // The browser fills the client area, also after a resize.
        waitFor([&] { return viewer->超文本浏览框1->geometry() == QRect(0, 0, viewer->clientWidth(), viewer->clientHeight()); }, 2000);
        EXPECT_EQ(viewer->超文本浏览框1->geometry(), QRect(0, 0, viewer->clientWidth(), viewer->clientHeight()));
        // resize sets the client size, without the frame, so the browser is expected to become
        // exactly 700 x 450.
        viewer->resize(700, 450);
        waitFor([&] { return viewer->超文本浏览框1->width() == 700; }, 2000);
        EXPECT_EQ(viewer->超文本浏览框1->geometry(), QRect(0, 0, 700, 450));

        ASSERT_TRUE(waitForPicture(viewer->超文本浏览框1));
        EXPECT_EQ(runScript(viewer->超文本浏览框1, "document.getElementById('images1').naturalWidth").toInt(), 250);
    });
    // Returns only after the session has closed the viewer. What follows therefore checks the
    // state left behind: page file removed, list gone, no window object remaining.
    viewRecordDrawings(mainWindow, recordGrid);

    EXPECT_EQ(session.viewersSeen(), 1);
    EXPECT_EQ(session.forcedCloses(), 0);
    EXPECT_TRUE(pageWasThere);
    EXPECT_FALSE(QFile::exists(viewerPagePath()));
    EXPECT_EQ(drawingListWindow(), nullptr);
    flushDeletes();
    EXPECT_EQ(livingWindows("DrawingListWindow"), 0);
    EXPECT_EQ(livingWindows("DrawingViewerWindow"), 0);
    EXPECT_TRUE(prompts.prompts().empty());
}

TEST_F(DrawingsTest, TwoDrawingsAreListedAndADoubleClickOpensTheChosenOne) {
    ScriptedPrompts prompts;
    selectRecord(2);
    viewRecordDrawings(mainWindow, recordGrid);  // not modal: returns at once
    // A QPointer, so that the end of the test can see that the window object was really deleted
    // and not just hidden.
    QPointer<DrawingListWindow> list = drawingListWindow();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->caption(), "图纸名列表");
    EXPECT_EQ(list->size(), QSize(261, 294));
    Grid* grid = list->高级表格1;
    EXPECT_EQ(grid->geometry(), QRect(0, 0, 256, 264));
    // One caption row plus two drawings. Column 1 shows the name; column 2 carries the path the
    // viewer will open and is hidden by its zero width.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cellText(0, 1), "电路图名");
    EXPECT_EQ(grid->cellText(1, 1), "电源板");
    EXPECT_EQ(grid->cellText(2, 1), "主板");
    EXPECT_EQ(grid->cellText(2, 2), secondPath);
    EXPECT_EQ(grid->columnWidth(2), 0);
    EXPECT_TRUE(loadedViewers().isEmpty());

    QTableWidget* table = grid->table();
    // A double-click on the header opens nothing, even with a row current.
    grid->setCurrentCell(2, 1);
    {
        NoViewerExpected guard;
        QHeaderView* header = table->horizontalHeader();
        // A point five pixels into the caption of column 1, at half the header's height.
        const QPoint onCaption(header->sectionViewportPosition(1) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onCaption);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, onCaption);
        // Four poll intervals of the guard, so a viewer opened by the header would be noticed
        // before the count is read.
        QTest::qWait(200);
        EXPECT_EQ(guard.opened(), 0);
    }

    // A double-click on the second row shows the second picture.
    appState().drawingPath.clear();
    ViewerSession session([&](DrawingViewerWindow* viewer) {
        EXPECT_EQ(appState().drawingPath, secondPath);
        ASSERT_TRUE(waitForPicture(viewer->超文本浏览框1));
        EXPECT_EQ(runScript(viewer->超文本浏览框1, "document.getElementById('images1').naturalWidth").toInt(), 300);
    });
    // The inner table keeps its captions in a separate header, so its rows are one behind the
    // grid's: table row 1 is grid row 2, the drawing 主板 with the 300 pixel wide picture.
    const QRect cell = table->visualItemRect(table->item(1, 1));
    // A user's double-click: a click, then the double-click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // Both conditions are needed. The viewer is counted before its inspection starts, so the count
    // alone would let the test go on while the viewer is still open.
    waitFor([&] { return session.viewersSeen() > 0 && loadedViewers().isEmpty(); }, 60000);
    EXPECT_EQ(session.viewersSeen(), 1);
    EXPECT_EQ(session.forcedCloses(), 0);
    // The list stays open behind the viewer and after it.
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isLoaded());
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(QFile::exists(viewerPagePath()));

    // A second view refills the same window instead of making another.
    viewRecordDrawings(mainWindow, recordGrid);
    EXPECT_EQ(drawingListWindow(), list.data());
    // Still three rows: the second view replaced the old entries. Appending them would give five.
    EXPECT_EQ(list->高级表格1->rowCount(), 3);
    flushDeletes();
    EXPECT_EQ(livingWindows("DrawingListWindow"), 1);

    // A later one-drawing view takes the list down once its viewer closes.
    selectRecord(1);
    // Without an inspection the session just closes the viewer as soon as it is loaded.
    ViewerSession single(nullptr);
    viewRecordDrawings(mainWindow, recordGrid);
    EXPECT_EQ(single.viewersSeen(), 1);
    EXPECT_EQ(drawingListWindow(), nullptr);
    flushDeletes();
    EXPECT_FALSE(list);
    EXPECT_TRUE(prompts.prompts().empty());
}

TEST_F(DrawingsTest, TheListLeavesTheTabsFreeAndTheViewerOpensOnScreen) {
    ScriptedPrompts prompts;
    const QRect area = mainWindow->screen()->availableGeometry();
    selectRecord(2);
    viewRecordDrawings(mainWindow, recordGrid);
    QPointer<DrawingListWindow> list = drawingListWindow();
    ASSERT_TRUE(list);
    // Both sides of the comparison must be in screen coordinates. The top of the grid is the limit
    // because the tabs, search panel and toolbar lie above it.
    const QPoint gridTop = recordGrid->mapToGlobal(QPoint(0, 0));
    EXPECT_GE(list->frameGeometry().top(), gridTop.y()) << "the list covers the tab strip";
    EXPECT_TRUE(area.contains(list->frameGeometry()));

    list->高级表格1->setCurrentCell(1, 1);
    // The position is copied during the inspection, because the viewer is no longer there to ask
    // once openSelectedDrawing returns.
    QRect placed;
    ViewerSession session([&](DrawingViewerWindow* viewer) { placed = viewer->frameGeometry(); });
    openSelectedDrawing(list);
    ASSERT_EQ(session.viewersSeen(), 1);
    // Its caption bar and toolbar (the top left) are on screen, and all of it
    // as far as the screen is large enough.
    EXPECT_TRUE(area.contains(placed.topLeft())) << placed.x() << "," << placed.y();
    // The viewer's client area alone is 1011 pixels wide, so on a screen 800 wide its right edge
    // cannot fit. Each edge is checked only where the screen has room for it.
    if (placed.width() <= area.width()) {
        EXPECT_LE(placed.right(), area.right());
    }
    if (placed.height() <= area.height()) {
        EXPECT_LE(placed.bottom(), area.bottom());
    }
    EXPECT_TRUE(prompts.prompts().empty());
}

TEST_F(DrawingsTest, APathWithAnApostropheAndAnAmpersandStillShowsItsPicture) {
    ScriptedPrompts prompts;
    selectRecord(3);
    // Keeps the bytes of the page for the checks after the viewer has closed, when the file has
    // already been removed.
    QByteArray written;
    ViewerSession session([&](DrawingViewerWindow* viewer) {
        written = pageBytes();
        HtmlBrowser* browser = viewer->超文本浏览框1;
        ASSERT_TRUE(waitForPicture(browser));
        EXPECT_TRUE(runScript(browser, "document.getElementById('images1').complete").toBool());
        EXPECT_EQ(runScript(browser, "document.getElementById('images1').naturalWidth").toInt(), 180);
        // images2 is the hidden copy that the restore button takes the natural size from, so the
        // odd path has to work in both places.
        EXPECT_EQ(runScript(browser, "document.getElementById('images2').naturalWidth").toInt(), 180);
        EXPECT_EQ(QUrl(runScript(browser, "document.getElementById('images1').src").toString()).toLocalFile(),
                  oddPath);
        // The toolbar pictures come from the run directory although the
        // drawing lies elsewhere.
        ASSERT_TRUE(waitFor([&] {
            return runScript(browser,
                             "Array.from(document.querySelectorAll('#Layer1 img'))"
                             ".every(i => i.complete && i.naturalWidth > 0)")
                .toBool();
        }));
        // The src property returns the absolute, percent-encoded address, so the expected prefix
        // has to be encoded in the same way.
        const QString imagesUrl = QUrl::fromLocalFile(run.path() + "/images/").toString(QUrl::FullyEncoded);
        EXPECT_TRUE(runScript(browser, "Array.from(document.querySelectorAll('#Layer1 img'))"
                                       ".every(i => i.src.startsWith('" + imagesUrl + "'))")
                        .toBool());
    });
    viewRecordDrawings(mainWindow, recordGrid);
    ASSERT_EQ(session.viewersSeen(), 1);

    // Written with references: the raw characters would end the attribute
    // or start an entity.
    const QString page = text::fromGbk(written);
    // Two of each, because the path is written once for images1 and once for images2.
    EXPECT_EQ(page.count("O&#39;Neil"), 2);
    EXPECT_EQ(page.count("a&#39;b&amp;c"), 2);
    EXPECT_FALSE(page.contains("O'Neil"));
    EXPECT_FALSE(page.contains("b&c"));
    // The angle brackets are handled earlier than the apostrophe and ampersand: turning the path
    // into a URL makes them %3C and %3E.
    EXPECT_FALSE(page.contains("<x>"));
    EXPECT_TRUE(prompts.prompts().empty());
}

TEST_F(DrawingsTest, RecordsWithoutDrawingsDoNothing) {
    struct Case {
        const char* what;
        int row;  // the current row of the record grid; 0 leaves none
    };
    const Case cases[] = {
        {"empty WJM", 4},
        {"WJM without row and cell marks", 5},
        {"marks without a stored row", 6},
        {"record only in the other table", 7},
        {"no such record", 8},
        {"no current row", 0},  // last: it empties the record grid
    };
    // Prompts and guard are made anew for every case, so a message or viewer is charged to the
    // case that caused it, which SCOPED_TRACE names in the failure text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompts prompts;  // any prompt fails the test
        NoViewerExpected guard;
        // Rows 4 to 8 are the records with the same ids. For the last case the grid is cut down to
        // its caption row, so there is no record left to be current.
        if (c.row > 0) selectRecord(c.row);
        else recordGrid->setRowCount(1);
        viewRecordDrawings(mainWindow, recordGrid);
        QCoreApplication::processEvents();
        EXPECT_EQ(guard.opened(), 0);
        EXPECT_EQ(drawingListWindow(), nullptr);
        flushDeletes();
        EXPECT_EQ(livingWindows("DrawingListWindow"), 0);
        EXPECT_FALSE(QFile::exists(viewerPagePath()));
        EXPECT_TRUE(prompts.prompts().empty());
    }
}

TEST_F(DrawingsTest, APageThatCannotBeWrittenIsReportedAndNoViewerOpens) {
    // A folder in the way of the page file makes the write fail.
    ASSERT_TRUE(QDir(run.path()).mkdir("$temp.html"));
    // Whether the page file exists is not checked afterwards here, as the folder made above bears
    // that very name.
    expectPageRefused();
}

TEST_F(DrawingsTest, APageThatCannotBeWrittenOnAFullDiskIsReportedAndNoViewerOpens) {
    SmallDisk disk(64);
    // The disk may not be available on the machine running the tests; the reason is then reported
    // and the test skipped instead of failed.
    if (!disk.isMounted()) GTEST_SKIP() << disk.whyNotMounted().toStdString();
    TempRunDirectory onDisk(disk.path());
    // Filled after the run directory has been made on it, since a full disk would have no room for
    // that directory. The database and drawings stay in the fixture's own directory, so only the
    // writing of the page is affected.
    ASSERT_TRUE(disk.fill());
    expectPageRefused();
    // A write that fails halfway must not leave part of a page behind.
    EXPECT_FALSE(QFile::exists(viewerPagePath()));
}

TEST_F(DrawingsTest, ThePageToolbarMovesZoomsAndRestoresThePicture) {
    ScriptedPrompts prompts;
    selectRecord(1);
    ViewerSession session([&](DrawingViewerWindow* viewer) {
        HtmlBrowser* browser = viewer->超文本浏览框1;
        ASSERT_TRUE(waitForPicture(browser));
        // An invalid result converts to 0, so a script that fails or times out shows up as a wrong
        // number wherever a nonzero value is expected.
        auto number = [&](const QString& script) { return runScript(browser, script).toDouble(); };
        auto press = [&](const QString& tip) {
            runScript(browser, "document.querySelector('#Layer1 img[title=\"" + tip + "\"]').click()");
        };
        // The bounding rectangle gives the size as displayed, which the zoom changes, whereas
        // naturalWidth stays at 250. parseFloat below drops the px unit from the style values.
        const QString shownWidth = "document.getElementById('images1').getBoundingClientRect().width";
        const QString shownHeight = "document.getElementById('images1').getBoundingClientRect().height";
        const QString left = "parseFloat(document.getElementById('block1').style.left)";
        const QString top = "parseFloat(document.getElementById('block1').style.top)";

        // The page as written: GBK, its title, the toolbar of five rows of three cells.
        EXPECT_EQ(runScript(browser, "document.characterSet").toString(), "GBK");
        EXPECT_EQ(runScript(browser, "document.title").toString(), "图片查看器－可控制图片放大缩小还原移动效果");
        EXPECT_EQ(runScript(browser, "Array.from(document.querySelectorAll('#Layer1 tr'))"
                                     ".map(r => r.cells.length).join(',')")
                      .toString(),
                  "3,3,3,3,3");
        // Written in document order, row by row. The seven titles also show that no toolbar
        // picture is missing.
        EXPECT_EQ(runScript(browser, "Array.from(document.querySelectorAll('#Layer1 img'))"
                                     ".map(i => i.title).join(',')")
                      .toString(),
                  "向上,向左,还原,向右,向下,放大,缩小");
        EXPECT_TRUE(runScript(browser, "document.getElementById('block1').classList.contains('dragAble') && "
                                       "document.getElementById('images2').parentNode.id === 'hiddenPic'")
                        .toBool());
        EXPECT_EQ(runScript(browser, "getComputedStyle(document.body).overflow").toString(), "hidden");

        EXPECT_DOUBLE_EQ(number(shownWidth), 250);
        press("放大");
        // One step is a factor of 1.2: 250 x 1.2 = 300 and 100 x 1.2 = 120. Two steps back give
        // 250 and then about 208.3.
        EXPECT_NEAR(number(shownWidth), 300, 0.5);
        EXPECT_NEAR(number(shownHeight), 120, 0.5);
        press("缩小");
        press("缩小");
        EXPECT_NEAR(number(shownWidth), 250 / 1.2, 0.5);

        // The arrows pan: "up" moves the picture down, "left" moves it right.
        runScript(browser, "document.getElementById('block1').dispatchEvent(new MouseEvent('mouseover', {bubbles: true}))");
        press("向上");
        // Each press moves the block by 100 pixels. Top goes from 0 to 100, then with two presses
        // of the opposite arrow to -100; left goes to 100 and back to 0.
        EXPECT_DOUBLE_EQ(number(top), 100);
        press("向左");
        EXPECT_DOUBLE_EQ(number(left), 100);
        press("向下");
        press("向下");
        EXPECT_DOUBLE_EQ(number(top), -100);
        press("向右");
        EXPECT_DOUBLE_EQ(number(left), 0);

        // Dragging the picture moves its block with the pointer.
        runScript(browser,
                  "var p = document.getElementById('images1');"
                  "p.dispatchEvent(new MouseEvent('mousedown', {bubbles: true, cancelable: true, clientX: 20, clientY: 20}));"
                  "document.dispatchEvent(new MouseEvent('mousemove', {bubbles: true, cancelable: true, clientX: 50, clientY: 70}));"
                  "document.dispatchEvent(new MouseEvent('mouseup', {bubbles: true}));"
                  "document.dispatchEvent(new MouseEvent('mousemove', {bubbles: true, clientX: 400, clientY: 400}));");
        // The pointer went from (20, 20) to (50, 70), so left is 0 + 30 and top is -100 + 50. The
        // last move to (400, 400) came after the button was released and must have no effect.
        EXPECT_DOUBLE_EQ(number(left), 30);
        EXPECT_DOUBLE_EQ(number(top), -50);

        // Restore: the natural size of the hidden copy, the block at the top left.
        press("还原");
        // The picture was last zoomed out to about 208 pixels and dragged, so restoring has to
        // change both its size and its position.
        EXPECT_NEAR(number(shownWidth), 250, 0.5);
        EXPECT_NEAR(number(shownHeight), 100, 0.5);
        EXPECT_DOUBLE_EQ(number(left), 0);
        EXPECT_DOUBLE_EQ(number(top), 0);
    });
    viewRecordDrawings(mainWindow, recordGrid);
    EXPECT_EQ(session.viewersSeen(), 1);
    EXPECT_EQ(session.forcedCloses(), 0);
}

TEST_F(DrawingsTest, TheArrowsWorkBeforeThePointerPassedOverThePicture) {
    ScriptedPrompts prompts;
    selectRecord(1);
    ViewerSession session([&](DrawingViewerWindow* viewer) {
        HtmlBrowser* browser = viewer->超文本浏览框1;
        ASSERT_TRUE(waitForPicture(browser));
        // No mouseover of any kind has happened on this page.
        runScript(browser, "document.querySelector('#Layer1 img[title=\"向上\"]').click();"
                           "document.querySelector('#Layer1 img[title=\"向左\"]').click()");
        // The block starts at 0, so one press on each arrow gives 100 and 100. The preceding test
        // sends a mouseover first and would not notice arrows that depend on one.
        EXPECT_DOUBLE_EQ(runScript(browser, "parseFloat(document.getElementById('block1').style.top)").toDouble(), 100);
        EXPECT_DOUBLE_EQ(runScript(browser, "parseFloat(document.getElementById('block1').style.left)").toDouble(), 100);
    });
    viewRecordDrawings(mainWindow, recordGrid);
    EXPECT_EQ(session.viewersSeen(), 1);
    EXPECT_EQ(session.forcedCloses(), 0);
}

TEST(ViewerPageText, SpecialCharactersBecomeReferences) {
    // The ampersands that the replacements bring in must not be escaped again: < becomes &lt; and
    // not &amp;lt;.
    EXPECT_EQ(escapeHtmlAttribute("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
    const QString page = buildViewerPage("/run/dir/images", "/pics/it's & <it>.jpg");
    EXPECT_EQ(page.count("src=\"file:///run/dir/images/"), 7);
    // Two encodings are layered. The URL form turns spaces into %20 and the angle brackets into
    // %3C and %3E; the attribute form then turns the apostrophe and ampersand, which the URL
    // leaves as they are, into references.
    EXPECT_EQ(page.count("src=\"file:///pics/it&#39;s%20&amp;%20%3Cit%3E.jpg\""), 2);
    EXPECT_FALSE(page.contains("{{"));
}

}  // namespace
