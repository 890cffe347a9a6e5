// The main window's creation, library tabs, search and result paging, driven
// through the real window on a small fixture database.
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "main_window_fixture.h"
#include "platform/app_services.h"
#include "support/typing.h"

namespace browse_test {
namespace {

// Row 0 of the grid holds the column captions, so records start at row 1 and a list of n records
// has a rowCount() of n + 1. The row counts expected below include that caption row.
QStringList captions(Grid* grid) {
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c) out << grid->cellText(0, c);
    return out;
}

QList<int> widths(Grid* grid) {
    QList<int> out;
    for (int c = 0; c < grid->columnCount(); ++c) out << grid->columnWidth(c);
    return out;
}

void typeText(QWidget* box, const QString& text) {
    box->setFocus();
    testing_support::commitText(box, text);
}

using MainWindowCreationTest = MainWindowTest;
using MainWindowSearchTest = MainWindowTest;
using MainWindowPagingTest = MainWindowTest;

// The added row carries number 8, yet the first tab ends up with the caption and number of library
// 1: both overview rows share that tab and the one handled last wins. That is why five rows make
// four tabs.
TEST_F(MainWindowCreationTest, BuildsOneTabPerShownLibraryWithTheOverviewFirst) {
    exec("insert into klb values (8, '总览二', '-1', '1', 0);");
    openWindow();
    AdvancedTabControl* tabs = window->高级选择夹_库;
    // The second overview row renames the first tab again and replaces its number.
    ASSERT_EQ(tabs->count(), 4);
    // A tab's position and its library number are different things: positions 0 to 3 carry the
    // numbers 1, 3, 5 and 7. Captions get a blank on either side, and a blank inside the name is
    // kept.
    EXPECT_EQ(tabs->pageCaption(0), QStringLiteral(" 总览 "));
    EXPECT_EQ(tabs->pageNumber(0), 1);
    EXPECT_EQ(tabs->pageCaption(1), QStringLiteral(" 集成电路 "));
    EXPECT_EQ(tabs->pageNumber(1), 3);
    EXPECT_EQ(tabs->pageCaption(2), QStringLiteral(" 电视机 "));
    EXPECT_EQ(tabs->pageNumber(2), 5);
    EXPECT_EQ(tabs->pageCaption(3), QStringLiteral(" 彩 电 "));
    EXPECT_EQ(tabs->pageNumber(3), 7);
    EXPECT_EQ(tabs->currentPage(), 0);
    EXPECT_EQ(appState().currentLibraryId, 1);

    EXPECT_EQ(window->caption(), QStringLiteral("Quillmark"));
    EXPECT_EQ(window->标签_提示->text(),
              QStringLiteral("本系统资料全部是网友提供或网络摘录，在使用前请测试数据的正确性！"));
    EXPECT_EQ(window->编辑框2->text(), QStringLiteral("200"));
    EXPECT_EQ(appState().recordTable, QStringLiteral("qvsj_yh"));
    EXPECT_TRUE(window->单选框_用户库->isChecked());
    EXPECT_FALSE(window->单选框_系统库->isChecked());
    // Opening the window already stores the current tab, and what is stored is its position, 0,
    // not its library number, 1.
    EXPECT_EQ(readIni(QStringLiteral("库"), QStringLiteral("名称")), QStringLiteral("0"));
    EXPECT_EQ(window->findChild<Grid*>(QStringLiteral("高级表格1")), window->高级表格1);
    EXPECT_FALSE(window->高级表格_明细->isVisible());
    EXPECT_FALSE(window->超级链接框1->isVisible());
}

// Both settings have to be in the file before openWindow(), because the window takes them over
// while it is being created. The stored 2 is a tab position; the tab there belongs to library 5,
// which becomes the current library.
TEST_F(MainWindowCreationTest, RestoresTheShownDataAndTheLastTab) {
    writeIni(QStringLiteral("选项"), QStringLiteral("系统库"), QStringLiteral("真"));
    writeIni(QStringLiteral("库"), QStringLiteral("名称"), QStringLiteral("2"));
    openWindow();
    EXPECT_EQ(appState().recordTable, QStringLiteral("qvsj"));
    EXPECT_TRUE(window->单选框_系统库->isChecked());
    EXPECT_FALSE(window->单选框_用户库->isChecked());
    EXPECT_EQ(window->高级选择夹_库->currentPage(), 2);
    EXPECT_EQ(appState().currentLibraryId, 5);
}

// The answer to the message box is queued before openWindow(), since the box comes up during
// creation. The window must still appear, with the single tab it has without any library, and the
// empty clause shows that no search condition was built.
TEST_F(MainWindowCreationTest, FailedLibraryQueryLeavesTheFormTabAndNoSearch) {
    exec("drop table klb;");
    prompts.answerMessage();
    openWindow();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("  [klb] \r\n\r\n\r\n详细提示：\r\n\r\n")));
    EXPECT_EQ(window->高级选择夹_库->count(), 1);
    EXPECT_TRUE(appState().searchClause.isEmpty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowSearchTest, EveryTabOfTheDeliveredDatabaseSearchesCleanly) {
    // The connection is closed before the database file is replaced and opened again before the
    // window is created, so that the tabs and searches read the delivered data.
    appState().database->close();
    run.copyDeliveredDatabase();
    ASSERT_TRUE(appState().database->open(dbPath));
    writeIni(QStringLiteral("选项"), QStringLiteral("系统库"), QStringLiteral("真"));
    openWindow();
    AdvancedTabControl* tabs = window->高级选择夹_库;
    ASSERT_GT(tabs->count(), 1);
    EXPECT_EQ(tabs->pageNumber(0), 1);
    for (int page = 0; page < tabs->count(); ++page) {
        selectLibrary(tabs->pageNumber(page));
        Grid* grid = window->高级表格1;
        EXPECT_EQ(grid->cellText(0, 0), QStringLiteral("NO")) << page;
        EXPECT_EQ(grid->cellText(0, grid->columnCount() - 1), QStringLiteral("ID")) << page;
        // More than one row means at least one record below the captions, so an empty library
        // would fail here.
        EXPECT_GT(grid->rowCount(), 1) << page;
        EXPECT_FALSE(window->简单超文本框1->content().isEmpty()) << page;
    }
    EXPECT_TRUE(prompts.prompts().empty());
}

