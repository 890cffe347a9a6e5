// The main window's layout on resize, the splitter with its remembered place
// and the banner picture.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "browse/main_window_logic.h"

#include "main_window_fixture.h"

namespace browse_test {
namespace {

using MainWindowLayoutTest = MainWindowTest;

// A fatal assertion here leaves only this helper, not the calling test. It confirms that the
// client area really got the requested size, since the expected places are computed from it.
void resizeTo(MainWindow* window, int width, int height) {
    window->resize(width, height);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->clientWidth(), width);
    ASSERT_EQ(window->clientHeight(), height);
}

// Every control the layout moves, for a client area of W x H with the
// splitter at S and a banner of the given size.
void expectLayout(MainWindow* w, int W, int H, int S, QSize banner) {
    // What remains after the search panel (70), the tabs (25), the footer (28) and the toolbar
    // (25): for H = 600 that is 452. The grid starts at 120 and ends at 572, where the footer
    // takes the last 28 pixels.
    const int gridHeight = H - 70 - 25 - 28 - 25;
    EXPECT_EQ(w->分隔条1->geometry(), QRect(S, 120, 12, H - 70 - 25));
    EXPECT_EQ(w->高级选择夹_库->geometry(), QRect(0, 0, W - 4, 25));
    EXPECT_EQ(w->外形框_搜索底->geometry(), QRect(2, 25, W - 4, 70));
    EXPECT_EQ(w->画板2->geometry(), QRect(2, 95, W - 4, 25));
    EXPECT_EQ(w->高级表格1->geometry(), QRect(0, 120, S, gridHeight));
    // The banner ends 4 pixels inside the panel's right edge. With W = 1000 and a banner 468 wide,
    // x is 2 + 996 - 468 - 4 = 526.
    EXPECT_EQ(w->图片框1->geometry(),
              QRect(2 + (W - 4) - banner.width() - 4, 2, banner.width(), banner.height()));
    // Both detail panes share one rectangle directly right of the 12-pixel splitter: with W = 1000
    // and S = 600, x is 612 and the width 388.
    const QRect detail(S + 12, 120, W - S - 12, gridHeight);
    EXPECT_EQ(w->编辑框_详细信息->geometry(), detail);
    EXPECT_EQ(w->简单超文本框1->geometry(), detail);
    EXPECT_EQ(w->外形框_页底->geometry(), QRect(0, 120 + gridHeight, W, 28));
    // Lies within the right end of the search box at x = 516, whatever the window's width.
    EXPECT_EQ(w->按钮_搜索->geometry(), QRect(242 + 294 - 18 - 2, 37, 18, 22));
    EXPECT_EQ(w->标签_提示->geometry(), QRect(W - 408 - 3, 8, 408, 16));
    // Controls the layout leaves alone.
    EXPECT_EQ(w->编辑框_搜索->geometry(), QRect(242, 36, 294, 24));
    EXPECT_EQ(w->编辑框2->geometry(), QRect(34, 4, 29, 20));
}

TEST_F(MainWindowLayoutTest, PlacesEveryControlOnEachResize) {
    openWindow();
    const QSize banner = window->画板1->size();
    // The second size is smaller, so shrinking is covered too. The splitter stays at 600, which
    // leaves the detail pane 188 pixels of the 800.
    for (const QSize size : {QSize(1000, 600), QSize(800, 500)}) {
        resizeTo(window, size.width(), size.height());
        SCOPED_TRACE(size.width());
        expectLayout(window, size.width(), size.height(), 600, banner);
    }
}

TEST_F(MainWindowLayoutTest, SplitterDragIsStoredAndRestored) {
    openWindow();
    resizeTo(window, 1000, 600);
    // Emitting the signal stands in for a mouse drag. The stored value is read on the next line,
    // so it has to be written during the emit.
    emit window->分隔条1->dragged(450);
    EXPECT_EQ(readIni(QStringLiteral("位置"), QStringLiteral("分割条")), QStringLiteral("450"));
    expectLayout(window, 1000, 600, 450, window->画板1->size());

    closeWindow();
    openWindow();
    // The new window can know 450 only from the ini file. A different size shows that the place is
    // kept in pixels and not as a share of the width.
    resizeTo(window, 900, 550);
    expectLayout(window, 900, 550, 450, window->画板1->size());
}

// Drags the splitter as the user does: presses on the bar, moves the mouse to
// x (in the window's coordinates, possibly outside it) and lets go there.
void dragSplitterTo(MainWindow* w, int x) {
    SplitterBar* bar = w->分隔条1;
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    const QPointF to(x + 5 - bar->x(), 10);
    QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, bar->mapFromParent(QPoint(x + 5, 130)));
}

// The grid and the detail pane both keep their minimum widths beside a bar
// that lies wholly inside the window.
void expectUsable(MainWindow* w) {
    const int W = w->clientWidth();
    const QRect bar = w->分隔条1->geometry();
    EXPECT_GE(w->高级表格1->width(), kMinGridWidth);
    EXPECT_GE(w->简单超文本框1->width(), kMinDetailWidth);
    EXPECT_GE(bar.left(), 0);
    EXPECT_LE(bar.left() + bar.width(), W);
    expectLayout(w, W, w->clientHeight(), bar.left(), w->画板1->size());
}

