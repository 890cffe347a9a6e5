// Packed sub-tables as text: parsing into rows, the headers, the aligned
// text, and the overflow rule of the grid set-up.
#include <gtest/gtest.h>

#include "data/subtables.h"
#include "platform/text.h"
#include "support/print_qt.h"

namespace {

QString spaces(int n) { return QString(n, ' '); }

TEST(PackedParseRows, PiecesBetweenMarksInOrder) {
    struct Case {
        const char* value;
        QList<QStringList> rows;
    } cases[] = {
        {"", {}},
        {"plain", {{"plain"}}},
        // Piece 0 is the text before the first row mark: empty here, so no cells.
        {"┲┱1┱VCC┱电源", {{}, {"", "1", "VCC", "电源"}}},
        {"xy┲┱a┱b", {{"xy"}, {"", "a", "b"}}},
        // An empty stored row stays; nothing after a final mark.
        {"┲┱a┱b┲┲┱c┱d┲", {{}, {"", "a", "b"}, {}, {"", "c", "d"}}},
        {"┲a┲b", {{}, {"a"}, {"b"}}},
        {"┲┱┱", {{}, {"", ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(packed::parseRows(QString::fromUtf8(c.value)), c.rows) << c.value;

    // Every short text of marks and letters parses as splitting at the row
    // marks and then at the cell marks does.
    const QString letters = QStringLiteral("┲┱a");
    for (int code = 0; code < 3 * 3 * 3 * 3 * 3 * 3; ++code) {
        for (int length = 0; length <= 6; ++length) {
            QString value;
            for (int i = 0, rest = code; i < length; ++i, rest /= 3) value += letters[rest % 3];
            QList<QStringList> expected;
            for (const QString& row : text::split(value, packed::kRowMark)) expected << text::split(row, packed::kCellMark);
            EXPECT_EQ(packed::parseRows(value), expected) << value.toStdString();
        }
    }
}

TEST(PackedParseRows, OnlyAValueWithBothMarksIsRendered) {
    EXPECT_TRUE(packed::isRenderable("┲┱a"));
    EXPECT_FALSE(packed::isRenderable("┲a┲b"));
    EXPECT_FALSE(packed::isRenderable("┱a┱b"));
    EXPECT_FALSE(packed::isRenderable("plain"));
}

TEST(PackedAlignedText, PadsToTheWidestCellInGbkBytesAndCapsThePadding) {
    // Column widths 0, 8 and 8 bytes, each cell padded to its width + 6.
    const QString text = packed::alignedText({{"", "电路图名", "目录"}, {"", "a", "c:\\x.jpg"}});
    EXPECT_EQ(text, spaces(6) + "电路图名" + spaces(6) + "目录" + spaces(10) + "\r\n" +  //
                        spaces(6) + "a" + spaces(13) + "c:\\x.jpg" + spaces(6) + "\r\n");

    const QString forty(40, 'p');
    const QString eighty(80, 'q');
    const QStringList lines = packed::alignedText({{forty, forty}, {forty, eighty}}).split("\r\n");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], forty + spaces(6) + forty + spaces(34));  // 46 blanks capped at 34
    EXPECT_EQ(lines[1], forty + spaces(6) + eighty + spaces(6));

    // A short row counts its missing cells as empty; no rows, no text.
    EXPECT_EQ(packed::alignedText({{"a", "bb"}, {"c"}}), "a" + spaces(6) + "bb" + spaces(6) + "\r\n" +
                                                             "c" + spaces(6) + spaces(8) + "\r\n");
    EXPECT_EQ(packed::alignedText({}), QString());
}

TEST(SubTableHeader, ChosenByFieldThenLibraryName) {
    EXPECT_EQ(subTableHeader("集成电路", "YJ")->captions,
              (QStringList{"", "脚号", "引脚标志", "引脚功能", "正测电阻", "负测电阻", "工作电压"}));
    EXPECT_EQ(subTableHeader("集成电路", "YJ")->widths, (QList<int>{5, 30, 80, 160, 80, 80, 70}));
    EXPECT_EQ(subTableHeader("总线调整", "YJ")->captions, (QStringList{"", "调整菜单", "调整项目", "调整参数", "项目说明"}));
    EXPECT_EQ(subTableHeader("总线调整", "YJ")->widths, (QList<int>{12, 130, 120, 120, 130}));
    for (const char* library : {"集成电路", "总线调整", "彩电", ""}) {
        ASSERT_TRUE(subTableHeader(library, "WJM")) << library;
        EXPECT_EQ(subTableHeader(library, "WJM")->captions, (QStringList{"", "电路图名", "目录"})) << library;
        EXPECT_EQ(subTableHeader(library, "WJM")->widths, (QList<int>{12, 130, 500})) << library;
    }
    EXPECT_FALSE(subTableHeader("彩电", "YJ"));
    EXPECT_FALSE(subTableHeader("集成电路 ", "YJ"));  // names compare exactly
}

TEST(GridRowsOverflow, HeaderRowsAndFourPixelsOfFrame) {
    EXPECT_FALSE(gridRowsOverflow(1, 20, 22, 26));  // exactly header + 4
    EXPECT_TRUE(gridRowsOverflow(1, 20, 22, 25));
    EXPECT_TRUE(gridRowsOverflow(30, 20, 22, 100));
    EXPECT_FALSE(gridRowsOverflow(3, 20, 22, 66));
    EXPECT_TRUE(gridRowsOverflow(3, 20, 22, 65));
}

}  // namespace
