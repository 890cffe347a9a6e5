// Ending an edit in progress keeps what was typed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>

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
