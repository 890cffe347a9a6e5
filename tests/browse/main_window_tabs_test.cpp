// Library tabs clicked by the user: a tab lists its own library by its number
// whatever the library is called now, and a tab, record-table or search
// change that fails part-way leaves no row in the grid that belongs to
// another list, nor a page button that would list one.
#include <QAction>
#include <QRadioButton>

#include <functional>
#include <optional>

#include "main_window_fixture.h"
#include "support/held_lock.h"

namespace browse_test {
namespace {

using testing_support::HeldLock;

// The timeout a held lock outlasts in these tests.
constexpr int kShortTimeoutMs = 250;

class MainWindowTabsTest : public MainWindowTest {
protected:
    QStringList captions() const {
        QStringList out;
        for (int c = 0; c < window->高级表格1->columnCount(); ++c) out << window->高级表格1->cellText(0, c);
        return out;
    }
    // The record IDs of the grid's rows (its hidden last column).
    QStringList listedIds() const {
        Grid* grid = window->高级表格1;
        QStringList out;
        for (int r = 1; r < grid->rowCount(); ++r) out << grid->cellText(r, grid->columnCount() - 1);
        return out;
    }
};

TEST_F(MainWindowTabsTest, ATabListsItsOwnLibraryAfterARenameOrASwapOfNames) {
    exec("insert into qvsj_yh (ID, KID, SC, XH, PP, LB) values"
         " (1, '3', '', 'IC1', '', '集成'), (2, '5', '', 'TV1', '长虹', ''), (3, '7', '', 'C1', '', '');");
    openWindow();
    selectLibrary(5);
    ASSERT_EQ(listedIds(), QStringList{"2"});
    const QStringList chip{"NO", "型号", "", "ID"};
    const QStringList television{"NO", "型号", "品牌", "ID"};

    struct Step {
        const char* name;
        const char* sql;  // as the settings save writes the names
        int library;
        QStringList captions;
        QStringList ids;
    };
    const Step steps[] = {
        {"renamed", "update klb set MC = '集成块' where ID = 3", 3, chip, {"1"}},
        {"names swapped, first tab", "update klb set MC = '电视机' where ID = 3; update klb set MC = '集成电路' where ID = 5",
         5, television, {"2"}},
        {"names swapped, second tab", "", 3, chip, {"1"}},
        // A name with a blank in it: the tab is found all the same.
        {"name with a blank", "", 7, {"NO", "ID"}, {"3"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (*step.sql) exec(QString::fromUtf8(step.sql));
        clickTab(step.library);
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("|").toStdString();
        EXPECT_EQ(appState().currentLibraryId, step.library);
        EXPECT_EQ(captions(), step.captions);
        EXPECT_EQ(listedIds(), step.ids);
        EXPECT_TRUE(window->超级按钮_修改->isEnabled());
    }
    // The tabs keep the names of the start until the next one.
    EXPECT_EQ(window->高级选择夹_库->pageCaption(1), QStringLiteral(" 集成电路 "));
    EXPECT_EQ(window->高级选择夹_库->pageCaption(2), QStringLiteral(" 电视机 "));
}

// From a first page of library 5's user records with a next page: a change
// that fails shows its one box; the rows of the other list go with the
// record commands; a failed search keeps its own library's rows. Either way
// no page button is left on, so no page of the failed condition (every
// library's records, or another library's columns) is listed.
TEST_F(MainWindowTabsTest, AChangeThatFailsPartWayLeavesNoRowOfAnotherListAndNoPageToTurn) {
    addTelevisions(201);
    exec("insert into qvsj_yh (ID, KID, SC, XH) values (901, '3', '', 'IC1'), (902, '3', '', 'IC2');"
         "insert into qvsj (ID, KID, SC, XH) values (1, '5', '', 'S1');");
    struct Case {
        const char* name;
        bool locked;         // another program holds the file past the busy timeout
        const char* before;  // run on the file once the window is open
        std::function<void()> change;
        const char* message;  // the box, from its start
        bool rowsKept;        // the rows shown are still the current list's
        int rowsAfterRetry;   // rows listed by 立即搜索 once the file is free
    };
    const Case cases[] = {
        {"tab, file locked", true, "", [this] { clickTab(3); }, "  [dylm] ", false, 2},
        {"system data, file locked", true, "", [this] { window->单选框_系统库->click(); },
         "  [dylm] ", false, 1},
        {"search, file locked", true, "", [this] { window->按钮_搜索->click(); },
         "  [dylm] ", true, 200},
        {"tab of a library deleted since the start", false, "delete from klb where ID = 3",
         [this] { clickTab(3); }, "数据库查询失败！", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeWindow();
        writeIni(QStringLiteral("选项"), QStringLiteral("系统库"), QString());
        prompts.clear();
        openWindow();
        selectLibrary(5);
        ASSERT_EQ(window->高级表格1->rowCount(), 201);
        window->高级表格1->setCurrentCell(3, 1);
        ASSERT_TRUE(window->超级按钮_下一条->isEnabled());
        ASSERT_TRUE(window->超级按钮_修改->isEnabled());
        const QStringList rows = listedIds();
        if (*c.before) exec(QString::fromUtf8(c.before));

        appState().db().setBusyTimeout(kShortTimeoutMs);
        std::optional<HeldLock> other;
        if (c.locked) other.emplace(dbPath, HeldLock::Kind::Write);
        prompts.answerMessage();
        c.change();
        other.reset();
        appState().db().setBusyTimeout(kBusyTimeoutMs);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages()[0].startsWith(QString::fromUtf8(c.message))) << prompts.messages()[0].toStdString();
        if (c.locked) {
            EXPECT_TRUE(prompts.messages()[0].contains("database is locked"));
        }

        if (c.rowsKept) {
            EXPECT_EQ(listedIds(), rows);
            EXPECT_TRUE(window->超级按钮_修改->isEnabled());
        } else {
            EXPECT_EQ(window->高级表格1->rowCount(), 1);
            EXPECT_EQ(window->currentRecordId(), QString());
            for (StyledButton* b : {window->超级按钮_新增, window->超级按钮_修改, window->超级按钮_复制})
                EXPECT_FALSE(b->isEnabled()) << b->caption().toStdString();
            for (const char* item : {"新增", "修改", "复制新增", "删除"})
                EXPECT_FALSE(window->menuItem(QString::fromUtf8(item))->isEnabled()) << item;
            EXPECT_TRUE(window->简单超文本框1->content().isEmpty());
            EXPECT_EQ(window->标签_显示->text(), QString());
        }
        EXPECT_FALSE(window->超级按钮_上一条->isEnabled());
        EXPECT_FALSE(window->超级按钮_下一条->isEnabled());
        window->超级按钮_下一条->click();
        EXPECT_EQ(listedIds(), c.rowsKept ? rows : QStringList());
        EXPECT_EQ(prompts.messages().size(), 1);

        // The same change searched again lists the current list's rows.
        if (c.rowsAfterRetry < 0) continue;
        window->按钮_搜索->click();
        EXPECT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(window->高级表格1->rowCount(), c.rowsAfterRetry + 1);
        EXPECT_TRUE(window->超级按钮_复制->isEnabled());
    }
}

}  // namespace
}  // namespace browse_test
