// The main window's rules on their own: the search condition, the record
// command states, the page size, the page label and buttons, one layout pass.
#include <gtest/gtest.h>

#include "browse/main_window_logic.h"

namespace {

// One row of the table below: the inputs of buildSearchCondition, then the exact SQL text and the
// values bound to its placeholders.
struct ConditionCase {
    const char* name;
    QStringList columns;
    bool recycleBin;
    // 0 and 1 both mean that no library test is added; other ids add "KID = ?".
    int libraryId;
    bool descending;
    QString text;
    // One pattern for each column, then the library id as a string when there is a library test.
    QVariantList values;
};

// The texts are compared to the last blank: without columns two blanks follow "where", and a
// descending order ends in one. For XH and PP in library 5 the text has three placeholders, filled
// in order by %abc%, %abc% and 5. A value out of place would compare a column with the library id.
TEST(SearchConditionTest, BuildsTheWhereClauseWithValuesInPlaceholderOrder) {
    const QString pattern = QStringLiteral("%abc%");
    const ConditionCase cases[] = {
        {"two columns, live rows, library 5, ascending", {"XH", "PP"}, false, 5, false,
         " where (XH like ? or PP like ?) and SC <> '1' and KID = ? ORDER BY ID",
         {pattern, pattern, QStringLiteral("5")}},
        {"no column, recycle bin, library 1, descending", {}, true, 1, true,
         " where  SC = '1' ORDER BY ID DESC ", {}},
        {"one chosen column", {"PP"}, false, 5, false,
         " where (PP like ?) and SC <> '1' and KID = ? ORDER BY ID", {pattern, QStringLiteral("5")}},
        {"recycle bin with a text condition", {"XH"}, true, 12, false,
         " where (XH like ?) and SC = '1' and KID = ? ORDER BY ID", {pattern, QStringLiteral("12")}},
        {"descending keeps its trailing blank", {"XH"}, false, 3, true,
         " where (XH like ?) and SC <> '1' and KID = ? ORDER BY ID DESC ",
         {pattern, QStringLiteral("3")}},
        {"library 1 has no library test", {"XH", "KID"}, false, 1, false,
         " where (XH like ? or KID like ?) and SC <> '1' ORDER BY ID", {pattern, pattern}},
        {"library 0 neither", {}, false, 0, false, " where  SC <> '1' ORDER BY ID", {}},
        {"no column but a library test", {}, false, 5, false,
         " where  SC <> '1' and KID = ? ORDER BY ID", {QStringLiteral("5")}},
    };
    for (const ConditionCase& c : cases) {
        const BoundCondition condition =
            buildSearchCondition(c.columns, QStringLiteral("abc"), c.recycleBin, c.libraryId, c.descending);
        EXPECT_EQ(condition.text, c.text) << c.name;
        EXPECT_EQ(condition.values, c.values) << c.name;
    }
}

// The typed text holds quotes, LIKE wildcards and a comment mark. None of it may reach the SQL
// text; it has to arrive unchanged in the bound value, with only a % added at each end.
TEST(SearchConditionTest, SearchTextGoesIntoTheBoundPatternOnly) {
    const QString typed = QStringLiteral("a'b%_\" or 1=1 --");
    const BoundCondition condition = buildSearchCondition({"XH"}, typed, false, 5, false);
    EXPECT_FALSE(condition.text.contains(typed));
    // One value for the column and one for library 5. The size is asserted first because the next
    // line indexes the list.
    ASSERT_EQ(condition.values.size(), 2);
    EXPECT_EQ(condition.values[0].toString(), QStringLiteral("%") + typed + QStringLiteral("%"));
    // The empty text matches every non-NULL value.
    EXPECT_EQ(buildSearchCondition({"XH"}, QString(), false, 5, false).values[0].toString(),
              QStringLiteral("%%"));
}

// The overview switches everything off, whatever the data or row. Elsewhere, user data can be
// added to without a row, while edit, copy and remove need one. System data allows only copy, and
// only with a row.
TEST(RecordCommandStatesTest, FollowsDataLibraryAndCurrentRow) {
    struct Case {
        const char* name;
        bool overview, hasRow, systemData;
        RecordCommandStates expected;  // add, edit, copy, remove
    };
    const Case cases[] = {
        {"user data, ordinary, no row", false, false, false, {true, false, false, false}},
        {"user data, ordinary, row", false, true, false, {true, true, true, true}},
        {"system data, ordinary, no row", false, false, true, {false, false, false, false}},
        {"system data, ordinary, row", false, true, true, {false, false, true, false}},
        {"overview, user data, row", true, true, false, {false, false, false, false}},
        {"overview, system data, row", true, true, true, {false, false, false, false}},
        {"overview, user data, no row", true, false, false, {false, false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordCommandStates(c.overview, c.hasRow, c.systemData), c.expected) << c.name;
}

// Blanks around the number are accepted, but trailing letters, fractions, zero and negative values
// are not. 99999999999 is all digits yet too large for a 32-bit int, so it gives no value either
// instead of a wrapped one.
TEST(PageSizeTest, AcceptsOnlyPositiveWholeNumbers) {
    EXPECT_EQ(parsePageSize(QStringLiteral("200")), 200);
    EXPECT_EQ(parsePageSize(QStringLiteral(" 15 ")), 15);
    for (const char* bad : {"", "0", "-5", "abc", "2.5", "12px", "  ", "99999999999"})
        EXPECT_EQ(parsePageSize(QString::fromLatin1(bad)), std::nullopt) << bad;
}

// The arguments are hits, offset and page size. The current page is offset / size + 1 and the page
// count is hits / size rounded up, so 201 hits at offset 200 show 2/2. Without hits the label
// reads 1/0.
TEST(PageLabelTest, CountsHitsAndPages) {
    EXPECT_EQ(pageLabelText(0, 0, 200), QStringLiteral("搜索到：0条  1/0 页"));
    EXPECT_EQ(pageLabelText(200, 0, 200), QStringLiteral("搜索到：200条  1/1 页"));
    EXPECT_EQ(pageLabelText(201, 0, 200), QStringLiteral("搜索到：201条  1/2 页"));
    EXPECT_EQ(pageLabelText(201, 200, 200), QStringLiteral("搜索到：201条  2/2 页"));
    // An offset from a page size changed between turns gives a fractional page.
    EXPECT_EQ(pageLabelText(201, 100, 200), QStringLiteral("搜索到：201条  1.5/2 页"));
}

// The order here is offset, page size, hits, unlike pageLabelText, and a mix-up would still
// compile. The first state is the previous page, the second the next.
TEST(PageButtonsTest, EnableOnlyExistingNeighbourPages) {
    EXPECT_EQ(pageButtonStates(0, 200, 0), (PageButtonStates{false, false}));
    // Exactly one full page: 0 + 200 reaches the last hit, so there is no next page. One more hit,
    // as in the case below, enables it.
    EXPECT_EQ(pageButtonStates(0, 200, 200), (PageButtonStates{false, false}));
    EXPECT_EQ(pageButtonStates(0, 200, 201), (PageButtonStates{false, true}));
    EXPECT_EQ(pageButtonStates(200, 200, 201), (PageButtonStates{true, false}));
    EXPECT_EQ(pageButtonStates(200, 200, 601), (PageButtonStates{true, true}));
}

// Calls the layout function repeatedly, feeding each result into the next call, to pin down which
// places depend on the previous pass.
TEST(MainLayoutTest, SplitterTopReadsTheToolbarBeforeItMoves) {
    // The form's places; the toolbar starts one pixel lower than where the
    // layout puts it, so the first pass leaves the splitter one pixel low.
    MainWindowGeometry form;
    form.splitter = QRect(696, 120, 12, 80);
    form.tabs = QRect(8, 1, 296, 25);
    form.searchPanel = QRect(2, 26, 837, 70);
    form.toolbar = QRect(2, 96, 734, 25);
    form.grid = QRect(0, 121, 344, 256);
    form.banner = QRect(776, 8, 56, 24);
    form.detailEdit = QRect(864, 176, 64, 56);
    form.detailView = QRect(776, 176, 72, 56);
    form.footer = QRect(64, 520, 1000, 28);
    form.searchBox = QRect(242, 36, 294, 24);
    form.searchButton = QRect(517, 37, 18, 24);
    form.notice = QRect(584, 8, 408, 16);
    // The picture's own size is given separately from the banner's current rectangle, which is
    // only 56 x 24 at this point.
    form.bannerSize = QSize(468, 60);

    const MainWindowGeometry first = layOutMainWindowGeometry(form, 1096, 645, 600);
    // The top is the toolbar's old bottom edge, 96 + 25 = 121, and the height is 645 - 70 - 25 =
    // 550.
    EXPECT_EQ(first.splitter, QRect(600, 121, 12, 550));
    EXPECT_EQ(first.toolbar, QRect(2, 95, 1092, 25));
    // The grid's top does not follow the old toolbar: it is 120 in the first pass already. Its
    // height is 645 - 148 = 497.
    EXPECT_EQ(first.grid, QRect(0, 120, 600, 497));

    const MainWindowGeometry second = layOutMainWindowGeometry(first, 1096, 645, 600);
    // The toolbar now enters at 95, so the splitter moves up to 95 + 25 = 120.
    EXPECT_EQ(second.splitter, QRect(600, 120, 12, 550));
    // From here on a further pass changes nothing, so repeated resizing can't make the controls
    // drift.
    EXPECT_EQ(layOutMainWindowGeometry(second, 1096, 645, 600), second);
}

}  // namespace
