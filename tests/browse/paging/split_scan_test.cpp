// The split scan against the one statement: on a few thousand generated
// records, random search terms (wildcards, ASCII letters in either case, one
// to three characters, the empty text), NULL columns, deleted and never-saved
// rows, several libraries, both orders and pages at various depths must give
// the same count and the same page, row for row and cell for cell.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QRandomGenerator>

#include "browse/main_window_logic.h"
#include "browse/result_page.h"
#include "data/parallel_scan.h"
#include "support/fixture_db.h"
#include "support/held_lock.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"

namespace {

const QString kTable = QStringLiteral("qvsj_yh");
// Letters of both cases, digits, the two LIKE wildcards, Chinese and a
// Chinese comma: terms and cell texts are drawn from these.
const QStringList kAlphabet = {"a", "A", "b", "B", "x", "X", "1", "7", "%", "_", " ",
                               "电", "容", "长", "虹", "钽", "，", "机", "芯"};

QString randomText(QRandomGenerator& random, int shortest, int longest) {
    const int length = shortest + int(random.bounded(longest - shortest + 1));
    QString text;
    for (int i = 0; i < length; ++i) text += kAlphabet[int(random.bounded(int(kAlphabet.size())))];
    return text;
}

class SplitScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = run_.file(QStringLiteral("qvdata.kdb"));
        testing_support::FixtureDb fixture(path_);
        fixture.insert("klb", {"ID", "MC", "KMC", "XT", "PX"},
                       {{1, "总览", "-1", "1", 1}, {2, "故障检修", "0", "1", 2}, {3, "集成电路", "0", "1", 3},
                        {5, "彩电机芯", "0", "1", 4}});
        QRandomGenerator random(20261221);
        QList<QVariantList> rows;
        qlonglong id = 0;
        auto maybe = [&random](const QVariant& value, int nullOneIn) {
            return random.bounded(nullOneIn) == 0 ? QVariant() : value;
        };
        for (int n = 0; n < 4000; ++n) {
            id += 1 + (random.bounded(8) == 0 ? random.bounded(40) : 0);  // gaps in the IDs
            static const QStringList kLibraries = {"2", "3", "5", "5", "9"};
            const QString sc = random.bounded(10) == 0 ? QStringLiteral("1") : QString();
            rows << QVariantList{id,
                                 maybe(kLibraries[int(random.bounded(int(kLibraries.size())))], 40),
                                 maybe(sc, 20),  // NULL: inserted and never saved
                                 maybe(randomText(random, 0, 8), 10),
                                 maybe(randomText(random, 0, 6), 6),
                                 maybe(randomText(random, 0, 12), 3)};
        }
        fixture.insert(kTable, {"ID", "KID", "SC", "XH", "PP", "BZ"}, rows);
        ASSERT_TRUE(db_.open(path_));
    }

    testing_support::TempRunDirectory run_;
    testing_support::ScriptedPrompts prompts_;
    QString path_;
    Database db_;
};

TEST_F(SplitScanTest, GivesTheOneStatementsCountAndPagesForRandomSearches) {
    QRandomGenerator random(7);
    const QStringList fields = {"ID", "XH", "PP", "BZ", "KID", "ID"};
    const QList<QStringList> columnSets = {{"XH", "PP", "BZ"}, {"XH"}, {"PP", "BZ"}, {}};
    const QList<int> libraries = {1, 2, 3, 5, 9};
    for (int round = 0; round < 160; ++round) {
        const QStringList columns = columnSets[int(random.bounded(int(columnSets.size())))];
        const QString term = round % 17 == 0 ? QString() : randomText(random, 1, 3);
        const bool recycleBin = random.bounded(4) == 0;
        const int library = libraries[int(random.bounded(int(libraries.size())))];
        const bool descending = random.bounded(2) == 1;
        const BoundCondition clause = buildSearchCondition(columns, term, recycleBin, library, descending);
        const int pageSize = QList<int>{1, 7, 50, 200}[int(random.bounded(4))];
        const int offset = QList<int>{0, 0, pageSize, 3 * pageSize, int(random.bounded(600))}[int(random.bounded(5))];
        SCOPED_TRACE(("round " + QString::number(round) + ": " + clause.text + " term \"" + term + "\" offset " +
                      QString::number(offset) + " size " + QString::number(pageSize))
                         .toStdString());

        const std::optional<qint64> total = countResultRows(db_, kTable, clause);
        const auto rows = fetchResultRows(db_, kTable, clause, offset, pageSize, fields, fields);
        ASSERT_TRUE(total && rows);

        // Few hits kept per slice, so that deeper pages read their slices again.
        scan::Options options;
        options.workers = 1 + int(random.bounded(6));
        options.minimumSpan = 1;
        options.keepPerSlice = random.bounded(2) ? 3 : 5000;
        const std::optional<scan::PageIds> split = scan::countAndPage(db_, kTable, clause, offset, pageSize, options);
        ASSERT_TRUE(split.has_value());
        EXPECT_EQ(split->total, *total);
        const ResultPageData data = loadResultPageData(db_, kTable, clause, offset, pageSize, fields, fields, options);
        ASSERT_TRUE(data.total && data.rows);
        EXPECT_EQ(*data.total, *total);
        EXPECT_EQ(*data.rows, *rows);
    }
    EXPECT_TRUE(prompts_.messages().isEmpty());
}

