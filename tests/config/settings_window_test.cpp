// The settings window: its form, what it shows when it opens, the page
// navigation, moving library rows, the folder chooser and "取消".
#include <QDir>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "config/config_commands.h"
#include "config/settings_window.h"
#include "config_fixture.h"
#include "data/subtables.h"
#include "platform/app_services.h"

using namespace config_test;

namespace {

// Keeps the window that a test opened last, so the tests and libraryColumn() reach its controls
// through one pointer.
class SettingsWindowTest : public ConfigTest {
protected:
    // Opening again overwrites the pointer, so the tests that open the window in a loop cancel or
    // close the earlier one first.
    SettingsWindow* openSettings() { return window = open<SettingsWindow>(); }

    // Column c of every data row of the library list.
    QStringList libraryColumn(int c) const {
        // Row 0 holds the column captions, so data starts at row 1 and a list without data gives
        // an empty result. Needs a window opened by openSettings().
        QStringList out;
        for (int r = 1; r < window->单据表格->rowCount(); ++r) out << window->单据表格->cellText(r, c);
        return out;
    }

    // Becomes null by itself when the window is destroyed, so a closed window leaves no dangling
    // pointer for the next openSettings() to overwrite.
    QPointer<SettingsWindow> window;
};

TEST_F(SettingsWindowTest, FormPlacesCaptionsAndHiddenControls) {
    openSettings();
    EXPECT_EQ(window->caption(), QStringLiteral("系统设置"));
    // The whole form fits the client area with a margin to spare.
    EXPECT_GE(window->clientHeight(), 364 + 26);
    // 592 is the right edge of the page control, which reaches further than the cancel button (512
    // + 74 = 586). The height bound of 390 is the bottom edge of the two buttons, below the page
    // control's 35 + 325 = 360.
    EXPECT_GE(window->clientWidth(), 132 + 460);

    QWidget* const pages[] = {window->高级选择夹1->page(0), window->高级选择夹1->page(1),
                              window->高级选择夹1->page(2), window->高级选择夹1->page(3)};
    // One control with its expected parent. The place counts from that parent's top left, so
    // moving a control to another container changes its numbers even if it stays put on screen.
    struct Expected {
        QWidget* control;
        QWidget* container;
        QRect place;
        bool hidden;
    };
    const Expected table[] = {
        {window->高级表格1, window, {0, 8, 130, 352}, false},
        {window->画板1, window, {132, 8, 460, 27}, false},
        {window->高级选择夹1, window, {132, 35, 460, 325}, false},
        {window->确定按钮1, window, {416, 364, 74, 26}, false},
        {window->取消按钮2, window, {512, 364, 74, 26}, false},
        {window->单位名称编辑框, pages[0], {106, 40, 300, 20}, false},
        {window->地址编辑框, pages[0], {106, 64, 300, 20}, true},
        {window->电话编辑框, pages[0], {106, 88, 300, 20}, true},
        {window->负责人编辑框, pages[0], {96, 280, 44, 20}, true},
        {window->传真编辑框, pages[0], {56, 280, 44, 20}, true},
        {window->单位性质编辑框, pages[0], {16, 280, 44, 20}, true},
        {window->服务条款编辑框, pages[0], {136, 280, 52, 16}, true},
        {window->分组框1, pages[0], {184, 280, 204, 21}, true},
        {window->单据严管单选框, window->分组框1, {16, 24, 392, 16}, false},
        {window->单据宽管单选框, window->分组框1, {16, 48, 400, 16}, false},
        {window->单据可以修改选择框, window->分组框1, {-36, 72, 476, 64}, false},
        {window->页显编辑框, pages[0], {300, 165, 96, 20}, false},
        {window->字号组合框, pages[0], {104, 168, 88, 20}, false},
        {window->备份编辑框, pages[0], {52, 245, 400, 20}, false},
        {window->超级按钮1, pages[0], {412, 269, 40, 20}, false},
        {window->画板2, pages[0], {68, 24, 350, 2}, false},
        {window->画板7, pages[0], {72, 144, 350, 2}, false},
        {window->画板8, pages[0], {72, 224, 350, 2}, false},
        {window->旧密码编辑框, pages[1], {72, 48, 140, 20}, false},
        {window->新密码编辑框, pages[1], {72, 80, 140, 20}, false},
        {window->密码确认编辑框, pages[1], {72, 112, 140, 20}, false},
        {window->画板3, pages[1], {68, 24, 350, 2}, false},
        {window->单据表格, pages[2], {4, 11, 328, 298}, false},
        {window->上移按钮5, pages[2], {344, 240, 88, 24}, false},
        {window->下移按钮4, pages[2], {344, 272, 88, 24}, false},
        {window->单据新增按钮4, pages[2], {348, 29, 88, 24}, true},
        {window->单据按钮5, pages[2], {348, 61, 88, 24}, true},
        {window->按钮6, pages[2], {348, 93, 88, 24}, true},
        {window->详细表格, pages[3], {4, 3, 448, 306}, false},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.control->objectName().toStdString());
        EXPECT_EQ(e.control->parentWidget(), e.container);
        EXPECT_EQ(e.control->geometry(), e.place);
        // isHidden() tells whether the control itself was hidden, not whether it can be seen. The
        // three controls inside 分组框1 therefore count as not hidden although their group box is,
        // and so do the controls on pages 1 to 3 while page 0 is showing. isVisible() would give
        // false for them.
        EXPECT_EQ(e.control->isHidden(), e.hidden);
    }
    // A page's places count from the page control's top left: no strip above.
    EXPECT_EQ(window->单据表格->mapTo(window->高级选择夹1, QPoint(0, 0)), QPoint(4, 11));
    EXPECT_FALSE(window->高级选择夹1->strip()->isVisible());

