// The main window while events run: a window closed or destroyed during a
// tab change, a search or its creation; searches that arrive while one runs;
// real clicks on the grid and the popup menus.
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "main_window_fixture.h"
#include "platform/app_services.h"
#include "platform/text.h"

namespace browse_test {
namespace {

using MainWindowEventsTest = MainWindowTest;

// What a pending close does to the window when it runs: destroyed only, or
// destroyed and deleted at once.
enum class Gone { Destroyed, Deleted };

// The zero timer fires only when events are next processed, so the close lands inside whatever the
// test calls afterwards, not here. The captured QPointer turns null if the window is deleted
// first, and the lambda then does nothing.
void closeLater(QPointer<MainWindow> w, Gone how) {
    QTimer::singleShot(0, [w, how] {
        if (!w) return;
        w->destroyWindow();
        // Deferred deletes normally wait for control to return to the event loop. Sending them by
        // hand frees the window while the method that was processing events is still on the stack,
        // the hardest case for that method.
        if (how == Gone::Deleted) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// Runs four combinations, each with a fresh window: a tab change or a plain search, cut short by a
// close that either keeps the object or frees it.
TEST_F(MainWindowEventsTest, ClosedDuringATabChangeOrASearchTheSearchStops) {
    addTelevisions(3);
    for (Gone how : {Gone::Destroyed, Gone::Deleted}) {
        for (bool tabChange : {true, false}) {
            SCOPED_TRACE(std::string(tabChange ? "tab change, " : "search, ") +
                         (how == Gone::Deleted ? "deleted" : "destroyed"));
            openWindow();
            ASSERT_TRUE(window);
            // Must be queued before the call below, because the close has to run while that call
            // processes events.
            closeLater(window, how);
            if (tabChange) {
                window->高级选择夹_库->setCurrentPage(1);
                // The page change may already have run a search and deleted the window with it, so
                // the pointer is tested again before the explicit selection.
                if (window) window->selectLibraryTab();
            } else {
                window->runSearch();
            }
            // Still alive here means the search noticed and stopped.
            if (how == Gone::Deleted) {
                EXPECT_FALSE(window);
            } else {
                // With Gone::Destroyed the object must outlive the call, so it can still be asked
                // whether it is loaded. The assertion also keeps the next line from following a
                // null pointer.
                ASSERT_TRUE(window);
                EXPECT_FALSE(window->isLoaded());
            }
            // A search that stops early must still give back its share of the busy count, or the
            // next pass would start with work apparently running.
            EXPECT_EQ(ui::longWorkDepth(), 0);
            // Frees the object left by the Destroyed case, calling destroyWindow a second time on
            // it. After Deleted the pointer is null and this does nothing.
            closeWindow();
        }
    }
    EXPECT_TRUE(prompts.prompts().empty());
}

TEST_F(MainWindowEventsTest, DestroyedDuringItsCreation) {
    addTelevisions(3);
    for (Gone how : {Gone::Destroyed, Gone::Deleted}) {
        // openWindow() would create and load in one go. Here the close has to be queued between
        // the constructor and load(), so that it runs while the window is being built.
        window = new MainWindow;
        closeLater(window, how);
        window->load();
        if (how == Gone::Deleted) {
            EXPECT_FALSE(window);
        } else {
            ASSERT_TRUE(window);
            EXPECT_FALSE(window->isLoaded());
            EXPECT_FALSE(window->isVisible());
        }
        closeWindow();
    }
    EXPECT_EQ(MainWindow::openWindow(), nullptr);
}

// The records are M1 to M5, so either search finds exactly one. The row count alone can't tell
// which search filled the grid, hence the checks on the bound value and the model cell.
TEST_F(MainWindowEventsTest, ASearchArrivingWhileOneRunsIsQueuedAndRunsAfterIt) {
    addTelevisions(5);
    openWindow();
    selectLibrary(5);
    window->编辑框_搜索->setText(QStringLiteral("M1"));

    QStringList valuesRightAfterTheSecondCall;
    // The window is the timer's context object, so the callback is dropped if the window goes away
    // first. It fires while the outer search processes events and makes the nested call from
    // there.
    QTimer::singleShot(0, window, [this, &valuesRightAfterTheSecondCall] {
        window->编辑框_搜索->setText(QStringLiteral("M4"));
        window->runSearch();
        // Queued: nothing of the second search has run yet.
        for (const QVariant& v : appState().searchClause.values) valuesRightAfterTheSecondCall << v.toString();
    });
    // No events are processed between this call and the checks, so the queued search must have
    // finished before it returns.
    window->runSearch();

    EXPECT_FALSE(valuesRightAfterTheSecondCall.contains(QStringLiteral("%M4%")))
        << valuesRightAfterTheSecondCall.join(',').toStdString();
    // Once the first ended, the queued one ran: its rows are in the grid.
    ASSERT_FALSE(appState().searchClause.values.isEmpty());
    EXPECT_EQ(appState().searchClause.values.first().toString(), QStringLiteral("%M4%"));
    // The header row plus the single match, M4.
    ASSERT_EQ(window->高级表格1->rowCount(), 2);
    EXPECT_EQ(window->高级表格1->cellText(1, 1), QStringLiteral("M4"));
    EXPECT_EQ(ui::longWorkDepth(), 0);
}

TEST_F(MainWindowEventsTest, ClickingAGridRowShowsThatRecord) {
    exec("insert into qvsj_yh (ID, KID, SC, XH, PP, BZ) values (1, '5', '', 'A', 'PA', '一');"
         "insert into qvsj_yh (ID, KID, SC, XH, PP, BZ) values (2, '5', '', 'B', 'PB', '二');");
    openWindow();
    selectLibrary(5);
    ASSERT_EQ(window->高级表格1->rowCount(), 3);
    QTableWidget* table = window->高级表格1->table();
    // The table widget counts data rows from 0, while the grid counts its header as row 0. Item
    // row 1 is therefore grid row 2, the record B. The rectangle is in viewport coordinates, which
    // is why the click goes to the viewport.
    const QRect second = table->visualItemRect(table->item(1, 1));
    ASSERT_TRUE(second.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(window->高级表格1->currentRow(), 2);
    EXPECT_EQ(window->简单超文本框1->content(), text::toGbk(QStringLiteral("型号:B\r\n品牌:PB\r\n备注:二\r\n")));
    EXPECT_TRUE(window->编辑框_详细信息->text().contains(QStringLiteral("备注:二")));
}

TEST_F(MainWindowEventsTest, RightClicksOpenTheGridMenuAndTheDetailMenu) {
    exec("insert into qvsj_yh (ID, KID, SC, XH) values (1, '5', '', 'A');"
         "insert into qvsj_yh (ID, KID, SC, XH) values (2, '5', '', 'B');");
    openWindow();
    selectLibrary(5);
    QTableWidget* table = window->高级表格1->table();
    const QRect second = table->visualItemRect(table->item(1, 1));
    // Press and release are sent apart, so that the menu can be checked and closed between them.
    QTest::mousePress(table->viewport(), Qt::RightButton, {}, second.center());
    EXPECT_TRUE(window->mainPopupMenu->isVisible());
    EXPECT_EQ(window->高级表格1->currentRow(), 2);  // the right-click moved the cursor there
    EXPECT_TRUE(window->menuItem(QStringLiteral("删除"))->isEnabled());
    window->mainPopupMenu->close();
    QTest::mouseRelease(table->viewport(), Qt::RightButton, {}, second.center());

    // A right-click's context-menu request arrives at the pane's viewport.
    for (QAbstractScrollArea* pane : {static_cast<QAbstractScrollArea*>(window->编辑框_详细信息),
                                      static_cast<QAbstractScrollArea*>(window->简单超文本框1)}) {
        SCOPED_TRACE(pane->objectName().toStdString());
        QWidget* viewport = pane->viewport();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(10, 10), viewport->mapToGlobal(QPoint(10, 10)));
        // sendEvent delivers at once, so the menu's visibility can be checked on the next line.
        QCoreApplication::sendEvent(viewport, &menuEvent);
        EXPECT_TRUE(window->detailPopupMenu->isVisible());
        EXPECT_FALSE(window->mainPopupMenu->isVisible());
        // Left open, the menu would make the check for the second pane pass without that pane
        // having done anything.
        window->detailPopupMenu->close();
    }
}

}  // namespace
}  // namespace browse_test
