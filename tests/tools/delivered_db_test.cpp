// Checks of the delivered qvdata.kdb: the schema the program relies on, its
// fixed rows, the column definitions and the stored records. The program
// creates no tables and no fixed rows, so a fault here breaks it at run time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <map>
#include <memory>
#include <regex>
#include <set>

#include "platform/text.h"
#include "sqlite_reader.h"

using tools_test::Row;
using tools_test::SqliteReader;

namespace {

// The tests share one reader, opened before the first test of the suite and released after the
// last. They reach it through a const reference, and db() dereferences the pointer unchecked, so
// it works only between those two points.
class DeliveredDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = std::make_unique<SqliteReader>(QM_DELIVERED_DB); }
    static void TearDownTestSuite() { db_.reset(); }
    const SqliteReader& db() const { return *db_; }

    // Column name -> declared type, and the primary-key column.
    struct Columns {
        std::map<std::string, std::string> types;
        std::string primaryKey;
    };
    Columns columnsOf(const std::string& table) const {
        Columns out;
        for (const Row& r : db().rows("SELECT name, type, pk FROM pragma_table_info(?)", {table})) {
            out.types[*r[0]] = *r[1];
            // pk is 0 for a column outside the key and otherwise its position within the key, so 1
            // marks the sole or first key column.
            if (*r[2] == "1") out.primaryKey = *r[0];
        }
        return out;
    }

    static std::unique_ptr<SqliteReader> db_;
};

std::unique_ptr<SqliteReader> DeliveredDatabase::db_;

QStringList settingsFields(const SqliteReader& db) {
    return text::split(QString::fromStdString(db.value("SELECT XX1 FROM xt WHERE BH = '9998'")),
                       QStringLiteral("┞"));
}

TEST_F(DeliveredDatabase, TablesHaveTheColumnsAndTypesThatTheProgramUses) {
    const std::map<std::string, std::vector<std::string>> required = {
        {"ygsj", {"ID", "MM"}},
        {"xt", {"ID", "BH", "MC", "XX1", "BB", "Build", "RQ", "bulid"}},
        {"klb", {"ID", "MC", "KMC", "XT", "PX"}},
        {"dylm", {"ID", "KID", "LM", "MC", "SZMC", "XS", "LPZ", "LK", "PX", "DYXS"}},
        {"qvsj", {"ID", "KID", "SC", "XH", "PP", "LB", "YJ", "WJM", "BZ"}},
        {"qvsj_yh", {"ID", "KID", "SC", "XH", "PP", "LB", "YJ", "WJM", "BZ"}},
        {"dqxh", {"ID", "LBBM", "MC", "SPYM", "BZ", "PX", "SC", "PP", "LB"}},
    };
    // The listed names are a minimum: a further column does not fail the name check, but its type
    // still has to follow the rule below.
    for (const auto& [table, names] : required) {
        SCOPED_TRACE(table);
        const Columns columns = columnsOf(table);
        EXPECT_EQ(columns.primaryKey, "ID");
        for (const std::string& name : names) EXPECT_TRUE(columns.types.count(name)) << name;
        // Every ID is the row id, every PX an integer, every other column text.
        for (const auto& [name, type] : columns.types) {
            const std::string expected = name == "ID" || name == "PX" ? "INTEGER" : "TEXT";
            EXPECT_EQ(type, expected) << name;
        }
    }
    // "Build" and "bulid" are two columns, not one spelled twice.
    EXPECT_EQ(columnsOf("xt").types.size(), 8u);
    // The two record tables have the same shape.
    EXPECT_EQ(columnsOf("qvsj").types, columnsOf("qvsj_yh").types);
}

TEST_F(DeliveredDatabase, VersionRowIsTheFirstRowOfXt) {
    // The upgrade window and the restore read the first row that a plain
    // select gives; it must be the version row with the format stamp.
    const auto first = db().rows("SELECT BH, bulid, BB, Build, RQ FROM xt");
    // An assertion, because front() on an empty result would be undefined.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front()[0], "9999");
    EXPECT_EQ(first.front()[1], "090510");
    // Columns 2 to 4 are BB, Build and RQ; value_or turns NULL into an empty text, so NULL fails
    // as well.
    for (int c = 2; c <= 4; ++c) EXPECT_FALSE(first.front()[static_cast<std::size_t>(c)].value_or("").empty());
    // SQL promises no order without ORDER BY, so the lowest ID is checked separately from the
    // plain select above.
    EXPECT_EQ(db().value("SELECT BH FROM xt ORDER BY ID LIMIT 1"), "9999");
    EXPECT_EQ(db().count("SELECT count(*) FROM xt WHERE BH = '9999'"), 1);
}

