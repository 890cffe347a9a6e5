/*
 * Checks the repair tips window, with its site list and colour code table, and the about window
 * against a fixture database opened through appState(). A test opens a window through the
 * fixture's helpers, reads its controls and leaves the clearing up to TearDown. Link openings go
 * to a ScriptedPrompts object, which is told beforehand to allow them and records them for the
 * checks. Page, database rows and settings are prepared before a window loads. The last test goes
 * through the registered commands instead of the helpers.
 */
#include <QCoreApplication>
#include <QTest>

#include "app/ini_keys.h"
#include "maintenance/maintenance_commands.h"
#include "maintenance/reference_windows.h"
#include "maintenance_fixture.h"
#include "platform/controls.h"
#include "platform/data_table.h"
#include "platform/list_view.h"
#include "platform/text.h"

using namespace maintenance_test;
using testing_support::FixtureDb;
using testing_support::ScriptedPrompts;

namespace {

class ReferenceTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        // The rows are in the file before the application's database object opens it, so a window
        // finds them from its first query.
        FixtureDb(dbPath).addFixedRows();
        ASSERT_TRUE(appState().database->open(dbPath));
    }
    void TearDown() override {
        if (tips) tips->destroyWindow();
        if (about) about->destroyWindow();
        // A deferred delete waits for an event loop, and none runs here. It is forced now so that
        // no window outlives its test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MaintenanceTest::TearDown();
    }
    // The page name has to be in appState() before load, because the window picks its page from
    // there. Only the newest window is tracked: a test that opens another one must destroy the
    // earlier one itself, as TearDown can no longer reach it.
    RepairTipsWindow* openTips(const QString& page) {
        appState().tipsPage = page;
        tips = new RepairTipsWindow;
        tips->load(nullptr, false);
        return tips;
    }
    AboutWindow* openAbout() {
        about = new AboutWindow;
        about->load(nullptr, false);
        return about;
    }
    QPointer<RepairTipsWindow> tips;
    QPointer<AboutWindow> about;
};

TEST_F(ReferenceTest, TheTipsPageFollowsAppState) {
    struct Case {
        QString page;
        QString caption;
        int current;
    };
    // Only the exact name selects page 0. An empty name and one with a trailing blank both end on
    // page 1, so the comparison does not trim.
    for (const Case& c : {Case{"网站", "维修网站", 0}, Case{"色环电阻阻值", "色环电阻阻值", 1},
                          Case{"", "色环电阻阻值", 1}, Case{"网站 ", "色环电阻阻值", 1}}) {
        SCOPED_TRACE(c.page.toStdString());
        RepairTipsWindow* w = openTips(c.page);
        EXPECT_EQ(w->caption(), c.caption);
        EXPECT_EQ(w->选择夹1->currentPage(), c.current);
        // Both pages are filled whichever shows.
        EXPECT_EQ(w->超级列表框1->itemCount(), 11);
        EXPECT_EQ(w->数据源1->filledCells(), 63);
        EXPECT_EQ(w->选择夹1->pageCaption(0), QStringLiteral("[维修网站]"));
        EXPECT_EQ(w->选择夹1->pageCaption(1), QStringLiteral("[色环电阻阻值]"));
        EXPECT_EQ(w->标签1->text(), QStringLiteral("色环（点）电阻阻值表示法"));
        w->destroyWindow();
    }
}

TEST_F(ReferenceTest, TheSitesAreTheElevenInOrderEachWithOneAddress) {
    const QStringList names = {"中国家电维修网", "中国精英家电维修网", "广东家电维修网", "温泉家电维修网",
                               "福建家电维修网", "海尔集团",           "创维集团",       "TCL集团股份有限公司",
                               "长虹科技",       "新科电子股份有限公司", "熊猫电子"};
    const QStringList entries = maintenance::repairSiteEntries();
    ASSERT_EQ(entries.size(), 11);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(entries[i].toStdString());
        // An entry is a name and an address joined by a hyphen. Exactly two pieces means that
        // neither part contains a hyphen of its own, which would cut the address short.
        const QStringList pieces = text::split(entries[i], "-");
        ASSERT_EQ(pieces.size(), 2);
        EXPECT_EQ(pieces[0], names[i]);
        EXPECT_TRUE(pieces[1].startsWith("https://www.")) << pieces[1].toStdString();
    }
}

TEST_F(ReferenceTest, ADoubleClickOpensOnlyTheAddress) {
    RepairTipsWindow* w = openTips("网站");
    ScriptedPrompts prompts;
    // No current entry: nothing opens.
    w->超级列表框1->setCurrentIndex(-1);
    // Called directly, since with index -1 there is no row to double-click.
    openRepairSite(w);
    EXPECT_TRUE(prompts.prompts().empty());

    prompts.allowLink();
    w->超级列表框1->setCurrentIndex(5);
    QListWidgetItem* item = w->超级列表框1->item(5);
    const QRect at = w->超级列表框1->visualItemRect(item);
    // The clicks go to the viewport because item rectangles are in its coordinates. The count of
    // one below covers the plain click and the double-click together, so the pair opens the
    // address once.
    QTest::mouseClick(w->超级列表框1->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(w->超级列表框1->viewport(), Qt::LeftButton, {}, at.center());
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].kind, QStringLiteral("link"));
    EXPECT_EQ(prompts.prompts()[0].text, QStringLiteral("https://www.haier.com"));
    EXPECT_EQ(w->超级链接框1->target(), QStringLiteral("https://www.haier.com"));
}