TEST_F(MainWindowSearchTest, ConditionColumnsAndRowsOfALibrary) {
    // For the text abc in library 5, records 1 and 2 match through XH and PP. Record 3 is flagged
    // as deleted, 4 belongs to library 3 and 6 lacks the text. Record 5 drops out because in SQL a
    // NULL compared with '1' gives NULL, which a where clause does not accept as true.
    exec("insert into qvsj_yh (ID, KID, SC, XH, PP) values (1, '5', '', 'TV-abc', 'X');"
         "insert into qvsj_yh (ID, KID, SC, XH, PP) values (2, '5', '', 'TV-2', 'abc');"
         "insert into qvsj_yh (ID, KID, SC, XH, PP) values (3, '5', '1', 'abc', 'deleted');"
         "insert into qvsj_yh (ID, KID, SC, XH, PP) values (4, '3', '', 'abc', 'other library');"
         "insert into qvsj_yh (ID, KID, SC, XH, PP) values (5, '5', NULL, 'abc', 'never saved');"
         "insert into qvsj_yh (ID, KID, SC, XH, PP) values (6, '5', '', 'none', 'none');");
    openWindow();
    selectLibrary(5);
    window->编辑框_搜索->setText(QStringLiteral("abc"));
    window->按钮_搜索->click();

    const BoundCondition& clause = appState().searchClause;
    EXPECT_EQ(clause.text,
              QStringLiteral(" where (XH like ? or PP like ?) and SC <> '1' and KID = ? ORDER BY ID"));
    // The values must stand in the order of the question marks: the pattern once for XH and once
    // for PP, then the library number, bound as text.
    EXPECT_EQ(clause.values, (QVariantList{QStringLiteral("%abc%"), QStringLiteral("%abc%"), QStringLiteral("5")}));

    Grid* grid = window->高级表格1;
    EXPECT_EQ(captions(grid), (QStringList{"NO", "型号", "品牌", "ID"}));
    EXPECT_EQ(widths(grid), (QList<int>{50, 100, 80, 0}));
    // ID is fetched twice: the first column shows it under the caption NO, and the last one, of
    // width 0, keeps it out of sight for code that needs the record's ID.
    EXPECT_EQ(appState().gridFields, (QStringList{"ID", "XH", "PP", "ID"}));
    EXPECT_EQ(appState().listFields, appState().gridFields);
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cellText(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid->cellText(1, 1), QStringLiteral("TV-abc"));
    EXPECT_EQ(grid->cellText(1, 3), QStringLiteral("1"));
    EXPECT_EQ(grid->cellText(2, 2), QStringLiteral("abc"));
    // After a search the first record is current, not the caption row.
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(grid->cellFontSize(1, 1), 10);

    // The recycle bin lists only the deleted record; a NULL flag is in neither list.
    window->选择框_回收站->click();
    EXPECT_TRUE(appState().searchClause.text.contains(QStringLiteral("and SC = '1' and KID = ?")));
    ASSERT_EQ(grid->rowCount(), 2);
    // The NO column shows the record's ID and not a running number: this record stands in row 1
    // and still shows 3.
    EXPECT_EQ(grid->cellText(1, 0), QStringLiteral("3"));
}

