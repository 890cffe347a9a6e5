// The column layout window in its two modes: what it lists, toggling,
// renaming, widths, moves, and the save with its token rules and its batch.
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "config/column_layout_window.h"
#include "config/config_commands.h"
#include "config_fixture.h"
#include "data/routines.h"
#include "platform/app_services.h"
#include "support/held_lock.h"

using namespace config_test;
using testing_support::HeldLock;

namespace {

// Each test opens a window through openLayout, acts on its public buttons and methods, and then
// compares two views of the result: gridRows() for what the window shows and stored() for what the
// file holds. The base class closes the windows and releases the app state afterwards.
class ColumnLayoutTest : public ConfigTest {
protected:
    // The view key and the library go into the app state before open() runs, because open() also
    // loads the window and the load works from those two values. A second call within a test
    // points window at the new one; the earlier window stays in the opened list of the base class.
    ColumnLayoutWindow* openLayout(const QString& viewKey, const QString& libraryId) {
        appState().columnViewKey = viewKey;
        appState().columnLibraryId = libraryId;
        return window = open<ColumnLayoutWindow>();
    }
    ColumnLayoutWindow* openGridMode() { return openLayout("3", "3"); }
    ColumnLayoutWindow* openDetailMode() { return openLayout("XS", "3"); }

    // Each data row's cells joined by "|".
    QStringList gridRows() const {
        // Row 0 holds the column captions, so data starts at row 1. A grid with a rowCount() of 1
        // therefore gives an empty list.
        QStringList out;
        Grid* g = window->高级表格1;
        for (int r = 1; r < g->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->columnCount(); ++c) cells << g->cellText(r, c);
            out << cells.join('|');
        }
        return out;
    }

    // The result is caption, tokens, width and position, as in "型号|,3,,XS,|100|1" for row 20 of
    // the fixture. It is read by file path and not through the window's connection; an ID without
    // a row gives an empty string.
    QString stored(int id) {
        return rows(QStringLiteral("select SZMC, XS, LK, PX from dylm where ID = %1").arg(id)).value(0);
    }

    // Turns null once the window is deleted, which is what isGone() tests after it has delivered
    // the pending deferred deletes.
    QPointer<ColumnLayoutWindow> window;
};

// A token is stored with its own commas, so two neighbours meet in a double comma. The commas also
// keep ",3," from matching inside ",13,". Showing appends the marker at the end only if it is
// absent; hiding cuts out each occurrence, so ",3,,13,,3," leaves ",13,".
TEST(ViewTokens, AddedWhenMissingRemovedEveryTimeOthersUntouched) {
    const struct {
        const char* tokens;
        const char* marker;
        bool shown;
        const char* expected;
    } cases[] = {
        {",3,,XS,", ",3,", false, ",XS,"},
        {",XS,", ",3,", true, ",XS,,3,"},  // order of the two tokens now reversed
        {",3,", ",XS,", true, ",3,,XS,"},
        {",3,,XS,", ",XS,", true, ",3,,XS,"},
        {",3,,13,,3,", ",3,", false, ",13,"},
        {",13,", ",3,", true, ",13,,3,"},
        {",13,", ",3,", false, ",13,"},
        {"", ",3,", true, ",3,"},
        {"", ",3,", false, ""},
        {",3,3,,", ",3,", false, "3,,"},  // left to right, without overlap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tokens) + " " + c.marker);
        EXPECT_EQ(updatedViewTokens(c.tokens, c.marker, c.shown), QString::fromUtf8(c.expected));
    }
}