    // The place is relative to the label's own parent, which is not checked here. That is how 标签7
    // and 标签3 can both be expected at (8, 16).
    struct Caption {
        Label* label;
        const char* text;
        QPoint at;
        bool hidden;
    };
    const Caption labels[] = {
        {window->标签7, "单位信息", {8, 16}, false},      {window->标签1, "单位名称：", {40, 40}, false},
        {window->标签2, "单位地址：", {40, 64}, true},    {window->标签5, "联系电话：", {40, 88}, true},
        {window->标签22, "其它设置", {12, 136}, false},   {window->标签17, "每页显示数", {228, 165}, false},
        {window->标签13, "表格字号", {32, 168}, false},   {window->标签23, "存放图纸", {12, 216}, false},
        {window->标签24, "路径：", {12, 245}, false},     {window->标签3, "登录密码", {8, 16}, false},
        {window->标签4, "旧密码", {24, 48}, false},       {window->标签6, "新密码", {24, 80}, false},
        {window->标签8, "密码确认", {24, 112}, false},
    };
    for (const Caption& c : labels) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.label->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(c.label->pos(), c.at);
        EXPECT_EQ(c.label->isHidden(), c.hidden);
        // The whole caption fits its label.
        EXPECT_GE(c.label->width(), c.label->fontMetrics().horizontalAdvance(c.label->text()));
    }
    EXPECT_EQ(window->超级按钮1->caption(), QStringLiteral("..."));
    EXPECT_EQ(window->上移按钮5->text(), QStringLiteral("上移"));
    EXPECT_EQ(window->下移按钮4->text(), QStringLiteral("下移"));
    EXPECT_TRUE(window->备份编辑框->isReadOnly());
    // The password boxes open empty, so no stored password is put on show, not even as masked
    // characters.
    for (EditBox* box : {window->旧密码编辑框, window->新密码编辑框, window->密码确认编辑框}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(box->text().isEmpty());
    }
    const QStringList sizes = {"10", "11", "12", "13"};
    // A wrong count ends the test here, before the loop reads items that do not exist.
    ASSERT_EQ(window->字号组合框->count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(window->字号组合框->itemText(i), sizes[i]);
}

