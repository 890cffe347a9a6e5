// The count and page statements of the main list, on small databases made
// for each test.
#include <gtest/gtest.h>

#include <QFile>

#include "browse/result_page.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"

using testing_support::ScriptedPrompts;
using testing_support::TempRunDirectory;

namespace {

// The start of the error box for a failed statement: the table name in brackets, then the details
// heading. The tests append the database's own message to it.
const QString kErrorBoxStart = QStringLiteral("  [qvsj_yh] \r\n\r\n\r\n详细提示：\r\n\r\n");

// A database file in a temporary run directory, filled with plain SQL before
// the program's connection opens it.
class PagingDatabase : public ::testing::Test {
protected:
    // Only the file is prepared here. db() opens the connection on first use, so a test can still
    // add rows or drop tables beforehand. Libraries 1, 3 and 5 exist; the tests use 42 as one that
    // does not.
    void SetUp() override {
        path_ = run_.file(QStringLiteral("qvdata.kdb"));
        testing_support::FixtureDb(path_)
            .insert("klb", {"ID", "MC", "KMC", "XT", "PX"},
                    {{1, "总览", "-1", "1", 1}, {3, "集成电路", "", "1", 2}, {5, "彩电机芯", "", "1", 3}})
            // A column that merely ends in "ID" and is not the library column.
            .exec("alter table qvsj_yh add column PID text");
    }

    // Works on the file by its path and not through db_, so these changes reach the database from
    // outside the program's connection.
    void exec(const char* sql) { testing_support::execSql(path_, QString::fromUtf8(sql)); }

    // count live records of library kid, numbered from the next free ID; XH
    // holds "<prefix>-<n>".
    void addRecords(int count, const char* kid, const char* prefix, const char* sc = "") {
        // sc has three meanings: "" makes a live record, "1" a deleted one, and nullptr an invalid
        // QVariant, which is stored as NULL.
        QList<QVariantList> rows;
        // n starts at 1 on every call, unlike the ID, which continues. XH and ID therefore carry
        // the same number only for the first batch in an empty table. PP is 长虹 throughout, so a
        // search for that brand finds every record added here.
        for (int i = 1; i <= count; ++i)
            rows << QVariantList{QString::fromUtf8(kid), sc ? QVariant(QString::fromUtf8(sc)) : QVariant(),
                                 QStringLiteral("%1-%2").arg(QString::fromUtf8(prefix)).arg(i),
                                 QStringLiteral("长虹"), QStringLiteral("7")};
        testing_support::FixtureDb::open(path_).insert("qvsj_yh", {"KID", "SC", "XH", "PP", "PID"}, rows);
    }

    // Opens the connection on the first call and returns the same one afterwards. EXPECT is used
    // because the fatal ASSERT macros can only stand in functions that return void.
    Database& db() {
        if (!db_.isOpen()) {
            EXPECT_TRUE(db_.open(path_));
        }
        return db_;
    }

    // The clause the search builds for XH and PP, live rows, one library.
    static BoundCondition searchClause(const QString& text, const QString& library,
                                       const QString& deletion = QStringLiteral("SC <> '1'")) {
        // The pattern is bound twice, for XH and for PP, ahead of the library. An empty text gives
        // "%%", which matches any XH or PP that is not NULL.
        const QString pattern = QStringLiteral("%") + text + QStringLiteral("%");
        return BoundCondition(QStringLiteral(" where (XH like ? or PP like ?) and ") + deletion +
                                  QStringLiteral(" and KID = ? ORDER BY ID"),
                              {pattern, pattern, library});
    }