TEST_F(ColumnLayoutTest, FormPlacesAndCaptions) {
    openGridMode();
    EXPECT_EQ(window->caption(), "列调整");
    // Only a lower bound: the client area must reach the right edge of the buttons (432 + 65 =
    // 497) and the bottom of the grid (8 + 296 = 304).
    EXPECT_GE(window->clientWidth(), 432 + 65);
    EXPECT_GE(window->clientHeight(), 8 + 296);
    const struct {
        QWidget* control;
        QRect place;
        const char* caption;
    } table[] = {
        {window->高级表格1, {8, 8, 416, 296}, ""},
        {window->超级按钮_向上, {432, 24, 65, 26}, "向上"},
        {window->超级按钮_向下, {432, 56, 65, 26}, "向下"},
        {window->超级按钮_切换, {432, 88, 65, 26}, "显示切换"},
        {window->超级按钮_修改名称, {432, 120, 65, 26}, "修改名称"},
        {window->超级按钮_修改列宽, {432, 152, 65, 26}, "修改列宽"},
        {window->超级按钮_确定, {432, 224, 65, 26}, "确定"},
        {window->超级按钮_取消, {432, 256, 65, 26}, "取消"},
    };
    for (const auto& e : table) {
        SCOPED_TRACE(e.control->objectName().toStdString());
        EXPECT_EQ(e.control->geometry(), e.place);
        EXPECT_TRUE(e.control->isVisible());
        EXPECT_TRUE(e.control->isEnabled());
        // Only a StyledButton has its caption compared; the empty caption in the grid's entry just
        // fills the table.
        if (auto* b = qobject_cast<StyledButton*>(e.control)) {
            EXPECT_EQ(b->caption(), QString::fromUtf8(e.caption));
        }
    }
    Grid* g = window->高级表格1;
    const QStringList captions = {"原显示名称", "修改显示名称", "显示", "列宽", "ID"};
    // The ID column has width 0, so the user does not see it, yet cellText() still returns its
    // text and each row carries its ID along.
    const int widths[] = {100, 100, 60, 60, 0};
    ASSERT_EQ(g->columnCount(), 5);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(g->cellText(0, c), captions[c]);
        EXPECT_EQ(g->columnWidth(c), widths[c]);
    }
    for (int r = 1; r < g->rowCount(); ++r) EXPECT_EQ(g->cellKind(r, 2), grid::Kind3);
}

// Row 21 has only "@" in LPZ and is left out. The others come in PX order 1, 3, 5, 7. 品牌 is
// unticked because its ",13," does not contain the marker ",3,".
TEST_F(ColumnLayoutTest, GridModeListsTheStarredRowsTickedByTheLibrarysToken) {
    openGridMode();
    EXPECT_EQ(appState().columnViewMarker, ",3,");
    EXPECT_EQ(gridRows(), QStringList({"型号|型号|√|100|20", "类别|分类|√|70|22", "品牌|品牌||80|23",
                                       "备注|备注|√|60|24"}));
}

// The "@" in LPZ selects here, giving rows 21 and 22 by PX 2 and 3. Row 22 has "*@" and so appears
// in both modes.
TEST_F(ColumnLayoutTest, DetailModeListsTheRowsMarkedForTheDetailPane) {
    openDetailMode();
    EXPECT_EQ(appState().columnViewMarker, ",XS,");
    EXPECT_EQ(gridRows(), QStringList({"引脚|引脚|√|0|21", "类别|分类|√|70|22"}));
}

// The name is replaced in the app state by the ID of the matching klb row, here 3. A name without
// a match leaves an empty ID and a grid with nothing but its header.
TEST_F(ColumnLayoutTest, ALibraryGivenByNameIsLookedUp) {
    openLayout("3", "集成电路");
    EXPECT_EQ(appState().columnLibraryId, "3");
    EXPECT_EQ(gridRows().size(), 4);
    openLayout("3", "没有这个库");
    EXPECT_EQ(appState().columnLibraryId, "");
    EXPECT_EQ(window->高级表格1->rowCount(), 1);
}