// The numbers do not follow the order of the boxes on the form: 负责人 takes f3 and 电话 f4, although
// the phone box stands higher up. Hidden boxes are filled as well as shown ones.
TEST_F(SettingsWindowTest, ShowsTheStoredSettingsAsStored) {
    openSettings();
    EXPECT_EQ(window->单位名称编辑框->text(), "f1");
    EXPECT_EQ(window->地址编辑框->text(), "f2");
    EXPECT_EQ(window->负责人编辑框->text(), "f3");
    EXPECT_EQ(window->电话编辑框->text(), "f4");
    EXPECT_EQ(window->传真编辑框->text(), "f5");
    EXPECT_EQ(window->单位性质编辑框->text(), "f6");
    EXPECT_EQ(window->服务条款编辑框->text(), "f12");
    EXPECT_EQ(window->字号组合框->currentText(), "12");
    EXPECT_EQ(window->备份编辑框->text(), "/data/图纸/");
    EXPECT_EQ(window->页显编辑框->text(), "200");
    EXPECT_TRUE(window->单据宽管单选框->isChecked());
    EXPECT_FALSE(window->单据严管单选框->isChecked());
    EXPECT_TRUE(window->单据可以修改选择框->isChecked());
}

// Settings 19 and 21 get the same text in each round, and both the strict radio and the check box
// must follow it. The case with a trailing blank shows that the text is compared without trimming.
TEST_F(SettingsWindowTest, OnlyExactlyTrueTicksTheStrictRadioAndTheCheckBox) {
    const struct {
        const char* stored;
        bool ticked;
    } cases[] = {{"真", true}, {"", false}, {"假", false}, {"真 ", false}, {"1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The state has to be changed before the window opens, since the controls are filled from
        // it at that point.
        AppState& s = appState();
        s.settings[19] = QString::fromUtf8(c.stored);
        s.settings[21] = QString::fromUtf8(c.stored);
        openSettings();
        EXPECT_EQ(window->单据严管单选框->isChecked(), c.ticked);
        // The loose radio is the opposite of the strict one, so an empty or unknown text still
        // leaves exactly one of the two ticked.
        EXPECT_EQ(window->单据宽管单选框->isChecked(), !c.ticked);
        EXPECT_EQ(window->单据可以修改选择框->isChecked(), c.ticked);
        window->cancelSettings();
    }
}

// The order comes from PX, not from ID. The stored ID|PX pairs 4|1, 3|2, 6|3 and 5|4 give the IDs
// 4, 3, 6, 5. The overview, ID 1 with PX 9, is left out.
TEST_F(SettingsWindowTest, ListsTheLibrariesButTheOverviewInOrder) {
    openSettings();
    Grid* list = window->单据表格;
    ASSERT_EQ(list->columnCount(), 5);
    const QStringList captions = {"", "NO", "单据名称", "修改名称", "ID"};
    // A width of 0 puts the ID column out of sight, while its cells still tell which library a row
    // belongs to.
    const int widths[] = {20, 30, 120, 120, 0};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(list->cellText(0, c), captions[c]);
        EXPECT_EQ(list->columnWidth(c), widths[c]);
    }
    // A library without a tab is listed too.
    EXPECT_EQ(libraryColumn(2), QStringList({"总线调整", "集成电路", "隐藏库", "电视机"}));
    // The new name starts as a copy of the current one, so a row nobody edits holds the same text
    // in both columns.
    EXPECT_EQ(libraryColumn(3), libraryColumn(2));
    EXPECT_EQ(libraryColumn(4), QStringList({"4", "3", "6", "5"}));
    EXPECT_EQ(libraryColumn(1), QStringList({"", "", "", ""}));
    for (int r = 1; r < list->rowCount(); ++r) {
        for (int c = 0; c <= 2; ++c) EXPECT_TRUE(list->isCellReadOnly(r, c)) << r << "," << c;
        EXPECT_FALSE(list->isCellReadOnly(r, 3)) << r;
    }
}