    // Members are destroyed in reverse order, so db_ goes before the directory that holds its
    // file. Keep run_ first.
    TempRunDirectory run_;
    QString path_;
    Database db_;
};

// Despite the name, XH stands in the middle; the record ID is at both ends, as in the main list.
const QStringList kIdOnly = {QStringLiteral("ID"), QStringLiteral("XH"), QStringLiteral("ID")};

// The five batches make 58 records: 30 + 12 live in library 5, 4 deleted, 3 with a NULL flag and 9
// in library 3. The expected counts are sums of these.
TEST_F(PagingDatabase, CountsExactlyTheRowsOfTheUnlimitedStatement) {
    addRecords(30, "5", "TA8759");
    addRecords(12, "5", "LA76810");
    addRecords(4, "5", "TA8759", "1");       // deleted
    addRecords(3, "5", "TA8759", nullptr);   // SC NULL: in neither list
    addRecords(9, "3", "TA8759");            // another library
    ScriptedPrompts prompts;

    struct Case {
        const char* name;
        BoundCondition clause;
        qint64 expected;
    };
    // The brand is found in 30 + 12 = 42 records. Without a library the 9 of library 3 join them,
    // giving 51. The empty clause also takes the 4 deleted and 3 NULL ones, giving 58.
    const Case cases[] = {
        {"hits", searchClause(QStringLiteral("TA87"), QStringLiteral("5")), 30},
        {"letters match without regard to case", searchClause(QStringLiteral("la768"), QStringLiteral("5")), 12},
        {"brand in the second column", searchClause(QStringLiteral("长虹"), QStringLiteral("5")), 42},
        {"no hit", searchClause(QStringLiteral("无此型号"), QStringLiteral("5")), 0},
        {"recycle bin", searchClause(QStringLiteral(""), QStringLiteral("5"), QStringLiteral("SC = '1'")), 4},
        {"no text test, every library", BoundCondition(QStringLiteral(" where  SC <> '1' ORDER BY ID DESC ")), 51},
        {"empty clause", BoundCondition(), 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<qint64> total = countResultRows(db(), QStringLiteral("qvsj_yh"), c.clause);
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(total.has_value());
        EXPECT_EQ(*total, c.expected);
        // The same statement without a limit returns that many rows.
        const auto all = fetchResultRows(db(), QStringLiteral("qvsj_yh"), c.clause, 0, 1000, kIdOnly, kIdOnly);
        ASSERT_TRUE(all.has_value());
        // The page size of 1000 is far above the 58 records in the table, so it cuts nothing off.
        EXPECT_EQ(all->size(), c.expected);
    }
    EXPECT_TRUE(prompts.prompts().empty());
}

TEST_F(PagingDatabase, PagesStepThroughTheHitsAroundThePageSize) {
    // These get the IDs 1 to 201, so the number in XH equals the ID and one firstId can check both
    // cells.
    addRecords(201, "5", "TA8759");
    addRecords(5, "5", "STR-S6709");  // later ids that do not match
    ScriptedPrompts prompts;
    const BoundCondition clause = searchClause(QStringLiteral("TA8759"), QStringLiteral("5"));

    EXPECT_EQ(countResultRows(db(), QStringLiteral("qvsj_yh"), clause), 201);

    // firstId and lastId are only looked at when rows is not 0.
    struct Case {
        int offset;
        int pageSize;
        int rows;
        int firstId;
        int lastId;
    };
    // With 201 hits, offset 150 and size 100 reach hits 151 to 201, which is 51 rows. Offset 201
    // is just past the end and gives an empty list, not a failure. A negative LIMIT means "no
    // limit" in SQLite, so size -1 has to be caught before it gets there.
    const Case cases[] = {
        {0, 200, 200, 1, 200},
        {200, 200, 1, 201, 201},
        {0, 201, 201, 1, 201},
        {201, 200, 0, 0, 0},
        {150, 100, 51, 151, 201},  // the page size changed between turns
        {-50, 3, 3, 1, 3},         // a negative offset reads from the start
        {0, 0, 0, 0, 0},
        {0, -1, 0, 0, 0},          // never "no limit"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " size " << c.pageSize);
        const auto rows = fetchResultRows(db(), QStringLiteral("qvsj_yh"), clause, c.offset, c.pageSize,
                                          kIdOnly, kIdOnly);
        ASSERT_TRUE(rows.has_value());
        // The size is asserted and empty pages are skipped, because first() and last() need a list
        // with at least one row.
        ASSERT_EQ(rows->size(), c.rows);
        if (c.rows == 0) continue;
        EXPECT_EQ(rows->first(), (QStringList{QString::number(c.firstId),
                                              QStringLiteral("TA8759-%1").arg(c.firstId),
                                              QString::number(c.firstId)}));
        EXPECT_EQ(rows->last().first(), QString::number(c.lastId));
        EXPECT_EQ(rows->last().last(), QString::number(c.lastId));
    }

    // Exactly 200 hits fill one page and leave nothing for a second.
    exec("update qvsj_yh set SC = '1' where ID = 201");
    // Marking record 201 as deleted takes it out of the SC <> '1' condition, so the count falls
    // from 201 to 200.
    EXPECT_EQ(countResultRows(db(), QStringLiteral("qvsj_yh"), clause), 200);
    EXPECT_EQ(fetchResultRows(db(), QStringLiteral("qvsj_yh"), clause, 0, 200, kIdOnly, kIdOnly)->size(), 200);
    EXPECT_TRUE(fetchResultRows(db(), QStringLiteral("qvsj_yh"), clause, 200, 200, kIdOnly, kIdOnly)->isEmpty());
    EXPECT_TRUE(prompts.prompts().empty());
}

// The name lookup depends on the exact spelling KID. Other case, a trailing blank or a mere "ID"
// ending gives no lookup table, and the stored value is shown instead.
TEST_F(PagingDatabase, OnlyTheExactKidColumnShowsALibraryName) {
    EXPECT_EQ(findLookupTable(QStringLiteral("KID")), QStringLiteral("klb"));
    for (const char* other : {"Kid", "kid", "PID", "ID", "KID ", "XH", ""})
        EXPECT_EQ(findLookupTable(QString::fromUtf8(other)), QString()) << other;

    // The PID values 5, 3 and 1 are IDs of existing libraries, so a lookup made by mistake would
    // show up as a name in that column.
    exec("insert into qvsj_yh (ID, KID, SC, XH, PID) values (1, '3', '', 'LA7688', '5'),"
         " (2, '42', '', 'LA7688A', '3'), (3, '5', '', 'LA7688B', ''), (4, '', '', 'LA7688C', '1')");
    // The same records with the library column spelled in mixed case.
    exec("create table qvsj_mixed (ID INTEGER PRIMARY KEY, Kid text, SC text, XH text)");
    // The columns are copied by position, so the values of KID land in the column named Kid.
    exec("insert into qvsj_mixed select ID, KID, SC, XH from qvsj_yh");
    ScriptedPrompts prompts;

    // KID and PID stand side by side, so one row shows both a looked-up cell and a plain one.
    const QStringList fields = {QStringLiteral("ID"), QStringLiteral("XH"), QStringLiteral("KID"),
                                QStringLiteral("PID"), QStringLiteral("ID")};
    const auto rows = fetchResultRows(db(), QStringLiteral("qvsj_yh"),
                                      BoundCondition(QStringLiteral(" ORDER BY ID")), 0, 200, fields, fields);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 4);
    EXPECT_EQ(rows->at(0), (QStringList{"1", "LA7688", "集成电路", "5", "1"}));
    // An ID without a library gives an empty cell, not the raw "42", and raises no error box.
    EXPECT_EQ(rows->at(1), (QStringList{"2", "LA7688A", "", "3", "2"}));  // no library 42
    EXPECT_EQ(rows->at(2), (QStringList{"3", "LA7688B", "彩电机芯", "", "3"}));
    EXPECT_EQ(rows->at(3), (QStringList{"4", "LA7688C", "", "1", "4"}));

    const QStringList mixed = {QStringLiteral("ID"), QStringLiteral("Kid"), QStringLiteral("ID")};
    const auto stored = fetchResultRows(db(), QStringLiteral("qvsj_mixed"),
                                        BoundCondition(QStringLiteral(" ORDER BY ID")), 0, 200, mixed, mixed);
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 4);
    // The plain "3" is expected here; a lookup would have turned it into 集成电路.
    EXPECT_EQ(stored->at(0), (QStringList{"1", "3", "1"}));
    EXPECT_EQ(stored->at(1), (QStringList{"2", "42", "2"}));
    EXPECT_TRUE(prompts.prompts().empty());
}