TEST_F(MainWindowSearchTest, EnterSearchesTheTypedChineseText) {
    exec("insert into qvsj_yh (KID, SC, XH, PP) values ('5', '', 'A1', '长虹');"
         "insert into qvsj_yh (KID, SC, XH, PP) values ('5', '', 'A2', '海信');");
    writeIni(QStringLiteral("其它"), QStringLiteral("排序(倒序)"), QStringLiteral("真"));
    openWindow();
    selectLibrary(5);
    ASSERT_EQ(window->高级表格1->rowCount(), 3);
    EXPECT_EQ(window->高级表格1->cellText(1, 1), QStringLiteral("A2"));  // newest first

    typeText(window->编辑框_搜索, QStringLiteral("长虹"));
    ASSERT_EQ(window->编辑框_搜索->text(), QStringLiteral("长虹"));
    QTest::keyClick(window->编辑框_搜索, Qt::Key_A);  // any other key: no search
    EXPECT_EQ(window->高级表格1->rowCount(), 3);
    // The key click before this can add a letter to the box, so the text is set afresh before
    // Return starts the search.
    window->编辑框_搜索->setText(QStringLiteral("长虹"));
    QTest::keyClick(window->编辑框_搜索, Qt::Key_Return);
    // The descending order ends in a blank, while the ascending one ends right after ID; a
    // comparison of whole clauses has to allow for that.
    EXPECT_TRUE(appState().searchClause.text.endsWith(QStringLiteral(" ORDER BY ID DESC ")));
    ASSERT_EQ(window->高级表格1->rowCount(), 2);
    EXPECT_EQ(window->高级表格1->cellText(1, 2), QStringLiteral("长虹"));
}

TEST_F(MainWindowSearchTest, ChosenFieldLimitsTheTextTestAndIsRememberedPerLibrary) {
    exec("insert into qvsj_yh (KID, SC, XH, PP) values ('5', '', 'abc', 'X');"
         "insert into qvsj_yh (KID, SC, XH, PP) values ('5', '', 'Y', 'abc');");
    openWindow();
    selectLibrary(5);
    ComboBox* fields = window->组合框2;
    ASSERT_EQ(fields->count(), 3);
    EXPECT_EQ(fields->itemText(0), QStringLiteral("所有字段"));
    // An item's data is separate from its position: 0 stands for all fields, while the brand field
    // carries 11 wherever it is in the list.
    EXPECT_EQ(fields->itemDataInt(0), 0);
    const int brand = fields->findItem(QStringLiteral("品牌"));
    ASSERT_GT(brand, 0);
    EXPECT_EQ(fields->itemDataInt(brand), 11);

    fields->setCurrentIndex(brand);
    // The index is set first and the signal of a user's pick is then emitted by hand, so whoever
    // handles it finds the new choice already current.
    emit fields->listItemSelected(brand);
    // The choice is kept in a section named after the library number, and as the field's caption
    // rather than its position. A field whose caption changes therefore no longer matches what was
    // stored.
    EXPECT_EQ(ini::readValue(run.file("sys.ini"), QStringLiteral("5"), QStringLiteral("搜索字段")),
              QStringLiteral("品牌"));
    EXPECT_EQ(window->高级表格1->rowCount(), 3);  // picking a field does not search

    window->编辑框_搜索->setText(QStringLiteral("abc"));
    window->runSearch();
    // With one field chosen the text is tested once, so there is one question mark for it. The
    // record with abc in XH no longer counts, which leaves the one with abc in PP.
    EXPECT_EQ(appState().searchClause.text,
              QStringLiteral(" where (PP like ?) and SC <> '1' and KID = ? ORDER BY ID"));
    ASSERT_EQ(window->高级表格1->rowCount(), 2);
    EXPECT_EQ(window->高级表格1->cellText(1, 2), QStringLiteral("abc"));
    // The grid keeps every column of the library.
    EXPECT_EQ(window->高级表格1->columnCount(), 4);

    selectLibrary(3);
    EXPECT_EQ(fields->currentText(), QStringLiteral("所有字段"));
    selectLibrary(5);
    EXPECT_EQ(fields->currentText(), QStringLiteral("品牌"));

    // A remembered caption that no item carries any more searches every column.
    writeIni(QStringLiteral("5"), QStringLiteral("搜索字段"), QStringLiteral("已改名"));
    selectLibrary(3);
    selectLibrary(5);
    EXPECT_EQ(fields->currentIndex(), 0);
    EXPECT_TRUE(appState().searchClause.text.startsWith(QStringLiteral(" where (XH like ? or PP like ?)")));
}