TEST_F(SettingsWindowTest, ListsOptionRowsWithACaptionAsCheckBoxes) {
    openSettings();
    Grid* list = window->详细表格;
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->cellText(0, 0), "名称");
    EXPECT_EQ(list->cellText(0, 1), "设置内容");
    EXPECT_EQ(list->columnWidth(0), 280);
    EXPECT_EQ(list->columnWidth(1), 80);
    EXPECT_EQ(list->columnWidth(2), 0);
    // The row with an empty caption and the row of another code are left out.
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->cellText(1, 0), "删除资料前提示确认");
    EXPECT_EQ(list->cellText(2, 0), "启动时检查升级包");
    EXPECT_EQ(list->cellKind(1, 1), grid::Check);
    EXPECT_EQ(list->cellKind(2, 1), grid::Check);
    // A check cell hands back a bool, not text, so the expected value is wrapped in a QVariant.
    EXPECT_EQ(list->getCell(1, 1), QVariant(true));
    EXPECT_EQ(list->getCell(2, 1), QVariant(false));
    EXPECT_EQ(list->cellText(1, 2), "3");
    EXPECT_EQ(list->cellText(2, 2), "5");
}

TEST_F(SettingsWindowTest, ListsStayEmptyWithoutAMessageWhenTheirTablesCannotBeRead) {
    ScriptedPrompts prompts;  // any message fails the test
    // The tables must be gone before the window opens, because its lists are read while it opens.
    exec("alter table klb rename to klb_gone; alter table xt rename to xt_gone;");
    openSettings();
    EXPECT_EQ(window->单据表格->rowCount(), 1);
    EXPECT_EQ(window->详细表格->rowCount(), 1);
    EXPECT_EQ(window->单据表格->cellText(0, 2), "单据名称");
    // The form's own fields come from the application state and not from these two tables, so they
    // are still filled.
    EXPECT_EQ(window->单位名称编辑框->text(), "f1");
    // Work marked as long must be ended on the failing path too; a depth left above 0 would mean a
    // begin without its end.
    EXPECT_EQ(ui::longWorkDepth(), 0);
}

