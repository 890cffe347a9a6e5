/*
 * Checks the catalog's list window: what it lists for the remembered kind, how search, deletion
 * and moves change the grid and the stored rows, and how it works with the editor. The kind comes
 * from the settings file, so a test that wants another one at opening writes its index before
 * open(). Results are compared between the grid and rows read from the database file. The editor
 * opens modal and holds up the call that opened it, so its handler is queued with whenOpened
 * beforehand and has to get the editor closed. Grid row 0 is the header, and the last column
 * carries the entry's ID.
 */
#include <QCheckBox>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include "app/ini_keys.h"
#include "catalog/catalog_windows.h"
#include "catalog_fixture.h"
#include "platform/app_services.h"
#include "platform/text.h"
#include "support/held_lock.h"
#include "support/print_qt.h"

namespace {

using catalog_test::CatalogTest;
using testing_support::ScriptedPrompts;

class CatalogListTest : public CatalogTest {
protected:
    // load() reads the remembered index and fills the grid, so stored rows and settings have to be
    // in place before this is called.
    CatalogListWindow* open() {
        auto* w = new CatalogListWindow;
        w->load();
        return w;
    }
    // Models stored for a move case; the list shows only these.
    void models(const QList<QVariantList>& rows) {
        // Clears the models alone; brands and categories stay as the fixture made them.
        exec("delete from dqxh where LBBM = '1003'");
        for (const QVariantList& row : rows) {
            // Turns a row into SQL literals: NULL for a null, bare digits for an int, quotes
            // around the rest. Quotes inside a text are not doubled, so the rows passed here must
            // not hold an apostrophe.
            QStringList values;
            for (const QVariant& v : row)
                values << (v.isNull() ? QStringLiteral("NULL")
                           : v.typeId() == QMetaType::Int ? v.toString()
                                                          : "'" + v.toString() + "'");
            exec("insert into dqxh (ID, LBBM, MC, SPYM, BZ, PX, SC) values (" + values.join(", ") + ")");
        }
    }
};

TEST_F(CatalogListTest, OpensOnTheRememberedKindAndFillsTheColumns) {
    ScriptedPrompts prompts;
    CatalogListWindow* w = open();
    EXPECT_EQ(w->caption(), "电器信息");
    EXPECT_EQ(w->size(), QSize(747, 448));
    // No key in sys.ini: the first item, the brands.
    EXPECT_EQ(w->currentKind(), "1001");
    Grid* g = w->高级表格1;
    ASSERT_EQ(g->columnCount(), 5);
    EXPECT_EQ(g->cellText(0, 0), "No");
    EXPECT_EQ(g->cellText(0, 2), "助记符");
    // Zero width hides the ID column from the user, yet its text can still be read to find the
    // record behind a row.
    EXPECT_EQ(g->columnWidth(4), 0);
    EXPECT_EQ(column(g, 1), QStringList({"厦华", "熊猫", "康佳", "长虹"}));
    // PX when above 0, the ID otherwise.
    EXPECT_EQ(column(g, 0), QStringList({"3", "4", "1", "3"}));
    // The number shown does not identify an entry: 厦华 and 长虹 both show 3 in the first column, but
    // their IDs are 3 and 1.
    EXPECT_EQ(column(g, 4), QStringList({"3", "4", "2", "1"}));
    EXPECT_EQ(column(g, 3), QStringList({"", "", "", "国产品牌"}));
    EXPECT_TRUE(g->isCellReadOnly(1, 1));
    EXPECT_EQ(w->编辑框_搜索->textMargins(), QMargins(2, 0, 22, 0));
}

TEST_F(CatalogListTest, ChoosingAKindIsRememberedAndTheSearchAndDeletionFilterRefill) {
    ScriptedPrompts prompts;
    CatalogListWindow* w = open();
    QTest::mouseClick(w->卷帘式菜单1->itemButton(1), Qt::LeftButton);
    // The item's index is stored as text and counts from 0, so the second item, the categories,
    // gives "1".
    EXPECT_EQ(settings::readIni(settings::IniKey::CatalogNavigation), "1");
    EXPECT_EQ(column(w->高级表格1, 1), QStringList({"彩电", "空调"}));
    // Ticking the box swaps the live entries for the deleted ones, those whose SC is "1"; the next
    // click swaps them back.
    w->选择框1->click();
    EXPECT_EQ(column(w->高级表格1, 1), QStringList({"冰箱"}));
    w->选择框1->click();
    // No button is needed: the change of the text itself refills the list.
    catalog_test::typeText(w->编辑框_搜索, "空");
    EXPECT_EQ(column(w->高级表格1, 1), QStringList({"空调"}));
    w->destroyWindow();
    QApplication::processEvents();

    // The next opening starts on the remembered kind with an empty search.
    CatalogListWindow* again = open();
    EXPECT_EQ(again->currentKind(), "1002");
    EXPECT_EQ(again->编辑框_搜索->text(), "");
    EXPECT_EQ(column(again->高级表格1, 1), QStringList({"彩电", "空调"}));
}

// With an index past the last item the window still opens, under kind "0", and the grid keeps its
// header row alone.
TEST_F(CatalogListTest, AnIndexThatNamesNoItemListsNothing) {
    ScriptedPrompts prompts;
    settings::writeIni(settings::IniKey::CatalogNavigation, "7");
    CatalogListWindow* w = open();
    EXPECT_EQ(w->currentKind(), "0");
    EXPECT_EQ(w->高级表格1->rowCount(), 1);
}

TEST_F(CatalogListTest, DeletingAsksMarksTheItemAndDropsItsRow) {
    ScriptedPrompts prompts;
    CatalogListWindow* w = open();
    Grid* g = w->高级表格1;
    w->deleteCatalogEntry();  // no current row: nothing
    EXPECT_TRUE(prompts.prompts().empty());

    // Row 3 is the third entry, since the header takes row 0. The four live brands make the row
    // count 5 further down.
    g->setCurrentCell(3, 1);  // 康佳
    prompts.answerMessage(dialog::Button::Cancel);
    w->deleteCatalogEntry();
    EXPECT_EQ(readBack("select SC from dqxh where ID = 2"), "");
    EXPECT_EQ(g->rowCount(), 5);

    prompts.answerMessage(dialog::Button::Ok);
    w->deleteCatalogEntry();
    EXPECT_EQ(prompts.messages().last(), "确定删除吗?");
    // Deleting sets SC to "1" and keeps the record, which is why the deleted list can still show
    // it.
    EXPECT_EQ(readBack("select SC from dqxh where ID = 2"), "1");
    EXPECT_EQ(column(g, 1), QStringList({"厦华", "熊猫", "长虹"}));

    // In the deleted list the item stays deleted and leaves the list.
    w->选择框1->click();
    // The deleted list now holds 康佳 with PX 1 and 金星 with PX 7, so the entry just deleted is in
    // row 1.
    g->setCurrentCell(1, 1);
    prompts.answerMessage(dialog::Button::Ok);
    w->deleteCatalogEntry();
    EXPECT_EQ(readBack("select SC from dqxh where ID = 2"), "1");
    // The header and 金星 remain: the row goes from the grid although its SC did not change.
    EXPECT_EQ(g->rowCount(), 2);
}

// One move on a list made for it. The row is a grid row counted from 1 below the header, so the
// entry it names is rows[row - 1]. That holds as long as the rows are given in the order the
// window lists them: by PX, with NULL first.
struct MoveCase {
    const char* what;
    QList<QVariantList> rows;  // models, in list order
    int row;                   // the current row
    bool down;
    QStringList storedAfter;   // "ID|PX" by ID
    QStringList nextFill;      // names after a refill
};

// Checks a move in three places: in the grid right after it, in the stored numbers, and in the
// order a fresh fill reads back.
TEST_F(CatalogListTest, MovesStickAtTheNextFill) {
    const QVariant null;
    // Two different numbers are exchanged, 3 and 7 becoming 7 and 3. Exchanging equal ones would
    // change nothing, so 4 and 4 become 4 and 5, with the moved entry first. Entries without a
    // number use their IDs, 41 and 42. Beside a numbered entry that would fail: with 42 and 41
    // stored, C with its 1 would jump ahead of both. The whole kind is then numbered from 1: B 1,
    // A 2, C 3.
    const MoveCase cases[] = {
        {"consecutive, down",
         {{31, "1003", "A", "A", "", 1, ""}, {32, "1003", "B", "B", "", 2, ""}},
         1, true, {"31|2", "32|1"}, {"B", "A"}},
        {"3 and 7, down",
         {{31, "1003", "A", "A", "", 3, ""}, {32, "1003", "B", "B", "", 7, ""}},
         1, true, {"31|7", "32|3"}, {"B", "A"}},
        {"3 and 5, up",
         {{31, "1003", "A", "A", "", 3, ""}, {32, "1003", "B", "B", "", 5, ""}},
         2, false, {"31|5", "32|3"}, {"B", "A"}},
        {"equal numbers, up",
         {{31, "1003", "A", "A", "", 4, ""}, {32, "1003", "B", "B", "", 4, ""}},
         2, false, {"31|5", "32|4"}, {"B", "A"}},
        {"never moved: their IDs",
         {{41, "1003", "A", "A", "", null, ""}, {42, "1003", "B", "B", "", null, ""}},
         1, true, {"41|42", "42|41"}, {"B", "A"}},
        // Entries never moved list ahead of every numbered one, so the kind
        // is numbered in the order the user made.
        {"never moved, ahead of a numbered one",
         {{41, "1003", "A", "A", "", null, ""}, {42, "1003", "B", "B", "", null, ""}, {31, "1003", "C", "C", "", 1, ""}},
         1, true, {"31|3", "41|2", "42|1"}, {"B", "A", "C"}},
        {"a numbered one up past one never moved",
         {{41, "1003", "A", "A", "", null, ""}, {31, "1003", "B", "B", "", 1, ""}, {32, "1003", "C", "C", "", 2, ""}},
         2, false, {"31|1", "32|3", "41|2"}, {"B", "A", "C"}},
        {"second row up, first of three",
         {{31, "1003", "A", "A", "", 1, ""}, {32, "1003", "B", "B", "", 2, ""}, {33, "1003", "C", "C", "", 3, ""}},
         2, false, {"31|2", "32|1", "33|3"}, {"B", "A", "C"}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompts prompts;
        models(c.rows);
        // Index 2 is the third item, the models, and is written before open() because the window
        // reads it while loading.
        settings::writeIni(settings::IniKey::CatalogNavigation, "2");
        CatalogListWindow* w = open();
        Grid* g = w->高级表格1;
        g->setCurrentCell(c.row, 1);
        if (c.down) w->moveCatalogEntryDown();
        else w->moveCatalogEntryUp();
        // The partner is the neighbour the entry changes places with, and its row is where the
        // entry must end up.
        const int partner = c.down ? c.row + 1 : c.row - 1;
        EXPECT_EQ(g->currentRow(), partner);  // the cursor stays on the moved item
        // Element 2 of a row is its name, and the header shifts grid rows by one against the list
        // of rows.
        EXPECT_EQ(g->cellText(partner, 1), c.rows[c.row - 1][2].toString());
        // Back at 0, so long work begun during the move was also ended.
        EXPECT_EQ(ui::longWorkDepth(), 0);
        EXPECT_EQ(readRows("select ID, PX from dqxh where LBBM = '1003' order by ID"), c.storedAfter);
        // What the grid shows is what is stored.
        for (int r = 1; r < g->rowCount(); ++r)
            EXPECT_EQ(readBack("select PX from dqxh where ID = " + g->cellText(r, 4)), g->cellText(r, 0));
        // The move rearranges the grid in place; a fill from the database shows that the stored
        // numbers alone give the same order.
        w->loadCatalogList();
        EXPECT_EQ(column(g, 1), c.nextFill);
        w->destroyWindow();
        QApplication::processEvents();
    }
}

TEST_F(CatalogListTest, AMovePastEitherEndChangesNothing) {
    ScriptedPrompts prompts;
    CatalogListWindow* w = open();
    Grid* g = w->高级表格1;
    const QStringList before = readRows("select ID, PX from dqxh order by ID");
    g->setCurrentCell(4, 1);
    // The refusal is a message box, so it needs an answer queued even though there is nothing to
    // choose.
    prompts.answerMessage();
    w->moveCatalogEntryDown();
    g->setCurrentCell(1, 1);
    prompts.answerMessage();
    w->moveCatalogEntryUp();
    EXPECT_EQ(prompts.messages(), QStringList({"无法移动了！", "无法移动了！"}));
    EXPECT_EQ(readRows("select ID, PX from dqxh order by ID"), before);
    EXPECT_EQ(column(g, 1), QStringList({"厦华", "熊猫", "康佳", "长虹"}));
}

// A move writes two rows. When the second cannot be written the first must not stay changed, or
// the two entries could end up with the same number.
TEST_F(CatalogListTest, AFailedMoveKeepsTheStoredOrderWhole) {
    for (const bool down : {true, false}) {
        SCOPED_TRACE(down ? "down" : "up");
        ScriptedPrompts prompts;
        CatalogListWindow* w = open();
        Grid* g = w->高级表格1;
        // 康佳 (ID 2, row 3) and 长虹 (ID 1, row 4); the partner's update fails.
        const int current = down ? 3 : 4;
        const QString partnerId = down ? "1" : "2";
        // The condition on old.ID lets the moved entry's own update through and stops the
        // partner's, so the failure can strike halfway through the exchange.
        exec("create trigger fail_partner before update of PX on dqxh when old.ID = " + partnerId +
             " begin select raise(abort, 'locked'); end");
        const QStringList before = readRows("select ID, PX from dqxh order by ID");
        g->setCurrentCell(current, 2);
        prompts.answerMessage();
        if (down) w->moveCatalogEntryDown();
        else w->moveCatalogEntryUp();
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages()[0].contains("数据更新出错啦！"));
        EXPECT_TRUE(prompts.messages()[0].contains("[dqxh]"));
        EXPECT_EQ(readRows("select ID, PX from dqxh order by ID"), before);
        EXPECT_EQ(g->currentRow(), current);
        // The grid shows the two rows exchanged although the stored order is unchanged, and the
        // cursor stays in its old row. Moving 康佳 down and moving 长虹 up exchange the same pair, so
        // one expected list serves both rounds.
        EXPECT_EQ(column(g, 1), QStringList({"厦华", "熊猫", "长虹", "康佳"}));
        EXPECT_EQ(ui::longWorkDepth(), 0);
        // SQLite refuses a begin inside an open transaction, so its success is the proof.
        EXPECT_TRUE(appState().db().execute("begin"));  // no transaction left open
        EXPECT_TRUE(appState().db().execute("commit"));
        // The second round creates a trigger of the same name, so this one has to go first.
        exec("drop trigger fail_partner");
        w->destroyWindow();
        QApplication::processEvents();
    }
}

// Another program reading the file past the busy timeout: a move and a
// deletion are reported as failed, store nothing and leave no transaction
// open; without the lock they go through.
TEST_F(CatalogListTest, ALockHeldByAnotherProgramFailsAMoveOrADeletionCleanly) {
    ScriptedPrompts prompts;
    // Keeps the wait short, so that both attempts give up while the lock is held.
    appState().db().setBusyTimeout(100);
    CatalogListWindow* w = open();
    Grid* g = w->高级表格1;
    const QStringList before = readRows("select ID, PX, SC from dqxh order by ID");
    {
        testing_support::HeldLock other(dbPath, testing_support::HeldLock::Kind::Read);
        g->setCurrentCell(3, 1);  // 康佳
        prompts.answerMessage();
        w->moveCatalogEntryDown();
        g->setCurrentCell(3, 1);
        // Two answers in order: OK to the question whether to delete, then one for the error
        // message that follows.
        prompts.answerMessage(dialog::Button::Ok).answerMessage();
        w->deleteCatalogEntry();
        // The messages are the failed move, the question and the failed deletion, hence the
        // indexes 0 and 2 below.
        ASSERT_EQ(prompts.messages().size(), 3);
        EXPECT_TRUE(prompts.messages()[0].contains("数据更新出错啦！"));
        EXPECT_TRUE(prompts.messages()[2].startsWith("  [dqxh] "));
        for (const int m : {0, 2}) EXPECT_TRUE(prompts.messages()[m].contains("locked"));
        EXPECT_FALSE(appState().db().inTransaction());
    }
    EXPECT_EQ(readRows("select ID, PX, SC from dqxh order by ID"), before);
    EXPECT_EQ(g->rowCount(), 5);  // the row of the failed deletion stays

    // Fills the grid from the stored order again before the retry, so that row 3 is certain to be
    // 康佳.
    w->loadCatalogList();
    g->setCurrentCell(3, 1);
    w->moveCatalogEntryDown();
    // 康佳 had 1 and 长虹 had 3; the exchange gives ID 1 the 1 and ID 2 the 3.
    EXPECT_EQ(readRows("select ID, PX from dqxh where ID in (1, 2) order by ID"), QStringList({"1|1", "2|3"}));
    prompts.answerMessage(dialog::Button::Ok);
    w->deleteCatalogEntry();  // the cursor followed 康佳
    EXPECT_EQ(readBack("select SC from dqxh where ID = 2"), "1");
}

TEST_F(CatalogListTest, MovesOnAFilteredListExchangeTheRowsAsShown) {
    ScriptedPrompts prompts;
    CatalogListWindow* w = open();
    // The letter is in neither name but in both mnemonics, so the search looks there too.
    catalog_test::typeText(w->编辑框_搜索, "H");  // 厦华 XH, 长虹 CH
    Grid* g = w->高级表格1;
    ASSERT_EQ(column(g, 1), QStringList({"厦华", "长虹"}));
    g->setCurrentCell(1, 1);
    // 熊猫 and 康佳 lie between these two in the full list but are filtered out; the partner is the
    // next row shown, not the next one stored.
    w->moveCatalogEntryDown();
    EXPECT_EQ(column(g, 1), QStringList({"长虹", "厦华"}));
    w->编辑框_搜索->clear();
    const QStringList order = column(g, 1);
    // Compares the two moved entries with each other and leaves open where the hidden ones end up.
    EXPECT_LT(order.indexOf("长虹"), order.indexOf("厦华"));
}

TEST_F(CatalogListTest, TheMoveMenuPopsUpOnlyOverARow) {
    ScriptedPrompts prompts;
    CatalogListWindow* w = open();
    ASSERT_EQ(w->moveMenu()->actions().size(), 2);
    EXPECT_EQ(w->moveMenu()->actions()[0]->text(), "向上移动");
    EXPECT_EQ(w->moveMenu()->actions()[1]->text(), "向下移动");
    // Row 0 is the header, which stands for no entry, so the menu must stay closed.
    w->高级表格1->setCurrentCell(0, 0);
    w->popUpMoveMenu();
    EXPECT_FALSE(w->moveMenu()->isVisible());
    w->高级表格1->setCurrentCell(2, 1);
    w->popUpMoveMenu();
    EXPECT_TRUE(w->moveMenu()->isVisible());
    w->moveMenu()->hide();
}

// The move commands as the user reaches them: the right button over a row
// makes it current and pops up the menu, and an item of the menu is picked.
TEST_F(CatalogListTest, TheMoveMenusItemsMoveTheRowUnderTheRightButton) {
    const struct {
        const char* item;
        QStringList listed;       // after the move
        QStringList storedAfter;  // ID|PX by ID
    } cases[] = {
        {"向下移动", {"A", "C", "B"}, {"31|1", "32|3", "33|2"}},
        {"向上移动", {"B", "A", "C"}, {"31|2", "32|1", "33|3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ScriptedPrompts prompts;
        models({{31, "1003", "A", "A", "", 1, ""}, {32, "1003", "B", "B", "", 2, ""}, {33, "1003", "C", "C", "", 3, ""}});
        settings::writeIni(settings::IniKey::CatalogNavigation, "2");
        CatalogListWindow* w = open();
        // The clicks below go to real positions in the table and the menu, which need a window on
        // screen.
        w->show();
        Grid* g = w->高级表格1;
        QTableWidget* table = g->table();
        // The inner table does not count the header as a row, so its row 1 is the grid's row 2,
        // where B is.
        const QPoint overB = table->visualItemRect(table->item(1, 1)).center();
        QTest::mouseClick(table->viewport(), Qt::RightButton, {}, overB);
        EXPECT_EQ(g->currentRow(), 2);
        QMenu* menu = w->moveMenu();
        ASSERT_TRUE(menu->isVisible());
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8(c.item)) item = a;
        ASSERT_NE(item, nullptr);
        // The action's rectangle is in the menu's own coordinates, so the click lands on the item
        // as a user's would instead of triggering the action directly.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(column(g, 1), c.listed);
        EXPECT_EQ(g->cellText(g->currentRow(), 1), "B");  // the cursor stays on the moved item
        EXPECT_EQ(readRows("select ID, PX from dqxh where LBBM = '1003' order by ID"), c.storedAfter);
        w->loadCatalogList();
        EXPECT_EQ(column(g, 1), c.listed);  // the stored order is the one shown
        w->destroyWindow();
        QApplication::processEvents();
    }
}

// An entry added through the list's 新增 and the editor's 保存 is stored as
// live (SC the empty text, not NULL, which neither list would show).
TEST_F(CatalogListTest, AnEntryAddedThroughTheEditorIsStoredLiveAndListed) {
    ScriptedPrompts prompts;
    CatalogListWindow* w = open();
    // Queued before the click that opens the editor. It may capture locals by reference because it
    // runs while that click is still waiting for the modal window to close.
    catalog_test::whenOpened<CatalogEditorWindow>([&](CatalogEditorWindow* e) {
        catalog_test::typeText(e->名称编辑框, "新飞");
        // The successful save closes the editor, which lets the click on 新增 return.
        e->超级按钮_保存->click();
    });
    w->超级按钮_新增->click();
    EXPECT_TRUE(prompts.prompts().empty());
    const QString id = appState().catalogEntryId;
    ASSERT_FALSE(id.isEmpty());
    // NULL and an empty text both read back as nothing, so typeof() is needed to tell them apart.
    EXPECT_EQ(readRows("select LBBM, typeof(SC), SC, MC, SPYM from dqxh where ID = " + id),
              QStringList({"1001|text||新飞|XF"}));
    EXPECT_EQ(column(w->高级表格1, 1).count("新飞"), 1);
    w->选择框1->click();
    EXPECT_FALSE(column(w->高级表格1, 1).contains("新飞"));
}

// A name holding an apostrophe goes through the catalog as any other text:
// added through 新增, asked about when a second entry is given the same name,
// found by the search, and renamed through a double-click and 保存.
TEST_F(CatalogListTest, ANameWithAnApostropheIsAddedAskedAboutFoundAndRenamed) {
    ScriptedPrompts prompts;
    CatalogListWindow* w = open();
    Grid* g = w->高级表格1;
    // The editor opens modal: one that a save leaves open is closed by 取消.
    bool leftOpen = false;
    // Saves and records whether the editor stayed open. If it did, it is closed here, since the
    // call that opened it would otherwise not return.
    const auto save = [&leftOpen](CatalogEditorWindow* e) {
        e->超级按钮_保存->click();
        leftOpen = e->isLoaded();
        if (leftOpen) e->超级按钮4->click();
    };
    catalog_test::whenOpened<CatalogEditorWindow>([&](CatalogEditorWindow* e) {
        catalog_test::typeText(e->名称编辑框, "O'Neil");
        save(e);
    });
    w->超级按钮_新增->click();
    EXPECT_TRUE(prompts.prompts().empty());
    EXPECT_FALSE(leftOpen);
    const QString id = appState().catalogEntryId;
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(readRows("select LBBM, SC, MC from dqxh where ID = " + id), QStringList({"1001||O'Neil"}));
    EXPECT_EQ(column(g, 1).count("O'Neil"), 1);

    catalog_test::whenOpened<CatalogEditorWindow>([&](CatalogEditorWindow* e) {
        catalog_test::typeText(e->名称编辑框, "O'Neil");
        // Queued inside the handler, just ahead of the save that raises the duplicate question.
        prompts.answerMessage(dialog::Button::Cancel);
        save(e);
    });
    w->超级按钮_新增->click();
    EXPECT_EQ(prompts.messages(), QStringList({"此记录已存在，是否继续添加"}));
    EXPECT_TRUE(leftOpen);
    // Cancel stored nothing, so the first entry is still the one name that begins with O.
    EXPECT_EQ(readBack("select count(*) from dqxh where MC like 'O%'"), "1");

    catalog_test::typeText(w->编辑框_搜索, "O'N");
    ASSERT_EQ(column(g, 1), QStringList({"O'Neil"}));

    // Drops the messages recorded so far, so that the empty check after the rename speaks for the
    // rename alone.
    prompts.clear();
    QString shown;
    catalog_test::whenOpened<CatalogEditorWindow>([&](CatalogEditorWindow* e) {
        shown = e->名称编辑框->text();
        // The text goes in at the cursor, behind the loaded name, and O'Neil becomes O'Neill.
        catalog_test::typeText(e->名称编辑框, "l");
        save(e);
    });
    QTableWidget* table = g->table();
    // Row 0 of the inner table is the first entry, the one the search left in the list.
    const QPoint cell = table->visualItemRect(table->item(0, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(shown, "O'Neil");
    EXPECT_TRUE(prompts.prompts().empty());
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(readBack("select MC from dqxh where ID = " + id), "O'Neill");
    // The search text O'N is still in force at the refill and matches the new name too.
    EXPECT_EQ(column(g, 1), QStringList({"O'Neill"}));
}

TEST_F(CatalogListTest, AddAndModifyOpenTheEditorAndItsClosingRefillsTheList) {
    ScriptedPrompts prompts;
    CatalogListWindow* w = open();
    Grid* g = w->高级表格1;

    QString tag, kind, id;
    catalog_test::whenOpened<CatalogEditorWindow>([&](CatalogEditorWindow* e) {
        tag = e->tag();
        kind = appState().catalogKind;
        id = appState().catalogEntryId;
        // Adds a row behind the list's back while the editor is open. The list can show 新飞
        // afterwards only if closing the editor filled it again, even though the editor itself was
        // cancelled.
        exec("insert into dqxh (ID, LBBM, MC, SPYM, SC) values (50, '1001', '新飞', 'XF', '')");
        e->cancelCatalogEditor();  // cancel refills too
    });
    w->addCatalogEntry();
    EXPECT_EQ(tag, "新增");
    EXPECT_EQ(kind, "1001");
    // An empty ID goes with adding, so no ID of an entry handled earlier is passed on.
    EXPECT_EQ(id, "");
    EXPECT_TRUE(column(g, 1).contains("新飞"));

    // 新飞 has no PX and is listed with 厦华 ahead of the numbered entries, which pushes 康佳 from row 3
    // to row 4.
    g->setCurrentCell(4, 1);  // 康佳, ID 2
    catalog_test::whenOpened<CatalogEditorWindow>([&](CatalogEditorWindow* e) {
        tag = e->tag();
        id = appState().catalogEntryId;
        EXPECT_EQ(e->名称编辑框->text(), "康佳");
        e->cancelCatalogEditor();
    });
    // The grid's signal is emitted directly, with row and column, so no window on screen is
    // needed.
    emit g->doubleClicked(4, 1);
    EXPECT_EQ(tag, "修改");
    EXPECT_EQ(id, "2");
}

TEST_F(CatalogListTest, PrintingGoesThroughThePrintPrompt) {
    ScriptedPrompts prompts;
    CatalogListWindow* w = open();
    // The script refuses the print request, and the test stops at the prompt having been raised.
    prompts.allowPrint(false);
    w->超级按钮_看图->click();
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].kind, "print");
}

TEST_F(CatalogListTest, TheMainPopupItemOpensTheList) {
    ScriptedPrompts prompts;
    // The command has to be registered before run() can find it; the fixture's teardown clears the
    // registrations.
    registerCatalogCommands();
    bool opened = false;
    catalog_test::whenOpened<CatalogListWindow>([&](CatalogListWindow* w) {
        // Five rows are the header and the four live brands, so the list was already filled when
        // the handler ran.
        opened = w->高级表格1->rowCount() == 5;
        // Closing the list here lets run() come back.
        w->destroyWindow();
    });
    EXPECT_TRUE(commands::run(Command::CatalogList));
    EXPECT_TRUE(opened);
}

}  // namespace