TEST_F(ColumnLayoutTest, ToggleByButtonAndDoubleClickWithACurrentRowOnly) {
    openGridMode();
    Grid* g = window->高级表格1;
    // 品牌 starts unticked, so the button ticks it and the direct call after it takes the tick away
    // again.
    g->setCurrentCell(3, 0);
    window->超级按钮_切换->click();
    EXPECT_EQ(g->cellText(3, 2), "√");
    window->toggleColumnShown();
    EXPECT_EQ(g->cellText(3, 2), "");

    QTableWidget* table = g->table();
    // The underlying table does not count the caption row, so its row 0 is the grid's row 1, 型号.
    const QRect cell = table->visualItemRect(table->item(0, 1));
    // A real double-click: a press and release, then the second press.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // The whole double-click has to count as one toggle: a second one would have put the tick
    // back.
    EXPECT_EQ(g->cellText(1, 2), "");
    EXPECT_EQ(g->cellText(1, 1), "型号");  // no editing in place

    // The caption row counts as no current row, so this toggle must leave the grid as it was.
    g->setCurrentCell(0, 0);
    window->toggleColumnShown();
    EXPECT_EQ(gridRows(), QStringList({"型号|型号||100|20", "类别|分类|√|70|22", "品牌|品牌||80|23",
                                       "备注|备注|√|60|24"}));
}

TEST_F(ColumnLayoutTest, RenameAndWidthTakeTheTypedTextUnchecked) {
    ScriptedPrompts prompts;
    openGridMode();
    Grid* g = window->高级表格1;
    g->setCurrentCell(2, 0);
    // The answers are used up in the order of the calls below: an empty caption accepted, the
    // width "宽" accepted, and a second rename cancelled, whose text must not reach the cell.
    prompts.answerInput(true, QString()).answerInput(true, "宽").answerInput(false, "忽略");
    window->超级按钮_修改名称->click();
    window->超级按钮_修改列宽->click();
    window->renameColumnCaption();
    ASSERT_EQ(prompts.prompts().size(), 3u);
    EXPECT_EQ(prompts.prompts()[0].kind, "input");
    EXPECT_EQ(prompts.prompts()[0].text, "");
    EXPECT_EQ(prompts.prompts()[0].title, "");
    EXPECT_EQ(g->cellText(2, 1), "");
    EXPECT_EQ(g->cellText(2, 3), "宽");

    window->超级按钮_确定->click();
    // The empty caption and the width that is no number are stored as typed. PX goes from 3 to 2
    // because 类别 is the second row listed.
    EXPECT_EQ(stored(22), "|,3,,XS,|宽|2");
}

TEST_F(ColumnLayoutTest, MovesCarryTheWholeRowAndStopAtTheEnds) {
    ScriptedPrompts prompts;
    openGridMode();
    Grid* g = window->高级表格1;
    // Two moves take 备注 from row 4 to row 2. The current cell goes with it and keeps column 3, so
    // that repeated clicks go on moving the same row.
    g->setCurrentCell(4, 3);
    window->超级按钮_向上->click();
    window->moveColumnUp();
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->currentColumn(), 3);
    EXPECT_EQ(gridRows(), QStringList({"型号|型号|√|100|20", "备注|备注|√|60|24", "类别|分类|√|70|22",
                                       "品牌|品牌||80|23"}));
    g->setCurrentCell(1, 0);
    window->moveColumnDown();
    EXPECT_EQ(g->currentRow(), 2);

    // One answer for each refused move below: up from the first row, down from the last, and both
    // directions from the caption row.
    prompts.answerMessage().answerMessage().answerMessage().answerMessage();
    g->setCurrentCell(1, 0);
    window->moveColumnUp();
    g->setCurrentCell(4, 0);
    window->moveColumnDown();
    g->setCurrentCell(0, 0);
    window->moveColumnUp();
    window->moveColumnDown();
    EXPECT_EQ(prompts.messages(), QStringList(4, "无法移动了！"));
    // A move from row 0 must not swap the captions into the data.
    EXPECT_EQ(g->cellText(0, 0), "原显示名称");

    // The save follows the moved IDs: only the order of those rows changes.
    prompts.clear();
    window->saveColumnLayout();
    // The pattern finds "*" as well as "*@". It leaves out row 21, whose untouched PX 2 is now the
    // same as that of row 20: positions are renumbered among the listed rows only.
    EXPECT_EQ(rows("select ID, PX from dylm where KID = '3' and LPZ like '%*%' order by PX"),
              QStringList({"24|1", "20|2", "22|3", "23|4"}));
    // 备注 is still ticked, so its doubled token stays as it is; a save does not tidy up tokens that
    // already contain the marker.
    EXPECT_EQ(stored(24), "备注|,3,,3,|60|1");
}

