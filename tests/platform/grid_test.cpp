#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "platform/grid.h"
#include "platform/text.h"
#include "support/print_qt.h"
#include "support/scripted_prompts.h"

namespace {

// A grid set up as the program's lists are: captions in row 0, every cell a
// text cell, data rows read-only.
void setUpColumns(Grid& g, int rows, const QStringList& captions) {
    g.setRowCount(rows);
    g.setColumnCount(int(captions.size()));
    g.setCellKind(0, 0, g.rowCount(), g.columnCount(), grid::Text);
    g.setRowHeight(0, 22);
    for (int i = 0; i < captions.size(); ++i) {
        g.setColumnWidth(i, 60);
        g.setCell(0, i, captions[i]);
    }
    g.setReadOnly(1, 0, g.rowCount(), g.columnCount(), true);
}

TEST(Grid, RowCountCountsTheHeaderAndOneKeepsTheCaptions) {
    Grid g;
    setUpColumns(g, 1, {"NO", "型号", "ID"});
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.table()->rowCount(), 0);
    EXPECT_EQ(g.currentRow(), 0);  // only the header: no data row is current

    g.addRow();
    g.addRow();
    g.setCell(1, 0, grid::Text, 7);  // an integer goes in as its decimal text
    g.setCell(2, 1, "TDA7294");
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.getCell(1, 0), QVariant(QStringLiteral("7")));
    EXPECT_EQ(g.cellText(2, 1), "TDA7294");
    EXPECT_EQ(g.getCell(0, 1), QVariant(QStringLiteral("型号")));
    EXPECT_EQ(g.table()->horizontalHeaderItem(1)->text(), "型号");

    g.setRowCount(1);
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.cellText(0, 0), "NO");
    EXPECT_EQ(g.cellText(0, 2), "ID");
    EXPECT_EQ(g.currentRow(), 0);

    g.setRowCount(3);  // appends empty rows
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.cellText(2, 1), "");
}

TEST(Grid, CellsOutsideTheGridAreIgnored) {
    Grid g;
    setUpColumns(g, 2, {"a", "b"});
    g.setCell(5, 0, "x");
    g.setCell(1, 9, "x");
    EXPECT_FALSE(g.getCell(5, 0).isValid());
    EXPECT_FALSE(g.getCell(1, -1).isValid());
    EXPECT_EQ(g.cellText(1, 9), "");
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.columnCount(), 2);
    // Fresh columns carry empty captions, not Qt's column numbers.
    Grid fresh;
    fresh.setColumnCount(2);
    EXPECT_EQ(fresh.cellText(0, 1), "");
}

TEST(Grid, WidthZeroHidesAColumnAndALaterWidthShowsIt) {
    Grid g;
    setUpColumns(g, 1, {"", "电路图名", "目录"});
    g.setColumnWidth(0, 5);
    EXPECT_EQ(g.columnWidth(0), 5);  // narrow widths are kept as given
    g.setColumnWidth(2, 0);
    EXPECT_TRUE(g.table()->isColumnHidden(2));
    EXPECT_EQ(g.columnWidth(2), 0);
    g.setColumnWidth(2, 500);
    EXPECT_FALSE(g.table()->isColumnHidden(2));
    EXPECT_EQ(g.columnWidth(2), 500);
    EXPECT_EQ(g.columnWidth(7), 0);
}

TEST(Grid, HeaderAndDataRowHeights) {
    Grid g;
    setUpColumns(g, 2, {"a"});
    EXPECT_EQ(g.table()->horizontalHeader()->height(), 22);
    g.setDataRowHeight(18);
    g.addRow();
    EXPECT_EQ(g.rowHeight(), 18);
    EXPECT_EQ(g.table()->rowHeight(0), 18);
    EXPECT_EQ(g.table()->rowHeight(1), 18);
    g.setRowHeight(2, 40);
    EXPECT_EQ(g.table()->rowHeight(1), 40);
    EXPECT_EQ(g.table()->horizontalHeader()->height(), 22);
}

TEST(Grid, ExchangedRowsKeepEachCellsKind) {
    Grid g;
    g.setColumnCount(3);
    g.setRowCount(3);
    g.setCellKind(1, 1, 2, 1, grid::Kind3);
    g.setColumnKind(2, grid::Check);
    g.setCell(1, 0, QStringLiteral("型号"));
    g.setCell(1, 1, grid::Kind3, QStringLiteral("√"));
    g.setCell(1, 2, grid::Check, true);
    g.setCell(2, 0, QStringLiteral("品牌"));
    g.setCurrentCell(1, 1);
    g.exchangeRows(1, 2);
    EXPECT_EQ(g.cellText(2, 0), QStringLiteral("型号"));
    EXPECT_EQ(g.cellText(2, 1), QStringLiteral("√"));
    EXPECT_EQ(g.getCell(2, 2), QVariant(true));
    EXPECT_EQ(g.cellText(1, 0), QStringLiteral("品牌"));
    EXPECT_EQ(g.getCell(1, 2), QVariant(false));
    for (int r : {1, 2}) {
        EXPECT_EQ(g.cellKind(r, 0), grid::Text);
        EXPECT_EQ(g.cellKind(r, 1), grid::Kind3);
        EXPECT_EQ(g.cellKind(r, 2), grid::Check);
    }
    EXPECT_EQ(g.currentRow(), 2);
    EXPECT_EQ(g.currentColumn(), 1);
}

