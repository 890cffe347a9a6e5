// The detail pane, the record command states, the record commands and the
// popup menus of the main window.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>

#include "main_window_fixture.h"
#include "platform/text.h"

namespace browse_test {
namespace {

// cell padded with blanks to exactly bytes GBK bytes.
QString padded(const QString& cell, int bytes) {
    // The width is counted in GBK bytes, where a Chinese character takes two: "电源" is 4 bytes, so
    // padding it to 14 adds ten blanks. bytes must not be less than the cell's own length.
    return cell + QString(bytes - text::gbkLength(cell), QLatin1Char(' '));
}

// Flattens a menu into one list, depth first: a submenu's entries follow their parent, indented by
// two more blanks, and separators appear as "-". One comparison can then check order and nesting
// together.
QStringList menuCaptions(QMenu* menu, const QString& indent = QString()) {
    QStringList out;
    for (QAction* action : menu->actions()) {
        out << indent + (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->menu()) out << menuCaptions(action->menu(), indent + QStringLiteral("  "));
    }
    return out;
}

using MainWindowDetailTest = MainWindowTest;
using MainWindowCommandTest = MainWindowTest;

TEST_F(MainWindowDetailTest, ShowsCaptionsValuesAndAnAlignedPinTable) {
    // "┲" begins a pin row and "┱" stands before each cell. The second row leaves two cells empty,
    // which must keep their columns in the table.
    const QString pins = QStringLiteral("┲┱1┱VCC┱电源┱1.2┱3.4┱5V┲┱2┱OUT┱输出┱┱┱2.5V");
    exec(QStringLiteral("insert into qvsj_yh (ID, KID, SC, XH, YJ, LB) values (7, '3', '', 'LA4440', '%1', '功放');")
             .arg(pins));
    openWindow();
    selectLibrary(3);
    // Selecting the library has to put the cursor on the first record and show it, as the test
    // never calls showRecordDetail itself.
    ASSERT_EQ(window->高级表格1->currentRow(), 1);

    // Widest cells per column in bytes: 0, 4, 8, 8, 8, 8, 8; each cell then
    // fills its width plus six blanks.
    const QList<int> w{0, 4, 8, 8, 8, 8, 8};
    // The first row is the header added by the pane. Its four-character captions, 8 bytes each,
    // set the width of most columns, and the first column is empty in every row.
    const QList<QStringList> rows{
        {"", "脚号", "引脚标志", "引脚功能", "正测电阻", "负测电阻", "工作电压"},
        {"", "1", "VCC", "电源", "1.2", "3.4", "5V"},
        {"", "2", "OUT", "输出", "", "", "2.5V"},
    };
    QString table;
    for (const QStringList& row : rows) {
        // The empty first column is 0 + 6 wide, so each line begins with six blanks.
        for (int c = 0; c < row.size(); ++c) table += padded(row[c], w[c] + 6);
        table += QStringLiteral("\r\n");
    }
    // The fields follow in the order of their PX values. The pin table starts on the line after
    // its caption and is closed by an empty line. The last field has an empty SZMC, so its line
    // begins with the colon.
    const QString expected = QStringLiteral("型号:LA4440\r\n") + QStringLiteral("引脚:\r\n") + table +
                             QStringLiteral("\r\n") + QStringLiteral(":功放\r\n");
    // The edit box builds the text; how it keeps line ends is its own business.
    EXPECT_EQ(window->编辑框_详细信息->text().remove(QLatin1Char('\r')),
              QString(expected).remove(QLatin1Char('\r')));
    EXPECT_EQ(window->简单超文本框1->content(), text::toGbk(expected));
    // Padding with blanks lines the columns up only in a font whose characters have fixed widths.
    EXPECT_EQ(window->简单超文本框1->font().family(), fonts::monospace().family());
    // The scratch grid holds the pin table and stays hidden.
    EXPECT_EQ(window->高级表格_明细->rowCount(), 3);
    EXPECT_FALSE(window->高级表格_明细->isVisible());
}

TEST_F(MainWindowDetailTest, FollowsTheCursorAndIgnoresAMissingRow) {
    exec("insert into qvsj_yh (ID, KID, SC, XH, PP, BZ) values (1, '5', '', 'A', 'PA', NULL);"
         "insert into qvsj_yh (ID, KID, SC, XH, PP, BZ) values (2, '5', '', 'B', 'PB', '好');");
    openWindow();
    selectLibrary(5);
    // BZ is NULL in this record: the caption stays and the value is empty.
    const QByteArray first = text::toGbk(QStringLiteral("型号:A\r\n品牌:PA\r\n备注:\r\n"));
    EXPECT_EQ(window->简单超文本框1->content(), first);

    window->高级表格1->setCurrentCell(2, 1);
    // Called explicitly, so the check doesn't depend on whether a cursor move made by code is
    // reported.
    window->showRecordDetail();
    EXPECT_EQ(window->简单超文本框1->content(), text::toGbk(QStringLiteral("型号:B\r\n品牌:PB\r\n备注:好\r\n")));

    // A record gone from the table leaves the pane as it was, silently.
    exec("delete from qvsj_yh where ID = 2;");
    // The grid still lists record 2, because the row was removed through another connection. The
    // lookup therefore finds nothing.
    window->showRecordDetail();
    EXPECT_EQ(window->简单超文本框1->content(), text::toGbk(QStringLiteral("型号:B\r\n品牌:PB\r\n备注:好\r\n")));

    // No current row: nothing is read.
    window->高级表格1->setRowCount(1);
    // Only the header row is left, so there is no record to look up.
    window->showRecordDetail();
    EXPECT_TRUE(prompts.prompts().empty());
}

TEST_F(MainWindowCommandTest, StatesFollowDataLibraryAndRow) {
    // One record in each table: qvsj_yh holds the user data and qvsj the system data, so that
    // switching between them always leaves a row to find.
    exec("insert into qvsj_yh (KID, SC, XH) values ('5', '', 'user');"
         "insert into qvsj (KID, SC, XH) values ('5', '', 'system');");
    openWindow();
    struct States {
        bool add, edit, copy, remove;
    };
    // A button and its menu item must agree for add, edit and copy; delete is checked on its menu
    // item alone. The picture button and the column item have to stay enabled in every state.
    auto expectStates = [this](const States& s, const char* name) {
        EXPECT_EQ(window->超级按钮_新增->isEnabled(), s.add) << name;
        EXPECT_EQ(window->menuItem(QStringLiteral("新增"))->isEnabled(), s.add) << name;
        EXPECT_EQ(window->超级按钮_修改->isEnabled(), s.edit) << name;
        EXPECT_EQ(window->menuItem(QStringLiteral("修改"))->isEnabled(), s.edit) << name;
        EXPECT_EQ(window->超级按钮_复制->isEnabled(), s.copy) << name;
        EXPECT_EQ(window->menuItem(QStringLiteral("复制新增"))->isEnabled(), s.copy) << name;
        EXPECT_EQ(window->menuItem(QStringLiteral("删除"))->isEnabled(), s.remove) << name;
        EXPECT_TRUE(window->超级按钮_看图->isEnabled()) << name;
        EXPECT_TRUE(window->menuItem(QStringLiteral("列调整"))->isEnabled()) << name;
    };

    // The window opens on the overview tab, where no record command is available.
    expectStates({false, false, false, false}, "overview, user data");
    selectLibrary(5);
    expectStates({true, true, true, true}, "user data, row");
    // A search without hits leaves only the header, which takes away the current row but keeps the
    // library and the data choice.
    window->编辑框_搜索->setText(QStringLiteral("no such record"));
    window->runSearch();
    expectStates({true, false, false, false}, "user data, no row");
    window->单选框_系统库->click();
    // The search text is still set, so the system data shows no row either. That turns off add as
    // well, which user data allowed.
    expectStates({false, false, false, false}, "system data, no row");
    window->编辑框_搜索->clear();
    window->runSearch();
    expectStates({false, false, true, false}, "system data, row");
    selectLibrary(1);
    expectStates({false, false, false, false}, "overview, system data");

    // A right-click with a zero coordinate refreshes the states and shows no menu.
    selectLibrary(5);
    window->高级表格1->setRowCount(1);
    // With a row, copy was enabled for the system data. After this refresh it must be off too,
    // since the row is gone.
    window->updateRecordCommands(0, 35, 0);
    expectStates({false, false, false, false}, "system data, row removed");
    EXPECT_FALSE(window->mainPopupMenu->isVisible());
}

TEST_F(MainWindowCommandTest, AddEditAndCopyHandTheRecordToTheEditor) {
    exec("insert into qvsj_yh (ID, KID, SC, XH) values (42, '5', '', 'user');");
    QStringList modes;
    // The handler stands in for the editor and only notes the mode it is given. What the editor
    // would work on is read from the program state instead.
    commands::set(Command::EditRecord, [&modes](const QString& mode) { modes << mode; });
    openWindow();
    selectLibrary(5);
    AppState& s = appState();
    // A marker value that shows which commands write this field: add and edit leave it alone, copy
    // replaces it.
    s.editTable = QStringLiteral("untouched");

    window->超级按钮_新增->click();
    EXPECT_EQ(s.editLibraryId, QStringLiteral("5"));
    // An empty record id goes with a new record; the library id alone says where it belongs.
    EXPECT_EQ(s.editRecordId, QString());
    EXPECT_EQ(s.editTable, QStringLiteral("untouched"));

    window->超级按钮_修改->click();
    EXPECT_EQ(s.editRecordId, QStringLiteral("42"));
    EXPECT_EQ(s.editTable, QStringLiteral("untouched"));

    window->menuItem(QStringLiteral("复制新增"))->trigger();
    EXPECT_EQ(s.editRecordId, QStringLiteral("42"));
    // A copy also names the table its source record is in.
    EXPECT_EQ(s.editTable, QStringLiteral("qvsj_yh"));  // no question for the user data
    EXPECT_EQ(modes, (QStringList{"新增", "修改", "复制"}));

    // Without a current row modify does nothing.
    window->高级表格1->setRowCount(1);
    // Another marker: if the command went ahead without a row, it would overwrite this id.
    s.editRecordId = QStringLiteral("before");
    window->editCurrentRecord();
    EXPECT_EQ(s.editRecordId, QStringLiteral("before"));
    EXPECT_EQ(modes.size(), 3);
}

TEST_F(MainWindowCommandTest, CopyWithoutRowShowsTheHintAndAsksForSystemData) {
    exec("insert into qvsj (ID, KID, SC, XH) values (9, '5', '', 'system');");
    QStringList modes;
    commands::set(Command::EditRecord, [&modes](const QString& mode) { modes << mode; });
    // Written before the window opens, so that it starts on the system data.
    writeIni(QStringLiteral("选项"), QStringLiteral("系统库"), QStringLiteral("真"));
    openWindow();
    selectLibrary(5);

    window->高级表格1->setRowCount(1);
    window->copyRecord();
    // The missing row is reported by the balloon, not by a dialog, so no scripted answer is needed
    // here.
    EXPECT_EQ(window->气球提示框1->lastText(), QStringLiteral("请选择要操作的数据条目！"));
    EXPECT_TRUE(prompts.prompts().empty());
    EXPECT_TRUE(modes.isEmpty());

    const QString question =
        QStringLiteral("系统库不能新增或编辑。复制新增的数据只能在用户库里查看，是否继续操作？");
    // Searching again refills the grid and brings back a current row for the copy.
    window->runSearch();
    // Answers are used in the order given: the first click is refused and the second accepted.
    prompts.answerMessage(dialog::Button::No).answerMessage(dialog::Button::Yes);
    window->超级按钮_复制->click();
    // After No, the editor must not have been called.
    EXPECT_TRUE(modes.isEmpty());
    window->超级按钮_复制->click();
    ASSERT_EQ(prompts.prompts().size(), 2u);
    for (const auto& p : prompts.prompts()) {
        EXPECT_EQ(p.text, question);
        EXPECT_EQ(p.buttons, dialog::Buttons::YesNo);
        EXPECT_TRUE(p.title.isEmpty());
    }
    EXPECT_EQ(modes, QStringList{QStringLiteral("复制")});
    // The copy is read from the system table even though, as the question says, the new record
    // goes to the user data.
    EXPECT_EQ(appState().editTable, QStringLiteral("qvsj"));
    EXPECT_EQ(appState().editRecordId, QStringLiteral("9"));
    EXPECT_EQ(appState().editLibraryId, QStringLiteral("5"));
}

TEST_F(MainWindowCommandTest, DeleteMarksTheRecordOnlyAfterYes) {
    exec("insert into qvsj_yh (ID, KID, SC, XH) values (1, '5', '', 'first');"
         "insert into qvsj_yh (ID, KID, SC, XH) values (2, '5', '', 'second');");
    openWindow();
    selectLibrary(5);
    Grid* grid = window->高级表格1;
    // The cursor is on the second record, so the later check of ID 1 proves that only the current
    // one is marked.
    grid->setCurrentCell(2, 1);

    prompts.answerMessage(dialog::Button::No);
    window->menuItem(QStringLiteral("删除"))->trigger();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("确认真的要删除吗？")});
    EXPECT_EQ(prompts.prompts().back().buttons, dialog::Buttons::YesNo);
    // The grid and the record are both unchanged after No.
    EXPECT_EQ(readBack("select SC from qvsj_yh where ID = 2"), QString());
    EXPECT_EQ(grid->rowCount(), 3);

