// A pin cell takes a text far beyond a line edit's default limit through its
// cell editor, and the saved record keeps it whole.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "editor_fixture.h"

namespace editor_test {
namespace {

using LongCellTextTest = EditorTest;

TEST_F(LongCellTextTest, AHundredThousandCharactersPastedIntoAPinCellAreSavedWhole) {
    const QString folder = run.file("图纸") + "/";
    ASSERT_TRUE(QDir().mkpath(folder));
    setDrawingFolder(folder);
    const QString longText = QString(99999, QLatin1Char('v')) + QStringLiteral("尾");

    openEditor("新增", "3");
    editor->show();
    box(0)->setText("LA4440");
    QTableWidget* table = editor->高级表格_引脚->table();
    table->setCurrentCell(0, 2);
    table->editItem(table->item(0, 2));
    auto* cell = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(cell, nullptr);
    cell->setFocus();
    QApplication::clipboard()->setText(longText);
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(cell, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(editor->高级表格_引脚->cellText(1, 2).size(), longText.size());

    editor->按钮_保存->click();
    ASSERT_TRUE(editorGone());
    const QString stored = read("select YJ from qvsj_yh where ID = " + appState().editRecordId);
    EXPECT_TRUE(stored.contains(longText)) << "stored " << stored.size() << " characters";
}

}  // namespace
}  // namespace editor_test
