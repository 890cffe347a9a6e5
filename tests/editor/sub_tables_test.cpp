// The sub-table grids while they are edited: row growth, the "..." button
// over the path column and the drawing-file dialog.
#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "app/ini_keys.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

using SubTablesTest = EditorTest;

void press(Grid* grid, Qt::Key key) { QTest::keyClick(grid->table(), key); }

TEST_F(SubTablesTest, AKeyOnTheLastRowAddsARowFirst) {
    openEditor("新增", "3");
    editor->show();
    for (Grid* grid : {editor->高级表格_引脚, editor->高级表格_文件}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        grid->setCurrentCell(1, 1);
        press(grid, Qt::Key_Down);  // adds row 2 and moves onto it
        EXPECT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->currentRow(), 2);
        press(grid, Qt::Key_Down);
        press(grid, Qt::Key_Down);
        EXPECT_EQ(grid->rowCount(), 5);
        EXPECT_EQ(grid->currentRow(), 4);
        press(grid, Qt::Key_Up);  // still the last row: one more
        EXPECT_EQ(grid->rowCount(), 6);
        EXPECT_EQ(grid->currentRow(), 3);
        press(grid, Qt::Key_Left);  // not the last row: nothing added
        EXPECT_EQ(grid->rowCount(), 6);
        // A letter on the last row adds the row and still starts typing.
        grid->setCurrentCell(5, 1);
        QTest::keyClick(grid->table(), Qt::Key_A);
        EXPECT_EQ(grid->rowCount(), 7);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid->table(), Qt::Key_Return);
        grid->table()->setCurrentCell(0, 0);  // ends the edit
        EXPECT_EQ(grid->cellText(5, 1).toLower(), "a");
        // The new rows can be typed into like the first.
        EXPECT_FALSE(grid->isCellReadOnly(6, 2));
    }
}

TEST_F(SubTablesTest, TheFileButtonSitsAtTheRightOfThePathCell) {
    openEditor("新增", "3");
    Grid* files = editor->高级表格_文件;
    // The worked case at the grid's design place: 12, 130 and 500 wide columns, row 5.
    files->setGeometry(8, 6, 648, 178);
    files->setRowCount(7);
    files->setCurrentCell(5, 2);
    EXPECT_FALSE(editor->按钮1->isHidden());
    EXPECT_EQ(editor->按钮1->geometry(), QRect(618, 130, 32, 20));
    files->setCurrentCell(5, 1);
    EXPECT_TRUE(editor->按钮1->isHidden());
    files->setCurrentCell(1, 2);
    EXPECT_EQ(editor->按钮1->pos(), QPoint(618, 6 + 24 + 4));
}

TEST_F(SubTablesTest, TheFileButtonFollowsItsCellWhenTheGridScrolls) {
    openEditor("新增", "3");
    editor->高级选择夹1->setCurrentPage(2);
    Grid* files = editor->高级表格_文件;  // laid out at 0, 0
    files->setRowCount(40);
    QCoreApplication::processEvents();
    files->setCurrentCell(3, 2);
    const QPoint unscrolled = editor->按钮1->pos();
    EXPECT_EQ(unscrolled, QPoint(142 + 500 - 32, 3 * 24 + 4));
    QScrollBar* vertical = files->table()->verticalScrollBar();
    ASSERT_GT(vertical->maximum(), 2);
    // Two rows down, whether the grid scrolls by rows or by pixels.
    const bool perPixel = files->table()->verticalScrollMode() == QAbstractItemView::ScrollPerPixel;
    vertical->setValue(perPixel ? 2 * 24 : 2);
    EXPECT_EQ(editor->按钮1->pos(), unscrolled - QPoint(0, 2 * 24));
    EXPECT_FALSE(editor->按钮1->isHidden());
    // Scrolled out of view: hidden until the cell comes back.
    vertical->setValue(vertical->maximum());
    EXPECT_TRUE(editor->按钮1->isHidden());
    vertical->setValue(0);
    EXPECT_EQ(editor->按钮1->pos(), unscrolled);
    EXPECT_FALSE(editor->按钮1->isHidden());
}

TEST_F(SubTablesTest, TheDialogPutsTheChosenPathIntoTheCurrentRow) {
    openEditor("新增", "3");
    Grid* files = editor->高级表格_文件;
    files->setRowCount(5);
    files->setCell(3, 1, "主板图");
    files->setCurrentCell(3, 2);

    prompts.answerFile("/图纸/主板.jpg");
    editor->按钮1->click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    const dialog::FileDialog& first = prompts.prompts()[0].file;
    EXPECT_EQ(first.title, "选择打开文件：");
    EXPECT_EQ(first.kind, 0);
    EXPECT_EQ(first.filter, "*.jpg;*.bmp;*.gif|*.jpg;*.bmp;*.gif");
    EXPECT_EQ(first.initialFolder, "");
    EXPECT_EQ(files->cellText(3, 2), "/图纸/主板.jpg");
    EXPECT_EQ(files->cellText(3, 1), "主板图");
    EXPECT_EQ(settings::readIni(settings::IniKey::LastDrawingFile), "/图纸/主板.jpg");

    // Cancelled: neither the grid nor sys.ini changes; the last file is offered.
    prompts.answerFile("");
    files->setCurrentCell(4, 2);
    editor->按钮1->click();
    EXPECT_EQ(prompts.prompts()[1].file.initialFolder, "/图纸/主板.jpg");
    EXPECT_EQ(files->cellText(4, 2), "");
    EXPECT_EQ(settings::readIni(settings::IniKey::LastDrawingFile), "/图纸/主板.jpg");

    // No data row current: no dialog.
    files->setCurrentCell(0, 0);
    editor->chooseDrawingFile();
    EXPECT_EQ(prompts.prompts().size(), 2u);
}

}  // namespace
}  // namespace editor_test