// Uses real mouse clicks on the button, so its connection to the move is covered as well as the
// move itself.
TEST_F(ColumnLayoutTest, TheDownButtonMovesTheCurrentRowDownAndStopsAtTheLast) {
    ScriptedPrompts prompts;
    openGridMode();
    Grid* g = window->高级表格1;
    g->setCurrentCell(1, 1);  // 型号
    QTest::mouseClick(window->超级按钮_向下, Qt::LeftButton);
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->currentColumn(), 1);
    EXPECT_EQ(gridRows(), QStringList({"类别|分类|√|70|22", "型号|型号|√|100|20", "品牌|品牌||80|23",
                                       "备注|备注|√|60|24"}));
    g->setCurrentCell(4, 0);
    prompts.answerMessage();
    QTest::mouseClick(window->超级按钮_向下, Qt::LeftButton);
    EXPECT_EQ(prompts.messages(), QStringList({"无法移动了！"}));
    EXPECT_EQ(g->cellText(4, 0), "备注");

    window->超级按钮_确定->click();
    // 型号 and 类别 have changed places, so ID 22 gets PX 1 and ID 20 gets PX 2.
    EXPECT_EQ(rows("select ID, PX from dylm where KID = '3' and LPZ like '%*%' order by PX"),
              QStringList({"22|1", "20|2", "23|3", "24|4"}));
}

TEST_F(ColumnLayoutTest, TheShownColumnKeepsItsLookAfterTogglesAndMoves) {
    // Every 显示 cell stays centred (kind 3) whatever was done to its row,
    // so a tick never jumps to the left of its column.
    openGridMode();
    Grid* g = window->高级表格1;
    g->setCurrentCell(3, 0);
    window->toggleColumnShown();  // 品牌 ticked
    g->setCurrentCell(1, 0);
    window->toggleColumnShown();  // 型号 unticked
    window->toggleColumnShown();  // and ticked again
    // 备注 goes up past 品牌 and then 型号 goes down past 类别, so all four rows have taken part in a move
    // before the kinds are checked.
    g->setCurrentCell(4, 0);
    window->moveColumnUp();
    g->setCurrentCell(1, 0);
    window->moveColumnDown();
    for (int r = 1; r < g->rowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g->cellKind(r, 2), grid::Kind3);
        // The alignment is read from the table item itself, in case the kind is right while the
        // cell is drawn otherwise; r - 1 skips the caption row.
        EXPECT_EQ(g->table()->item(r - 1, 2)->textAlignment(), int(Qt::AlignCenter));
        for (int c : {0, 1, 3, 4}) EXPECT_EQ(g->cellKind(r, c), grid::Text);
    }
    EXPECT_EQ(gridRows(), QStringList({"类别|分类|√|70|22", "型号|型号|√|100|20", "备注|备注|√|60|24",
                                       "品牌|品牌|√|80|23"}));
}

TEST_F(ColumnLayoutTest, SaveInGridModeAppliesTheTokenRules) {
    openGridMode();
    Grid* g = window->高级表格1;
    // The cells are set as plain text, without the toggle: the save goes by the text "√" or its
    // absence. Unticking removes ",3," from 型号 and both copies of it from 备注, which ends with no
    // tokens.
    g->setCell(1, 2, grid::Text, QString());  // 型号 ",3,,XS," unticked
    g->setCell(3, 2, grid::Text, "√");        // 品牌 ",13," ticked
    g->setCell(4, 2, grid::Text, QString());  // 备注 ",3,,3," unticked
    QPointer<ColumnLayoutWindow> w = window;
    window->saveColumnLayout();
    EXPECT_TRUE(isGone(w));
    EXPECT_EQ(stored(20), "型号|,XS,|100|1");
    EXPECT_EQ(stored(22), "分类|,3,,XS,|70|2");
    EXPECT_EQ(stored(23), "品牌|,13,,3,|80|3");
    EXPECT_EQ(stored(24), "备注||60|4");
    // Rows the mode does not list keep everything.
    EXPECT_EQ(stored(21), "引脚|,XS,|0|2");
    EXPECT_EQ(stored(30), "型号|,5,|100|1");
    // The remaining columns are joined into one string, "备注" + "BZ" + "*" + "40", to show that the
    // save does not write them.
    EXPECT_EQ(value("select MC || LM || LPZ || DYXS from dylm where ID = 24"), "备注BZ*40");

    // Ticking 型号 again appends the library's token behind "XS".
    openGridMode();
    window->高级表格1->setCell(1, 2, grid::Text, "√");
    window->saveColumnLayout();
    EXPECT_EQ(stored(20), "型号|,XS,,3,|100|1");
}

