/*
 * Exercises the picker window against the fixture database by working its grid, filter box and
 * buttons. A kind goes in as the window's tag, and the chosen name comes back through the shared
 * appState().pickedName, which loading clears and accepting fills. The prompts object answers the
 * message boxes a search may raise, so an answer has to be queued before the step that needs it.
 * The last two tests go through nested windows, whose callbacks have to be registered before the
 * click or command that opens them.
 */
#include <QPushButton>

#include "catalog/catalog_windows.h"
#include "catalog_fixture.h"

namespace {

using catalog_test::CatalogTest;
using testing_support::ScriptedPrompts;

class CatalogPickerTest : public CatalogTest {
protected:
    // The tag is set before load(), because loading lists the entries of the kind that the tag
    // names.
    CatalogPickerWindow* open(const QString& kind) {
        auto* w = new CatalogPickerWindow;
        w->setTag(kind);
        w->load();
        return w;
    }
};

TEST_F(CatalogPickerTest, ListsEveryItemOfTheKindNumberedInOrder) {
    ScriptedPrompts prompts;
    // A leftover pick shows that loading clears it; otherwise closing without a choice would hand
    // back the old name.
    appState().pickedName = "旧的";
    CatalogPickerWindow* w = open("1001");
    EXPECT_EQ(w->caption(), "请选择");
    EXPECT_EQ(w->size(), QSize(483, 520));
    EXPECT_EQ(appState().pickedName, "");
    Grid* g = w->高级表格1;
    EXPECT_EQ(g->cellText(0, 0), "编号");
    EXPECT_EQ(g->columnWidth(2), 0);
    EXPECT_EQ(column(g, 1), QStringList({"厦华", "熊猫", "康佳", "长虹", "TCL", "金星"}));
    EXPECT_EQ(column(g, 0), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(column(g, 2), QStringList({"3", "4", "2", "1", "7", "5"}));
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c) EXPECT_TRUE(g->isCellReadOnly(r, c)) << r << "," << c;

    // 金星 (JX) stays in the list, so the filter finds the letter anywhere in the mnemonic, not just
    // at its start. The numbers in column 0 start again from 1.
    catalog_test::typeText(w->名称编辑框, "X");  // 厦华 XH, 熊猫 XM, 金星 JX
    EXPECT_EQ(column(g, 1), QStringList({"厦华", "熊猫", "金星"}));
    EXPECT_EQ(column(g, 0), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(g->isCellReadOnly(2, 1));
}

TEST_F(CatalogPickerTest, AcceptingHandsTheNameBackAndCloses) {
    ScriptedPrompts prompts;
    CatalogPickerWindow* w = open("1002");
    // Row 0 holds the captions, so making it current selects no entry.
    w->高级表格1->setCurrentCell(0, 0);
    w->按钮_选择->click();  // no current row: stays
    EXPECT_TRUE(w->isLoaded());
    EXPECT_EQ(appState().pickedName, "");

    w->高级表格1->setCurrentCell(2, 0);
    emit w->高级表格1->doubleClicked(2, 0);
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(appState().pickedName, "空调");
}

TEST_F(CatalogPickerTest, ClosingWithoutAcceptingHandsNothingBack) {
    ScriptedPrompts prompts;
    CatalogPickerWindow* w = open("1003");
    // An entry is current at the close, which shows that selecting alone picks nothing.
    w->高级表格1->setCurrentCell(1, 1);
    w->close();
    EXPECT_EQ(appState().pickedName, "");
}

TEST_F(CatalogPickerTest, AFailedSearchLeavesAnEmptyReadOnlyList) {
    ScriptedPrompts prompts;
    CatalogPickerWindow* w = open("1001");
    // The table disappears only after the window has loaded, so it is the search that fails, not
    // the opening.
    exec("alter table dqxh rename to dqxh_old");
    prompts.answerMessage();
    w->按钮_查找->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("  [dqxh] "));
    EXPECT_EQ(w->高级表格1->rowCount(), 1);
    EXPECT_TRUE(w->高级表格1->isCellReadOnly(0, 1));
    EXPECT_TRUE(w->isLoaded());
}

TEST_F(CatalogPickerTest, NewOpensTheEditorOnThePickersKindAndTheListWaitsForTheNextSearch) {
    ScriptedPrompts prompts;
    CatalogPickerWindow* w = open("1002");
    // The stale id shows that the new-entry button empties it before the editor opens.
    appState().catalogEntryId = "11";
    QString tag, kind, id;
    catalog_test::whenOpened<CatalogEditorWindow>([&](CatalogEditorWindow* e) {
        tag = e->tag();
        kind = appState().catalogKind;
        id = appState().catalogEntryId;
        catalog_test::typeText(e->名称编辑框, "电饭煲");
        e->saveCatalogEntry();
    });
    w->按钮_新增->click();
    EXPECT_EQ(tag, "新增");
    EXPECT_EQ(kind, "1002");
    EXPECT_EQ(id, "");
    EXPECT_FALSE(column(w->高级表格1, 1).contains("电饭煲"));
    w->按钮_查找->click();
    EXPECT_TRUE(column(w->高级表格1, 1).contains("电饭煲"));
    // Only the name was typed, so the stored DFB was derived from 电饭煲 during the save.
    EXPECT_EQ(readBack("select SPYM from dqxh where MC = '电饭煲'"), "DFB");
}

TEST_F(CatalogPickerTest, TheRecordEditorsCommandPicksAName) {
    ScriptedPrompts prompts;
    registerCatalogCommands();
    QString kind;
    catalog_test::whenOpened<CatalogPickerWindow>([&](CatalogPickerWindow* p) {
        kind = p->tag();
        // Captions take row 0, so row 4 is the fourth entry, 长虹.
        p->高级表格1->setCurrentCell(4, 1);
        p->acceptPick();
    });
    EXPECT_TRUE(commands::run(Command::CatalogPicker, "1001"));
    EXPECT_EQ(kind, "1001");
    EXPECT_EQ(appState().pickedName, "长虹");
}

}  // namespace