// Navigation row r belongs to page r - 1, because row 0 is the heading. Choosing row 3, for
// example, shows page 2 with the title "  单据设置".
TEST_F(SettingsWindowTest, NavigationListSwitchesPagesAndWritesTheirTitles) {
    openSettings();
    Grid* nav = window->高级表格1;
    ASSERT_EQ(nav->rowCount(), 5);
    ASSERT_EQ(nav->columnCount(), 2);
    EXPECT_EQ(nav->cellText(0, 0), QStringLiteral(" ★系统设置★"));
    const QStringList titles = {"  其它设置", "  登录设置", "  单据设置", "  详细设置"};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(nav->cellText(r, 0), titles[r - 1]);
        EXPECT_EQ(nav->cellText(r, 1), QString::number(r));
        EXPECT_TRUE(nav->isCellReadOnly(r, 0));
    }
    EXPECT_EQ(nav->columnWidth(1), 0);
    EXPECT_EQ(nav->columnWidth(0), 126);

    // It opens on page 0 with its title.
    EXPECT_EQ(nav->currentRow(), 1);
    EXPECT_EQ(window->高级选择夹1->currentPage(), 0);
    // The title is text written on 画板1, which keeps a list of what was written. A size of 1 is
    // asserted first because the next lines read entry 0.
    ASSERT_EQ(window->画板1->written().size(), 1);
    EXPECT_EQ(window->画板1->written()[0].at, QPoint(28, 7));
    EXPECT_EQ(window->画板1->written()[0].text, titles[0]);

    // The window opens on row 1, so starting with 3 and ending with 1 makes every step a real
    // change of row, both forwards and backwards.
    for (int r : {3, 2, 4, 1}) {
        SCOPED_TRACE(r);
        nav->setCurrentCell(r, 0);
        EXPECT_EQ(window->高级选择夹1->currentPage(), r - 1);
        ASSERT_EQ(window->画板1->written().size(), 1);  // the old title was cleared
        EXPECT_EQ(window->画板1->written()[0].text, titles[r - 1]);
    }
    // A click on a row does the same.
    QTableWidget* table = nav->table();
    // The inner table does not count the heading row, so its item row 1 is grid row 2, which leads
    // to page 1. The rectangle is in viewport coordinates, hence the click goes to the viewport.
    const QRect cell = table->visualItemRect(table->item(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(window->高级选择夹1->currentPage(), 1);
    // Here isVisible() is the right question, as it also depends on whether the page around the
    // box is showing.
    EXPECT_TRUE(window->旧密码编辑框->isVisible());
    EXPECT_FALSE(window->单位名称编辑框->isVisible());
}

TEST_F(SettingsWindowTest, LibraryRowsMoveWithTheirNamesAndIdsAndStopAtTheEnds) {
    ScriptedPrompts prompts;
    openSettings();
    Grid* list = window->单据表格;
    list->setCell(4, 3, grid::Text, QStringLiteral("彩电"));  // a typed new name travels too

    // ID 5 starts in row 4. The first move turns 4, 3, 6, 5 into 4, 3, 5, 6 and the second into 4,
    // 5, 3, 6.
    list->setCurrentCell(4, 3);
    window->moveLibraryRowUp();
    window->moveLibraryRowUp();
    // The current cell follows the moved row and keeps its column; otherwise the second call above
    // would have moved a different row.
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(list->currentColumn(), 3);
    EXPECT_EQ(libraryColumn(2), QStringList({"总线调整", "电视机", "集成电路", "隐藏库"}));
    EXPECT_EQ(libraryColumn(3), QStringList({"总线调整", "彩电", "集成电路", "隐藏库"}));
    EXPECT_EQ(libraryColumn(4), QStringList({"4", "5", "3", "6"}));
    // The moved cells keep their editing state.
    EXPECT_FALSE(list->isCellReadOnly(2, 3));
    EXPECT_TRUE(list->isCellReadOnly(2, 2));

    list->setCurrentCell(1, 0);
    // An answer is queued before each move that must be refused, since a message without one fails
    // the test.
    prompts.answerMessage();
    window->moveLibraryRowUp();
    list->setCurrentCell(4, 0);
    prompts.answerMessage();
    window->moveLibraryRowDown();
    // This move is allowed and has no answer queued. It takes ID 3 from row 4 to row 3...
    window->moveLibraryRowUp();
    // With the heading as current cell both directions are refused, which brings the messages to
    // four: one at the top, one at the bottom and two here.
    list->setCurrentCell(0, 0);  // no current row
    prompts.answerMessage().answerMessage();
    window->moveLibraryRowUp();
    window->moveLibraryRowDown();
    EXPECT_EQ(prompts.messages(), QStringList(4, QStringLiteral("无法移动了！")));
    EXPECT_EQ(libraryColumn(4), QStringList({"4", "5", "6", "3"}));
    // The captions are still in row 0, so no library row was swapped with the heading.
    EXPECT_EQ(list->cellText(0, 2), "单据名称");

    // Nothing is written by a move.
    EXPECT_EQ(rows("select ID, PX from klb order by ID"),
              QStringList({"1|9", "3|2", "4|1", "5|4", "6|3"}));
}

TEST_F(SettingsWindowTest, TheMoveButtonsMoveTheCurrentLibraryRowAndTheSaveKeepsTheOrder) {
    ScriptedPrompts prompts;
    openSettings();
    Grid* list = window->单据表格;
    // Rows: 总线调整 (4), 集成电路 (3), 隐藏库 (6), 电视机 (5).
    list->setCurrentCell(2, 3);
    // ID 3 goes up from row 2 to row 1, then down twice to row 3: 3, 4, 6, 5 becomes 4, 3, 6, 5
    // and then 4, 6, 3, 5.
    window->上移按钮5->click();
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(libraryColumn(4), QStringList({"3", "4", "6", "5"}));
    window->下移按钮4->click();
    window->下移按钮4->click();
    EXPECT_EQ(list->currentRow(), 3);
    EXPECT_EQ(list->currentColumn(), 3);
    EXPECT_EQ(libraryColumn(2), QStringList({"总线调整", "隐藏库", "集成电路", "电视机"}));
    EXPECT_EQ(libraryColumn(4), QStringList({"4", "6", "3", "5"}));
    // Allowed moves raise no prompt. This is checked before the save, which shows a message of its
    // own.
    EXPECT_TRUE(prompts.prompts().empty());

    prompts.answerMessage();
    window->确定按钮1->click();
    // Saving numbers PX from 1 in the order of the rows. The row with KMC '-1' is not in the list
    // and is left out of the query.
    EXPECT_EQ(rows("select ID, PX from klb where KMC <> '-1' order by PX"),
              QStringList({"4|1", "6|2", "3|3", "5|4"}));
}

TEST_F(SettingsWindowTest, WithOneLibraryRowNeitherMoveIsPossible) {
    ScriptedPrompts prompts;
    // Of the listed libraries ID 6 alone remains, so row 1 is the first and the last row at once
    // and the count of 2 includes the heading.
    exec("delete from klb where ID in (3, 4, 5)");
    openSettings();
    ASSERT_EQ(window->单据表格->rowCount(), 2);
    window->单据表格->setCurrentCell(1, 2);
    prompts.answerMessage().answerMessage();
    window->上移按钮5->click();
    window->下移按钮4->click();
    EXPECT_EQ(prompts.messages(), QStringList(2, QStringLiteral("无法移动了！")));
}

TEST_F(SettingsWindowTest, FolderChooserAppendsOneSeparatorAndCancelKeepsTheFolder) {
    ScriptedPrompts prompts;
    openSettings();
    const QString sep = QDir::separator();
    prompts.answerFolder("/home/维修/图纸");
    // The first choice goes through the button to prove that it is connected; the later ones call
    // chooseDrawingFolder() directly.
    window->超级按钮1->click();
    EXPECT_EQ(window->备份编辑框->text(), "/home/维修/图纸" + sep);
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].kind, "folder");
    EXPECT_EQ(prompts.prompts()[0].text, "选择备份路径");

    // A root that already ends with the separator gets a second one.
    prompts.answerFolder(sep);
    window->chooseDrawingFolder();
    EXPECT_EQ(window->备份编辑框->text(), sep + sep);

    // An empty answer stands for a cancelled chooser. Appending the separator to it would replace
    // the folder with a bare separator.
    prompts.answerFolder(QString());
    window->chooseDrawingFolder();
    EXPECT_EQ(window->备份编辑框->text(), sep + sep);
}