TEST_F(ColumnLayoutTest, SaveInDetailModeAppendsXsOnlyWhenMissing) {
    // Must come before the window opens, because the ticks are set from the stored tokens at load.
    // Row 21 now lacks ",XS," and appears unticked.
    exec("update dylm set XS = ',3,' where ID = 21");
    openDetailMode();
    EXPECT_EQ(window->高级表格1->cellText(1, 2), "");
    window->高级表格1->setCurrentCell(1, 0);
    window->toggleColumnShown();
    window->saveColumnLayout();
    // Row 21 gets the missing token behind ",3,", while row 22 already had ",XS," and does not get
    // it twice. The positions 2 and 3 become 1 and 2 within this mode's own list.
    EXPECT_EQ(stored(21), "引脚|,3,,XS,|0|1");
    EXPECT_EQ(stored(22), "分类|,3,,XS,|70|2");
}

TEST_F(ColumnLayoutTest, ASaveWithoutChangesStillRenumbersEveryListedRow) {
    openGridMode();
    // The two toggles cancel out. Tokens, captions and widths come back unchanged, while PX 1, 3,
    // 5, 7 becomes 1, 2, 3, 4.
    window->高级表格1->setCurrentCell(2, 0);
    window->toggleColumnShown();
    window->toggleColumnShown();
    window->saveColumnLayout();
    EXPECT_EQ(rows("select ID, SZMC, XS, LK, PX from dylm where ID in (20, 22, 23, 24) order by ID"),
              QStringList({"20|型号|,3,,XS,|100|1", "22|分类|,3,,XS,|70|2", "23|品牌|,13,|80|3",
                           "24|备注|,3,,3,|60|4"}));
}

TEST_F(ColumnLayoutTest, SaveRunsInOneBatchUnderTheLongWorkIndication) {
    openGridMode();
    // No real depth is negative, so -1 left at the end would show that no update reached the
    // trigger.
    int depthDuringUpdates = -1;
    bool inTransaction = false;
    // Watch the updates from inside: a function the trigger calls.
    sqlite3* handle = appState().db().handle();
    // SQLite takes a plain function pointer, so the lambda cannot capture anything; it gets its
    // targets through this struct as user data. SQLite keeps only the address, so the struct must
    // outlive the updates.
    struct Seen {
        int* depth;
        bool* batch;
        sqlite3* db;
    } seen{&depthDuringUpdates, &inTransaction, handle};
    sqlite3_create_function(
        handle, "watch", 0, SQLITE_UTF8, &seen,
        [](sqlite3_context* ctx, int, sqlite3_value**) {
            // Runs once for each updated row and overwrites the values of the row before. An
            // autocommit flag of 0 means that a transaction is open.
            auto* s = static_cast<Seen*>(sqlite3_user_data(ctx));
            *s->depth = ui::longWorkDepth();
            *s->batch = sqlite3_get_autocommit(s->db) == 0;
            sqlite3_result_null(ctx);
        },
        nullptr, nullptr);
    // Goes through the app's own connection: a temp trigger and a registered function exist only
    // on the connection that made them.
    appState().db().execute("create temp trigger watching before update on dylm begin select watch(); end");
    window->saveColumnLayout();
    EXPECT_EQ(depthDuringUpdates, 1);
    EXPECT_TRUE(inTransaction);
    // Both the long work indication and the transaction must have ended when the save returns.
    EXPECT_EQ(ui::longWorkDepth(), 0);
    EXPECT_NE(sqlite3_get_autocommit(handle), 0);
}