TEST_F(DeliveredDatabase, SettingsRowHoldsTwentyFourFieldsWithTheFixedTexts) {
    EXPECT_EQ(db().count("SELECT count(*) FROM xt WHERE BH = '9998'"), 1);
    const std::string stored = db().value("SELECT XX1 FROM xt WHERE BH = '9998'");
    const std::string separator = "┞";
    // The size is checked first because the subtraction below is unsigned and would wrap around on
    // a shorter text.
    ASSERT_GE(stored.size(), separator.size());
    EXPECT_EQ(stored.substr(stored.size() - separator.size()), separator) << "every field is followed by the separator";

    const QStringList fields = settingsFields(db());
    // The checks below index up to fields[23], so a wrong count has to end the test here.
    ASSERT_EQ(fields.size(), 24);
    // Keys count fields from 1, so 16 is compared with fields[15]. Several values look like
    // expressions, but they are the literal stored texts and nothing evaluates them. Numbers left
    // out of the map may hold other texts.
    const std::map<int, QString> expected = {
        {7, "机号天数编辑框.内容"},
        {8, "回访时限编辑框.内容"},
        {9, "回访问题1编辑框.内容"},
        {10, "回访问题2编辑框.内容"},
        {11, "回访问题3编辑框.内容"},
        {13, "到文本 (模糊查询选择框.选中)"},
        {14, "到文本 (输入发件日期选择框.选中)"},
        {15, "c"},
        {16, "12"},   // grid font size
        {17, ""},     // no drawing folder yet: the first save asks for one
        {18, "到文本 (起用来电选择框.选中)"},
        {19, "电话线路类型列表框.取项目文本 (电话线路类型列表框.现行选中项)"},
        {23, "200"},  // rows per page
        {24, " 到文本 (受理员不选择框.选中)"},
    };
    for (const auto& [number, value] : expected) EXPECT_EQ(fields[number - 1], value) << "field " << number;
    EXPECT_FALSE(fields[0].isEmpty()) << "unit name";
    // The strict and loose radios are one choice: exactly one of them is ticked.
    EXPECT_NE(text::isTrue(fields[19]), text::isTrue(fields[20]));
}

TEST_F(DeliveredDatabase, OptionRowsFollowTheVersionRowAndHoldAFlag) {
    const auto options = db().rows("SELECT ID, MC, XX1 FROM xt WHERE BH LIKE '9997%' ORDER BY ID");
    ASSERT_FALSE(options.empty());
    // count() serves here to read a single number: the ID of the version row, not a number of
    // rows.
    const long long versionId = db().count("SELECT ID FROM xt WHERE BH = '9999'");
    bool unlisted = false;
    for (const Row& r : options) {
        // A higher ID keeps the option rows behind the version row when xt is read in ID order.
        EXPECT_GT(std::stoll(*r[0]), versionId);
        EXPECT_TRUE(r[2] == "真" || r[2] == "") << *r[2];
        if (r[1].value_or("").empty()) unlisted = true;
    }
    EXPECT_TRUE(unlisted) << "one option row without caption, which the settings window does not list";
}

TEST_F(DeliveredDatabase, LoginNeedsNoPasswordAndAccountOneExists) {
    // The text must be empty and not NULL: NULL = '' is not true in SQL, so a NULL MM would give 0
    // here.
    EXPECT_EQ(db().count("SELECT count(*) FROM ygsj WHERE ID = 1 AND MM = ''"), 1);
    EXPECT_EQ(db().count("SELECT count(*) FROM ygsj WHERE MM <> ''"), 0);
}

