// The connection, the record set and the table cursor over small files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>

#include <optional>

#include "data/database.h"
#include "support/fixture_db.h"
#include "support/held_lock.h"
#include "support/run_directory.h"

using testing_support::execSql;
using testing_support::FixtureDb;
using testing_support::HeldLock;
using testing_support::readBack;
using testing_support::readRows;
using testing_support::TempRunDirectory;

namespace {

// Gives each test its own run directory and file, with db already open on it. db is declared after
// run and so is destroyed first, while the directory object still exists.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = run.file("qvdata.kdb");
        // The rows are written by execSql and not through db, so they do not depend on the class
        // being tested.
        execSql(path,
                     "create table t (ID integer primary key, A text, B text, N text, C text not null default '');"
                     "insert into t (ID, A, B, N) values (1, 'one', '12', null);"
                     "insert into t (ID, A, B, N) values (2, 'two', 'x7', 'n');"
                     "insert into t (ID, A, B, N) values (3, 'it''s', '3.9', '');");
        ASSERT_TRUE(db.open(path)) << db.lastError().toStdString();
    }
    TempRunDirectory run;
    QString path;
    Database db;
};

TEST(DatabaseOpen, MissingFileFailsAndIsNotCreated) {
    TempRunDirectory run;
    const QString path = run.file("qvdata.kdb");
    // SQLite can create a file when it opens one for writing, so both modes are tried. The
    // existence check sits inside the loop, because a file left by the first pass would change
    // what the second one tests.
    for (bool writable : {true, false}) {
        Database db;
        EXPECT_FALSE(db.open(path, writable));
        EXPECT_FALSE(db.isOpen());
        EXPECT_FALSE(db.lastError().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

TEST(DatabaseOpen, FileThatIsNotADatabaseFailsAtOpen) {
    TempRunDirectory run;
    const QString path = run.file("qvdata.kdb");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // SQLite does not read the file header when it opens a handle, so the error shows at open()
    // only if open() also reads from the file. The content must not be empty either, since SQLite
    // takes a zero-length file for an empty database.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Database db;
    EXPECT_FALSE(db.open(path));
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(db.lastError().contains("not a database")) << db.lastError().toStdString();
}

TEST(DatabaseOpen, ReadOnlyRefusesWrites) {
    TempRunDirectory run;
    const QString path = run.file("b.qvk");
    FixtureDb(path).insert("xt", {"ID", "bulid"}, {{1, "090510"}});
    Database db;
    ASSERT_TRUE(db.open(path, false));
    EXPECT_FALSE(db.execute("update xt set bulid = ?", {QString("x")}));
    EXPECT_FALSE(db.lastError().isEmpty());
    EXPECT_EQ(readBack(path, "select bulid from xt"), "090510");
}

TEST_F(DatabaseTest, RecordSetCountsStepsAndReadsByName) {
    RecordSet q;
    ASSERT_TRUE(q.open("select * from t order by ID", QVariantList(), db));
    EXPECT_EQ(q.rowCount(), 3);             // known before any row is read
    EXPECT_EQ(q.readText("A"), QString());  // stands before row 1

    ASSERT_TRUE(q.nextRow());
    EXPECT_EQ(q.readText("A"), "one");
    EXPECT_EQ(q.readText("ID"), "1");  // an integer read as text
    EXPECT_EQ(q.readInt("ID"), 1);
    EXPECT_EQ(q.readInt("B"), 12);  // a number held as text
    EXPECT_EQ(q.readText("N"), QString());  // NULL
    EXPECT_EQ(q.readInt("N"), 0);
    EXPECT_EQ(q.readText("a"), QString());  // names are exact
    EXPECT_EQ(q.readText("missing"), QString());

    ASSERT_TRUE(q.nextRow());
    EXPECT_EQ(q.readText("A"), "two");
    EXPECT_EQ(q.readInt("B"), 0);  // not a number
    ASSERT_TRUE(q.nextRow());
    EXPECT_EQ(q.readText("A"), "it's");
    EXPECT_EQ(q.readInt("B"), 3);  // truncated toward zero
    // Past the last row there is no current row again, so the read below gives empty text and not
    // the values of row 3.
    EXPECT_FALSE(q.nextRow());
    EXPECT_EQ(q.readText("A"), QString());
    q.close();
    EXPECT_FALSE(q.isOpen());

    // Reopened after close, on another statement.
    ASSERT_TRUE(q.open("select B as A, A from t where ID = ?", QVariantList{QString("2")}, db));
    // The id is bound as the text "2"; the integer affinity of the column converts it for the
    // comparison, so row 2 matches.
    ASSERT_EQ(q.rowCount(), 1);
    q.nextRow();
    EXPECT_EQ(q.readText("A"), "x7");  // the first column of that name
}

TEST_F(DatabaseTest, FailedOpenLeavesTheSetClosedWithTheError) {
    RecordSet q;
    ASSERT_TRUE(q.open("select * from t", QVariantList(), db));
    // q is still open on three rows here, so this also checks that a failed open drops the earlier
    // result.
    EXPECT_FALSE(q.open("select * from nosuch", QVariantList(), db));
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(q.rowCount(), 0);
    EXPECT_EQ(db.lastError(), "no such table: nosuch");
    // One value too few or too many is refused rather than run half-bound.
    EXPECT_FALSE(q.open("select * from t where A = ?", QVariantList(), db));
    // In the case above, SQLite itself would run the unbound mark as NULL, and A = NULL matches
    // nothing, so too few values would look like an empty result.
    EXPECT_FALSE(q.open("select * from t where A = ?", {QString("a"), QString("b")}, db));
}

TEST_F(DatabaseTest, BoundValuesCompareLikeLiterals) {
    ASSERT_TRUE(db.execute("insert into t (A, B) values (?, ?)", {QString("O'Brien \"x\""), qlonglong(5)}));
    const qint64 id = db.lastInsertId();
    // The fixture ends at ID 3, and SQLite gives a new integer primary key the largest id plus
    // one.
    EXPECT_EQ(id, 4);
    RecordSet q;
    // A row id given as decimal text selects that row; an apostrophe is data.
    ASSERT_TRUE(q.open("select * from t where ID = ? and A = ?", {QString::number(id), QString("O'Brien \"x\"")}, db));
    ASSERT_EQ(q.rowCount(), 1);
    q.nextRow();
    EXPECT_EQ(q.readText("B"), "5");
    ASSERT_TRUE(q.open("select * from t where A like ?", QVariantList{QString("%'%")}, db));
    EXPECT_EQ(q.rowCount(), 2);
    // Text comes back as written, Chinese included.
    ASSERT_TRUE(db.execute("update t set A = ? where ID = ?", {QString("集成电路┲┱"), 1}));
    EXPECT_EQ(readBack(path, "select A from t where ID = 1"), "集成电路┲┱");
    // readBack uses a connection of its own, so its select leaves the count of db's update
    // untouched.
    EXPECT_EQ(db.changes(), 1);
}

TEST_F(DatabaseTest, CountRowsEqualsTheUnlimitedRowCount) {
    db.beginBatch();
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(db.execute("insert into t (A, B) values (?, ?)", {QString("row%1").arg(i), QString::number(i)}));
    db.commitBatch();
    // With the three fixture rows the table now holds 43. The cases give 43, then 11 (row1 and
    // row10 to row19), then 0, which covers a plain table, a filter with a bound value and an
    // order, and an empty result.
    struct Case {
        QString sql;
        QVariantList values;
    } cases[] = {
        {"select * from t", {}},
        {"select ID,A from t where A like ? order by ID desc", {QString("%row1%")}},
        {"select * from t where A = ?", {QString("none")}},
    };
    for (const auto& c : cases) {
        RecordSet q;
        ASSERT_TRUE(q.open(c.sql, c.values, db));
        const auto n = db.countRows(c.sql, c.values);
        // No value means that the statement failed, while 0 is a valid count; the nosuch query
        // below rests on that difference.
        ASSERT_TRUE(n.has_value()) << c.sql.toStdString();
        EXPECT_EQ(*n, q.rowCount()) << c.sql.toStdString();
    }
    EXPECT_FALSE(db.countRows("select * from nosuch").has_value());
}

TEST_F(DatabaseTest, BatchCommitsAfterAFailedUpdate) {
    db.beginBatch();
    EXPECT_TRUE(db.execute("update t set A = ? where ID = ?", {QString("first"), 1}));
    // The default '' stands in for an omitted column, not for an explicit NULL, so this breaks the
    // constraint. SQLite then undoes the one statement and leaves the transaction open, so the
    // update of row 3 can still join the batch.
    EXPECT_FALSE(db.execute("update t set C = ? where ID = ?", {QVariant(), 2}));  // NOT NULL
    EXPECT_FALSE(db.execute("update t set Missing = ?", {QString("x")}));
    EXPECT_TRUE(db.execute("update t set A = ? where ID = ?", {QString("third"), 3}));
    db.commitBatch();
    EXPECT_TRUE(sqlite3_get_autocommit(db.handle())) << "a batch stayed open";
    // Another connection sees both writes.
    EXPECT_EQ(readBack(path, "select A from t where ID = 1"), "first");
    EXPECT_EQ(readBack(path, "select A from t where ID = 3"), "third");
    // A commit with no batch running does nothing harmful.
    db.commitBatch();
    EXPECT_TRUE(db.execute("update t set A = ? where ID = ?", {QString("later"), 2}));
    EXPECT_EQ(readBack(path, "select A from t where ID = 2"), "later");
}

// Each road out of a write leaves the connection outside any transaction, and
// only a committed write is in the file for another program to read.
TEST_F(DatabaseTest, EveryRoadOutOfATransactionEndsIt) {
    {
        Transaction write(db);
        ASSERT_TRUE(write.begun()) << db.lastError().toStdString();
        EXPECT_TRUE(db.execute("update t set A = ? where ID = ?", {QString("kept"), 1}));
        EXPECT_TRUE(write.commit());
    }
    {
        Transaction write(db);  // left without a commit, as an early return does
        EXPECT_TRUE(db.execute("update t set A = ? where ID = ?", {QString("dropped"), 2}));
    }
    {
        Transaction write(db);
        EXPECT_TRUE(db.execute("update t set A = ? where ID = ?", {QString("dropped"), 3}));
        EXPECT_FALSE(db.execute("update t set C = ? where ID = ?", {QVariant(), 3}));  // NOT NULL
        write.rollBack();
        EXPECT_TRUE(db.lastError().contains("NOT NULL")) << db.lastError().toStdString();
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(readRows(path, "select A from t order by ID"), QStringList({"kept", "two", "it's"}));

    // Inside a batch the write is a savepoint: rolled back alone, the batch goes on.
    db.beginBatch();
    EXPECT_TRUE(db.execute("update t set A = ? where ID = ?", {QString("batch"), 1}));
    {
        Transaction write(db);
        ASSERT_TRUE(write.begun());
        EXPECT_TRUE(db.execute("update t set A = ? where ID = ?", {QString("inner"), 2}));
    }
    EXPECT_TRUE(db.inTransaction());
    db.commitBatch();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(readRows(path, "select A from t order by ID"), QStringList({"batch", "two", "it's"}));
}

// Another program reading the file while the write commits, or writing it
// when the write begins: a short lock is waited out; a lock held past the
// busy timeout fails the write, which then leaves nothing open, and the next
// write reaches the file.
TEST_F(DatabaseTest, ALockOfAnotherProgramIsWaitedOutOrFailsTheWriteCleanly) {
    struct Case {
        const char* name;
        HeldLock::Kind kind;
        bool lockedAtCommit;  // taken between begin and commit, else before begin
    } cases[] = {
        {"reader at commit", HeldLock::Kind::Read, true},
        {"writer at begin", HeldLock::Kind::Write, false},
    };
    int n = 0;
    ASSERT_GE(db.busyTimeout(), 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString value = QString("value %1").arg(++n);
        db.setBusyTimeout(kBusyTimeoutMs);  // as every connection opens
        {
            std::optional<HeldLock> other;
            if (!c.lockedAtCommit) other.emplace(path, c.kind);
            if (other) other->releaseAfter(300);
            Transaction write(db);
            ASSERT_TRUE(write.begun()) << db.lastError().toStdString();
            ASSERT_TRUE(db.execute("update t set A = ? where ID = 1", {value}));
            if (c.lockedAtCommit) {
                other.emplace(path, c.kind);
                other->releaseAfter(300);
            }
            EXPECT_TRUE(write.commit()) << db.lastError().toStdString();
        }
        EXPECT_EQ(readBack(path, "select A from t where ID = 1"), value);

        db.setBusyTimeout(100);
        {
            std::optional<HeldLock> other;
            if (!c.lockedAtCommit) other.emplace(path, c.kind);
            Transaction write(db);
            if (c.lockedAtCommit) {
                ASSERT_TRUE(write.begun()) << db.lastError().toStdString();
                ASSERT_TRUE(db.execute("update t set A = ? where ID = 1", {QString("lost")}));
                other.emplace(path, c.kind);
                EXPECT_FALSE(write.commit());
            } else {
                EXPECT_FALSE(write.begun());
            }
            EXPECT_TRUE(db.lastError().contains("locked")) << db.lastError().toStdString();
            EXPECT_FALSE(db.inTransaction());
        }
        EXPECT_EQ(readBack(path, "select A from t where ID = 1"), value);
        {
            Transaction write(db);
            ASSERT_TRUE(write.begun()) << db.lastError().toStdString();
            ASSERT_TRUE(db.execute("update t set A = ? where ID = 2", {value}));
            EXPECT_TRUE(write.commit()) << db.lastError().toStdString();
        }
        EXPECT_EQ(readBack(path, "select A from t where ID = 2"), value);
    }
}

// A connection waits for another program's lock from the moment it opens,
// with nothing set by its caller: read-write as the program opens the file,
// read-only as the restore checks a backup.
TEST_F(DatabaseTest, EveryConnectionWaitsOutAShortLockFromItsOpening) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "read-write" : "read-only");
        Database opened;
        ASSERT_TRUE(opened.open(path, writable)) << opened.lastError().toStdString();
        RecordSet timeout;
        ASSERT_TRUE(timeout.open("pragma busy_timeout", QVariantList(), opened));
        ASSERT_TRUE(timeout.nextRow());
        EXPECT_EQ(timeout.readInt("timeout"), kBusyTimeoutMs);

        HeldLock other(path, HeldLock::Kind::Write);
        other.releaseAfter(300);
        QElapsedTimer clock;
        clock.start();
        if (writable) {
            EXPECT_TRUE(opened.execute("update t set A = ? where ID = 1", {QString("waited")}))
                << opened.lastError().toStdString();
        } else {
            RecordSet rows;
            EXPECT_TRUE(rows.open("select A from t", QVariantList(), opened)) << opened.lastError().toStdString();
            EXPECT_EQ(rows.rowCount(), 3);
        }
        EXPECT_GE(clock.elapsed(), 250);
    }
    EXPECT_EQ(readBack(path, "select A from t where ID = 1"), "waited");
}

// A batch reads the file before it writes (the stored tokens of each row);
// another program writing meanwhile is waited for when the batch begins, not
// refused at the batch's first update. Past the busy timeout the batch cannot
// begin, and nothing of it runs.
TEST_F(DatabaseTest, ABatchWaitsOutAnotherProgramsWriteWhenItBegins) {
    {
        HeldLock other(path, HeldLock::Kind::Reserved);
        other.releaseAfter(300);
        ASSERT_TRUE(db.beginBatch()) << db.lastError().toStdString();
        RecordSet row;
        ASSERT_TRUE(row.open("select A from t where ID = ?", {2}, db));
        EXPECT_TRUE(db.execute("update t set A = ? where ID = ?", {QString("batch"), 2}))
            << db.lastError().toStdString();
        EXPECT_TRUE(db.commitBatch()) << db.lastError().toStdString();
    }
    EXPECT_EQ(readBack(path, "select A from t where ID = 2"), "batch");

    db.setBusyTimeout(100);
    HeldLock other(path, HeldLock::Kind::Reserved);
    EXPECT_FALSE(db.beginBatch());
    EXPECT_TRUE(db.lastError().contains("locked")) << db.lastError().toStdString();
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(DatabaseTest, CompactCloseAndReopen) {
    EXPECT_TRUE(db.compact());
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.execute("select 1"));
    db.close();  // twice is harmless
    ASSERT_TRUE(db.open(path));
    RecordSet q;
    ASSERT_TRUE(q.open("select * from t", QVariantList(), db));
    EXPECT_EQ(q.rowCount(), 3);
}

TEST_F(DatabaseTest, TableCursorReadsTheFirstRow) {
    TableCursor cursor;
    ASSERT_TRUE(cursor.open("t", db));
    cursor.moveFirst();
    EXPECT_EQ(cursor.readField("A"), "one");
    cursor.close();
    EXPECT_FALSE(cursor.isOpen());
    EXPECT_FALSE(cursor.open("nosuch", db));
}

TEST(BoundConditionJoin, JoinsTextsAndAppendsValues) {
    BoundCondition a(" where A = ?", {QString("x")});
    a += BoundCondition(" and B like ? order by ID", {QString("%y%")});
    EXPECT_EQ(a.text, " where A = ? and B like ? order by ID");
    // The marks are bound by position, so the values have to be appended in the same order as the
    // texts.
    EXPECT_EQ(a.values, (QVariantList{QString("x"), QString("%y%")}));
    EXPECT_TRUE(BoundCondition().isEmpty());
}

}  // namespace