TEST_F(ColumnLayoutTest, AFailedUpdateStopsTheSaveKeepingTheRowsBefore) {
    // raise(abort) undoes only the failing statement and leaves the transaction open, so the
    // updates of rows 20 and 22 before it can still be committed.
    exec("create trigger locked before update on dylm when old.ID = 23"
         " begin select raise(abort, 'row locked'); end");
    ScriptedPrompts prompts;
    openGridMode();
    for (int r = 1; r <= 4; ++r) window->高级表格1->setCell(r, 1, grid::Text, QStringLiteral("新%1").arg(r));
    prompts.answerMessage();
    QPointer<ColumnLayoutWindow> w = window;
    window->saveColumnLayout();
    EXPECT_EQ(prompts.messages(),
              QStringList({databaseErrorText("dylm", "数据更新出错啦！", "row locked")}));
    ASSERT_FALSE(isGone(w));
    // The typed captions stay in the grid, so the user can save again without entering them anew.
    EXPECT_EQ(window->高级表格1->cellText(1, 1), "新1");
    EXPECT_EQ(stored(20), "新1|,3,,XS,|100|1");
    EXPECT_EQ(stored(22), "新2|,3,,XS,|70|2");
    // Row 23 failed and row 24 was not tried: both keep their old captions and the old positions 5
    // and 7, next to the new 1 and 2 above.
    EXPECT_EQ(stored(23), "品牌|,13,|80|5");
    EXPECT_EQ(stored(24), "备注|,3,,3,|60|7");
    EXPECT_EQ(ui::longWorkDepth(), 0);
    EXPECT_NE(sqlite3_get_autocommit(appState().db().handle()), 0);

    // A second 确定 writes every row again.
    exec("drop trigger locked");
    window->saveColumnLayout();
    EXPECT_TRUE(isGone(w));
    EXPECT_EQ(stored(24), "新4|,3,,3,|60|4");
}

// Another program holding the file past the busy timeout, a reader when the
// batch commits or a writer when the batch begins (inside its transaction, or
// committing): the save is reported as failed once the busy timeout has been
// waited out, nothing is written, no batch stays open and the window stays;
// once the lock is gone the same window saves.
TEST_F(ColumnLayoutTest, ALockHeldByAnotherProgramFailsTheSaveWithTheWindowOpen) {
    const struct {
        const char* what;
        HeldLock::Kind kind;
    } cases[] = {
        {"reader", HeldLock::Kind::Read},
        {"writer inside its transaction", HeldLock::Kind::Reserved},
        {"writer committing", HeldLock::Kind::Write},
    };
    // Short, so that waiting it out in each of the three cases costs little time.
    constexpr int kShortTimeoutMs = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompts prompts;
        openGridMode();
        appState().db().setBusyTimeout(kShortTimeoutMs);
        // The captions contain the name of the case, so they differ from what the previous round
        // saved, and any row written despite the lock would show up against the snapshot.
        for (int r = 1; r <= 4; ++r) window->高级表格1->setCell(r, 1, grid::Text, QStringLiteral("%1新%2").arg(c.what).arg(r));
        const QStringList before = rows("select * from dylm order by ID");
        QPointer<ColumnLayoutWindow> w = window;
        {
            // The lock is confined to this block, so it is gone before the comparison and the
            // second click below.
            HeldLock other(dbPath, c.kind);
            prompts.answerMessage();
            QElapsedTimer clock;
            clock.start();
            window->超级按钮_确定->click();
            // The 10 ms allow for timer inaccuracy: a wait of 90 ms or more passes, while a save
            // that gives up at once does not.
            EXPECT_GE(clock.elapsed(), kShortTimeoutMs - 10) << "the lock was not waited for";
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_TRUE(prompts.messages()[0].startsWith("  [dylm] 数据更新出错啦！")) << prompts.messages()[0].toStdString();
            EXPECT_TRUE(prompts.messages()[0].contains("locked"));
            ASSERT_FALSE(isGone(w));
            EXPECT_FALSE(appState().db().inTransaction());
            EXPECT_EQ(ui::longWorkDepth(), 0);
        }
        // Read only after the block, since the lock could keep this query out too.
        EXPECT_EQ(rows("select * from dylm order by ID"), before);

        window->超级按钮_确定->click();
        EXPECT_TRUE(isGone(w));
        EXPECT_EQ(stored(24), QStringLiteral("%1新4|,3,,3,|60|4").arg(c.what));
    }
}

