// The main window on a library large enough to be counted by the split scan:
// the hit label and the page are those of the one statement.
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "main_window_fixture.h"
#include "platform/app_services.h"
#include "platform/text.h"
#include "support/typing.h"

namespace browse_test {
namespace {

using MainWindowLargeTest = MainWindowTest;

TEST_F(MainWindowLargeTest, CountsAndPagesALargeLibraryExactly) {
    // 85,000 records: library 3 every 17th, deleted every 50th, "长虹" in
    // about one record out of a hundred, some models missing.
    exec("insert into qvsj_yh (ID, KID, SC, XH, PP) "
         "with recursive n(i) as (select 1 union all select i + 1 from n where i < 85000) "
         "select i, case when i % 17 = 0 then '3' else '5' end, case when i % 50 = 0 then '1' else '' end, "
         "case when i % 13 = 0 then null else 'M' || i end, "
         "case when i % 100 = 7 then '长虹' || i else 'P' || i end from n");
    const QString live = QStringLiteral("from qvsj_yh where (XH like '%1' or PP like '%1') and SC <> '1' and KID = '5'");
    auto expectPage = [&](const QString& pattern, const char* order) {
        const QString where = live.arg(pattern);
        const QString count = readBack("select count(*) " + where);
        const QString first = readBack("select ID " + where + " order by ID " + order + " limit 1");
        const QString last = readBack("select ID " + where + " order by ID " + order + " limit 199, 1");
        EXPECT_EQ(window->标签_显示->text(),
                  QStringLiteral("搜索到：%1条  1/%2 页").arg(count).arg((count.toInt() + 199) / 200));
        ASSERT_EQ(window->高级表格1->rowCount(), 1 + std::min(200, count.toInt()));
        EXPECT_EQ(window->高级表格1->cellText(1, 0), first);
        if (count.toInt() >= 200) {
            EXPECT_EQ(window->高级表格1->cellText(200, 0), last);
        }
    };

    openWindow();
    selectLibrary(5);
    expectPage("%%", "");
    window->编辑框_搜索->setText(QStringLiteral("长虹"));
    window->runSearch();
    expectPage("%长虹%", "");

    writeIni("其它", "排序(倒序)", "真");
    window->runSearch();
    expectPage("%长虹%", "desc");
    window->showNextPage();
    const QString where = live.arg("%长虹%");
    EXPECT_EQ(window->高级表格1->cellText(1, 0), readBack("select ID " + where + " order by ID desc limit 200, 1"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// On a library of 85,000 records, a tab change, a search (with the detail
// pane it fills) and a page turn reach the record table through a key in
// every statement they run on the window's connection: none reads the whole
// table or one of its indexes. (The ID range of the split scan once did.)
TEST_F(MainWindowLargeTest, TabSearchPageAndDetailReadNoWholeRecordTable) {
    exec("insert into qvsj_yh (ID, KID, SC, XH, PP, BZ) "
         "with recursive n(i) as (select 1 union all select i + 1 from n where i < 85000) "
         "select i, case when i % 17 = 0 then '3' else '5' end, '', 'M' || i, "
         "case when i % 100 = 7 then '长虹' || i else 'P' || i end, 'B' || i from n");
    openWindow();
    sqlite3* handle = appState().db().handle();
    QStringList statements;
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            static_cast<QStringList*>(context)->append(
                QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
            return 0;
        },
        &statements);
    selectLibrary(5);
    testing_support::commitText(window->编辑框_搜索, QStringLiteral("长虹"));
    QTest::keyClick(window->编辑框_搜索, Qt::Key_Return);
    window->超级按钮_下一条->click();
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    ASSERT_EQ(window->标签_显示->text(), QStringLiteral("搜索到：800条  2/4 页"));
    ASSERT_FALSE(window->编辑框_详细信息->text().isEmpty());

    statements.removeDuplicates();
    // The split scan's range read and its page rows are among them.
    EXPECT_EQ(statements.filter(QStringLiteral("min(ID)")).size(), 1) << statements.join('\n').toStdString();
    EXPECT_FALSE(statements.filter(QStringLiteral("where ID in (")).isEmpty());
    const QRegularExpression wholeTable(QStringLiteral("^SCAN qvsj_yh( |$)"));
    for (const QString& sql : statements) {
        sqlite3_stmt* plan = nullptr;
        const QByteArray text = (QStringLiteral("explain query plan ") + sql).toUtf8();
        ASSERT_EQ(sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &plan, nullptr), SQLITE_OK)
            << text.constData();
        while (sqlite3_step(plan) == SQLITE_ROW) {
            const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
            EXPECT_FALSE(wholeTable.match(detail).hasMatch()) << sql.toStdString() << ": " << detail.toStdString();
        }
        sqlite3_finalize(plan);
    }
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// While the threads count, the window's timers and paint events run and the
// busy cursor shows; the grid is filled only when the count is done.
TEST_F(MainWindowLargeTest, TheWindowStaysAliveWithTheBusyCursorWhileItCounts) {
    exec("insert into qvsj_yh (ID, KID, SC, XH, PP) "
         "with recursive n(i) as (select 1 union all select i + 1 from n where i < 120000) "
         "select i, '5', '', 'M' || i, 'P' || i from n");
    openWindow();
    selectLibrary(5);
    int ticksWhileBusy = 0;
    bool gridEmptyMeanwhile = true;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (ui::longWorkDepth() > 0 && cursor && cursor->shape() == Qt::WaitCursor) {
            ++ticksWhileBusy;
            gridEmptyMeanwhile = gridEmptyMeanwhile && window->高级表格1->rowCount() == 1;
        }
    });
    ticker.start();
    window->编辑框_搜索->setText(QStringLiteral("M1"));
    window->runSearch();
    ticker.stop();
    EXPECT_GT(ticksWhileBusy, 0);
    EXPECT_TRUE(gridEmptyMeanwhile);
    EXPECT_EQ(ui::longWorkDepth(), 0);
    EXPECT_EQ(window->标签_显示->text(),
              QStringLiteral("搜索到：%1条  1/%2 页")
                  .arg(readBack("select count(*) from qvsj_yh where XH like '%M1%' or PP like '%M1%'"))
                  .arg(readBack("select (count(*) + 199) / 200 from qvsj_yh where XH like '%M1%' or PP like '%M1%'")));
}

// A pin table of 100,000 rows shows in a moment, every row aligned: showing
// a record takes time in proportion to its text (it once took many seconds).
TEST_F(MainWindowLargeTest, AHugePinTableShowsQuicklyAndWhole) {
    exec("insert into qvsj_yh (ID, KID, SC, XH, YJ) "
         "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) "
         "select 77, '3', '', 'BIG', group_concat('┲┱' || i || '┱VCC┱电源输入端┱5.2┱∞┱12.0', '') from n");
    openWindow();
    selectLibrary(3);
    QElapsedTimer clock;
    clock.start();
    window->showRecordDetail();
    const qint64 took = clock.elapsed();
    // A generous bound for a busy machine: it guards against work that grows
    // faster than the table.
    EXPECT_LT(took, 3000);
    const QStringList lines = text::fromGbk(window->简单超文本框1->content()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 100003);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("型号:BIG")));
    // The header, then row 1 and row 100000 with their cells at the same places.
    const QString first = lines[3];
    const QString last = lines[100002];
    EXPECT_TRUE(first.contains(QStringLiteral("电源输入端")));
    EXPECT_EQ(text::gbkLength(first), text::gbkLength(last));
    EXPECT_EQ(text::gbkLength(first.left(first.indexOf(QStringLiteral("VCC")))),
              text::gbkLength(last.left(last.indexOf(QStringLiteral("VCC")))));
    EXPECT_EQ(window->高级表格_明细->rowCount(), 100001);
    EXPECT_EQ(window->高级表格_明细->cellText(100000, 1), QStringLiteral("100000"));
}

}  // namespace
}  // namespace browse_test
