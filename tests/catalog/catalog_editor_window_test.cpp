/*
 * Drives the catalog's editor window against a small database and checks what it shows, asks and
 * stores. A test gives the window its input through the kind and entry ID in the shared
 * application state and the mode in the window's tag, then types and saves. Stored values are read
 * back from the database file, not from the window's boxes. Prompts are answered from a script, so
 * an answer has to be queued before the save that raises the prompt. A window still open at the
 * end of a test is destroyed by the fixture's teardown.
 */
#include <QAbstractItemView>
#include <QTest>

#include "catalog/catalog_windows.h"
#include "catalog_fixture.h"
#include "support/held_lock.h"
#include "support/print_qt.h"

namespace {

using catalog_test::CatalogTest;
using testing_support::HeldLock;
using testing_support::ScriptedPrompts;

class CatalogEditorTest : public CatalogTest {
protected:
    // The state and the tag are set before load(), which picks the page and fills the boxes from
    // them. The window returned may already have closed itself, as it does for an unknown kind, so
    // isLoaded() tells whether it is usable.
    CatalogEditorWindow* open(const QString& mode, const QString& kind, const QString& id = QString()) {
        appState().catalogKind = kind;
        appState().catalogEntryId = id;
        auto* w = new CatalogEditorWindow;
        w->setTag(mode);
        w->load();
        return w;
    }
    static QStringList items(ComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
};

TEST_F(CatalogEditorTest, ThePageOfTheKindIsTheOnlyOneOpen) {
    const struct {
        const char* kind;
        int page;
    } cases[] = {{"1001", 0}, {"1002", 1}, {"1003", 2}};
    for (const auto& c : cases) {
        CatalogEditorWindow* w = open("新增", c.kind);
        EXPECT_EQ(w->caption(), "电器资料编辑");
        EXPECT_EQ(w->高级选择夹1->currentPage(), c.page);
        // The lock value is turned into a bool before it is compared. For "1002" pages 0 and 2
        // must be locked and page 1 open.
        for (int p = 0; p < 3; ++p) EXPECT_EQ(w->高级选择夹1->isPageLocked(p) != 0, p != c.page) << c.kind << p;
        // isVisibleTo(w) asks whether the box would show if the window did, so the check needs no
        // show().
        EXPECT_EQ(w->编辑框_品牌号->isVisibleTo(w), c.page == 2);
        EXPECT_TRUE(w->名称编辑框->isVisibleTo(w));
        w->destroyWindow();
    }
}

TEST_F(CatalogEditorTest, SaveAndCancelLookLikeADialogsButtons) {
    CatalogEditorWindow* w = open("新增", "1001");
    // Framed, not flat captions that look like labels.
    EXPECT_FALSE(w->超级按钮_保存->autoRaise());
    EXPECT_FALSE(w->超级按钮4->autoRaise());
    EXPECT_EQ(w->超级按钮_保存->geometry(), QRect(376, 168, 75, 28));
    w->destroyWindow();
}

// "0" is also the kind the list window reports when its remembered index names no item.
TEST_F(CatalogEditorTest, AnUnknownKindClosesAtOnce) {
    CatalogEditorWindow* w = open("新增", "0");
    EXPECT_FALSE(w->isLoaded());
    // The fixture's 13 rows are seven brands, three categories and three models; opening the
    // window must not add one.
    EXPECT_EQ(readBack("select count(*) from dqxh"), "13");
}

TEST_F(CatalogEditorTest, TheCombosHoldEveryBrandAndCategoryByDescendingOrder) {
    CatalogEditorWindow* w = open("新增", "1003");
    // Sorted by PX downwards: 7, 5, 3, 2, 1, 0, then NULL. Unlike the list window, the combo also
    // holds the deleted 金星, TCL with its NULL SC and the entry without a name.
    EXPECT_EQ(items(w->品牌组合框), QStringList({"金星", "TCL", "长虹", "", "康佳", "熊猫", "厦华"}));
    EXPECT_EQ(items(w->类别组合框), QStringList({"冰箱", "空调", "彩电"}));
    EXPECT_EQ(w->品牌组合框->currentIndex(), -1);
}

// The mnemonic is rebuilt from the whole name at each change, not extended by the typed part.
// Full-width letters come out as plain ones, so 长虹ＴＶ gives CHTV.
TEST_F(CatalogEditorTest, TheMnemonicFollowsTheNameAsItIsTyped) {
    ScriptedPrompts prompts;
    CatalogEditorWindow* w = open("新增", "1001");
    catalog_test::typeText(w->名称编辑框, "长");
    EXPECT_EQ(w->助记符编辑框->text(), "C");
    catalog_test::typeText(w->名称编辑框, "虹");
    EXPECT_EQ(w->助记符编辑框->text(), "CH");
    w->助记符编辑框->setText("手写");
    catalog_test::typeText(w->名称编辑框, "ＴＶ");
    EXPECT_EQ(w->助记符编辑框->text(), "CHTV");  // typed mnemonics give way
    w->名称编辑框->clear();
    EXPECT_EQ(w->助记符编辑框->text(), "");
}

TEST_F(CatalogEditorTest, AddingAsksAboutADuplicateNameThenInsertsTheEntry) {
    ScriptedPrompts prompts;
    CatalogEditorWindow* w = open("新增", "1001");
    catalog_test::typeText(w->名称编辑框, "金星");  // the deleted brand
    w->备注编辑框->setText("重新启用");
    prompts.answerMessage(dialog::Button::Cancel);
    w->超级按钮_保存->click();
    EXPECT_EQ(prompts.messages(), QStringList({"此记录已存在，是否继续添加"}));
    EXPECT_TRUE(w->isLoaded());
    EXPECT_EQ(readBack("select count(*) from dqxh"), "13");

    // The earlier Cancel is not remembered: the second click asks again and needs an answer of its
    // own.
    prompts.answerMessage(dialog::Button::Ok);
    w->超级按钮_保存->click();
    EXPECT_FALSE(w->isLoaded());
    // A successful save leaves the new row's ID in the shared state, which is how the caller
    // learns it.
    const QString id = appState().catalogEntryId;
    ASSERT_FALSE(id.isEmpty());
    // PP, LB and SC come back empty between the kind and the name. PX is empty as well: adding
    // gives the entry no order number.
    EXPECT_EQ(readRows("select LBBM, PP, LB, SC, MC, SPYM, BZ, PX from dqxh where ID = " + id),
              QStringList({"1001||||金星|JX|重新启用|"}));
}

TEST_F(CatalogEditorTest, ANameOfAnotherKindAlsoCountsButTheEntryItselfDoesNot) {
    ScriptedPrompts prompts;
    CatalogEditorWindow* w = open("新增", "1003");
    // 彩电 is stored as a category, ID 10, while a model is being added here. The question still
    // comes, so names are compared across kinds.
    catalog_test::typeText(w->名称编辑框, "彩电");
    prompts.answerMessage(dialog::Button::Cancel);
    w->saveCatalogEntry();
    EXPECT_EQ(prompts.messages().size(), 1);
    w->destroyWindow();

    // Modifying 长虹 under its own name asks nothing.
    CatalogEditorWindow* m = open("修改", "1001", "1");
    EXPECT_EQ(m->名称编辑框->text(), "长虹");
    m->saveCatalogEntry();
    // The script keeps the messages it has recorded, so a count still at 1 means the second save
    // asked nothing.
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_FALSE(m->isLoaded());
}

// Renaming an entry to a name another entry has asks first, in 修改 as in
// 新增: Cancel keeps the window open with nothing written, OK saves.
TEST_F(CatalogEditorTest, ModifyingToAnotherEntrysNameAsksBeforeSaving) {
    const struct {
        const char* name;
        const char* id;
        const char* kind;
    } cases[] = {
        {"长虹", "2", "1001"},   // a live brand
        {"金星", "2", "1001"},   // a deleted one
        {"彩电", "20", "1003"},  // an entry of another kind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        CatalogEditorWindow* w = open("修改", c.kind, c.id);
        // In this mode the box already holds the stored name, and typed text would be added to it.
        w->名称编辑框->clear();
        catalog_test::typeText(w->名称编辑框, QString::fromUtf8(c.name));
        const QStringList before = readRows("select * from dqxh order by ID");
        prompts.answerMessage(dialog::Button::Cancel);
        w->超级按钮_保存->click();
        EXPECT_EQ(prompts.messages(), QStringList({"此记录已存在，是否继续添加"}));
        EXPECT_TRUE(w->isLoaded());
        EXPECT_EQ(readRows("select * from dqxh order by ID"), before);

        prompts.answerMessage(dialog::Button::Ok);
        w->超级按钮_保存->click();
        EXPECT_EQ(prompts.messages().size(), 2);
        EXPECT_FALSE(w->isLoaded());
        EXPECT_EQ(readBack(QStringLiteral("select MC from dqxh where ID = ") + c.id), QString::fromUtf8(c.name));
        EXPECT_EQ(readBack("select count(*) from dqxh"), "13");
        // Puts the two names back for the next round. Anything else the save wrote stays, which
        // does no harm because a round compares with a snapshot of its own.
        exec("update dqxh set MC = '康佳' where ID = 2; update dqxh set MC = 'SF2111' where ID = 20");
    }
}

// Another program holding the file past the busy timeout, a reader when the
// save commits or a writer when it begins: the save fails whole (no row
// added, the entry as it was), the window stays open, and once the lock is
// gone the same window saves.
TEST_F(CatalogEditorTest, ALockHeldByAnotherProgramFailsTheSaveUntilItIsGone) {
    const struct {
        const char* what;
        HeldLock::Kind kind;
        const char* mode;
        const char* id;
    } cases[] = {
        {"reader, adding", HeldLock::Kind::Read, "新增", ""},
        {"writer, adding", HeldLock::Kind::Write, "新增", ""},
        {"reader, modifying", HeldLock::Kind::Read, "修改", "2"},
        {"writer, modifying", HeldLock::Kind::Write, "修改", "2"},
    };
    // Numbers the names 新名1 to 新名4, so no round runs into the duplicate question and a count by
    // name finds one row.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompts prompts;
        // With a short timeout the save gives up soon, while the lock is still held.
        appState().db().setBusyTimeout(100);
        CatalogEditorWindow* w = open(c.mode, "1001", c.id);
        const QString name = QStringLiteral("新名%1").arg(++n);
        w->名称编辑框->clear();
        catalog_test::typeText(w->名称编辑框, name);
        const QStringList before = readRows("select * from dqxh order by ID");
        {
            // The lock lasts as long as this block; the comparison and the second save come after
            // it on purpose.
            HeldLock other(dbPath, c.kind);
            prompts.answerMessage();
            w->超级按钮_保存->click();
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_TRUE(prompts.messages()[0].startsWith("  [dqxh] "));
            EXPECT_TRUE(prompts.messages()[0].contains("locked")) << prompts.messages()[0].toStdString();
            EXPECT_TRUE(w->isLoaded());
            // Still "" when adding and "2" when modifying: a failed save must not publish the ID
            // of a row that was not stored.
            EXPECT_EQ(appState().catalogEntryId, c.id);
            // A transaction left open here would get in the way of the second save.
            EXPECT_FALSE(appState().db().inTransaction());
        }
        EXPECT_EQ(readRows("select * from dqxh order by ID"), before);

        w->超级按钮_保存->click();
        EXPECT_FALSE(w->isLoaded());
        EXPECT_EQ(readBack("select count(*) from dqxh where MC = '" + name + "'"), "1");
        // *c.id is 0 for an empty ID, which means adding. The rows pile up over the rounds: 13
        // become 14, then 15, and the two modifying rounds leave 15.
        EXPECT_EQ(readBack("select count(*) from dqxh"), QString::number(before.size() + (*c.id ? 0 : 1)));
    }
}

TEST_F(CatalogEditorTest, ModifyingShowsTheStoredValuesAndWritesOnlySelectedItems) {
    ScriptedPrompts prompts;
    // The name SF2111 would give SF2111 as its mnemonic, so the hyphen tells a stored text from a
    // rebuilt one.
    exec("update dqxh set SPYM = 'SF-2111' where ID = 20");
    CatalogEditorWindow* w = open("修改", "1003", "20");
    EXPECT_EQ(w->品牌组合框->currentText(), "长虹");
    EXPECT_EQ(w->类别组合框->currentText(), "彩电");
    EXPECT_EQ(w->名称编辑框->text(), "SF2111");
    EXPECT_EQ(w->助记符编辑框->text(), "SF-2111");  // the stored mnemonic, not a rebuilt one
    w->destroyWindow();

    // A model whose brand is no brand entry: nothing selected, "" saved.
    CatalogEditorWindow* x = open("修改", "1003", "22");
    EXPECT_EQ(x->品牌组合框->currentIndex(), -1);
    EXPECT_EQ(x->类别组合框->currentIndex(), -1);
    // Model 22 names a brand and a category that no entry has. With nothing selected, saving
    // replaces both stored texts with empty ones.
    x->saveCatalogEntry();
    EXPECT_EQ(readRows("select PP, LB, MC from dqxh where ID = 22"), QStringList({"||X1"}));

    // An entry of another kind than the list's is not read.
    CatalogEditorWindow* y = open("修改", "1001", "20");
    // ID 20 is a model but the kind asked for is the brands, so the lookup has to match both kind
    // and ID.
    EXPECT_EQ(y->名称编辑框->text(), "");
}

TEST_F(CatalogEditorTest, SavingADeletedEntryRevivesIt) {
    ScriptedPrompts prompts;
    CatalogEditorWindow* w = open("修改", "1001", "5");
    w->saveCatalogEntry();
    EXPECT_EQ(readBack("select SC from dqxh where ID = 5"), "");
}

TEST_F(CatalogEditorTest, AFailedSaveLeavesNoRowAndTheWindowOpen) {
    ScriptedPrompts prompts;
    // The trigger stops updates and lets inserts through, yet adding fails: the save inserts a row
    // and then updates it. The count of 13 below shows that the inserted row is taken back as
    // well.
    exec("create trigger no_updates before update on dqxh begin select raise(abort, 'read only'); end");
    CatalogEditorWindow* w = open("新增", "1002");
    catalog_test::typeText(w->名称编辑框, "音响");
    prompts.answerMessage();
    w->saveCatalogEntry();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("  [dqxh] "));
    EXPECT_TRUE(w->isLoaded());
    EXPECT_EQ(readBack("select count(*) from dqxh"), "13");
    EXPECT_EQ(appState().catalogEntryId, "");

