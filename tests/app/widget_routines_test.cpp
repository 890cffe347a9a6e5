// The routines that fill controls: grid column set-up, the rendering of
// packed sub-tables into a grid, and the combo fill.
#include <gtest/gtest.h>

#include "app/widget_routines.h"
#include "data/database.h"
#include "platform/controls.h"
#include "platform/grid.h"

#include <QHeaderView>
#include <QTableWidget>
#include "platform/text.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"

using testing_support::FixtureDb;
using testing_support::ScriptedPrompts;
using testing_support::TempRunDirectory;

namespace {

// Checks how controls get their content. setUpGridColumns gives a grid its rows, widths and
// captions; renderPackedSubTable splits a packed text into that grid and returns the same table as
// padded text; fillComboFromTable loads a combo from a query. Rendering measures the captions
// already in row 0, so a header set by an earlier call shapes the later result. The small helpers
// turn a grid's header and widths into lists that can be compared whole.
QString spaces(int n) { return QString(n, ' '); }

QStringList headerOf(const Grid& grid) {
    QStringList out;
    for (int c = 0; c < grid.columnCount(); ++c) out << grid.cellText(0, c);
    return out;
}

QList<int> widthsOf(const Grid& grid) {
    QList<int> out;
    for (int c = 0; c < grid.columnCount(); ++c) out << grid.columnWidth(c);
    return out;
}

TEST(SetUpGridColumns, RowsColumnsCaptionsAndReadOnlyRows) {
    Grid grid;
    grid.resize(400, 300);
    // Starts larger than the result, so the call has to remove rows and columns; the old cell in
    // row 3 goes with them.
    grid.setRowCount(6);
    grid.setColumnCount(8);
    grid.setCell(3, 1, "old");
    setUpGridColumns(nullptr, &grid, 22, 2, {30, 150, 0}, {"No", "名称", "ID"});
    EXPECT_EQ(grid.rowCount(), 2);  // the header and one data row
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(headerOf(grid), (QStringList{"No", "名称", "ID"}));
    EXPECT_EQ(widthsOf(grid), (QList<int>{30, 150, 0}));
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(grid.isCellReadOnly(1, c)) << c;
        EXPECT_EQ(grid.cellKind(1, c), grid::Text) << c;
    }

    setUpGridColumns(nullptr, &grid, 22, 1, {50, 60}, {"NO", "型号"});
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(headerOf(grid), (QStringList{"NO", "型号"}));
}

TEST(SetUpGridColumns, EveryCellBecomesATextCellUnderA22PixelHeader) {
    Grid grid;
    grid.resize(400, 300);
    grid.setColumnCount(3);
    grid.setRowCount(4);
    // Every cell starts as a check cell and the header row is set to 40 below, so the Text kind
    // and the height of 22 must come from the call.
    grid.setCellKind(0, 0, 4, 3, grid::Check);
    grid.setRowHeight(0, 40);
    setUpGridColumns(nullptr, &grid, 22, 4, {30, 150, 0}, {"No", "名称", "ID"});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(grid.cellKind(r, c), grid::Text) << r << "," << c;
    EXPECT_EQ(grid.table()->horizontalHeader()->height(), 22);
    EXPECT_EQ(headerOf(grid), (QStringList{"No", "名称", "ID"}));
}

TEST(SetUpGridColumns, LastColumnNarrowedOnlyWhenRowsOverflow) {
    struct Case {
        int gridHeight;
        int rows;
        bool fit;
        bool overflows;
    } cases[] = {
        {300, 1, true, false},
        {20, 1, true, true},    // lower than the header and its 4 pixels
        {26, 1, true, false},   // exactly header + 4 is no overflow
        {20, 1, false, true},   // narrowed only on request
        {100, 30, true, true},
        {100, 30, false, true},
    };
    for (const auto& c : cases) {
        Grid grid;
        grid.resize(400, c.gridHeight);
        setUpGridColumns(nullptr, &grid, 22, c.rows, {30, 150, 100}, {"a", "b", "c"}, c.fit);
        // The row count includes the header, so rows - 1 data rows stand under the 22 pixel
        // header, with 4 pixels added. One row needs 0 + 22 + 4 = 26: a height of 26 holds it, 20
        // does not.
        const int needed = (c.rows - 1) * grid.rowHeight() + 22 + 4;
        // Tests the overflows flag against the real row height, so a changed default height fails
        // as a set-up fault and not as a wrong column width.
        ASSERT_EQ(needed > grid.height(), c.overflows) << "case set-up: height " << c.gridHeight;
        const bool narrowed = c.fit && c.overflows;
        EXPECT_EQ(grid.columnWidth(2), narrowed ? 83 : 100) << "height " << c.gridHeight << " rows " << c.rows;
        EXPECT_EQ(grid.columnWidth(1), 150);
    }
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = run.file("qvdata.kdb");
        // The ID is what render passes as the library, while the header goes by the name in MC: 3
        // and 4 have headers of their own for field YJ, 1 and 6 have none.
        FixtureDb(path).insert("klb", {"ID", "MC"}, {{1, "总览"}, {3, "集成电路"}, {4, "总线调整"}, {6, "彩电"}});
        ASSERT_TRUE(db.open(path));
        grid.resize(600, 300);
    }
    QString render(const QString& value, const QString& library, const QString& field) {
        return renderPackedSubTable(db, nullptr, &grid, value, library, field);
    }
    TempRunDirectory run;
    ScriptedPrompts prompts;  // no box is expected anywhere here
    Database db;
    Grid grid;
};