TEST_F(MainWindowLayoutTest, SplitterDraggedPastAnEdgeStopsWhereBothPanesStayUsable) {
    openWindow();
    resizeTo(window, 1000, 600);
    for (const int x : {-300, -55, 1544, 3000}) {
        SCOPED_TRACE(x);
        dragSplitterTo(window, x);
        expectUsable(window);
        // What is stored is what is shown, so the next start shows it too.
        EXPECT_EQ(readIni(QStringLiteral("位置"), QStringLiteral("分割条")),
                  QString::number(window->分隔条1->x()));
    }
    // Back inside the window the bar follows the mouse again.
    dragSplitterTo(window, 450);
    EXPECT_EQ(readIni(QStringLiteral("位置"), QStringLiteral("分割条")), QStringLiteral("450"));
    expectLayout(window, 1000, 600, 450, window->画板1->size());

    dragSplitterTo(window, 1544);
    const QString stored = readIni(QStringLiteral("位置"), QStringLiteral("分割条"));
    closeWindow();
    openWindow();
    resizeTo(window, 1000, 600);
    expectUsable(window);
    EXPECT_EQ(QString::number(window->分隔条1->x()), stored);
}

TEST_F(MainWindowLayoutTest, StoredSplitterPlaceIsKeptInsideTheWindowWhenApplied) {
    struct Case {
        const char* stored;
        QSize size;
        int expectedLeft;  // -1: anywhere both panes stay usable
    };
    const Case cases[] = {
        {"-5000", {1000, 600}, -1}, {"-55", {1000, 600}, -1}, {"1544", {1000, 600}, -1},
        {"99999", {1000, 600}, -1}, {"450", {1000, 600}, 450}, {"-55", {800, 500}, -1},
        {"99999", {800, 500}, -1},
        // A window wide enough shows the stored place itself.
        {"1544", {1800, 700}, 1544}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " at " << c.size.width());
        writeIni(QStringLiteral("位置"), QStringLiteral("分割条"), QString::fromLatin1(c.stored));
        openWindow();
        resizeTo(window, c.size.width(), c.size.height());
        expectUsable(window);
        if (c.expectedLeft >= 0) {
            EXPECT_EQ(window->分隔条1->x(), c.expectedLeft);
        }
        // A resize applies the stored place again.
        resizeTo(window, c.size.width() - 100, c.size.height() - 50);
        expectUsable(window);
        // Applying the place leaves the stored value alone.
        EXPECT_EQ(readIni(QStringLiteral("位置"), QStringLiteral("分割条")),
                  QString::fromLatin1(c.stored));
        closeWindow();
    }
}

TEST_F(MainWindowLayoutTest, WindowTooNarrowForBothPanesSharesItsWidth) {
    writeIni(QStringLiteral("位置"), QStringLiteral("分割条"), QStringLiteral("600"));
    openWindow();
    for (const int width : {200, 40}) {
        SCOPED_TRACE(width);
        resizeTo(window, width, 400);
        const QRect bar = window->分隔条1->geometry();
        EXPECT_GT(window->高级表格1->width(), 0);
        EXPECT_GT(window->简单超文本框1->width(), 0);
        EXPECT_LT(window->高级表格1->width(), window->简单超文本框1->width());
        EXPECT_LE(bar.left() + bar.width(), width);
        expectLayout(window, width, 400, bar.left(), window->画板1->size());
        dragSplitterTo(window, -100);
        EXPECT_EQ(window->分隔条1->geometry(), bar);
        dragSplitterTo(window, width + 100);
        EXPECT_EQ(window->分隔条1->geometry(), bar);
    }
    // Narrower than the bar itself: nothing is left for either pane.
    resizeTo(window, 5, 400);
    dragSplitterTo(window, 300);
    EXPECT_EQ(window->分隔条1->x(), 0);
    EXPECT_EQ(window->高级表格1->width(), 0);
    EXPECT_EQ(window->简单超文本框1->width(), 0);
    EXPECT_EQ(window->编辑框_详细信息->width(), 0);
}

TEST_F(MainWindowLayoutTest, BannerIsTheBuiltInPictureUnlessALogoFileIsPresent) {
    openWindow();
    QFile resource(QStringLiteral(":/banner.gif"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    EXPECT_EQ(window->图片框1->picture(), resource.readAll());
    EXPECT_EQ(window->画板1->size(), QSize(468, 60));
    EXPECT_FALSE(window->画板1->isVisible());
    closeWindow();

    // The logo's own size replaces the banner's (the reader goes by content).
    ASSERT_TRUE(QDir(run.path()).mkpath(QStringLiteral("images")));
    const QString logo = run.file(QStringLiteral("images/logo_qv.gif"));
    QImage picture(100, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The explicit format overrides the suffix, so a file named .gif holds PNG data.
    ASSERT_TRUE(picture.save(logo, "PNG"));
    QFile logoFile(logo);
    ASSERT_TRUE(logoFile.open(QIODevice::ReadOnly));

    openWindow();
    EXPECT_EQ(window->图片框1->picture(), logoFile.readAll());
    EXPECT_EQ(window->画板1->size(), QSize(100, 30));
    resizeTo(window, 1000, 600);
    EXPECT_EQ(window->图片框1->geometry(), QRect(2 + 996 - 100 - 4, 2, 100, 30));
}

}  // namespace
}  // namespace browse_test