    prompts.answerMessage(dialog::Button::Yes);
    window->deleteRecord();
    // Deleting sets SC to '1' and leaves the record in its table. Searches for live rows leave it
    // out, and the recycle bin lists it.
    EXPECT_EQ(readBack("select SC from qvsj_yh where ID = 2"), QStringLiteral("1"));
    EXPECT_EQ(readBack("select SC from qvsj_yh where ID = 1"), QString());
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->cellText(1, 3), QStringLiteral("1"));

    // Without a current row nothing is asked.
    grid->setRowCount(1);
    window->deleteRecord();
    // Still the two questions from before: the missing row is noticed before anything is asked.
    EXPECT_EQ(prompts.prompts().size(), 2u);

    // The recycle bin now lists the deleted record.
    window->选择框_回收站->setChecked(true);
    // The check box was set by code, so its handler is called directly instead of relying on a
    // signal.
    window->toggleRecycleBin();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->cellText(1, 0), QStringLiteral("2"));
}

TEST_F(MainWindowCommandTest, MenusHoldEveryItemAndTheMakerLinkOpens) {
    writeIni(QStringLiteral("网站"), QStringLiteral("地址"), QStringLiteral("http://maker.example/"));
    openWindow();
    EXPECT_EQ(window->mainPopupMenu->title(), QStringLiteral("菜单"));
    // The list is compared whole, so a new, moved or renamed menu item has to be entered here too.
    EXPECT_EQ(menuCaptions(window->mainPopupMenu),
              (QStringList{"新增", "修改", "复制新增", "-", "删除", "-", "列调整", "-", "系统操作",
                           "  备份数据", "  恢复数据", "  压缩数据库", "  -", "  系统设置", "  系统升级",
                           "电器分类设置", "维修小资识", "  各大维修网站", "  色环电阻阻值", "帮助",
                           "  访问Velmora", "  关于..."}));
    EXPECT_EQ(window->detailPopupMenu->title(), QStringLiteral("显示"));
    EXPECT_EQ(menuCaptions(window->detailPopupMenu), QStringList{QStringLiteral("显示项目调整")});

    // Items of windows that register no command open nothing.
    window->menuItem(QStringLiteral("关于..."))->trigger();
    window->menuItem(QStringLiteral("显示项目调整"))->trigger();
    EXPECT_TRUE(prompts.prompts().empty());

    bool about = false;
    commands::set(Command::About, [&about] { about = true; });
    window->menuItem(QStringLiteral("关于..."))->trigger();
    // The handler refers to a local variable, so it is removed before the test ends. An empty
    // function takes the command away again.
    commands::set(Command::About, std::function<void()>());
    EXPECT_TRUE(about);

    // Two links follow, one from the menu item and one from a click on the banner, and both must
    // use the address from the ini file.
    prompts.allowLink().allowLink();
    window->menuItem(QStringLiteral("访问Velmora"))->trigger();
    emit window->图片框1->leftButtonPressed();
    ASSERT_EQ(prompts.prompts().size(), 2u);
    for (const auto& p : prompts.prompts()) {
        EXPECT_EQ(p.kind, QStringLiteral("link"));
        EXPECT_EQ(p.text, QStringLiteral("http://maker.example/"));
    }
}

}  // namespace
}  // namespace browse_test