TEST(Grid, CheckBoxCellsGiveBooleans) {
    Grid g;
    setUpColumns(g, 1, {"名称", "设置内容", "ID"});
    g.setColumnKind(1, grid::Check);
    g.addRow();
    g.addRow();
    g.setCell(1, 0, "显示");
    g.setCell(2, 1, grid::Check, true);
    EXPECT_EQ(g.cellKind(1, 1), grid::Check);  // the column's kind reaches new rows
    EXPECT_EQ(g.getCell(1, 1), QVariant(false));
    EXPECT_EQ(g.getCell(2, 1), QVariant(true));
    EXPECT_EQ(g.cellText(2, 1), text::kTrue);
    EXPECT_EQ(g.getCell(1, 0), QVariant(QStringLiteral("显示")));
    EXPECT_EQ(g.cellKind(1, 0), grid::Text);

    // The user ticks the first box.
    g.table()->item(0, 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(g.getCell(1, 1), QVariant(true));

    g.setCellKind(1, 1, g.rowCount(), 1, grid::Text);
    EXPECT_EQ(g.cellKind(2, 1), grid::Text);
    EXPECT_EQ(g.getCell(2, 1).typeId(), QMetaType::QString);
    EXPECT_FALSE(g.table()->item(1, 1)->data(Qt::CheckStateRole).isValid());
}

bool editable(const Grid& g, int row, int column) {
    const QTableWidgetItem* item = g.table()->item(row - 1, column);
    return item && (item->flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
}

TEST(Grid, ReadOnlyBlocksAndRowsAddedAfterThem) {
    // A read-only list stays read-only as rows are added.
    Grid list;
    setUpColumns(list, 2, {"a", "b"});
    EXPECT_TRUE(list.isCellReadOnly(1, 0));
    EXPECT_FALSE(editable(list, 1, 1));
    list.addRow();
    EXPECT_TRUE(list.isCellReadOnly(2, 1));
    list.setRowCount(1);
    list.addRow();  // the state of the removed rows is kept for the column
    EXPECT_TRUE(list.isCellReadOnly(1, 0));

    // An editable sub-table set up again with only its header takes new
    // rows as editable: a read-only block over no data rows changes nothing.
    Grid sub;
    setUpColumns(sub, 2, {"", "脚号", "引脚功能"});
    sub.setReadOnly(0, 0, sub.rowCount(), sub.columnCount(), false);
    EXPECT_TRUE(editable(sub, 1, 2));
    setUpColumns(sub, 1, {"", "电路图名", "目录"});
    sub.addRow();
    sub.addRow();
    EXPECT_FALSE(sub.isCellReadOnly(1, 1));
    EXPECT_TRUE(editable(sub, 2, 2));
    EXPECT_TRUE(sub.isCellReadOnly(0, 1));  // captions are never edited in place

    // A block on some columns leaves the others editable, in new rows too.
    Grid names;
    setUpColumns(names, 1, {"", "NO", "单据名称", "修改名称", "ID"});
    names.addRow();
    names.setReadOnly(0, 0, names.rowCount() - 1, 2, true);
    names.addRow();
    for (int r : {1, 2}) {
        EXPECT_TRUE(names.isCellReadOnly(r, 2)) << r;
        EXPECT_FALSE(names.isCellReadOnly(r, 3)) << r;
    }

    // A list the user never types into says so once.
    Grid browse;
    browse.setNewRowsReadOnly(true);
    setUpColumns(browse, 1, {"NO", "名称", "ID"});
    browse.addRow();
    EXPECT_TRUE(browse.isCellReadOnly(1, 2));
    EXPECT_FALSE(editable(browse, 1, 1));

    // A check-box cell that is read-only cannot be ticked.
    Grid checks;
    setUpColumns(checks, 1, {"名称", "设置内容"});
    checks.setColumnKind(1, grid::Check);
    checks.addRow();
    EXPECT_TRUE(checks.table()->item(0, 1)->flags() & Qt::ItemIsUserCheckable);
    checks.setReadOnly(1, 1, 1, 1, true);
    EXPECT_FALSE(checks.table()->item(0, 1)->flags() & Qt::ItemIsUserCheckable);
}

TEST(Grid, AddAndDeleteRows) {
    Grid g;
    setUpColumns(g, 1, {"v"});
    for (const char* v : {"r1", "r2", "r3"}) {
        g.addRow();
        g.setCell(g.rowCount() - 1, 0, QString::fromLatin1(v));
    }
    g.deleteRow(2);
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.cellText(1, 0), "r1");
    EXPECT_EQ(g.cellText(2, 0), "r3");  // later rows move up
    g.deleteRow(0);                     // the header stays
    g.deleteRow(9);
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.cellText(0, 0), "v");
}