// The first entry of the field list only holds a place. Although it names XH, the cell shows the
// ID 17, while the second entry, also XH, shows the model.
TEST_F(PagingDatabase, FirstColumnIsTheRecordIdWhateverItsField) {
    exec("insert into qvsj_yh (ID, KID, SC, XH) values (17, '5', '', 'TDA8362')");
    ScriptedPrompts prompts;
    // listFields decides how many cells a row gets; the first is always the ID.
    const QStringList grid = {QStringLiteral("XH"), QStringLiteral("XH"), QStringLiteral("ID")};
    const auto rows = fetchResultRows(db(), QStringLiteral("qvsj_yh"), BoundCondition(), 0, 10, grid, grid);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->first(), (QStringList{"17", "TDA8362", "17"}));
}

TEST_F(PagingDatabase, AFailingStatementShowsOneErrorBoxAndGivesNothing) {
    addRecords(3, "5", "TA8759");
    // The unknown column makes the statement fail, while the bound value still matches its single
    // question mark.
    const BoundCondition bad(QStringLiteral(" where NOSUCH like ? and SC <> '1' ORDER BY ID"), {QStringLiteral("%a%")});
    const QString expected = kErrorBoxStart + QStringLiteral("no such column: NOSUCH");

    {
        // A fresh ScriptedPrompts in each block keeps its messages apart, so each list can be
        // compared as a whole.
        ScriptedPrompts prompts;
        prompts.answerMessage();
        EXPECT_FALSE(countResultRows(db(), QStringLiteral("qvsj_yh"), bad).has_value());
        EXPECT_EQ(prompts.messages(), QStringList{expected});
        // Fatal, because front() below needs an entry.
        ASSERT_EQ(prompts.prompts().size(), 1u);
        EXPECT_EQ(prompts.prompts().front().buttons, dialog::Buttons::Ok);
        EXPECT_EQ(prompts.prompts().front().title, QString());
    }
    {
        ScriptedPrompts prompts;
        prompts.answerMessage();
        // The page statement must fail with the same text as the count, and with no value instead
        // of an empty list. An empty list would read as "no hits".
        EXPECT_FALSE(fetchResultRows(db(), QStringLiteral("qvsj_yh"), bad, 0, 200, kIdOnly, kIdOnly).has_value());
        EXPECT_EQ(prompts.messages(), QStringList{expected});
    }
    {
        // A record table that does not exist fails the same way.
        ScriptedPrompts prompts;
        prompts.answerMessage();
        // The clause is empty, so the missing table is the only thing that can fail, and its name
        // appears in the brackets.
        EXPECT_FALSE(countResultRows(db(), QStringLiteral("qvsj_gone"), BoundCondition()).has_value());
        EXPECT_EQ(prompts.messages(),
                  QStringList{QStringLiteral("  [qvsj_gone] \r\n\r\n\r\n详细提示：\r\n\r\nno such table: qvsj_gone")});
    }
}