TEST_F(RenderTest, FileTableExampleByteForByte) {
    // ┲ starts a row and each ┱ moves on to the next column, so a lands in column 1 and column 0
    // stays empty.
    const QString text = render("┲┱a┱c:\\x.jpg", "6", "WJM");
    // Each column is as wide as its widest cell in GBK bytes, header included, plus 6 spaces. 电路图名
    // is 8 bytes, so a gets 8 - 1 + 6 = 13 spaces; c:\x.jpg is 8 bytes too, so 目录 with its 4 gets
    // 10. The empty column 0 leaves 6.
    EXPECT_EQ(text, spaces(6) + "电路图名" + spaces(6) + "目录" + spaces(10) + "\r\n" +  //
                        spaces(6) + "a" + spaces(13) + "c:\\x.jpg" + spaces(6) + "\r\n");
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(headerOf(grid), (QStringList{"", "电路图名", "目录"}));
    EXPECT_EQ(widthsOf(grid), (QList<int>{12, 130, 500}));
    EXPECT_EQ(grid.cellText(1, 1), "a");
    EXPECT_EQ(grid.cellText(1, 2), "c:\\x.jpg");
}

TEST_F(RenderTest, HeaderChosenByLibraryNameThenField) {
    const QStringList pin{"", "脚号", "引脚标志", "引脚功能", "正测电阻", "负测电阻", "工作电压"};
    const QStringList adjustment{"", "调整菜单", "调整项目", "调整参数", "项目说明"};
    const QStringList file{"", "电路图名", "目录"};
    struct Case {
        const char* library;
        const char* field;
        QStringList header;
        QList<int> widths;
    } cases[] = {
        {"3", "YJ", pin, {5, 30, 80, 160, 80, 80, 70}},
        {"4", "YJ", adjustment, {12, 130, 120, 120, 130}},
        {"3", "WJM", file, {12, 130, 500}},  // the file header wins in every library
        {"4", "WJM", file, {12, 130, 500}},
    };
    for (const auto& c : cases) {
        const QString text = render("┲┱1┱VCC┱电源┱8.5┱9.1┱12", c.library, c.field);
        // The six cells reach column 6, beyond the adjustment and file headers, so only the
        // header's own columns are compared.
        EXPECT_EQ(headerOf(grid).mid(0, c.header.size()), c.header) << c.library << " " << c.field;
        EXPECT_EQ(widthsOf(grid).mid(0, c.widths.size()), c.widths) << c.library << " " << c.field;
        EXPECT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.cellText(1, 3), "电源");
        EXPECT_TRUE(text.startsWith(spaces(6))) << c.library << " " << c.field;
    }
}

TEST_F(RenderTest, PinTableTextIsAlignedInGbkBytes) {
    const QString text = render("┲┱1┱VCC┱电源┱8.5┱9.1┱12┲┱2┱GND┱地┱0┱0┱0", "3", "YJ");
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 4);  // header, two rows, and nothing after the last "\r\n"
    EXPECT_TRUE(lines[3].isEmpty());
    // Widths: 0, 4, 8, 8, 8, 8, 8 bytes (the captions are the widest cells).
    const int rowBytes = 6 + 10 + 14 + 14 + 14 + 14 + 14;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(text::gbkLength(lines[i]), rowBytes) << i;
    EXPECT_EQ(lines[2], spaces(6) + "2" + spaces(9) + "GND" + spaces(11) + "地" + spaces(12) + "0" + spaces(13) +
                            "0" + spaces(13) + "0" + spaces(13));
    EXPECT_EQ(grid.rowCount(), 3);
}

TEST_F(RenderTest, PaddingIsCappedAtThirtyFourSpaces) {
    const QString forty(40, 'p');
    const QString eighty(80, 'q');
    const QString text = render("┲┱" + forty + "┱" + forty + "┲┱" + forty + "┱" + eighty, "6", "WJM");
    const QStringList lines = text.split("\r\n");
    ASSERT_GE(lines.size(), 3);
    // Column 1: widest cell 40 bytes, so 6 spaces follow. Column 2: widest
    // cell 80 bytes, so the 40-byte cell is followed by 34, not 46, spaces.
    EXPECT_EQ(lines[1], spaces(6) + forty + spaces(6) + forty + spaces(34));
    // The cap cuts the padding, not the text: the 80 bytes stay whole and get the usual 6 spaces.
    // This line is 138 bytes long and the capped one above 126, so their ends no longer align.
    EXPECT_EQ(lines[2], spaces(6) + forty + spaces(6) + eighty + spaces(6));
}