TEST_F(MainWindowSearchTest, DataRadiosSwitchTheTableAndAreStored) {
    // One system record against two user records lets the row count tell which table was listed: 2
    // rows with the captions for qvsj, 3 for qvsj_yh.
    exec("insert into qvsj (KID, SC, XH) values ('5', '', 'system');"
         "insert into qvsj_yh (KID, SC, XH) values ('5', '', 'user1');"
         "insert into qvsj_yh (KID, SC, XH) values ('5', '', 'user2');");
    openWindow();
    selectLibrary(5);
    EXPECT_EQ(window->高级表格1->rowCount(), 3);

    window->单选框_系统库->click();
    EXPECT_EQ(appState().recordTable, QStringLiteral("qvsj"));
    EXPECT_EQ(readIni(QStringLiteral("选项"), QStringLiteral("系统库")), QStringLiteral("真"));
    // The check is that the other option does not read as true; whether its key is missing or
    // holds another text makes no difference.
    EXPECT_NE(readIni(QStringLiteral("选项"), QStringLiteral("用户库")), QStringLiteral("真"));
    ASSERT_EQ(window->高级表格1->rowCount(), 2);
    EXPECT_EQ(window->高级表格1->cellText(1, 1), QStringLiteral("system"));

    window->单选框_用户库->click();
    EXPECT_EQ(appState().recordTable, QStringLiteral("qvsj_yh"));
    EXPECT_EQ(readIni(QStringLiteral("选项"), QStringLiteral("用户库")), QStringLiteral("真"));
    EXPECT_NE(readIni(QStringLiteral("选项"), QStringLiteral("系统库")), QStringLiteral("真"));
    EXPECT_EQ(window->高级表格1->rowCount(), 3);
}

TEST_F(MainWindowSearchTest, ATabWhoseNumberNamesNoLibraryFailsAfterStoringTheCondition) {
    struct Case {
        const char* name;
        const char* beforeOpening;
        const char* afterOpening;
        int library;
        int boxesAtStart;  // the first tab is searched at start
        QString clause;
        QVariantList values;
    };
    // In the first case the tab still carries 7, so the clause filters on a library that is gone.
    // In the second the first tab has number 0, and the clause then has no KID test and no values.
    // The two blanks after "where" remain because the search box is empty and the bracketed text
    // test is left out.
    const Case cases[] = {
        {"library deleted since the start", "", "delete from klb where ID = 7", 7, 0,
         QStringLiteral(" where  SC <> '1' and KID = ? ORDER BY ID"), {QStringLiteral("7")}},
        {"first tab without a number", "delete from klb where ID = 1", "", 0, 1,
         QStringLiteral(" where  SC <> '1' ORDER BY ID"), {}},
    };
    exec("insert into qvsj_yh (KID, SC, XH) values ('5', '', 'kept');");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new window, because the first case changes the library table
        // after the tabs are built and the second before.
        closeWindow();
        prompts.clear();
        if (*c.beforeOpening) exec(QString::fromUtf8(c.beforeOpening));
        for (int i = 0; i < c.boxesAtStart; ++i) prompts.answerMessage();
        openWindow();
        // A search that works fills the grid with one record first; otherwise the empty grid
        // expected at the end would prove nothing.
        selectLibrary(5);
        ASSERT_EQ(window->高级表格1->rowCount(), 2);
        if (*c.afterOpening) exec(QString::fromUtf8(c.afterOpening));

        // Clearing drops any box shown at the start, so the list compared below holds just the one
        // raised by selecting the tab.
        prompts.clear();
        prompts.answerMessage();
        selectLibrary(c.library);
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("数据库查询失败！")});
        EXPECT_EQ(appState().searchClause.text, c.clause);
        EXPECT_EQ(appState().searchClause.values, c.values);
        // The columns stay as the previous search left them; its rows, of
        // another library, go.
        EXPECT_EQ(captions(window->高级表格1), (QStringList{"NO", "型号", "品牌", "ID"}));
        EXPECT_EQ(window->高级表格1->rowCount(), 1);
    }
}