// Appending rows of texts in one step leaves every cell as addRow and
// setCell one by one would: text, kind, read-only state, font and flags.
TEST(Grid, AppendedTextRowsMatchRowsAddedOneByOne) {
    auto prepare = [](Grid& g) {
        setUpColumns(g, 2, {"", "名称", "选中"});
        g.setColumnKind(2, grid::Check);
        g.setReadOnly(1, 0, 1, 1, true);
        g.setFontSize(1, 0, 1, 2, 14);
    };
    const QList<QStringList> rows = {{"", "一"}, {"", "two", "x"}, {}, {"a", "b", "c", "beyond"}};
    Grid stepwise, bulk;
    prepare(stepwise);
    prepare(bulk);
    QSignalSpy changed(bulk.table()->model(), &QAbstractItemModel::dataChanged);
    for (const QStringList& row : rows) {
        stepwise.addRow();
        for (int c = 0; c < row.size(); ++c) stepwise.setCell(stepwise.rowCount() - 1, c, grid::Text, row[c]);
    }
    bulk.appendTextRows(rows);
    ASSERT_EQ(bulk.rowCount(), stepwise.rowCount());
    for (int r = 1; r < bulk.rowCount(); ++r) {
        for (int c = 0; c < bulk.columnCount(); ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            EXPECT_EQ(bulk.cellText(r, c), stepwise.cellText(r, c));
            EXPECT_EQ(bulk.cellKind(r, c), stepwise.cellKind(r, c));
            EXPECT_EQ(bulk.isCellReadOnly(r, c), stepwise.isCellReadOnly(r, c));
            EXPECT_EQ(bulk.cellFontSize(r, c), stepwise.cellFontSize(r, c));
            const QTableWidgetItem* a = bulk.table()->item(r - 1, c);
            const QTableWidgetItem* b = stepwise.table()->item(r - 1, c);
            EXPECT_EQ(a->flags(), b->flags());
            EXPECT_EQ(a->textAlignment(), b->textAlignment());
            EXPECT_EQ(a->data(Qt::CheckStateRole), b->data(Qt::CheckStateRole));
        }
    }
    // The views heard of the appended cells once.
    EXPECT_EQ(changed.count(), 1);
}

// A grid that is not shown keeps appended rows as texts: the reads see them,
// they become cells when the grid is shown or a cell is changed, and rows cut
// off before that are never made cells.
TEST(Grid, RowsAppendedWhileHiddenBecomeCellsWhenNeeded) {
    QWidget window;
    Grid g(&window);
    setUpColumns(g, 1, {"", "脚号", "选中"});
    g.setColumnKind(2, grid::Check);
    QList<QStringList> rows;
    for (int i = 1; i <= 100000; ++i) rows << QStringList{QString(), QString::number(i)};
    g.appendTextRows(rows);
    EXPECT_EQ(g.rowCount(), 100001);
    EXPECT_EQ(g.cellText(1, 1), "1");
    EXPECT_EQ(g.cellText(100000, 1), "100000");
    EXPECT_EQ(g.getCell(5, 2), QVariant(false));  // a missing cell keeps its column's kind
    EXPECT_EQ(g.cellText(100001, 1), QString());  // beyond the last row

    // Cut off unseen: nothing is left of them.
    g.setRowCount(1);
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.table()->rowCount(), 0);

    // Shown: the rows are cells of the table.
    g.appendTextRows({{"", "a"}, {"", "b"}});
    g.appendTextRows({{"", "c"}});
    EXPECT_EQ(g.rowCount(), 4);
    window.show();
    ASSERT_EQ(g.table()->rowCount(), 3);
    EXPECT_EQ(g.table()->item(2, 1)->text(), "c");
    EXPECT_EQ(g.cellKind(3, 2), grid::Check);

    // A change to a hidden grid's cell makes the waiting rows cells first.
    window.hide();
    g.appendTextRows({{"", "d"}});
    g.setCell(4, 1, grid::Text, "e");  // row 4 is the appended one
    EXPECT_EQ(g.cellText(4, 1), "e");
    EXPECT_EQ(g.table()->item(3, 1)->text(), "e");
    EXPECT_EQ(g.rowCount(), 5);
}

