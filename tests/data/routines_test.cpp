// The shared routines: one value, the WHERE normaliser and the error box.
#include <gtest/gtest.h>

#include "data/routines.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"

using testing_support::FixtureDb;
using testing_support::ScriptedPrompts;
using testing_support::TempRunDirectory;

namespace {

const QString kDetail = QStringLiteral("\r\n\r\n\r\n详细提示：\r\n\r\n");

class RoutinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = run.file("qvdata.kdb");
        FixtureDb(path)
            .insert("klb", {"ID", "MC", "KMC", "XT", "PX"},
                    {{1, "总览", "-1", "1", 1}, {3, "集成电路", "", "1", 2}, {4, "O'Neil", "", "1", 3},
                     {5, "", "", "1", 4}})
            .insert("dqxh", {"ID", "LBBM", "MC", "PX"},
                    {{1, "1001", "长虹", 2}, {2, "1002", "彩电", 1}, {3, "1001", "康佳", 10}, {4, "1001", "海信", 9}});
        ASSERT_TRUE(db.open(path));
    }
    TempRunDirectory run;
    Database db;
    RecordSet shared;
};

TEST(NormalizeWhereClause, WorkedCases) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {" and KID = ?", " where  KID = ?"},          // the space after "and" stays
        {"and KID = ?", " where  KID = ?"},
        {"KID = ?", " where KID = ?"},                // a column name first
        {" where KID = ?", " where KID = ?"},
        {" order by PX", " order by PX"},
        {"  w h e r e ID = ?", "  w h e r e ID = ?"},  // spaces inside the keyword do not matter
        {" a n d KID = ?", " where  KID = ?"},
        {" ORDER BY PX", " where  ORDER BY PX"},      // capitals are not recognised
        {" AND KID = ?", " where  AND KID = ?"},
        {"where ID = ?", "where ID = ?"},
        {"ID = ? and MC = ?", " where ID = ? and MC = ?"},  // "and" further on is left alone
        {"band = ?", " where band = ?"},
        {"名称 = ? and ID = ?", " where 名称 = ? and ID = ?"},
    };
    for (const auto& c : cases) {
        BoundCondition condition(QString::fromUtf8(c.in), {QString("v")});
        const BoundCondition& result = normalizeWhereClause(condition);
        EXPECT_EQ(&result, &condition);
        EXPECT_EQ(condition.text, QString::fromUtf8(c.out)) << "input: [" << c.in << "]";
        EXPECT_EQ(condition.values, QVariantList{QString("v")}) << "values must not change";
    }
}

TEST_F(RoutinesTest, QueryOneValueReadsTheFirstSelectedRow) {
    ScriptedPrompts prompts;  // any box fails the test
    // No row: "" and no box.
    EXPECT_EQ(queryOneValue(db, "klb", "MC", BoundCondition("ID = ?", {QString("99")})), QString());
    // A leading "and" runs as a WHERE clause; the caller's condition keeps the normalised form.
    BoundCondition c(" and ID = ?", {QString("3")});
    EXPECT_EQ(queryOneValue(db, "klb", "MC", c), "集成电路");
    EXPECT_EQ(c.text, " where  ID = ?");
    // The empty condition reads the first row of the table.
    BoundCondition none;
    EXPECT_EQ(queryOneValue(db, "klb", "MC", none), "总览");
    EXPECT_TRUE(none.text.isEmpty());
    // A value holding an apostrophe is matched like any other.
    EXPECT_EQ(queryOneValue(db, "klb", "ID", BoundCondition("MC = ?", {QString("O'Neil")})), "4");
    // An empty value reads like no row.
    EXPECT_EQ(queryOneValue(db, "klb", "MC", BoundCondition("ID = ?", {5})), QString());
    EXPECT_TRUE(prompts.prompts().empty());
}

TEST_F(RoutinesTest, QueryOneValueFailureShowsExactlyOneBox) {
    ScriptedPrompts prompts;
    prompts.answerMessage();
    EXPECT_EQ(queryOneValue(db, "nosuch", "MC", BoundCondition("ID = ?", {1})), QString());
    ASSERT_EQ(prompts.prompts().size(), 1u);
    const auto& p = prompts.prompts().front();
    EXPECT_EQ(p.text, "  [nosuch] 数据查询失败！" + kDetail + "no such table: nosuch");
    EXPECT_EQ(p.buttons, dialog::Buttons::Ok);
    EXPECT_TRUE(p.title.isEmpty());
}

TEST_F(RoutinesTest, ReportWithoutContextOrMessage) {
    ScriptedPrompts prompts;
    prompts.answerMessage();
    db.execute("select * from nosuch2");
    EXPECT_EQ(reportDatabaseError(db), 0);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().front(), "  [] " + kDetail + "no such table: nosuch2");
}

}  // namespace