TEST_F(DeliveredDatabase, LibrariesHoldTheFixedRows) {
    EXPECT_EQ(db().rows("SELECT KMC, XT FROM klb WHERE ID = 1"), (std::vector<Row>{{"-1", "1"}}));
    EXPECT_EQ(db().count("SELECT count(*) FROM klb WHERE KMC = '-1'"), 1);
    EXPECT_EQ(db().value("SELECT MC FROM klb WHERE ID = 3"), "集成电路");
    EXPECT_EQ(db().value("SELECT MC FROM klb WHERE ID = 4"), "总线调整");
    // The main window finds a library by its tab caption with the blanks removed.
    for (const Row& r : db().rows("SELECT MC FROM klb")) {
        // Ends the test on NULL, since the lines below dereference the value.
        ASSERT_TRUE(r[0]);
        EXPECT_FALSE(r[0]->empty());
        EXPECT_EQ(r[0]->find(' '), std::string::npos) << *r[0];
        // This is the full-width blank used in Chinese text; the line above covers the ASCII one.
        EXPECT_EQ(r[0]->find("　"), std::string::npos) << *r[0];
    }
    // Equal counts mean that no two libraries share a name, so a caption leads to one library.
    // DISTINCT skips NULL, which the loop above has already ruled out.
    EXPECT_EQ(db().count("SELECT count(DISTINCT MC) FROM klb"), db().count("SELECT count(*) FROM klb"));
    EXPECT_GE(db().count("SELECT count(*) FROM klb WHERE KMC <> '-1'"), 4);
    EXPECT_GE(db().count("SELECT count(*) FROM klb WHERE XT <> '1'"), 1) << "a library without a tab";
}

TEST_F(DeliveredDatabase, EveryDefinedColumnExistsInBothRecordTables) {
    const auto system = columnsOf("qvsj").types, user = columnsOf("qvsj_yh").types;
    // LM holds names of record columns. The map lookup is case-sensitive, so the spelling must
    // agree exactly with the table's, although SQLite itself ignores case in column names.
    for (const Row& r : db().rows("SELECT DISTINCT LM FROM dylm")) {
        ASSERT_TRUE(r[0]);
        EXPECT_TRUE(system.count(*r[0])) << *r[0];
        EXPECT_TRUE(user.count(*r[0])) << *r[0];
    }
}

TEST_F(DeliveredDatabase, ColumnDefinitionsAreWellFormed) {
    // Each token brings both of its commas: ",3,,XS," matches and so does an empty text, but
    // ",3,XS," does not, because XS lacks a comma of its own in front.
    const std::regex tokens("^(,[^,]+,)*$");
    const std::regex number("^[0-9]*$");
    const auto definitions = db().rows("SELECT KID, LM, XS, LPZ, LK, DYXS, typeof(KID), typeof(LK) FROM dylm");
    ASSERT_FALSE(definitions.empty());
    for (const Row& r : definitions) {
        SCOPED_TRACE(r[0].value_or("?") + " " + r[1].value_or("?"));
        // KID is a text and klb.ID an integer; SQLite applies the column's numeric affinity to the
        // comparison, so '3' finds library 3.
        EXPECT_EQ(db().count("SELECT count(*) FROM klb WHERE ID = ?", {r[0].value_or("")}), 1);
        EXPECT_TRUE(std::regex_match(r[2].value_or(""), tokens)) << "each view token framed by commas";
        EXPECT_TRUE(std::regex_match(r[3].value_or(""), std::regex("^[*@]*$")));
        EXPECT_TRUE(std::regex_match(r[4].value_or(""), number)) << "width";
        EXPECT_TRUE(std::regex_match(r[5].value_or(""), number)) << "editor height";
        // Library ids and widths are texts: the statements bind them as texts.
        EXPECT_EQ(r[6], "text");
        EXPECT_EQ(r[7], "text");
        // A packed column must not become an editor field, or a save would
        // write the field box and the packed grid into the same column.
        const bool editorField = r[2].value_or("").find("," + r[0].value_or("") + ",") != std::string::npos &&
                                 r[3].value_or("").find('*') != std::string::npos;
        // A definition counts as an editor field when XS contains its own library's token and LPZ
        // contains a star. With KID 3, XS ",3," and LPZ "*" both hold, which is refused for YJ and
        // WJM; XS ",XS," alone is accepted.
        if (r[1] == "YJ" || r[1] == "WJM") {
            EXPECT_FALSE(editorField);
        }
    }
}

