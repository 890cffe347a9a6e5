// The editor's creation in its three modes, its layout, the field panel's
// scrolling and closing.
#include "editor_fixture.h"

namespace editor_test {
namespace {

// Each row begins with a row mark followed directly by a cell mark, which leaves cell 0 empty. The
// second row has three cell marks in a run, so its cells 4 and 5 are empty and 2.5V stays in cell
// 6, under the last of the seven captions.
const QString kPins = QStringLiteral("┲┱1┱VCC┱电源┱1.2┱3.4┱5V┲┱2┱OUT┱输出┱┱┱2.5V");
const QString kFiles = QStringLiteral("┲┱主板┱/图纸/a.jpg┲┱电源┱/图纸/b.gif");

class EditorWindowTest : public EditorTest {
protected:
    // Called by the base SetUp after the libraries are added and before the program's connection
    // opens. Record 7 has both sub-tables filled; record 8 has an empty YJ and a WJM without
    // marks; record 40 lies in the system table qvsj.
    void setUpDatabase(testing_support::FixtureDb& db) override {
        db.insert("qvsj_yh", {"ID", "KID", "SC", "XH", "LB", "YJ", "WJM", "BZ"},
                  {{7, "3", "", "LA4440", "功放", kPins, kFiles, "换\r\n电容"},
                   {8, "3", "", "TA7680", "", "", "没有标记", ""}});
        db.insert("qvsj", {"ID", "KID", "SC", "XH", "PP", "LB", "GN", "BZ"},
                  {{40, "5", "", "29寸", "长虹", "彩电", "遥控", "系统"}});
    }
};

TEST_F(EditorWindowTest, TheSubTablePageFollowsTheLibrary) {
    struct Case {
        QString library;
        QString caption;
        QString pageCaption;
        bool locked;
        // 0 stands for a library without a pin table; its page is then locked as well.
        int pinColumns;
        bool unitsShown;
    };
    const QList<Case> cases{
        {"3", "资料新增——集成电路", " 引脚信息 ", false, 7, true},
        {"4", "资料新增——总线调整", " 调整数据 ", false, 5, false},
        {"5", "资料新增——电视机", " 引脚信息 ", true, 0, true},
        {"99", "资料新增——", " 引脚信息 ", true, 0, true},  // no such library
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library.toStdString());
        openEditor("新增", c.library);
        EXPECT_EQ(editor->caption(), c.caption);
        EXPECT_EQ(editor->高级选择夹1->pageCaption(1), c.pageCaption);
        EXPECT_EQ(editor->高级选择夹1->isPageLocked(1), c.locked ? 1 : 0);
        EXPECT_EQ(editor->高级选择夹1->isPageLocked(2), 0);
        EXPECT_EQ(editor->高级表格_引脚->columnCount(), c.pinColumns);
        EXPECT_EQ(!editor->标签4->isHidden(), c.unitsShown);
        EXPECT_EQ(editor->高级选择夹1->currentPage(), 0);
        EXPECT_TRUE(editor->按钮_保存->isEnabled());
        // Without a table argument openEditor leaves editTable as it was, so the user table here
        // is the editor's own choice.
        EXPECT_EQ(appState().editTable, "qvsj_yh");
        // A new record: the new file header and one empty row in each grid.
        EXPECT_EQ(headerOf(editor->高级表格_文件), (QStringList{"", "图纸名称", "图纸路径"}));
        // The header is row 0 and counts as a row, so 2 means one row to type in.
        EXPECT_EQ(editor->高级表格_文件->rowCount(), 2);
        EXPECT_FALSE(editor->高级表格_文件->isCellReadOnly(1, 2));
        if (c.pinColumns) {
            EXPECT_EQ(editor->高级表格_引脚->rowCount(), 2);
            EXPECT_FALSE(editor->高级表格_引脚->isCellReadOnly(1, 1));
        }
    }
    EXPECT_EQ(editor->高级表格_引脚->columnCount(), 0);
    openEditor("新增", "3");
    EXPECT_EQ(headerOf(editor->高级表格_引脚),
              (QStringList{"", "脚号", "引脚标志", "引脚功能", "正测电阻", "负测电阻", "工作电压"}));
    EXPECT_EQ(editor->高级表格_引脚->columnWidth(3), 160);
    openEditor("新增", "4");
    EXPECT_EQ(headerOf(editor->高级表格_引脚), (QStringList{"", "调整菜单", "调整项目", "调整参数", "项目说明"}));
}

TEST_F(EditorWindowTest, ModifyReadsTheRecordIntoEditableRows) {
    // The table argument is "", which is not a null QString, so openEditor does write it to
    // editTable. Leaving the argument out would keep the earlier value.
    openEditor("修改", "3", "7", "");
    EXPECT_EQ(editor->caption(), "资料修改——集成电路");
    EXPECT_EQ(editor->tag(), "修改");
    EXPECT_EQ(appState().editTable, "qvsj_yh");  // an empty table reads the user data
    ASSERT_EQ(appState().fieldEditors.size(), 2);
    EXPECT_EQ(box(0)->text(), "LA4440");
    EXPECT_EQ(box(1)->text(), "功放");
    EXPECT_EQ(editor->编辑框2->text(), "换\r\n电容");

    Grid* files = editor->高级表格_文件;
    EXPECT_EQ(headerOf(files), (QStringList{"", "电路图名", "目录"}));
    ASSERT_EQ(files->rowCount(), 3);
    EXPECT_EQ(files->cellText(2, 1), "电源");
    EXPECT_EQ(files->cellText(2, 2), "/图纸/b.gif");
    Grid* pins = editor->高级表格_引脚;
    ASSERT_EQ(pins->rowCount(), 3);
    EXPECT_EQ(pins->cellText(1, 3), "电源");
    // The empty cells 4 and 5 of this row must keep their places, or the voltage would slide to
    // the left.
    EXPECT_EQ(pins->cellText(2, 6), "2.5V");
    for (Grid* g : {files, pins})
        for (int r = 1; r < g->rowCount(); ++r) EXPECT_FALSE(g->isCellReadOnly(r, 1)) << r;
}

TEST_F(EditorWindowTest, EmptyOrUnmarkedSubTablesShowOneEmptyRow) {
    openEditor("修改", "3", "8", "");
    for (Grid* g : {editor->高级表格_文件, editor->高级表格_引脚}) {
        ASSERT_EQ(g->rowCount(), 2);
        // For the file grid this also shows that text without marks is dropped and not put into a
        // cell.
        EXPECT_EQ(g->cellText(1, 1), "");
        EXPECT_FALSE(g->isCellReadOnly(1, 1));
    }
    // The file grid was rendered under the stored-file header.
    EXPECT_EQ(headerOf(editor->高级表格_文件), (QStringList{"", "电路图名", "目录"}));
}

TEST_F(EditorWindowTest, ACopyOfSystemDataIsANewUserRecord) {
    openEditor("复制", "5", "40", "qvsj");
    EXPECT_EQ(editor->caption(), "资料新增——电视机");
    // The mode passed in was 复制. The editor turns it into 新增 and changes the table to the user's,
    // while the field values still come from record 40 of qvsj.
    EXPECT_EQ(editor->tag(), "新增");
    EXPECT_EQ(appState().editTable, "qvsj_yh");
    EXPECT_TRUE(editor->按钮_保存->isEnabled());
    EXPECT_EQ(fieldCaptions(), (QStringList{"型号：", "品牌：", "类别：", "功能："}));
    EXPECT_EQ(box(1)->text(), "长虹");
    EXPECT_EQ(editor->编辑框2->text(), "系统");
}

TEST_F(EditorWindowTest, TheSystemDataCannotBeSavedOutsideACopy) {
    // The lock follows the table and not the mode: with qvsj kept as the edit table, neither mode
    // may save.
    for (const QString mode : {"修改", "新增"}) {
        openEditor(mode, "5", mode == "修改" ? "40" : "", "qvsj");
        EXPECT_FALSE(editor->按钮_保存->isEnabled()) << mode.toStdString();
        EXPECT_EQ(appState().editTable, "qvsj");
        if (mode == "修改") {
            EXPECT_EQ(box(0)->text(), "29寸");
        }
    }
}

TEST_F(EditorWindowTest, AMissingRecordOpensEmptyWithoutABox) {
    openEditor("修改", "3", "999", "");
    ASSERT_TRUE(editor && editor->isLoaded());
    EXPECT_EQ(box(0)->text(), "");
    EXPECT_EQ(editor->高级表格_文件->rowCount(), 2);
    // With no record read, the grid has the header of a new record. Record 8, which exists but
    // holds no rows, gets the stored-file header instead.
    EXPECT_EQ(headerOf(editor->高级表格_文件), (QStringList{"", "图纸名称", "图纸路径"}));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(EditorWindowTest, AFailedRecordReadEndsTheEditor) {
    // The table is dropped after the program's connection has opened, so the failure first shows
    // when the editor reads the record.
    testing_support::execSql(dbPath, "drop table qvsj_yh");
    prompts.answerMessage();
    openEditor("修改", "3", "7", "");
    // The editor may already be destroyed at this point, so it is checked through editorGone,
    // which also runs pending deferred deletes, and not through the pointer that openEditor
    // returned.
    EXPECT_TRUE(editorGone());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("  [qvsj_yh] \r\n\r\n\r\n详细提示：\r\n\r\n"))
        << prompts.messages()[0].toStdString();
    EXPECT_EQ(appState().editTable, "");
}

TEST_F(EditorWindowTest, LaysOutThePagesFromTheTabControl) {
    openEditor("新增", "3");
    editor->resize(760, 560);  // the pages follow the tab control, which keeps its place
    QCoreApplication::processEvents();
    // The height of the tab strip is measured and not assumed, so the expected values are written
    // in terms of s. Tops grow with s and heights shrink by it, which fixes the lower edge: for
    // 外形框_底, s + 6 plus 416 - s is 422 at whatever strip height.
    const int s = editor->高级选择夹1->tabStripHeight();
    ASSERT_GT(s, 10);
    EXPECT_EQ(editor->高级选择夹1->geometry(), QRect(8, 8, 680, 424));
    EXPECT_EQ(editor->外形框_底->geometry(), QRect(2, s + 6, 662, 416 - s));
    EXPECT_EQ(editor->多功能条2->geometry(), QRect(665, s + 3, 16, 418 - s));
    EXPECT_EQ(editor->外形框_活动->width(), 657);
    EXPECT_EQ(editor->高级选择夹2->geometry(), QRect(2, s + 5, 675, 409 - s));
    EXPECT_EQ(editor->高级选择夹3->geometry(), QRect(2, s + 5, 675, 409 - s));
    EXPECT_EQ(editor->高级表格_引脚->geometry(), QRect(0, 0, 675, 389 - s));
    EXPECT_EQ(editor->标签4->geometry(), QRect(475, 391 - s, 165, 20));
    EXPECT_EQ(editor->编辑框2->geometry(), QRect(4, s + 5, 670, 414 - s));
    EXPECT_EQ(editor->高级表格_文件->geometry(), QRect(0, 0, 675, 409 - s));
    // The buttons stand below the tab control, which ends at 8 + 424 = 432.
    EXPECT_EQ(editor->按钮_保存->geometry(), QRect(512, 440, 75, 28));
    EXPECT_EQ(editor->按钮_关闭->geometry(), QRect(608, 440, 75, 28));
}

TEST_F(EditorWindowTest, TheWheelAndTheBarScrollTheFieldPanelInRange) {
    // 13 single-line fields (12 more in library 4): scroll maximum 27 x 13 - 214 = 137.
    QString sql;
    for (int i = 0; i < 12; ++i)
        sql += QStringLiteral("insert into dylm (ID, KID, LM, SZMC, XS, LPZ, PX) values (%1, '4', 'F%2', '字段%2', ',4,', '*', %3);")
                   .arg(100 + i)
                   .arg(i)
                   .arg(10 + i);
    // The definitions must be in the file before openEditor, because the field rows are built
    // while the editor loads.
    testing_support::execSql(dbPath, sql);
    openEditor("新增", "4");
    ScrollBar* bar = editor->多功能条2;
    QWidget* panel = editor->外形框_活动;
    EXPECT_EQ(bar->maximum(), 137);
    // The panel rests at y 2, and its y is 2 minus the bar's position throughout this test.
    EXPECT_EQ(panel->y(), 2);

    editor->scrollFieldPanelByWheel(1);  // towards the top at 0 stays there
    EXPECT_EQ(bar->position(), 0);
    EXPECT_EQ(panel->y(), 2);
    // Both 2 and -1 scroll down, by 10 a step, so three steps reach position 30.
    for (int i = 0; i < 3; ++i) editor->scrollFieldPanelByWheel(2);
    EXPECT_EQ(panel->y(), 2 - 30);
    // Twenty more steps would lead to 230; the position stops at the maximum of 137.
    for (int i = 0; i < 20; ++i) editor->scrollFieldPanelByWheel(-1);
    EXPECT_EQ(bar->position(), 137);
    EXPECT_EQ(panel->y(), 2 - 137);
    bar->setPosition(40);  // dragging the bar
    EXPECT_EQ(panel->y(), 2 - 40);

    // A real wheel notch over a field box scrolls the panel.
    QWidget* over = box(3)->editor();
    // The event goes to the inner widget of the text box, where the mouse would be. An angle of
    // 120 is one notch away from the user, so the bar goes from 40 back to 30.
    QWheelEvent wheel(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(over, &wheel);
    EXPECT_EQ(panel->y(), 2 - 30);
}

TEST_F(EditorWindowTest, ClosingAskesNothingAndEmptiesTheEditTable) {
    openEditor("复制", "5", "40", "qvsj");
    // The change is left unsaved on purpose and no answer is queued for a question about it.
    box(0)->setText("改了");
    editor->按钮_关闭->click();
    EXPECT_TRUE(editorGone());
    EXPECT_EQ(appState().editTable, "");
    // The fixture's user table has rows of library 3 alone, so a count of 0 shows that closing the
    // copy wrote nothing.
    EXPECT_EQ(read("select count(*) from qvsj_yh where KID = '5'"), "0");

    // The window's own close command ends it the same way.
    openEditor("修改", "3", "7", "qvsj_yh");
    editor->close();
    EXPECT_TRUE(editorGone());
    EXPECT_EQ(appState().editTable, "");
}

}  // namespace
}  // namespace editor_test
