/*
 * Exercises two widgets through their public calls: a table that shows the cells of a separate
 * source, and a list that reports double clicks. The source counts rows and columns from 1 and the
 * table's model from 0, so cell (3, 2) is read back at index (2, 1).
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "platform/data_table.h"
#include "platform/list_view.h"

TEST(DataTable, ShowsTheCellsOfItsSourceReadOnly) {
    DataSource source;
    source.prepare(3, 2, 1);
    source.setCell(1, 1, "头");
    source.setCell(3, 2, "末");
    source.setCell(4, 1, "outside");   // ignored
    source.setCell(0, 1, "outside");   // ignored
    EXPECT_EQ(source.filledCells(), 2);
    EXPECT_EQ(source.cell(3, 2), "末");
    EXPECT_EQ(source.cell(9, 9), "");

    DataTable table;
    table.bind(&source);
    ASSERT_EQ(table.model()->rowCount(), 3);
    ASSERT_EQ(table.model()->columnCount(), 2);
    EXPECT_EQ(table.model()->index(0, 0).data().toString(), "头");
    EXPECT_EQ(table.model()->index(2, 1).data().toString(), "末");
    EXPECT_FALSE(table.model()->flags(table.model()->index(2, 1)) & Qt::ItemIsEditable);
    // The heading row is drawn as a heading.
    EXPECT_TRUE(table.model()->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(table.model()->index(1, 1).data(Qt::FontRole).isValid());

    // Preparing again empties the source.
    source.prepare(2, 2);
    EXPECT_EQ(source.filledCells(), 0);
    // bind() is not called again, so the model has to take the new row count from the source
    // itself.
    EXPECT_EQ(table.model()->rowCount(), 2);
}

TEST(ListView, EntriesAndDoubleClicks) {
    ListView list;
    list.resize(200, 100);
    list.addItem("一-a", 0);
    list.addItem("二-b", 0);
    EXPECT_EQ(list.itemCount(), 2);
    EXPECT_EQ(list.itemText(1), "二-b");
    EXPECT_EQ(list.itemText(2), "");
    EXPECT_EQ(list.currentIndex(), -1);
    list.show();
    QSignalSpy spy(&list, &ListView::itemDoubleClicked);
    // The rectangle is in viewport coordinates, so the clicks below go to the viewport and not to
    // the list.
    const QRect at = list.visualItemRect(list.item(1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at.center());
    // The plain click before must not count, so one signal is expected in all.
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_EQ(list.currentIndex(), 1);
}