TEST(Grid, FontSizeOfABlockAndOfLaterRows) {
    Grid g;
    setUpColumns(g, 1, {"a", "b"});
    g.setFontSize(0, 0, g.rowCount(), g.columnCount(), 14);  // header only so far
    EXPECT_EQ(g.cellFontSize(0, 1), 14);
    g.addRow();
    g.setFontSize(0, 0, g.rowCount(), g.columnCount(), 12);
    EXPECT_EQ(g.cellFontSize(0, 0), 12);
    EXPECT_EQ(g.cellFontSize(1, 1), 12);
    g.addRow();
    EXPECT_EQ(g.cellFontSize(2, 0), 12);
    g.setRowCount(1);
    g.addRow();  // the next page's rows keep the list's font
    EXPECT_EQ(g.cellFontSize(1, 1), 12);
    g.setFontSize(1, 0, 1, 0, 0);  // no such size: unchanged
    EXPECT_EQ(g.cellFontSize(1, 0), 12);
}

TEST(Grid, CursorCountsRowsWithTheHeader) {
    Grid g;
    setUpColumns(g, 1, {"a", "b"});
    for (int i = 0; i < 3; ++i) g.addRow();
    QSignalSpy moved(&g, &Grid::cursorMoved);
    g.setCurrentCell(2, 1);
    EXPECT_EQ(g.currentRow(), 2);
    EXPECT_EQ(g.currentColumn(), 1);
    EXPECT_EQ(g.table()->currentRow(), 1);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].toInt(), 2);
    EXPECT_EQ(moved[0][1].toInt(), 1);

    g.setCurrentCell(0, 0);  // the header cannot be current
    EXPECT_EQ(g.currentRow(), 0);
    g.setCurrentCell(3, 0);
    g.setRowCount(1);
    EXPECT_EQ(g.currentRow(), 0);
}

class GridOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        grid.resize(300, 200);
        setUpColumns(grid, 1, {"NO", "名称", "ID"});
        for (int i = 1; i <= 3; ++i) {
            grid.addRow();
            grid.setCell(i, 1, QStringLiteral("row %1").arg(i));
        }
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    QPoint cellCenter(int row, int column) const {
        return grid.table()->visualItemRect(grid.table()->item(row - 1, column)).center();
    }
    Grid grid;
};

TEST_F(GridOnScreen, DoubleClicksGiveDataRowsAndRowZeroForTheHeader) {
    QSignalSpy clicks(&grid, &Grid::doubleClicked);
    grid.setCurrentCell(2, 1);
    QHeaderView* header = grid.table()->horizontalHeader();
    const QPoint onCaption(header->sectionViewportPosition(1) + 10, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, onCaption);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 0);
    EXPECT_EQ(clicks[0][1].toInt(), 1);
    EXPECT_EQ(grid.currentRow(), 2);  // the header does not move the cursor

    // A real double-click: a press and release, then the second press.
    QTest::mouseClick(grid.table()->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(3, 1));
    QTest::mouseDClick(grid.table()->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(3, 1));
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks[1][0].toInt(), 3);
    EXPECT_EQ(clicks[1][1].toInt(), 1);
    EXPECT_EQ(grid.currentRow(), 3);
}

TEST_F(GridOnScreen, RightPressMakesTheRowCurrentFirst) {
    grid.setCurrentCell(1, 1);
    int rowWhenReported = -1;
    QPoint reported;
    QObject::connect(&grid, &Grid::rightButtonPressed, &grid, [&](int x, int y, int) {
        rowWhenReported = grid.currentRow();
        reported = QPoint(x, y);
    });
    const QPoint at = cellCenter(3, 1);
    QTest::mousePress(grid.table()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(rowWhenReported, 3);
    EXPECT_EQ(reported, grid.table()->viewport()->mapTo(&grid, at));
    EXPECT_GT(reported.x(), 0);
    EXPECT_GT(reported.y(), 0);
}

TEST_F(GridOnScreen, EveryKeyIsReportedAndEnterIs13) {
    QSignalSpy keys(&grid, &Grid::keyPressed);
    grid.setCurrentCell(1, 0);
    QTest::keyClick(grid.table(), Qt::Key_Return);
    QTest::keyClick(grid.table(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(grid.table(), Qt::Key_Down);
    ASSERT_EQ(keys.count(), 3);
    EXPECT_EQ(keys[0][0].toInt(), 13);
    EXPECT_EQ(keys[1][0].toInt(), 13);
    EXPECT_EQ(keys[2][0].toInt(), 40);
    EXPECT_EQ(grid.currentRow(), 2);  // the key still moved the cursor
}

TEST(Grid, PrintsThroughTheDialogSeam) {
    testing_support::ScriptedPrompts prompts;
    prompts.allowPrint(false);
    Grid g;
    EXPECT_FALSE(g.print());
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].kind, "print");
}

}  // namespace