    // Once the fault is gone the same window saves one row.
    exec("drop trigger no_updates");
    w->saveCatalogEntry();
    EXPECT_EQ(readBack("select count(*) from dqxh where MC = '音响'"), "1");
}

TEST_F(CatalogEditorTest, TheSearchBoxesSelectTheFirstMatchAndOpenTheList) {
    ScriptedPrompts prompts;
    CatalogEditorWindow* w = open("新增", "1003");
    // The window has to be on screen for the list's view to count as visible below.
    w->show();
    catalog_test::typeText(w->编辑框_品牌号, "康");
    EXPECT_EQ(w->品牌组合框->currentText(), "康佳");
    EXPECT_TRUE(w->品牌组合框->view()->isVisible());
    // Typing goes on into the box while the list is open.
    QTest::keyClick(w->品牌组合框->view(), Qt::Key_Backspace);
    EXPECT_EQ(w->编辑框_品牌号->text(), "");
    w->品牌组合框->hidePopup();

    catalog_test::typeText(w->编辑框_类别号, "无此");
    EXPECT_EQ(w->类别组合框->currentIndex(), 0);  // no match: the first item
    w->类别组合框->hidePopup();

    QTest::keyClick(w->编辑框_类别号, Qt::Key_Down);
    EXPECT_EQ(w->focusWidget(), w->类别组合框);
    w->编辑框_品牌号->setFocus();
    QTest::keyClick(w->编辑框_品牌号, Qt::Key_Up);
    EXPECT_EQ(w->focusWidget(), w->品牌组合框);
}

TEST(SelectMatchingComboItem, TheFirstItemContainingTheTextCaseCounting) {
    ComboBox c;
    c.addItems({"TCL王牌", "长虹", "长城", "tcl"});
    // 长 is in items 1 and 2 and the first wins; 城 is found inside a text; tcl passes over TCL王牌
    // and reaches item 3. 三星 matches nothing and leaves the selection at 1, while an empty text
    // matches item 0.
    const struct {
        const char* text;
        int start, expected;
    } cases[] = {
        {"长", -1, 1}, {"城", 0, 2}, {"tcl", 0, 3}, {"TCL", 2, 0}, {"三星", 1, 1}, {"", 2, 0},
    };
    for (const auto& k : cases) {
        c.setCurrentIndex(k.start);
        selectMatchingComboItem(&c, QString::fromUtf8(k.text));
        EXPECT_EQ(c.currentIndex(), k.expected) << k.text;
    }
}

}  // namespace