TEST_F(SplitScanTest, SmallTablesAndOtherClausesAreLeftToTheOneStatement) {
    const BoundCondition clause = buildSearchCondition({"XH"}, "a", false, 5, false);
    // The default: a few thousand records are not worth the threads.
    EXPECT_FALSE(scan::countAndPage(db_, kTable, clause, 0, 200).has_value());
    scan::Options options;
    options.minimumSpan = 1;
    EXPECT_TRUE(scan::countAndPage(db_, kTable, clause, 0, 200, options).has_value());
    // Any order but the list's own.
    EXPECT_FALSE(scan::countAndPage(db_, kTable, BoundCondition(" where XH like ? ORDER BY XH", {"%a%"}), 0, 200,
                                    options)
                     .has_value());
    // A condition that does not prepare: the one statement reports it.
    EXPECT_FALSE(scan::countAndPage(db_, kTable, BoundCondition(" where NOPE like ? ORDER BY ID", {"%a%"}), 0, 200,
                                    options)
                     .has_value());
}

// Another program committing a write while the search starts: a reader of
// the file stays inside (here the window's own connection, in the middle of
// a statement), so the writer waits at its commit and keeps every new reader
// out until it gives up a moment later. The scan's own connections wait for
// it as the window's connection would, and the split scan gives the count
// and the page instead of leaving them to the one statement.
TEST_F(SplitScanTest, TheScansOwnConnectionsWaitOutAWriterAboutToCommit) {
    const BoundCondition clause = buildSearchCondition({"XH", "PP"}, "a", false, 5, true);
    const std::optional<qint64> total = countResultRows(db_, kTable, clause);
    const auto expected = fetchResultRows(db_, kTable, clause, 30, 50, {"ID"}, {"ID"});
    ASSERT_TRUE(total && expected);
    ASSERT_EQ(expected->size(), 50);

    sqlite3_stmt* reading = db_.prepare("select ID from qvsj_yh", {});
    ASSERT_TRUE(reading);
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);
    testing_support::HeldLock writer(path_, testing_support::HeldLock::Kind::Pending);
    writer.releaseAfter(300);
    scan::Options options;
    options.workers = 4;
    options.minimumSpan = 1;
    const std::optional<scan::PageIds> split = scan::countAndPage(db_, kTable, clause, 30, 50, options);
    sqlite3_finalize(reading);
    ASSERT_TRUE(split.has_value()) << "the split scan gave way to the one statement";
    EXPECT_EQ(split->total, *total);
    QVector<QStringList> page;
    for (qint64 id : split->ids) page << QStringList{QString::number(id)};
    EXPECT_EQ(page, *expected);
}

TEST(ListClause, TakesTheWorkedExamplesApart) {
    const auto ascending = scan::parseListClause(" where (XH like ? or PP like ?) and SC <> '1' and KID = ? ORDER BY ID");
    ASSERT_TRUE(ascending);
    EXPECT_EQ(ascending->condition, "(XH like ? or PP like ?) and SC <> '1' and KID = ?");
    EXPECT_FALSE(ascending->descending);
    const auto descending = scan::parseListClause(" where  SC = '1' ORDER BY ID DESC ");
    ASSERT_TRUE(descending);
    EXPECT_EQ(descending->condition, " SC = '1'");
    EXPECT_TRUE(descending->descending);
    EXPECT_FALSE(scan::parseListClause(" where XH like ? limit 3"));
    EXPECT_FALSE(scan::parseListClause("XH like ? ORDER BY ID"));
}

}  // namespace