TEST_F(DeliveredDatabase, EveryShownLibraryListsColumnsUnderItsOwnToken) {
    for (const Row& library : db().rows("SELECT ID FROM klb WHERE XT = '1'")) {
        const std::string id = *library[0];
        SCOPED_TRACE("library " + id);
        // The commas belong to the pattern: for library 1 it is "%,1,%", which does not match a
        // token such as ",10,".
        EXPECT_GE(db().count("SELECT count(*) FROM dylm WHERE KID = ? AND XS LIKE ?", {id, "%," + id + ",%"}), 2);
        EXPECT_GE(db().count("SELECT count(*) FROM dylm WHERE KID = ? AND XS LIKE '%,XS,%'", {id}), 1);
    }
    // The overview grid shows the library of each record.
    EXPECT_EQ(db().count("SELECT count(*) FROM dylm WHERE KID = '1' AND LM = 'KID' AND XS LIKE '%,1,%'"), 1);
    // The pin and adjustment tables show in the detail pane.
    EXPECT_EQ(db().count("SELECT count(*) FROM dylm WHERE KID = '3' AND LM = 'YJ' AND XS LIKE '%,XS,%'"), 1);
    EXPECT_EQ(db().count("SELECT count(*) FROM dylm WHERE KID = '4' AND LM = 'YJ' AND XS LIKE '%,XS,%'"), 1);
}

TEST_F(DeliveredDatabase, RecordsBelongToLibrariesAndCarryADeletionFlag) {
    EXPECT_GE(db().count("SELECT count(*) FROM qvsj"), 200);
    for (const char* table : {"qvsj", "qvsj_yh"}) {
        SCOPED_TRACE(table);
        const std::string t = table;
        // With ID cast to text the comparison is between texts, so a KID of '03' would not pass
        // for library 3. Library 1 is left out of the list, so no record may belong to it. A NULL
        // KID slips through NOT IN, but the typeof check below counts it.
        EXPECT_EQ(db().count("SELECT count(*) FROM " + t + " WHERE KID NOT IN (SELECT CAST(ID AS TEXT) FROM klb WHERE ID > 1)"),
                  0);
        // NULL needs its own test because NULL NOT IN (...) yields NULL, and such a row would not
        // be counted.
        EXPECT_EQ(db().count("SELECT count(*) FROM " + t + " WHERE SC IS NULL OR SC NOT IN ('', '1')"), 0);
        EXPECT_EQ(db().count("SELECT count(*) FROM " + t + " WHERE typeof(KID) <> 'text' OR typeof(XH) <> 'text'"), 0);
        // Every shown ordinary library has live records to list.
        for (const Row& library : db().rows("SELECT ID FROM klb WHERE XT = '1' AND ID > 1"))
            EXPECT_GE(db().count("SELECT count(*) FROM " + t + " WHERE KID = ? AND SC <> '1'", {*library[0]}), 1)
                << "library " << *library[0];
    }
    EXPECT_GE(db().count("SELECT count(*) FROM qvsj_yh WHERE SC = '1'"), 1);
}

TEST_F(DeliveredDatabase, PackedTablesHaveTheirCellCounts) {
    struct Column {
        std::string column;
        std::string library;  // "" = every library
        std::size_t cells;
    };
    // The cell count of YJ depends on the library, 6 for library 3 and 4 for library 4, so these
    // entries add a KID filter to the query. WJM has 2 cells everywhere and is read without the
    // filter.
    const std::vector<Column> columns = {{"YJ", "3", 6}, {"YJ", "4", 4}, {"WJM", "", 2}};
    for (const char* table : {"qvsj", "qvsj_yh"}) {
        for (const Column& c : columns) {
            SCOPED_TRACE(std::string(table) + " " + c.column + " " + c.library);
            std::string sql = "SELECT ID, " + c.column + " FROM " + table + " WHERE " + c.column + " <> ''";
            std::vector<std::string> values;
            if (!c.library.empty()) {
                sql += " AND KID = ?";
                values.push_back(c.library);
            }
            const auto records = db().rows(sql, values);
            // Without this check a query that finds nothing would let the loop below pass without
            // testing a record.
            EXPECT_FALSE(records.empty());
            for (const Row& r : records) {
                // Dereferencing is possible because the query's <> '' condition drops NULL along
                // with the empty text.
                const auto packed = tools_test::readPacked(*r[1]);
                EXPECT_TRUE(packed.wellFormed) << "record " << *r[0];
                EXPECT_FALSE(packed.rows.empty()) << "record " << *r[0];
                for (const auto& row : packed.rows) EXPECT_EQ(row.size(), c.cells) << "record " << *r[0];
            }
        }
    }
}

