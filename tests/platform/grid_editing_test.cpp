// Ending an edit in progress keeps what was typed; the cell editor keeps a
// text of any length whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "platform/grid.h"

TEST(GridEditing, FinishingAnOpenEditKeepsTheTypedText) {
    Grid grid;
    grid.resize(300, 200);
    grid.setColumnCount(2);
    grid.setRowCount(3);
    grid.setCell(1, 1, grid::Text, QStringLiteral("旧"));
    grid.show();
    grid.finishEditing();  // nothing open: nothing changes
    EXPECT_EQ(grid.cellText(1, 1), QStringLiteral("旧"));

    QTableWidget* table = grid.table();
    // Row 1 of the grid is row 0 of the table, because the grid counts the captions as its row 0.
    table->setCurrentCell(0, 1);
    table->editItem(table->item(0, 1));
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // This changes the editor widget alone. The cell takes the text over only when the edit is
    // committed, so the grid still gives the old one on the next read.
    editor->setText(QStringLiteral("新名"));
    EXPECT_EQ(grid.cellText(1, 1), QStringLiteral("旧"));
    grid.finishEditing();
    EXPECT_EQ(grid.cellText(1, 1), QStringLiteral("新名"));
    EXPECT_EQ(table->indexWidget(table->currentIndex()), nullptr);  // the editor is closed
}

// A text far beyond a line edit's default limit of 32767 characters, typed
// or pasted into the open cell editor and committed, is kept whole.
TEST(GridEditing, TheCellEditorKeepsAPastedOrInsertedTextWhole) {
    const QString longText = QString(99999, QLatin1Char('p')) + QStringLiteral("尾");
    const struct {
        const char* how;
        std::function<void(QLineEdit*)> enter;
    } cases[] = {
        {"pasted", [&](QLineEdit* e) {
             QApplication::clipboard()->setText(longText);
             QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
         }},
        {"inserted", [&](QLineEdit* e) { e->insert(longText); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Grid grid;
        grid.resize(300, 200);
        grid.setColumnCount(2);
        grid.setRowCount(2);
        grid.show();
        QTableWidget* table = grid.table();
        table->setCurrentCell(0, 1);
        table->editItem(table->item(0, 1));
        auto* editor = table->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        c.enter(editor);
        QTest::keyClick(editor, Qt::Key_Return);  // commits the edit (queued)
        QApplication::processEvents();
        EXPECT_EQ(table->indexWidget(table->currentIndex()), nullptr);
        EXPECT_EQ(grid.cellText(1, 1).size(), longText.size());
        EXPECT_TRUE(grid.cellText(1, 1) == longText);
    }
}
