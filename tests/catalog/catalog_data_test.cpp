/*
 * Runs the catalog's list conditions, order exchange and save functions on table dqxh of a fixture
 * database. The fixture builds a new database for each TEST_F, so a test may change rows, add
 * triggers or drop the table without cleaning up. Calls go through appState().db(), while readRows
 * and readBack check the outcome by the database's path. Triggers that raise an abort make one
 * chosen statement fail, which shows whether the steps before it are undone.
 */
#include "catalog/catalog_data.h"

#include "catalog_fixture.h"
#include "data/definitions.h"

namespace {

using catalog_test::CatalogTest;

// A failed load and a load without rows both give an empty list here, so a test that expects no
// names needs has_value() to tell them apart.
QStringList names(const std::optional<QList<CatalogItem>>& items) {
    QStringList out;
    if (items)
        for (const CatalogItem& i : *items) out << i.name;
    return out;
}

// The search text is UTF-8 and goes through QString::fromUtf8; expected holds the names in the
// order the list must show them.
struct ListCase {
    const char* search;
    bool deleted;
    const char* kind;
    QStringList expected;
};

TEST_F(CatalogTest, ListConditionFiltersByTextDeletionAndKindInStoredOrder) {
    // "C" also occurs in TCL, but its NULL SC keeps that row out, so only 长虹 (CH) is left. "_J"
    // needs one character before the J: KJ fits, and 康佳 is found.
    const ListCase cases[] = {
        // PX NULL first, then 0, 1, 3; the row without texts, the deleted one
        // and the one with a NULL SC are missing.
        {"", false, "1001", {"厦华", "熊猫", "康佳", "长虹"}},
        {"", true, "1001", {"金星"}},
        {"C", false, "1001", {"长虹"}},            // SPYM
        {"国产", false, "1001", {"长虹"}},         // BZ
        {"%", false, "1002", {"彩电", "空调"}},    // a wildcard stays a wildcard
        {"_J", false, "1001", {"康佳"}},
        {"", false, "1003", {"SF2111", "P2171", "X1"}},
        {"", false, "0", {}},
    };
    for (const ListCase& c : cases) {
        const auto items = loadCatalogItems(appState().db(), catalog::listCondition(QString::fromUtf8(c.search),
                                                                                    c.deleted, c.kind));
        // Kind "0" expects no names, so without this check a failed query would pass as its empty
        // list.
        ASSERT_TRUE(items.has_value());
        EXPECT_EQ(names(items), c.expected) << c.search << " " << c.kind;
    }
}

TEST_F(CatalogTest, PickerConditionOffersDeletedItemsAndSearchesNameAndMnemonicOnly) {
    struct Case {
        const char* kind;
        const char* search;
        QStringList expected;
    };
    // The unfiltered brands follow PX: NULL, 0, 1, 3, then TCL with 5 and 金星 with 7. The row
    // without texts (PX 2) is missing here too. "国产" occurs only in the BZ of 长虹, so it must find
    // nothing.
    const Case cases[] = {
        // TCL's NULL SC and 金星's deletion do not matter here.
        {"1001", "", {"厦华", "熊猫", "康佳", "长虹", "TCL", "金星"}},
        {"1001", "国产", {}},  // BZ is not searched
        {"1001", "XH", {"厦华"}},
        {"1002", "", {"彩电", "空调", "冰箱"}},
        {"1003", "2", {"SF2111", "P2171"}},
    };
    for (const Case& c : cases) {
        const auto items =
            loadCatalogItems(appState().db(), catalog::pickerCondition(c.kind, QString::fromUtf8(c.search)));
        EXPECT_EQ(names(items), c.expected) << c.kind << " " << c.search;
    }
}

// The arguments are the numbers of the upper and the lower row before the move. movedUp is the
// smaller of the two and goes to the item that ends above; movedDown is the larger, or one more
// when both are equal. For 9 and 2 that gives 2 and 9, for 4 and 4 it gives 4 and 5.
TEST(CatalogOrder, TheItemThatEndsAboveTakesTheSmallerNumberAndEqualNumbersSplit) {
    struct Case {
        double upper, lower, movedUp, movedDown;
    };
    const Case cases[] = {
        {1, 2, 1, 2},    // consecutive: the numbers are exchanged
        {3, 7, 3, 7},    // apart: the gap stays, the order is the user's
        {3, 5, 3, 5},    // never both 4
        {4, 4, 4, 5},    // equal numbers become distinct
        {9, 2, 2, 9},    // a list shown out of numeric order (IDs of unmoved items)
    };
    for (const Case& c : cases) {
        const catalog::ExchangedOrder o = catalog::exchangeOrder(c.upper, c.lower);
        EXPECT_DOUBLE_EQ(o.movedUp, c.movedUp) << c.upper << "," << c.lower;
        EXPECT_DOUBLE_EQ(o.movedDown, c.movedDown) << c.upper << "," << c.lower;
    }
}

TEST_F(CatalogTest, AnOrderPairIsStoredWhole) {
    // The arguments are two pairs of ID and new number. 长虹 (ID 1) had 3 and 康佳 (ID 2) had 1, so
    // this call exchanges them.
    ASSERT_TRUE(catalog::storeOrderPair(appState().db(), "1", "1", "2", "3"));
    EXPECT_EQ(readRows("select ID, PX from dqxh where ID in (1, 2) order by ID"), QStringList({"1|1", "2|3"}));

    // The second update fails: the first is rolled back with it.
    exec("create trigger no_px_on_2 before update of PX on dqxh when old.ID = 2 "
         "begin select raise(abort, 'locked'); end");
    // The trigger fires only for ID 2, so the 8 for ID 1 is accepted first and has to be taken
    // back. A trigger on both rows would stop the first update and prove nothing about the
    // rollback.
    EXPECT_FALSE(catalog::storeOrderPair(appState().db(), "1", "8", "2", "9"));
    // The error text must outlast the rollback, or the caller could not report why the move
    // failed.
    EXPECT_TRUE(appState().db().lastError().contains("locked"));
    EXPECT_EQ(readRows("select ID, PX from dqxh where ID in (1, 2) order by ID"), QStringList({"1|1", "2|3"}));
    // No transaction is left open.
    EXPECT_TRUE(appState().db().execute("begin"));
    // SQLite refuses a begin inside an open transaction, so the begin above succeeds only if
    // storeOrderPair ended its own. This commit closes the trial transaction again.
    EXPECT_TRUE(appState().db().execute("commit"));
}

// The last argument is the ID of the row being edited, or "" for a new entry. Only names count: 长虹
// also stands as the brand of model 20, yet with ID 1 left out the name is free.
TEST_F(CatalogTest, ANameIsTakenByEveryOtherRowOfAnyKindDeletedOrNot) {
    Database& db = appState().db();
    EXPECT_EQ(catalog::nameTaken(db, "长虹", ""), std::optional<bool>(true));
    EXPECT_EQ(catalog::nameTaken(db, "长虹", "1"), std::optional<bool>(false));  // its own row
    EXPECT_EQ(catalog::nameTaken(db, "金星", ""), std::optional<bool>(true));    // deleted
    EXPECT_EQ(catalog::nameTaken(db, "彩电", "20"), std::optional<bool>(true));  // another kind
    EXPECT_EQ(catalog::nameTaken(db, "新名字", ""), std::optional<bool>(false));
    // Without the table the query fails. The answer must then be nullopt and not false, so that a
    // caller cannot take an error for a free name.
    exec("drop table dqxh");
    EXPECT_EQ(catalog::nameTaken(db, "长虹", ""), std::nullopt);
}

TEST_F(CatalogTest, ASaveInsertsAndUpdatesInOneTransaction) {
    Database& db = appState().db();
    // The values are brand, category, name, mnemonic and BZ, in that order, as the rows read back
    // below show.
    catalog::EntryValues values{"长虹", "彩电", "SF2999", "SF2999", "新机"};
    QString id;
    // A kind asks for an insert, and id receives the ID of the new row. Without a kind, as in the
    // second half, the row that id names is updated.
    ASSERT_EQ(catalog::saveEntry(db, QString("1003"), id, values), catalog::SaveFailure::None);
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(readRows("select LBBM, PP, LB, SC, MC, SPYM, BZ, PX from dqxh where ID = " + id),
              QStringList({"1003|长虹|彩电||SF2999|SF2999|新机|"}));

    // Modify: a deleted entry is revived, nothing is inserted.
    const QString rows = readBack("select count(*) from dqxh");
    // saveEntry can write to its id argument, so the ID is passed in a variable even for an
    // update.
    QString five = "5";
    values = {"", "", "金星", "JX", ""};
    ASSERT_EQ(catalog::saveEntry(db, std::nullopt, five, values), catalog::SaveFailure::None);
    EXPECT_EQ(readBack("select SC from dqxh where ID = 5"), "");
    EXPECT_EQ(readBack("select count(*) from dqxh"), rows);
}

TEST_F(CatalogTest, AFailedUpdateLeavesNoBareRow) {
    exec("create trigger no_updates before update on dqxh begin select raise(abort, 'read only'); end");
    const QString rows = readBack("select count(*) from dqxh");
    QString id;
    // The trigger lets the insert through and stops the update that fills the row. The insert must
    // be undone with it, or an empty entry would stay in the table.
    EXPECT_EQ(catalog::saveEntry(appState().db(), QString("1001"), id, {"", "", "新飞", "XF", ""}),
              catalog::SaveFailure::Update);
    // The ID of the rolled back row must not get out, because it names no row and a later save
    // could take it for an existing entry.
    EXPECT_EQ(id, "");
    EXPECT_EQ(readBack("select count(*) from dqxh"), rows);

    exec("drop trigger no_updates");
    exec("create trigger no_inserts before insert on dqxh begin select raise(abort, 'full'); end");
    // Now the insert itself is refused, and the result has to name that step instead of the
    // update.
    EXPECT_EQ(catalog::saveEntry(appState().db(), QString("1001"), id, {"", "", "新飞", "XF", ""}),
              catalog::SaveFailure::Insert);
    EXPECT_EQ(readBack("select count(*) from dqxh"), rows);
}

}  // namespace