TEST_F(MainWindowPagingTest, PagesThroughTheHits) {
    struct Case {
        int records;
        QString label;
        bool next;
        int rows;
    };
    // At 200 rows a page the page count is the number of hits divided by 200, rounded up: 0 gives
    // 0, 200 gives 1 and 201 gives 2. The current page reads 1 even without hits, hence 1/0.
    const Case cases[] = {
        {0, QStringLiteral("搜索到：0条  1/0 页"), false, 0},
        {200, QStringLiteral("搜索到：200条  1/1 页"), false, 200},
        {201, QStringLiteral("搜索到：201条  1/2 页"), true, 200},
    };
    int added = 0;
    for (const Case& c : cases) {
        // Records pile up from case to case, so just the difference is added: none, then 200 from
        // number 1, then 1 from number 201.
        addTelevisions(c.records - added, added + 1);
        added = c.records;
        if (!window) openWindow();
        selectLibrary(5);
        // The window stays open and library 5 stays selected between the cases, so the search is
        // run explicitly to count the records added since.
        window->runSearch();
        EXPECT_EQ(window->标签_显示->text(), c.label) << c.records;
        EXPECT_FALSE(window->超级按钮_上一条->isEnabled()) << c.records;
        EXPECT_EQ(window->超级按钮_下一条->isEnabled(), c.next) << c.records;
        EXPECT_EQ(window->高级表格1->rowCount(), c.rows + 1) << c.records;
    }

    window->超级按钮_下一条->click();
    EXPECT_EQ(window->标签_显示->text(), QStringLiteral("搜索到：201条  2/2 页"));
    // The offset counts records, not pages: page 2 starts after the first 200, which leaves record
    // M201 alone on it.
    EXPECT_EQ(appState().pageOffset, 200);
    ASSERT_EQ(window->高级表格1->rowCount(), 2);
    EXPECT_EQ(window->高级表格1->cellText(1, 1), QStringLiteral("M201"));
    EXPECT_TRUE(window->超级按钮_上一条->isEnabled());
    EXPECT_FALSE(window->超级按钮_下一条->isEnabled());
    EXPECT_EQ(window->高级表格1->currentRow(), 1);
    // Turning a page puts the focus back in the search box, so the user can go on typing.
    EXPECT_EQ(QApplication::focusWidget(), window->编辑框_搜索);

    window->超级按钮_上一条->click();
    EXPECT_EQ(window->标签_显示->text(), QStringLiteral("搜索到：201条  1/2 页"));
    EXPECT_EQ(appState().pageOffset, 0);
    EXPECT_EQ(window->高级表格1->rowCount(), 201);
    EXPECT_EQ(window->高级表格1->cellText(1, 1), QStringLiteral("M1"));
    EXPECT_FALSE(window->超级按钮_上一条->isEnabled());
    EXPECT_TRUE(window->超级按钮_下一条->isEnabled());
}

