/*
 * Checks the text helpers that split lists, normalise line breaks, strip spaces, convert and
 * measure GBK bytes, and read or write numbers and flags. Most tests walk a table of inputs and
 * expected results, with literals decoded from UTF-8 before the call. The loops use EXPECT checks,
 * so one bad row does not hide the rows after it, and most of them add the input to the failure
 * message to show which row broke. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/text.h"
#include "support/print_qt.h"

namespace {

struct SplitCase {
    const char* value;
    const char* separator;
    QStringList expected;
};

// A separator closes the piece before it, and what remains at the end counts only when it is not
// empty. So "a┞┞" gives "a" and "", and a lone "┞" gives one empty piece, while an empty value
// gives an empty list. Other separator characters stay inside a piece, which lets a piece be split
// again by a second one.
TEST(TextSplit, FollowsTheProgramWideRule) {
    const SplitCase cases[] = {
        {"", "┞", {}},
        {"a", "┞", {"a"}},
        {"a┞b┞", "┞", {"a", "b"}},          // nothing after a final separator
        {"a┞b", "┞", {"a", "b"}},
        {"┞a", "┞", {"", "a"}},             // empty piece before a leading one
        {"a┞┞b", "┞", {"a", "", "b"}},      // and between adjacent ones
        {"┞", "┞", {""}},
        {"┞┞", "┞", {"", ""}},
        {"a┞┞", "┞", {"a", ""}},
        {"┲┱1┱VCC", "┲", {"", "┱1┱VCC"}},
        {"┱1┱VCC┱", "┱", {"", "1", "VCC"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(text::split(QString::fromUtf8(c.value), QString::fromUtf8(c.separator)), c.expected)
            << "splitting \"" << c.value << "\"";
    }
}

// A carriage return directly followed by a newline counts as one break, and either character alone
// counts as one too. Hence "\r\r\n" is a lone return plus a pair, two breaks, and "\n\r" is also
// two because the pair is recognised only in the other order.
TEST(TextLineBreaks, EveryBreakBecomesOneNewline) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},           {"abc", "abc"},       {"a\r\nb", "a\nb"},     {"a\rb", "a\nb"},
        {"a\nb", "a\nb"},   {"\r\n\r\n", "\n\n"}, {"\r\r\n", "\n\n"},   {"a\r", "a\n"},
        {"\n\r", "\n\n"},  {"型号\r\n引脚", "型号\n引脚"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::plainLineBreaks(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The full-width space U+3000 is text to keep, so a general whitespace test would remove too much
// here.
TEST(TextSpaces, RemovesHalfWidthSpacesOnly) {
    EXPECT_EQ(text::removeAllSpaces(QStringLiteral(" a b  c ")), QStringLiteral("abc"));
    EXPECT_EQ(text::removeAllSpaces(QStringLiteral("集\u3000成")), QStringLiteral("集\u3000成"));
}

TEST(TextGbk, EncodesChineseAsTwoBytesAndUnknownAsQuestionMark) {
    EXPECT_EQ(text::toGbk(QStringLiteral("┲")), QByteArray("\xA9\xD6"));
    EXPECT_EQ(text::toGbk(QStringLiteral("┱")), QByteArray("\xA9\xD5"));
    EXPECT_EQ(text::toGbk(QStringLiteral("┞")), QByteArray("\xA9\xC2"));
    EXPECT_EQ(text::fromGbk(QByteArray("\xBC\xAF\xB3\xC9" "IC")), QStringLiteral("集成IC"));
    // A character GBK cannot hold (an emoji outside the BMP) is one '?'.
    EXPECT_EQ(text::toGbk(QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), QByteArray("a?b"));
    // The round trip is lossless only because GBK has a code for each of these characters; one
    // replaced by '?' would not come back.
    EXPECT_EQ(text::fromGbk(text::toGbk(QStringLiteral("引脚功能 5V"))), QStringLiteral("引脚功能 5V"));
}

TEST(TextGbk, SaysWhetherBytesAreGbk) {
    const std::pair<QByteArray, bool> cases[] = {
        {"\xCD\xBC\xD6\xBD.txt", true},  // 图纸.txt
        {"readme.txt", true},
        {"", true},
        {"\xFF\xFE", false},                  // no GBK lead byte
        {"\xCD\xBC\xD6", false},              // the last character cut short
        {"\xD0\x2E", false},                  // a lead byte before '.'
        {"\xE8\x8A\xAF\xE7\x89\x87", false},  // 芯片 in UTF-8
    };
    for (const auto& [bytes, gbk] : cases) {
        // Starts as the opposite of the expected answer, so a call that never writes the flag
        // fails the row.
        bool valid = !gbk;
        text::fromGbk(bytes, &valid);
        EXPECT_EQ(valid, gbk) << bytes.toHex().toStdString();
    }
    // The converter reports nothing left over from the bytes before.
    bool valid = false;
    EXPECT_EQ(text::fromGbk(QByteArray("\xBC\xAF"), &valid), QStringLiteral("集"));
    EXPECT_TRUE(valid);
}

// One value cut at a limit of bytes: left is the cut alone, fit is the cut padded with blanks up
// to the limit.
struct GbkCase {
    const char* value;
    int bytes;
    const char* left;
    const char* fit;
};

TEST(TextGbk, LengthsAndCutsCountBytesOnWholeCharacters) {
    EXPECT_EQ(text::gbkLength(QString()), 0);
    EXPECT_EQ(text::gbkLength(QStringLiteral("abc")), 3);
    EXPECT_EQ(text::gbkLength(QStringLiteral("电路图名")), 8);
    EXPECT_EQ(text::gbkLength(QStringLiteral("a电b")), 4);
    // Counts 1, the single '?' that toGbk writes for it, although the string holds two UTF-16
    // units.
    EXPECT_EQ(text::gbkLength(QString::fromUtf8("\xF0\x9F\x98\x80")), 1);

    const GbkCase cases[] = {
        {"a电b", 0, "", ""},
        {"a电b", 1, "a", "a"},
        {"a电b", 2, "a", "a "},        // the Chinese character would straddle the end
        {"a电b", 3, "a电", "a电"},
        {"a电b", 4, "a电b", "a电b"},
        {"a电b", 9, "a电b", "a电b     "},
        {"电路", 3, "电", "电 "},
        {"", 3, "", "   "},
        {"abc", -1, "", ""},
    };
    for (const GbkCase& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        EXPECT_EQ(text::gbkLeft(value, c.bytes), QString::fromUtf8(c.left)) << c.value << " / " << c.bytes;
        const QString fit = text::gbkFit(value, c.bytes);
        EXPECT_EQ(fit, QString::fromUtf8(c.fit)) << c.value << " / " << c.bytes;
        // A negative limit gives an empty text, whose length 0 could not equal -1.
        if (c.bytes > 0) {
            EXPECT_EQ(text::gbkLength(fit), c.bytes) << c.value << " / " << c.bytes;
        }
    }
}

struct NumberCase {
    const char* text;
    double number;
    int integer;
};

// Reading stops at the first character that cannot continue the number, so "0x10" gives 0 and
// "1,5" gives 1. Values out of range are clamped: 99999999999 becomes the largest int, and "1e400"
// the largest finite double instead of infinity.
TEST(TextNumbers, ReadTheLeadingNumberAndTruncateTowardZero) {
    const NumberCase cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {" 12 ", 12, 12},
        {"12px", 12, 12},
        {"-3.5", -3.5, -3},
        {"-3.9", -3.9, -3},
        {"3.9", 3.9, 3},
        {"+5", 5, 5},
        {".5", 0.5, 0},
        {"5.", 5, 5},
        {"-", 0, 0},
        {".", 0, 0},
        {"1e3", 1000, 1000},
        {"2e", 2, 2},           // no exponent digits: the exponent is no part of it
        {"0x10", 0, 0},
        {"1,5", 1, 1},
        {"99999999999", 99999999999.0, 2147483647},
        {"-99999999999", -99999999999.0, -2147483647 - 1},
        {"1e400", 1.7976931348623157e308, 2147483647},
        {"1e-400", 0, 0},
    };
    for (const NumberCase& c : cases) {
        EXPECT_DOUBLE_EQ(text::toNumber(QString::fromUtf8(c.text)), c.number) << "\"" << c.text << "\"";
        EXPECT_EQ(text::toInt(QString::fromUtf8(c.text)), c.integer) << "\"" << c.text << "\"";
    }
}

// The bound itself does not count as greater: 1e-7 is refused and 2e-7 accepted.
TEST(TextNumbers, GreaterThanZeroUsesTheTolerance) {
    EXPECT_FALSE(text::greaterThanZero(text::toNumber(QStringLiteral("1e-8"))));
    EXPECT_FALSE(text::greaterThanZero(text::toNumber(QStringLiteral("1e-7"))));
    EXPECT_TRUE(text::greaterThanZero(text::toNumber(QStringLiteral("2e-7"))));
    EXPECT_FALSE(text::greaterThanZero(text::toNumber(QStringLiteral("0"))));
}

// Output never switches to exponent form, negative zero loses its sign, and binary noise is
// rounded away: 0.1 + 0.2 is stored as slightly more than 0.3 yet prints "0.3".
TEST(TextNumbers, FormatPlainDecimalsWithoutTrailingZeros) {
    const std::pair<double, const char*> cases[] = {
        {1, "1"}, {2.5, "2.5"}, {0, "0"}, {-0.0, "0"}, {-3.25, "-3.25"}, {600, "600"},
        {0.1 + 0.2, "0.3"}, {1e-8, "0.00000001"}, {1e20, "100000000000000000000"},
        {2147483648.0, "2147483648"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(text::formatNumber(value), QString::fromLatin1(expected)) << value;
}

// The comparison is exact, so even a leading blank makes the text read as false.
TEST(TextFlags, OnlyTheTrueTextReadsTrue) {
    EXPECT_TRUE(text::isTrue(QStringLiteral("真")));
    EXPECT_FALSE(text::isTrue(QStringLiteral(" 真")));
    EXPECT_FALSE(text::isTrue(QStringLiteral("1")));
    EXPECT_FALSE(text::isTrue(text::fromFlag(false)));
    EXPECT_EQ(text::fromFlag(true), text::kTrue);
}

}  // namespace