// A failed lookup differs from a failed page statement: it costs one cell, and the ID after it is
// still filled in.
TEST_F(PagingDatabase, AFailingNameLookupLeavesItsCellEmptyAndTheFillGoesOn) {
    addRecords(2, "3", "TA8759");
    // The table is dropped before db() is first called, so the program's connection never sees
    // klb.
    exec("drop table klb");
    ScriptedPrompts prompts;
    prompts.answerMessage().answerMessage();  // one lookup box per row
    const QStringList fields = {QStringLiteral("ID"), QStringLiteral("KID"), QStringLiteral("ID")};
    const auto rows = fetchResultRows(db(), QStringLiteral("qvsj_yh"), BoundCondition(), 0, 200, fields, fields);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->at(0), (QStringList{"1", "", "1"}));
    EXPECT_EQ(rows->at(1), (QStringList{"2", "", "2"}));
    // Both records name library 3, yet two boxes come up: a failed lookup is tried again for the
    // next row.
    ASSERT_EQ(prompts.messages().size(), 2);
    // The lookup's box has an extra phrase after the table name, so kErrorBoxStart does not fit
    // here.
    EXPECT_TRUE(prompts.messages().first().startsWith(QStringLiteral("  [klb] 数据查询失败！\r\n\r\n\r\n详细提示：\r\n\r\n")));
}

}  // namespace
