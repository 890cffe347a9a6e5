// A pin table typed into in the editor opened by 修改 from the main window:
// the grid grows only from its last row, and a packed mark typed into any
// data row is refused on 保存.
#include <QTableWidget>
#include <QTest>

#include "main_window_editor_fixture.h"
#include "support/typing.h"

namespace editor_test {
namespace {

const QString kPins = QStringLiteral("┲┱1┱VCC┱电源┱┱┱┲┱2┱OUT┱输出┱┱┱");

class TypedSubTableTest : public MainWindowEditorTest {
protected:
    void addRecords(testing_support::FixtureDb& db) override {
        db.insert("qvsj_yh", {"ID", "KID", "SC", "XH", "LB", "YJ"}, {{7, "3", "", "LA4440", "功放", kPins}});
    }
    // The editor of record 7 on its pin page, opened with 修改.
    bool editPins(const std::function<void(Grid*)>& body) {
        openMain(false, 3);
        selectRecord("7");
        return inEditor([&] { main->超级按钮_修改->click(); }, [&] {
            editor->高级选择夹1->setCurrentPage(1);
            Grid* pins = editor->高级表格_引脚;
            ASSERT_EQ(pins->rowCount(), 3);
            body(pins);
        });
    }
    // The open cell editor of the grid's current cell.
    static QWidget* cellEditor(Grid* grid) { return grid->table()->indexWidget(grid->table()->currentIndex()); }
    // Ends the edit with Return in the cell editor, keeping what was typed.
    static void finishCell(Grid* grid) {
        QWidget* open = cellEditor(grid);
        ASSERT_NE(open, nullptr);
        QTest::keyClick(open, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view ends the edit once the key is handled
    }
};

TEST_F(TypedSubTableTest, TypingGrowsTheTableOnlyFromItsLastRow) {
    ASSERT_TRUE(editPins([&](Grid* pins) {
        // Row 1 is not the last row: typing there adds none.
        pins->setCurrentCell(1, 6);
        QTest::keyClick(pins->table(), Qt::Key_5);
        finishCell(pins);
        EXPECT_EQ(pins->rowCount(), 3);
        // Row 2 is: typing there adds an empty row below it.
        pins->setCurrentCell(2, 6);
        QTest::keyClick(pins->table(), Qt::Key_6);
        finishCell(pins);
        EXPECT_EQ(pins->rowCount(), 4);
        EXPECT_EQ(pins->cellText(3, 1), "");
        editor->按钮_保存->click();
        EXPECT_TRUE(editorGone());
    }));
    EXPECT_EQ(read("select YJ from qvsj_yh where ID = 7"), QStringLiteral("┲┱1┱VCC┱电源┱┱┱5┲┱2┱OUT┱输出┱┱┱6"));
}

TEST_F(TypedSubTableTest, AMarkTypedIntoALaterRowIsRefused) {
    ASSERT_TRUE(editPins([&](Grid* pins) {
        pins->setCurrentCell(2, 3);
        QTest::keyClick(pins->table(), Qt::Key_Down);  // adds row 3 and moves onto it
        ASSERT_EQ(pins->currentRow(), 3);
        QTest::keyClick(pins->table(), Qt::Key_F2);
        ASSERT_NE(cellEditor(pins), nullptr);
        testing_support::commitText(cellEditor(pins), QStringLiteral("接地┱屏蔽"));
        finishCell(pins);
        ASSERT_EQ(pins->cellText(3, 3), QStringLiteral("接地┱屏蔽"));
        editor->高级选择夹1->setCurrentPage(0);

        prompts.answerMessage();
        editor->按钮_保存->click();
        EXPECT_EQ(prompts.messages(),
                  QStringList{QStringLiteral(
                      "表格中不能含有 ┲ 或 ┱ 符号！\r\n\r\n请修改〔引脚信息〕第 3 行“引脚功能”中的这个符号。")});
        ASSERT_FALSE(editorGone());
        EXPECT_EQ(editor->高级选择夹1->currentPage(), 1);
        EXPECT_EQ(pins->currentRow(), 3);
        EXPECT_EQ(pins->currentColumn(), 3);
    }));
    EXPECT_EQ(read("select YJ from qvsj_yh where ID = 7"), kPins);
}

}  // namespace
}  // namespace editor_test