TEST_F(ReferenceTest, TheColourCodeTableHoldsExactlyItsCells) {
    RepairTipsWindow* w = openTips("色环电阻阻值");
    DataSource* s = w->数据源1;
    ASSERT_EQ(s->rows(), 15);
    ASSERT_EQ(s->columns(), 5);
    // The grid has 15 x 5 = 75 places. The two corner cells and the ten tolerance cells of rows 3
    // to 12 stay empty, which leaves 75 - 2 - 10 = 63. Rows and columns count from 1.
    EXPECT_EQ(s->filledCells(), 63);
    EXPECT_EQ(s->cell(1, 1), "");
    EXPECT_EQ(s->cell(2, 1), "");
    for (int row = 3; row <= 12; ++row) EXPECT_EQ(s->cell(row, 5), "") << row;
    EXPECT_EQ(s->cell(1, 2), QStringLiteral("第一环（点）"));
    EXPECT_EQ(s->cell(2, 5), QStringLiteral("误   差"));
    EXPECT_EQ(s->cell(3, 2), QStringLiteral("－－"));
    EXPECT_EQ(s->cell(9, 1), QStringLiteral("兰"));
    EXPECT_EQ(s->cell(12, 4), QStringLiteral("×1000000000"));
    for (int row = 13; row <= 15; ++row) EXPECT_EQ(s->cell(row, 3), QStringLiteral("－－"));
    EXPECT_EQ(s->cell(14, 5), QStringLiteral("－10％－＋10％"));
    EXPECT_EQ(s->cell(15, 1), QStringLiteral("无色"));
    // Full-width marks: two bytes each in GBK.
    EXPECT_EQ(text::gbkLength(s->cell(13, 5)), 2 * 5 + 2);
    EXPECT_EQ(text::gbkLength(s->cell(4, 4)), 2 + 2);
    // The order of writing: headings band by band, then the colours, then
    // each band's column.
    const QList<maintenance::ColourCodeCell> cells = maintenance::colourCodeCells();
    ASSERT_EQ(cells.size(), 63);
    // Row and column are packed into one number, so 12 is row 1, column 2; this works while
    // columns stay below 10. Two heading rows over four columns fill indexes 0 to 7, thirteen
    // colour names fill 8 to 20, and column 2 starts at 21. Three columns of 13 cells and three
    // tolerances then end at 63.
    EXPECT_EQ(cells[0].row * 10 + cells[0].column, 12);
    EXPECT_EQ(cells[1].row * 10 + cells[1].column, 22);
    EXPECT_EQ(cells[8].row * 10 + cells[8].column, 31);
    EXPECT_EQ(cells[21].row * 10 + cells[21].column, 32);
    EXPECT_EQ(cells.back().row * 10 + cells.back().column, 155);
    // The user reads the table but cannot change it.
    EXPECT_EQ(w->表格1->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(ReferenceTest, TheAboutLineWithAndWithoutTheVersionRow) {
    EXPECT_EQ(openAbout()->标签9->text(), QStringLiteral("1.41 Bulid  090510"));
    about->destroyWindow();
    // Without the row both values are empty and the fixed middle part remains, with its spaces.
    // The window still opens.
    ASSERT_TRUE(appState().db().execute("delete from xt where BH = '9999'"));
    EXPECT_EQ(openAbout()->标签9->text(), QStringLiteral(" Bulid  "));
    EXPECT_EQ(about->caption(), QStringLiteral("关于..."));
    EXPECT_EQ(about->透明标签1->text(), QStringLiteral("更新：2009.8.19"));
}

TEST_F(ReferenceTest, TheMakersAddressesComeFromTheSettings) {
    {
        // Empty addresses show nothing and open nothing.
        ScriptedPrompts prompts;
        AboutWindow* w = openAbout();
        EXPECT_EQ(w->超级链接框1->text(), QString());
        EXPECT_EQ(w->超级链接框2->text(), QString());
        QTest::mouseClick(w->超级链接框2, Qt::LeftButton);
        EXPECT_TRUE(prompts.prompts().empty());
        w->destroyWindow();
    }
    // Written while no about window is open: the next one reads the addresses as it loads.
    ASSERT_TRUE(settings::writeIni(settings::IniKey::MakerWebAddress, "https://example.com"));
    ASSERT_TRUE(settings::writeIni(settings::IniKey::MakerEmailAddress, "help@example.com"));
    ScriptedPrompts prompts;
    // One allowance for each of the two clicks below.
    prompts.allowLink().allowLink();
    AboutWindow* w = openAbout();
    EXPECT_EQ(w->超级链接框1->text(), QStringLiteral("https://example.com"));
    EXPECT_EQ(w->超级链接框2->text(), QStringLiteral("help@example.com"));
    QTest::mouseClick(w->超级链接框1, Qt::LeftButton);
    QTest::mouseClick(w->超级链接框2, Qt::LeftButton);
    ASSERT_EQ(prompts.prompts().size(), 2u);
    EXPECT_EQ(prompts.prompts()[0].text, QStringLiteral("https://example.com"));
    // The mail prefix is added only on opening; the label shows the bare address.
    EXPECT_EQ(prompts.prompts()[1].text, QStringLiteral("mailto:help@example.com"));
}

TEST_F(ReferenceTest, TheMenuCommandsSetThePage) {
    registerMaintenanceCommands();
    for (auto [command, page] : {std::pair{Command::RepairWebSites, QStringLiteral("网站")},
                                 std::pair{Command::ColourCode, QStringLiteral("色环电阻阻值")}}) {
        // The modal window is closed as soon as it shows.
        QTimer::singleShot(0, [] {
            // The timer is set before commands::run, which does not return while the modal window
            // is open, and it fires inside that window's event loop. The isLoaded check passes
            // over a window that is already destroyed but still awaits deletion.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<RepairTipsWindow*>(w); t && t->isLoaded()) t->destroyWindow();
        });
        ASSERT_TRUE(commands::run(command));
        EXPECT_EQ(appState().tipsPage, page);
    }
}

}  // namespace