TEST_F(RenderTest, RowMarkWithoutCellMarkIsNotRendered) {
    // With a header from the field: the header stays, no data rows.
    grid.setRowCount(4);
    // The four rows set above shrink to the header alone, so no old data is left under the new
    // captions.
    EXPECT_EQ(render("┲a┲b", "6", "WJM"), QString());
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(headerOf(grid), (QStringList{"", "电路图名", "目录"}));

    // With no header to set: the grid keeps all it held.
    setUpGridColumns(nullptr, &grid, 22, 3, {10, 10}, {"甲", "乙"});
    grid.setCell(2, 1, "kept");
    // Library 6 has no header for YJ, so neither of these calls touches the grid: its 3 rows and
    // the cell in row 2 survive.
    EXPECT_EQ(render("┲a", "6", "YJ"), QString());
    EXPECT_EQ(render("plain text", "6", "YJ"), QString());
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cellText(2, 1), "kept");
}

TEST_F(RenderTest, OtherLibraryKeepsTheOldHeader) {
    setUpGridColumns(nullptr, &grid, 22, 1, {10, 40, 40}, {"", "旧一", "旧二"});
    // The captions already in row 0 are measured and returned with the data: 旧一 is 4 bytes, so x
    // gets 4 - 1 + 6 = 9 spaces and yy gets 8.
    const QString text = render("┲┱x┱yy", "1", "YJ");
    EXPECT_EQ(text, spaces(6) + "旧一" + spaces(6) + "旧二" + spaces(6) + "\r\n" +  //
                        spaces(6) + "x" + spaces(9) + "yy" + spaces(8) + "\r\n");
    EXPECT_EQ(headerOf(grid), (QStringList{"", "旧一", "旧二"}));
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST_F(RenderTest, TextBeforeTheFirstMarkLandsInTheHeader) {
    const QString text = render("xy┲┱a┱b", "6", "WJM");
    // Text ahead of any mark belongs to row 0, column 0, so xy replaces the empty caption there;
    // the first ┲ then leads to row 1.
    EXPECT_EQ(grid.cellText(0, 0), "xy");
    EXPECT_EQ(grid.cellText(0, 1), "电路图名");
    EXPECT_TRUE(text.startsWith("xy" + spaces(6) + "电路图名")) << text.toStdString();
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST_F(RenderTest, ExtraCellsWidenTheGrid) {
    const QString text = render("┲┱a┱b┱c", "6", "WJM");
    // The file header has columns 0 to 2 and the third cell lands in column 3, so a column is
    // added, with an empty caption.
    ASSERT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.cellText(1, 3), "c");
    EXPECT_EQ(grid.cellText(0, 3), QString());
    EXPECT_TRUE(text.endsWith("a" + spaces(13) + "b" + spaces(9) + "c" + spaces(6) + "\r\n")) << text.toStdString();
}

TEST_F(RenderTest, EmptyStoredRowsAndTrailingMark) {
    const QString text = render("┲┱a┱b┲┲┱c┱d┲", "6", "WJM");
    ASSERT_EQ(grid.rowCount(), 4);  // a/b, an empty row, c/d; nothing after the final mark
    EXPECT_EQ(grid.cellText(1, 1), "a");
    EXPECT_EQ(grid.cellText(2, 1), QString());
    EXPECT_EQ(grid.cellText(3, 2), "d");
    EXPECT_EQ(text.count("\r\n"), 4);
}

class FillComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = run.file("qvdata.kdb");
        // PX has to sort as a number: 10, 9, 2 in descending order gives 康佳, 海信, 长虹, while as text
        // 9 would come first. The row with LBBM 1002 is there to be filtered out.
        FixtureDb(path).insert("dqxh", {"ID", "LBBM", "MC", "PX"},
                               {{1, "1001", "长虹", 2}, {2, "1002", "彩电", 1}, {3, "1001", "康佳", 10}, {4, "1001", "海信", 9}});
        ASSERT_TRUE(db.open(path));
    }
    TempRunDirectory run;
    Database db;
    RecordSet shared;
};

TEST_F(FillComboTest, FillComboFromTable) {
    ScriptedPrompts prompts;
    ComboBox combo;
    // Condition appended after " where " as written, ORDER BY tail included.
    fillComboFromTable(db, shared, "dqxh", &combo, "MC", BoundCondition("LBBM=? ORDER BY PX DESC ", {QString("1001")}));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "康佳");
    EXPECT_EQ(combo.itemDataInt(0), 3);
    EXPECT_EQ(combo.itemText(2), "长虹");
    EXPECT_EQ(combo.itemDataInt(2), 1);
    // The record set belongs to the caller and is closed on return, so it holds no query open on
    // db.
    EXPECT_FALSE(shared.isOpen());

    // No condition: the whole table.
    fillComboFromTable(db, shared, "dqxh", &combo, "MC");
    // The combo still held three items from the first call; 4 and not 7 shows that they were
    // removed.
    EXPECT_EQ(combo.count(), 4);

    // A table that does not exist: the combo is emptied and nothing is shown.
    fillComboFromTable(db, shared, "nosuch", &combo, "MC");
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(prompts.prompts().empty());
}

}  // namespace