TEST_F(MainWindowPagingTest, PageSizeThatIsNoPositiveWholeNumberKeepsTheLastValidOne) {
    addTelevisions(201);
    appState().settings[22] = QString();  // an empty rows-per-page setting
    writeIni(QStringLiteral("库"), QStringLiteral("名称"), QStringLiteral("2"));
    openWindow();
    // The form's 200 stands in for the empty setting and shows in the box.
    EXPECT_EQ(window->编辑框2->text(), QStringLiteral("200"));
    EXPECT_EQ(window->标签_显示->text(), QStringLiteral("搜索到：201条  1/2 页"));

    window->编辑框2->setText(QStringLiteral("100"));
    window->runSearch();
    // 201 records at 100 a page make three pages, the last with a single record.
    EXPECT_EQ(window->标签_显示->text(), QStringLiteral("搜索到：201条  1/3 页"));
    EXPECT_EQ(window->高级表格1->rowCount(), 101);

    // None of these texts may change the page size, and the box is set back to 100 so that it
    // shows the size in use. Cutting 2.5 down to 2, for example, would give 101 pages instead of
    // 3.
    for (const char* bad : {"0", "abc", "", "2.5", "-100"}) {
        window->编辑框2->setText(QString::fromLatin1(bad));
        window->runSearch();
        EXPECT_EQ(window->标签_显示->text(), QStringLiteral("搜索到：201条  1/3 页")) << bad;
        EXPECT_EQ(window->高级表格1->rowCount(), 101) << bad;
        EXPECT_EQ(window->编辑框2->text(), QStringLiteral("100")) << bad;
    }

    // Changing the size between page turns: a turn back below the first row
    // lands on the first page.
    window->超级按钮_下一条->click();
    EXPECT_EQ(appState().pageOffset, 100);
    window->编辑框2->setText(QStringLiteral("150"));
    window->超级按钮_上一条->click();
    // The turn back uses the new size at once, without a search in between: 100 - 150 is -50,
    // which becomes 0. The 201 records now make two pages of up to 150.
    EXPECT_EQ(appState().pageOffset, 0);
    EXPECT_EQ(window->标签_显示->text(), QStringLiteral("搜索到：201条  1/2 页"));
    EXPECT_EQ(window->高级表格1->cellText(1, 1), QStringLiteral("M1"));
}

// The stored tab position 2 opens library 5 directly, and one turn forward leads to the last page,
// at offset 200. From there a step back would normally be possible, so the failure is tested on a
// page turn that has somewhere to go.
TEST_F(MainWindowPagingTest, FailedCountKeepsLabelAndOffsetAndEndsTheBusyCursor) {
    addTelevisions(201);
    writeIni(QStringLiteral("库"), QStringLiteral("名称"), QStringLiteral("2"));
    openWindow();
    window->超级按钮_下一条->click();
    ASSERT_EQ(appState().pageOffset, 200);
    const QString label = window->标签_显示->text();

    // Renaming the table behind the window's back makes the next query on it fail, while the
    // window still holds its earlier clause, label and offset.
    exec("alter table qvsj_yh rename to moved_away;");
    prompts.answerMessage();
    window->超级按钮_上一条->click();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("  [qvsj_yh] \r\n")));
    EXPECT_EQ(window->标签_显示->text(), label);
    // The target offset of 0 is not taken over when the count fails, so offset and label still
    // agree with each other. The rows are gone and both page buttons are off.
    EXPECT_EQ(appState().pageOffset, 200);
    EXPECT_EQ(window->高级表格1->rowCount(), 1);
    EXPECT_FALSE(window->超级按钮_上一条->isEnabled());
    EXPECT_FALSE(window->超级按钮_下一条->isEnabled());
    // The depth must be back at 0 on the failing path too; a start of long work without its
    // matching end would leave the busy cursor on.
    EXPECT_EQ(ui::longWorkDepth(), 0);
}

TEST_F(MainWindowPagingTest, LibraryCellsShowTheLibraryName) {
    // The three records belong to libraries 5, 3 and 99, and no library has the number 99. That
    // record is still listed, but its library cell stays empty instead of showing the bare number.
    exec("insert into qvsj_yh (ID, KID, SC, XH) values (1, '5', '', 'tv');"
         "insert into qvsj_yh (ID, KID, SC, XH) values (2, '3', '', 'ic');"
         "insert into qvsj_yh (ID, KID, SC, XH) values (3, '99', '', 'orphan');");
    openWindow();  // the overview tab lists every library, with a KID column
    Grid* grid = window->高级表格1;
    EXPECT_EQ(captions(grid), (QStringList{"NO", "所属库", "型号", "ID"}));
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->cellText(1, 1), QStringLiteral("电视机"));
    EXPECT_EQ(grid->cellText(2, 1), QStringLiteral("集成电路"));
    EXPECT_EQ(grid->cellText(3, 1), QString());
    // The IDs were chosen as 1 to 3 so that they equal the row numbers; both the NO column and the
    // last column hold the ID.
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(grid->cellText(row, 0), QString::number(row));
        EXPECT_EQ(grid->cellText(row, 3), QString::number(row));
    }
}

}  // namespace
}  // namespace browse_test