// Another program writing for a second, within the busy timeout the
// connection opened with: the save waits for it and then writes every row.
TEST_F(ColumnLayoutTest, AShortWriteOfAnotherProgramIsWaitedOut) {
    const struct {
        const char* what;
        HeldLock::Kind kind;
    } cases[] = {
        {"writer inside its transaction", HeldLock::Kind::Reserved},
        {"writer committing", HeldLock::Kind::Write},
    };
    // The lock below lasts 1000 ms. With a shorter timeout the save would give up first and the
    // test would check the wrong thing.
    ASSERT_GT(appState().db().busyTimeout(), 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompts prompts;
        openGridMode();
        for (int r = 1; r <= 4; ++r) window->高级表格1->setCell(r, 1, grid::Text, QStringLiteral("%1新%2").arg(c.what).arg(r));
        // In the first round ",13," becomes ",13,,3,". In the second the token is already stored
        // and must not be added again, so both rounds expect the same tokens.
        window->高级表格1->setCell(3, 2, grid::Text, "√");  // 品牌 ",13," ticked
        QPointer<ColumnLayoutWindow> w = window;
        HeldLock other(dbPath, c.kind);
        other.releaseAfter(1000);
        window->超级按钮_确定->click();
        // Waiting out the lock must not show the user anything, neither a failure nor a question.
        EXPECT_TRUE(prompts.prompts().empty());
        EXPECT_TRUE(isGone(w));
        EXPECT_EQ(rows("select ID, SZMC, XS, PX from dylm where ID in (20, 22, 23, 24) order by ID"),
                  QStringList({QStringLiteral("20|%1新1|,3,,XS,|1").arg(c.what),
                               QStringLiteral("22|%1新2|,3,,XS,|2").arg(c.what),
                               QStringLiteral("23|%1新3|,13,,3,|3").arg(c.what),
                               QStringLiteral("24|%1新4|,3,,3,|4").arg(c.what)}));
    }
}

TEST_F(ColumnLayoutTest, AFailedReadOfTheStoredTokensStopsTheSaveBeforeThatRow) {
    ScriptedPrompts prompts;
    // Opened while dylm is still a normal table, because the load needs the tokens too. The view
    // that replaces it fails only for row 23: abs() of the smallest 64-bit integer has no positive
    // counterpart. An instead-of trigger passes updates on, since SQLite cannot write to a view
    // directly.
    openGridMode();
    for (int r = 1; r <= 4; ++r) window->高级表格1->setCell(r, 1, grid::Text, QStringLiteral("新%1").arg(r));
    // From now on reading row 23's XS fails (an integer overflow in the view).
    exec("alter table dylm rename to dylm_rows;"
         "create view dylm as select ID, KID, LM, MC, SZMC,"
         " case when ID = 23 then abs(-9223372036854775807 - 1) else XS end as XS,"
         " LPZ, LK, PX, DYXS from dylm_rows;"
         "create trigger dylm_update instead of update on dylm begin"
         " update dylm_rows set SZMC = new.SZMC, XS = new.XS, LK = new.LK, PX = new.PX where ID = old.ID; end;");
    prompts.answerMessage();
    QPointer<ColumnLayoutWindow> w = window;
    window->saveColumnLayout();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("  [dylm] 数据查询失败！")) << prompts.messages()[0].toStdString();
    ASSERT_FALSE(isGone(w));
    // Reads the table behind the view, as selecting row 23's XS through dylm would fail here as
    // well.
    const auto storedRow = [this](int id) {
        return rows(QStringLiteral("select SZMC, XS, PX from dylm_rows where ID = %1").arg(id)).value(0);
    };
    EXPECT_EQ(storedRow(20), "新1|,3,,XS,|1");
    EXPECT_EQ(storedRow(22), "新2|,3,,XS,|2");
    // The row whose tokens could not be read keeps them, and so does the rest.
    EXPECT_EQ(storedRow(23), "品牌|,13,|5");
    EXPECT_EQ(storedRow(24), "备注|,3,,3,|7");
    EXPECT_EQ(ui::longWorkDepth(), 0);
}

