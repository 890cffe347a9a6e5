/*
 * Checks how the definition loaders turn rows of small fixture tables into lists. SetUp writes the
 * klb and dylm rows and then opens the same file in db; the tests pass db to a loader together
 * with a condition or a table name. A result that tests false stands for a failed statement, so
 * each result is asserted before anything is read through it.
 */
#include <gtest/gtest.h>

#include "data/definitions.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"

namespace {

using testing_support::FixtureDb;

class DefinitionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FixtureDb(run.file("qvdata.kdb"))
            .insert("klb", {"ID", "MC", "KMC", "XT", "PX"}, {{1, "总览", "-1", "1", 9}, {3, "集成电路", "", "1", 1}})
            .insert("dylm", {"ID", "KID", "LM", "SZMC", "XS", "LPZ", "LK", "PX", "DYXS"},
                    {{1, "3", "XH", "型号", ",3,,XS,", "*@", "100", "2", "20"},
                     {2, "3", "PP", "品牌", ",13,", "*", "80", "10", ""},
                     {3, "3", "LB", "类别", ",XS,,3,", "*", "70", "9", "60"},
                     {4, "5", "XH", "型号", ",5,", "*", "70", "1", QVariant()}});
        ASSERT_TRUE(db.open(run.file("qvdata.kdb")));
    }
    testing_support::TempRunDirectory run;
    Database db;
};

TEST_F(DefinitionsTest, DefinitionsWithATokenComeInNumericOrder) {
    const auto rows = loadColumnDefinitions(db, definition_condition::withToken("3", "3", true));
    ASSERT_TRUE(rows);
    // Rows 1 and 3 remain: row 4 holds its own token but has KID 5.
    ASSERT_EQ(rows->size(), 2);  // ",13," does not hold the token 3
    EXPECT_EQ(rows->at(0).column, "XH");
    EXPECT_EQ(rows->at(1).column, "LB");
    EXPECT_EQ(rows->at(1).order, "9");
    EXPECT_EQ(rows->at(1).boxHeight, "60");
    EXPECT_TRUE(rows->at(0).hasToken("XS"));
    // Tokens are compared whole, so the X inside XS does not count.
    EXPECT_FALSE(rows->at(0).hasToken("X"));

    const auto bySecondToken = loadColumnDefinitions(db, definition_condition::withToken("3", "XS", true));
    ASSERT_TRUE(bySecondToken);
    // The place of a token in the list does not matter: ",3,,XS," and ",XS,,3," both match.
    EXPECT_EQ(bySecondToken->size(), 2);
}

TEST_F(DefinitionsTest, LibrariesAndAFailedStatement) {
    const auto libraries = loadLibraries(db, BoundCondition("XT = ? order by PX", {"1"}));
    ASSERT_TRUE(libraries);
    ASSERT_EQ(libraries->size(), 2);
    // PX 1 puts row 3 ahead of row 1, which has PX 9.
    EXPECT_EQ(libraries->at(0).name, "集成电路");
    EXPECT_TRUE(libraries->at(1).isOverview());

    EXPECT_FALSE(loadColumnDefinitions(db, BoundCondition("NOSUCH = ?", {"1"})));
    EXPECT_FALSE(db.lastError().isEmpty());
}

TEST_F(DefinitionsTest, RecordTableColumnsComeFromTheTableItself) {
    const auto columns = recordTableColumns(db, "qvsj_yh");
    ASSERT_TRUE(columns);
    EXPECT_TRUE(columns->contains("XH"));
    EXPECT_TRUE(columns->contains("GZXX"));
    EXPECT_FALSE(columns->contains("1) or (1"));
    EXPECT_FALSE(recordTableColumns(db, "no_such_table"));
}

}  // namespace