TEST_F(DeliveredDatabase, StoredDrawingsAreShippedWithTheProgram) {
    const QDir shipped(QStringLiteral(QM_SOURCE_DIR "/resources/drawings"));
    for (const char* table : {"qvsj", "qvsj_yh"}) {
        SCOPED_TRACE(table);
        int single = 0, several = 0;
        for (const Row& r : db().rows(std::string("SELECT ID, WJM FROM ") + table + " WHERE WJM <> ''")) {
            const auto packed = tools_test::readPacked(*r[1]);
            (packed.rows.size() == 1 ? single : several) += 1;
            for (const auto& row : packed.rows) {
                // Must stop the test, since row[0] and row[1] are read next: the drawing name and
                // its path.
                ASSERT_EQ(row.size(), 2u);
                EXPECT_FALSE(row[0].empty()) << "drawing name of record " << *r[0];
                const QFileInfo path(QString::fromStdString(row[1]));
                EXPECT_TRUE(path.isAbsolute()) << row[1];
                EXPECT_EQ(path.dir().dirName(), "drawings") << row[1];
                // Only the file name is looked up among the shipped drawings. The folders above
                // "drawings" in the stored absolute path may differ from those of the source tree.
                EXPECT_TRUE(shipped.exists(path.fileName())) << row[1];
            }
        }
        EXPECT_GE(single, 1);
        EXPECT_GE(several, 1);
    }
}

TEST_F(DeliveredDatabase, CatalogModelsNameExistingBrandsAndCategories) {
    for (const char* kind : {"1001", "1002", "1003"})
        EXPECT_GE(db().count("SELECT count(*) FROM dqxh WHERE LBBM = ? AND SC = ''", {kind}), 3) << kind;
    EXPECT_EQ(db().count("SELECT count(*) FROM dqxh WHERE LBBM NOT IN ('1001', '1002', '1003')"), 0);
    // Counts the 1003 rows that break a reference: PP must be the MC of some 1001 row, and LB the
    // MC of some 1002 row. One broken reference is enough to count the row.
    EXPECT_EQ(db().count("SELECT count(*) FROM dqxh WHERE LBBM = '1003' AND (PP NOT IN (SELECT MC FROM dqxh "
                         "WHERE LBBM = '1001') OR LB NOT IN (SELECT MC FROM dqxh WHERE LBBM = '1002'))"),
              0);
    EXPECT_EQ(db().count("SELECT count(*) FROM dqxh WHERE SC IS NULL OR SC NOT IN ('', '1')"), 0);
    EXPECT_GE(db().count("SELECT count(*) FROM dqxh WHERE SC = '1'"), 1);
    // Both forms of PX must occur, unset and integer; typeof looks at the stored value, not at the
    // declared column type.
    EXPECT_GE(db().count("SELECT count(*) FROM dqxh WHERE PX IS NULL"), 1);
    EXPECT_GE(db().count("SELECT count(*) FROM dqxh WHERE typeof(PX) = 'integer'"), 1);
    // The plus demands at least one character, so a NULL or empty SPYM fails. "AB-12" matches and
    // "ab" does not; the hyphen stands last in the brackets to be taken literally.
    const std::regex mnemonic("^[A-Z0-9/()-]+$");
    for (const Row& r : db().rows("SELECT MC, SPYM FROM dqxh"))
        EXPECT_TRUE(std::regex_match(r[1].value_or(""), mnemonic)) << r[0].value_or("") << " " << r[1].value_or("");
}

}  // namespace