TEST_F(SettingsWindowTest, CancelAndTheCloseBoxSaveNothing) {
    // Taken before any window opens and compared after both rounds, so a write by either way of
    // leaving shows up.
    const QStringList before = rows("select ID, MC, PX from klb order by ID") +
                               rows("select ID, XX1 from xt order by ID") + rows("select MM from ygsj");
    // Round 0 leaves by the cancel button and round 1 by closing the window. Both first change a
    // text, a password, a library name, the row order and an option.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        openSettings();
        commitText(window->单位名称编辑框, QStringLiteral("新单位"));
        commitText(window->新密码编辑框, QStringLiteral("pw"));
        commitText(window->密码确认编辑框, QStringLiteral("pw"));
        window->单据表格->setCell(1, 3, grid::Text, QStringLiteral("改名"));
        window->单据表格->setCurrentCell(2, 3);
        window->moveLibraryRowUp();
        window->详细表格->setCell(1, 1, grid::Check, false);
        QPointer<SettingsWindow> w = window;
        if (way == 0)
            window->取消按钮2->click();
        else
            window->close();
        EXPECT_TRUE(isGone(w));
    }
    EXPECT_EQ(rows("select ID, MC, PX from klb order by ID") + rows("select ID, XX1 from xt order by ID") +
                  rows("select MM from ygsj"),
              before);
    // The settings held in memory must stay as they were too, not just the tables.
    EXPECT_EQ(appState().setting(1), "f1");
}

TEST_F(SettingsWindowTest, TheSettingsCommandOpensTheWindowModally) {
    registerConfigCommands();
    bool seen = false;
    // Queued before the command runs, because a modal window holds up the caller until it closes.
    // The timer fires inside the window's own event loop.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* w = qobject_cast<SettingsWindow*>(top); w && w->isLoaded()) {
                seen = true;
                EXPECT_TRUE(w->isModal());
                EXPECT_EQ(w->单位名称编辑框->text(), "f1");
                // Closing the window lets commands::run() return; without this the test would
                // hang.
                w->取消按钮2->click();
            }
        }
    });
    ASSERT_TRUE(commands::run(Command::Settings));
    // Without this check the test would pass even if the timer had found no window and skipped the
    // expectations inside the loop.
    EXPECT_TRUE(seen);
}

}  // namespace