TEST_F(ColumnLayoutTest, AFailedLoadShowsTheHeaderOnlyAndTheSaveJustCloses) {
    // Done before the window opens, so the query of the load itself fails. The answer must be
    // queued by then too, because the message appears during the load.
    exec("alter table dylm rename to dylm_gone");
    ScriptedPrompts prompts;
    prompts.answerMessage();
    openGridMode();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("  [dylm] 数据查询出错啦！"));
    EXPECT_EQ(window->高级表格1->rowCount(), 1);
    EXPECT_EQ(window->高级表格1->cellText(0, 2), "显示");
    QPointer<ColumnLayoutWindow> w = window;
    // Without data rows there is nothing to read or update, so the save closes the window without
    // touching the missing table.
    window->saveColumnLayout();
    EXPECT_TRUE(isGone(w));
}

TEST_F(ColumnLayoutTest, ALibraryWithoutEligibleRowsOffersNothingToChange) {
    ScriptedPrompts prompts;
    openLayout("4", "4");
    EXPECT_EQ(window->高级表格1->rowCount(), 1);
    // Only the two moves report anything. Toggle, rename and width return silently without a data
    // row, so two answers are enough.
    prompts.answerMessage().answerMessage();
    window->moveColumnUp();
    window->moveColumnDown();
    window->toggleColumnShown();
    window->renameColumnCaption();
    window->editColumnWidth();
    EXPECT_EQ(prompts.messages(), QStringList(2, "无法移动了！"));
    QPointer<ColumnLayoutWindow> w = window;
    window->saveColumnLayout();
    EXPECT_TRUE(isGone(w));
}

TEST_F(ColumnLayoutTest, CancelAndTheCloseBoxWriteNothing) {
    const QStringList before = rows("select * from dylm order by ID");
    // Way 0 uses the cancel button and way 1 closes the window as its close box does. Each has a
    // moved and toggled row pending, so a save on closing would change the snapshot.
    for (int way = 0; way < 2; ++way) {
        openGridMode();
        window->高级表格1->setCurrentCell(2, 0);
        window->moveColumnUp();
        window->toggleColumnShown();
        QPointer<ColumnLayoutWindow> w = window;
        if (way == 0)
            window->超级按钮_取消->click();
        else
            window->close();
        EXPECT_TRUE(isGone(w));
    }
    EXPECT_EQ(rows("select * from dylm order by ID"), before);
}

TEST_F(ColumnLayoutTest, TheMenuCommandsOpenTheirModeForTheCurrentLibrary) {
    registerConfigCommands();
    const struct {
        Command command;
        const char* key;
        // Counts the caption row: 1 + 4 rows in grid mode and 1 + 2 in detail mode.
        int rows;
    } cases[] = {{Command::GridColumnLayout, "3", 5}, {Command::DetailColumnLayout, "XS", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        appState().currentLibraryId = 3;
        // A leftover key from an earlier window, which the command has to replace with its own.
        appState().columnViewKey = "stale";
        int listed = -1;
        // The command does not return while its modal window is open, so the checks are queued to
        // run in that window's event loop. Cancelling there is what lets the command return.
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* w = qobject_cast<ColumnLayoutWindow*>(top); w && w->isLoaded()) {
                    EXPECT_TRUE(w->isModal());
                    listed = w->高级表格1->rowCount();
                    w->超级按钮_取消->click();
                }
            }
        });
        ASSERT_TRUE(commands::run(c.command));
        // Still -1 if no loaded layout window was found while the command ran.
        EXPECT_EQ(listed, c.rows);
        EXPECT_EQ(appState().columnViewKey, c.key);
        EXPECT_EQ(appState().columnLibraryId, "3");
        EXPECT_EQ(appState().columnViewMarker, QStringLiteral(",%1,").arg(c.key));
    }
}

}  // namespace
