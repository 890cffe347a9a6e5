/*
 * Follows Window objects through their life: load calls onCreated, shows the window and, when
 * modal, waits until it is destroyed. Destroying ends the load and hides the window, but the
 * object itself is deleted later, so the tests hold it in a QPointer and flush pending deletions
 * before expecting null. CountingWindow records the handler calls in a Counts object that outlives
 * the window. The last tests check where windows are placed relative to their owner and the
 * screen.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "platform/window.h"
#include "support/print_qt.h"

namespace {

// The two flags start at the opposite of what the modal test expects, so a handler that never ran
// cannot pass as correct.
struct Counts {
    int created = 0;
    int sized = 0;
    int destroyed = 0;
    bool visibleInCreated = true;
    bool loadedInCreated = false;
};

class CountingWindow : public Window {
public:
    explicit CountingWindow(Counts& c) : Window(50, 50, 320, 200), counts(c) {}
    // A reference to the test's own object, so the counts can still be read after the window is
    // deleted; the Counts must outlive the window.
    Counts& counts;
    bool hideInCreated = false;
    bool destroyInCreated = false;

protected:
    void onCreated() override {
        ++counts.created;
        counts.visibleInCreated = isVisible();
        counts.loadedInCreated = isLoaded();
        if (hideInCreated) setVisible(false);
        if (destroyInCreated) destroyWindow();
    }
    void onSizeChanged() override { ++counts.sized; }
    void onAboutToBeDestroyed() override { ++counts.destroyed; }
};

// Qt holds a deferred delete back until control returns to an event loop. A test body runs outside
// one, so these events are sent explicitly.
void drainDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST(Window, ModalLoadReturnsOnlyAfterTheWindowIsDestroyed) {
    Counts counts;
    QPointer<CountingWindow> w = new CountingWindow(counts);
    bool destroyedByTimer = false;
    // The modal load below blocks, so whatever is to happen while the window is open must be
    // queued beforehand.
    QTimer::singleShot(50, [&] {
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isLoaded());
        EXPECT_TRUE(w->isModal());
        destroyedByTimer = true;
        w->destroyWindow();
        w->destroyWindow();  // a second call does nothing
    });
    w->load(nullptr, true);
    EXPECT_TRUE(destroyedByTimer);
    ASSERT_TRUE(w);  // still there right after the load returns
    EXPECT_FALSE(w->isLoaded());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(counts.created, 1);
    EXPECT_EQ(counts.destroyed, 1);
    // How many size events a first showing brings can vary, so only a minimum is checked.
    EXPECT_GE(counts.sized, 1);
    EXPECT_FALSE(counts.visibleInCreated);  // created runs before the window shows
    EXPECT_TRUE(counts.loadedInCreated);
    drainDeferredDeletes();
    EXPECT_FALSE(w);
}

TEST(Window, NotModalLoadReturnsAtOnceAndTheUsersCloseDestroys) {
    Counts counts;
    QPointer<CountingWindow> w = new CountingWindow(counts);
    w->load();
    EXPECT_TRUE(w->isLoaded());
    EXPECT_TRUE(w->isVisible());
    // Waits until the window is on screen, so that late initial sizing does not disturb the count
    // read next.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    const int sizedBefore = counts.sized;
    w->resize(400, 300);
    EXPECT_EQ(counts.sized, sizedBefore + 1);
    EXPECT_EQ(w->clientWidth(), 400);
    EXPECT_EQ(w->clientHeight(), 300);

    w->close();  // as the user's close box does
    EXPECT_FALSE(window::isLoaded(w));
    EXPECT_EQ(counts.destroyed, 1);
    // The close has already destroyed the window, though the object still exists; this call must
    // not run the handler again.
    w->destroyWindow();
    EXPECT_EQ(counts.destroyed, 1);
    drainDeferredDeletes();
    EXPECT_FALSE(w);
    // The QPointer is null by now, and window::isLoaded answers false for that.
    EXPECT_FALSE(window::isLoaded(w));
    EXPECT_EQ(counts.created, 1);
}

TEST(Window, HiddenBeforeLoadStaysHiddenUntilShown) {
    Counts counts;
    auto* w = new CountingWindow(counts);
    w->setVisible(false);
    w->load();
    EXPECT_TRUE(w->isLoaded());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(counts.created, 1);
    w->setVisible(true);  // after load it shows as usual
    EXPECT_TRUE(w->isVisible());
    EXPECT_GE(counts.sized, 1);  // its first sizing comes after creation
    w->destroyWindow();
    drainDeferredDeletes();

    Counts second;
    auto* hiddenByCreated = new CountingWindow(second);
    hiddenByCreated->hideInCreated = true;
    // load shows the window after onCreated, so it has to respect a hide made inside that handler.
    hiddenByCreated->load();
    EXPECT_FALSE(hiddenByCreated->isVisible());
    hiddenByCreated->destroyWindow();
    drainDeferredDeletes();
}

TEST(Window, DestroyedByItsOwnCreatedHandler) {
    Counts counts;
    QPointer<CountingWindow> w = new CountingWindow(counts);
    w->destroyInCreated = true;
    // load must notice that onCreated destroyed the window and skip the modal wait, which nothing
    // would be left to end.
    w->load(nullptr, true);  // modal, yet returns at once
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(counts.destroyed, 1);
    drainDeferredDeletes();
    EXPECT_FALSE(w);
}

TEST(Window, AnOwnedWindowIsATopLevelWindowAboveItsOwner) {
    Counts ownerCounts, childCounts;
    auto* owner = new CountingWindow(ownerCounts);
    owner->load();
    QPointer<CountingWindow> child = new CountingWindow(childCounts);
    child->setBorderStyle(0);
    child->load(owner, false);
    EXPECT_TRUE(child->isWindow());
    EXPECT_EQ(child->parentWidget(), owner);
    EXPECT_TRUE(child->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(child->isVisible());

    // A modal window whose owner goes away still ends its load.
    Counts modalCounts;
    QPointer<CountingWindow> modal = new CountingWindow(modalCounts);
    // Fires inside the modal loop. Qt deletes children with their parent, so the owner takes child
    // with it and child takes modal; load has to return although its own object is gone.
    QTimer::singleShot(30, [owner] { delete owner; });
    modal->load(child, true);
    EXPECT_FALSE(modal);
    EXPECT_FALSE(child);
}

class SizedWindow : public Window {
public:
    SizedWindow(int left, int top, int width, int height) : Window(left, top, width, height) {}
};

// Every window that opens centred over its owner stays inside the screen's
// available area: an owner near any edge, and one far off screen.
TEST(Window, CentredOverItsOwnerAndKeptInsideTheScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect area = screen->availableGeometry();
    // The child is 400 by 300, so it can only lie wholly inside an area larger than that.
    ASSERT_GT(area.width(), 400);
    ASSERT_GT(area.height(), 300);
    struct Case {
        QPoint ownerAt;
        const char* name;
    } cases[] = {
        {area.topLeft(), "top left"},
        {area.bottomRight() - QPoint(100, 80), "bottom right"},
        {QPoint(area.left() - 500, area.top() - 400), "off screen"},
        {area.center() - QPoint(50, 40), "middle"},
    };
    // For the top left owner, centring alone would put the child's left edge at 50 - 200 = 150
    // pixels left of the area, so it has to be pushed back in.
    for (const Case& c : cases) {
        auto* owner = new SizedWindow(c.ownerAt.x(), c.ownerAt.y(), 100, 80);
        owner->load();
        QPointer<SizedWindow> child = new SizedWindow(0, 0, 400, 300);
        child->setCentredOverOwner(true);
        child->load(owner, false);
        const QRect placed = child->frameGeometry();
        EXPECT_TRUE(area.contains(placed)) << c.name;
        if (QString(c.name) == "middle") {  // room enough: exactly centred
            EXPECT_EQ(placed.center(), owner->frameGeometry().center()) << c.name;
        }
        // Deletes the child as well, since the owner is its parent.
        delete owner;
    }
}

TEST(Window, AWindowLargerThanTheScreenKeepsItsTopLeftOnScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto* owner = new SizedWindow(area.left(), area.top(), 100, 80);
    owner->load();
    // It cannot fit either way, so the top left corner takes priority and the excess runs off to
    // the right and bottom.
    auto* big = new SizedWindow(0, 0, area.width() + 300, area.height() + 200);
    big->setCentredOverOwner(true);
    big->load(owner, false);
    EXPECT_EQ(big->frameGeometry().topLeft(), area.topLeft());
    delete owner;

    // At its form place but partly off screen: moved in as well.
    auto* formPlaced = new SizedWindow(area.right() - 50, area.bottom() - 50, 200, 150);
    // Loaded without an owner or centring: a window 200 wide starting 50 from the right edge would
    // stick out by about 150.
    formPlaced->load();
    EXPECT_TRUE(area.contains(formPlaced->frameGeometry()))
        << formPlaced->frameGeometry().x() << "," << formPlaced->frameGeometry().y() << " " << formPlaced->frameGeometry().width() << "x" << formPlaced->frameGeometry().height() << " in " << area.x() << "," << area.y() << " " << area.width() << "x"
        << area.height();
    delete formPlaced;
}

}  // namespace
