// The main window's failed statements: each shows the one database error box
// and abandons its step, leaving the window as it was. A column definition
// that names no column of the record table fails the same way.
#include <QAction>

#include "main_window_fixture.h"
#include "platform/app_services.h"
#include "platform/text.h"

namespace browse_test {
namespace {

// Sits between the table name in brackets and the database's own message, as in "  [dylm] ", this
// text, "no such table: dylm". The tests compare the whole box, spaces and line breaks included.
const QString kDetail = QStringLiteral("\r\n\r\n\r\n详细提示：\r\n\r\n");

using MainWindowErrorsTest = MainWindowTest;

// The table is renamed only after the library is on show, so opening and selecting succeed and the
// search is the step that fails.
TEST_F(MainWindowErrorsTest, FailedSearchableColumnQueryEndsTheSearch) {
    addTelevisions(3);
    openWindow();
    selectLibrary(5);
    ASSERT_EQ(window->高级表格1->rowCount(), 4);
    exec("alter table dylm rename to dylm_gone;");
    prompts.answerMessage();
    window->编辑框_搜索->setText(QStringLiteral("M1"));
    window->runSearch();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0], "  [dylm] " + kDetail + "no such table: dylm");
    // Text and values must both stay empty: a half-built clause would be used by later page
    // queries.
    EXPECT_TRUE(appState().searchClause.text.isEmpty());
    EXPECT_TRUE(appState().searchClause.values.isEmpty());
    EXPECT_EQ(window->高级表格1->rowCount(), 4);  // the grid is not touched
    // Back at 0, so the failing path also ended the long-work state it may have entered.
    EXPECT_EQ(ui::longWorkDepth(), 0);
}

TEST_F(MainWindowErrorsTest, ADefinitionWhoseColumnIsNotARecordColumnFailsAsAStatementWould) {
    addTelevisions(2);
    // SC '1' hides this row from the grid, which makes it the witness: it would appear if the
    // condition were widened.
    exec("insert into qvsj_yh (KID, SC, XH, PP) values ('5', '1', 'deleted', 'X');");
    openWindow();
    selectLibrary(5);
    ASSERT_EQ(window->高级表格1->rowCount(), 3);
    const QString before = window->标签_显示->text();

    // A crafted name that would widen the condition to every row.
    exec("update dylm set LM = '1) or (1' where ID = 11;");
    prompts.answerMessage();
    // Put into the clause unchecked, the name would give "(XH like ? or 1) or (1 like ?) and SC <>
    // '1' ...", whose first part is true for every row, so the SC and KID conditions would no
    // longer hold anything back.
    window->runSearch();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0], "  [dylm] " + kDetail + "no such column: 1) or (1");
    EXPECT_TRUE(appState().searchClause.text.isEmpty());
    EXPECT_EQ(window->高级表格1->rowCount(), 3);
    EXPECT_EQ(window->标签_显示->text(), before);
    for (int row = 1; row < window->高级表格1->rowCount(); ++row)
        EXPECT_NE(window->高级表格1->cellText(row, 1), QStringLiteral("deleted"));

    // A real column with its exact name searches again.
    exec("update dylm set LM = 'PP' where ID = 11;");
    window->runSearch();
    // Still the one earlier message, so this search ran without an error.
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(appState().searchClause.text,
              QStringLiteral(" where (XH like ? or PP like ?) and SC <> '1' and KID = ? ORDER BY ID"));
}

TEST_F(MainWindowErrorsTest, FailedDetailStatementsLeaveThePane) {
    exec("insert into qvsj_yh (ID, KID, SC, XH, PP, BZ) values (1, '5', '', 'A', 'PA', '一');");
    openWindow();
    selectLibrary(5);
    // The pane's bytes before any failure; both failing statements are compared with them.
    const QByteArray shown = window->简单超文本框1->content();
    ASSERT_FALSE(shown.isEmpty());

    // The record's own statement.
    exec("alter table qvsj_yh rename to qvsj_yh_gone;");
    prompts.answerMessage();
    window->showRecordDetail();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0], "  [qvsj_yh] " + kDetail + "no such table: qvsj_yh");
    EXPECT_EQ(window->简单超文本框1->content(), shown);

    // The definitions' statement.
    exec("alter table qvsj_yh_gone rename to qvsj_yh; alter table dylm rename to dylm_gone;");
    // The record table has its name back, so the record's own statement succeeds and the
    // definitions' statement is reached.
    prompts.answerMessage();
    window->showRecordDetail();
    // Messages add up over the test, so the second failure is at index 1.
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages()[1], "  [dylm] " + kDetail + "no such table: dylm");
    EXPECT_EQ(window->简单超文本框1->content(), shown);
    EXPECT_EQ(ui::longWorkDepth(), 0);
}

TEST_F(MainWindowErrorsTest, FailedDeleteKeepsTheRowAndItsFlag) {
    exec("insert into qvsj_yh (ID, KID, SC, XH) values (1, '5', '', 'first');");
    openWindow();
    selectLibrary(5);
    ASSERT_EQ(window->高级表格1->rowCount(), 2);
    // Deleting a record updates its SC flag instead of removing the row, so a trigger on update is
    // enough to make it fail.
    exec("create trigger keep before update on qvsj_yh begin select raise(fail, 'kept'); end;");
    // Two answers in order: Yes to the confirmation, then one for the error box.
    prompts.answerMessage(dialog::Button::Yes).answerMessage();
    window->deleteRecord();
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages()[1], "  [qvsj_yh] " + kDetail + "kept");
    EXPECT_EQ(window->高级表格1->rowCount(), 2);
    // The flag is still empty; QString() compares equal to an empty text.
    EXPECT_EQ(readBack("select SC from qvsj_yh where ID = 1"), QString());
}

TEST_F(MainWindowErrorsTest, FailedPageStatementShowsTheCountAndAnEmptyGrid) {
    addTelevisions(3);
    openWindow();
    selectLibrary(5);
    ASSERT_EQ(window->高级表格1->rowCount(), 4);
    const int offset = appState().pageOffset;

    // The count passes over the columns; the page reads them, and one fails.
    exec("alter table qvsj_yh rename to qvsj_yh_rows;"
         "create view qvsj_yh as select ID, KID, SC,"
         " case when ID = 2 then abs(-9223372036854775808) else XH end as XH,"
         " PP, LB, YJ, WJM, BZ from qvsj_yh_rows;");
    prompts.answerMessage();
    window->编辑框_搜索->setText(QStringLiteral("M"));
    window->runSearch();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0], "  [qvsj_yh] " + kDetail + "integer overflow");
    // The label comes from the count, which succeeded before the page statement failed.
    EXPECT_EQ(window->标签_显示->text(), QStringLiteral("搜索到：3条  1/1 页"));
    // Only the caption row: no record read before the failing one is left in the grid.
    EXPECT_EQ(window->高级表格1->rowCount(), 1);
    EXPECT_FALSE(window->超级按钮_上一条->isEnabled());
    EXPECT_FALSE(window->超级按钮_下一条->isEnabled());
    // The failed search does not move the page position.
    EXPECT_EQ(appState().pageOffset, offset);
    EXPECT_EQ(ui::longWorkDepth(), 0);
}

}  // namespace
}  // namespace browse_test
