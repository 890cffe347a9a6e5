/*
 * Drives the backup, restore and compaction of a SQLite database through scripted dialogs and
 * checks the messages shown, the data written and the files left in the folders. Each test gets a
 * fresh run directory with the delivered database open in appState(), and BackupTest adds a second
 * folder for the backups; RestoreTest builds on it with a snapshot of the database's bytes.
 * Answers are queued in ScriptedPrompts before the command runs, in the order in which the dialogs
 * will ask for them. Failures are brought about by a copy fault hook, locks held on the file,
 * damaged pages and a small disk, and the old file must come through them unharmed. Backups are
 * compared by their data, a restored database by its bytes.
 */
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/ini_keys.h"
#include "data/database.h"
#include "maintenance/database_file.h"
#include "maintenance/maintenance_commands.h"
#include "maintenance/safe_copy.h"
#include "maintenance_fixture.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "support/held_lock.h"
#include "support/print_qt.h"
#include "support/small_disk.h"

using namespace maintenance_test;
using testing_support::FixtureDb;
using testing_support::HeldLock;
using testing_support::SmallDisk;
using testing_support::ScriptedPrompts;
using testing_support::readBack;
using testing_support::execSql;
using testing_support::readRows;

namespace {

// Ends with the password itself, which the tests below type to get past the box.
// ThePasswordComesFromTheSetting shows that this last part follows the setting.
const QString kPrompt = QStringLiteral("恢复数据后将恢复到备份时的数据，新数据将丢失！\r\n\r\n请输入恢复密码  806");

// Hidden files are listed as well, since the temporary copies have names beginning with a dot and
// would otherwise be missed when a test checks that nothing was left behind. Folders are not
// listed. The order by name lets a result be compared with a fixed list.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The schema and every row of every table: what a backup holds of the
// database.
QStringList dataOf(const QString& path) {
    // The root page is not among the columns, so a copy that lays its pages out in another order
    // still compares equal.
    QStringList out = readRows(path, "select type, name, tbl_name, sql from sqlite_schema order by name");
    // The table's name goes in before its rows, so that rows which moved from one table to another
    // make a difference even when the rows as a whole read the same.
    for (const QString& table : readRows(path, "select name from sqlite_schema where type = 'table' order by name"))
        out << table << readRows(path, "select * from \"" + table + "\" order by rowid");
    return out;
}

// The backup holds the database's data, and is an ordinary rollback-journal
// file, as the database it would be restored as.
void expectSameData(const QString& backup, const QString& database) {
    // The two lists are walked to the first difference so that a failure shows one line instead of
    // whole tables. If the backup has 5 lines and the database 7, with the first 5 equal, at stops
    // at 5; value(5) then gives an empty string for the backup, where operator[] would run past
    // the end.
    const QStringList held = dataOf(backup), expected = dataOf(database);
    qsizetype at = 0;
    while (at < held.size() && at < expected.size() && held[at] == expected[at]) ++at;
    EXPECT_TRUE(held == expected) << "from line " << at << ": \"" << held.value(at).left(200).toStdString()
                                  << "\" in the backup, \"" << expected.value(at).left(200).toStdString()
                                  << "\" in the database";
    EXPECT_EQ(readBack(backup, "pragma page_size"), readBack(database, "pragma page_size"));
    EXPECT_EQ(readBack(backup, "pragma integrity_check"), QStringLiteral("ok"));
    QFile f(backup);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Bytes 18 and 19 of a SQLite header are the write and read versions of the format: 1 stands
    // for a rollback journal, 2 for WAL. Reading 20 bytes and dropping the first 18 leaves just
    // these two. They are read from the raw file, so no connection can change them first.
    EXPECT_EQ(f.read(20).mid(18), QByteArray("\x01\x01")) << "the header's journal mode";
}

class BackupTest : public MaintenanceTest {
protected:
    // The base class sets up first, then the database is put in place, then the commands are
    // registered so that commands::run can find them.
    void SetUp() override {
        MaintenanceTest::SetUp();
        useDeliveredDatabase();
        registerMaintenanceCommands();
    }
    void TearDown() override {
        // An empty function takes the fault away. It is set through a free function and not held
        // by the fixture, so it is cleared here, where it is reached even after a test has stopped
        // at a failed ASSERT, and cannot spoil the next test's copies.
        maintenance::setCopyFaultForTesting({});
        MaintenanceTest::TearDown();
    }
    // 备份数据 from the menu, chosen picked in the save dialog: the messages
    // it showed.
    static QStringList backUpThroughTheMenu(const QString& chosen) {
        // Queues one answer for the save dialog and one for the message that follows, whether that
        // tells of success or failure. The check on run is an EXPECT because an ASSERT cannot be
        // used in a function that returns a value.
        ScriptedPrompts prompts;
        prompts.answerFile(chosen).answerMessage();
        EXPECT_TRUE(commands::run(Command::BackUpDatabase));
        return prompts.messages();
    }
    // Apart from the run directory, so that listing it shows just what a backup wrote. It is
    // removed with its contents when the test's fixture goes.
    QTemporaryDir target;
};

TEST_F(BackupTest, WritesACopyOfTheDataThroughTheSaveDialog) {
    const QString chosen = QDir(target.path()).filePath("今天");
    ScriptedPrompts prompts;
    prompts.answerFile(chosen).answerMessage();
    ASSERT_TRUE(commands::run(Command::BackUpDatabase));

    // One file dialog and one message. This is an ASSERT because the lines after it index into the
    // list.
    ASSERT_EQ(prompts.prompts().size(), 2u);
    // Kind 1 is the save dialog; the restore's dialog for picking a file has kind 0.
    EXPECT_EQ(prompts.prompts()[0].file.kind, 1);
    EXPECT_EQ(prompts.prompts()[0].file.filter, QStringLiteral("备份文件(*.qvk)|*.qvk"));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("备份成功！")});
    // A name without an extension gets ".qvk"; nothing else is left behind.
    EXPECT_EQ(filesIn(target.path()), QStringList{QStringLiteral("今天.qvk")});
    expectSameData(chosen + ".qvk", dbPath);
}

TEST_F(BackupTest, ReplacesAnExistingBackupAndKeepsAGivenExtension) {
    const QString chosen = QDir(target.path()).filePath("old.bak");
    // The old content is no database, so the comparison of the data below can pass only if the
    // file was really replaced.
    writeBytes(chosen, "an older backup");
    ScriptedPrompts prompts;
    prompts.answerFile(chosen).answerMessage();
    maintenance::backUpDatabase();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("备份成功！")});
    expectSameData(chosen, dbPath);
    // The extension given stays as it is: there is no "old.bak.qvk" and no temporary copy.
    EXPECT_EQ(filesIn(target.path()), QStringList{QStringLiteral("old.bak")});
}

TEST_F(BackupTest, CancelledDialogWritesNothing) {
    ScriptedPrompts prompts;
    // An empty file name stands for a dialog that was cancelled. No answer for a message is
    // queued, as none may be shown.
    prompts.answerFile("");
    maintenance::backUpDatabase();
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(filesIn(target.path()).isEmpty());
}

TEST_F(BackupTest, AFailedCopyKeepsTheOldFileLeavesNoTemporaryAndSaysWhy) {
    const QString chosen = QDir(target.path()).filePath("b.qvk");
    writeBytes(chosen, "the previous backup");
    // The hook is given the number of bytes written and answers true to make the copy fail. It
    // lets the copy pass at 0 and fails it after that, so the failure comes when part of a
    // temporary copy exists and has to be cleaned up.
    maintenance::setCopyFaultForTesting([](qint64 written) { return written > 0; });
    ScriptedPrompts prompts;
    prompts.answerFile(chosen).answerMessage();
    maintenance::backUpDatabase();

    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("备份失败！\r\n\r\n")));
    EXPECT_TRUE(prompts.messages()[0].contains(QStringLiteral("磁盘")));
    EXPECT_EQ(bytesOf(chosen), QByteArray("the previous backup"));
    // The temporary copy would show up here beside the old backup, as hidden files are listed.
    EXPECT_EQ(filesIn(target.path()), QStringList{QStringLiteral("b.qvk")});
}

TEST_F(BackupTest, AFolderThatCannotBeWrittenIsReported) {
    // A file where the folder should be: nothing can be made inside it.
    const QString notAFolder = QDir(target.path()).filePath("plain");
    writeBytes(notAFolder, "x");
    ScriptedPrompts prompts;
    prompts.answerFile(notAFolder + "/b.qvk").answerMessage();
    maintenance::backUpDatabase();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("备份失败！")));
    EXPECT_EQ(filesIn(target.path()), QStringList{QStringLiteral("plain")});
}

TEST_F(BackupTest, ABackupIsRefusedWhileATransactionIsOpen) {
    // A plain begin takes no lock on the file in SQLite, so what is refused here is the open
    // transaction of the program's own connection and not a busy database.
    ASSERT_TRUE(appState().db().execute("begin"));
    ScriptedPrompts prompts;
    prompts.answerFile(QDir(target.path()).filePath("b.qvk")).answerMessage();
    maintenance::backUpDatabase();
    // Rolled back before the checks, so that a failed ASSERT cannot leave the transaction open for
    // the teardown.
    appState().db().execute("rollback");
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("备份失败！")));
    EXPECT_TRUE(filesIn(target.path()).isEmpty());
}

TEST_F(BackupTest, TheDatabaseItselfIsNeverTheTarget) {
    // The run directory reached through a link names the same file.
    const QString link = QDir(target.path()).filePath("run");
    ASSERT_TRUE(QFile::link(run.path(), link));
    // Numbers the marks written at the end of each pass. With "written after 1" and "written after
    // 2" the second pass cannot succeed on the value that the first one left in the row.
    int n = 0;
    for (const QString& chosen : {dbPath, link + "/qvdata.kdb"}) {
        SCOPED_TRACE(chosen.toStdString());
        // Read anew in each pass, because the update at the end of the pass before has changed the
        // file.
        const QByteArray before = bytesOf(dbPath);
        ScriptedPrompts prompts;
        prompts.answerFile(chosen).answerMessage();
        // The command counts as run even though the backup is refused; the refusal shows in the
        // message alone.
        ASSERT_TRUE(commands::run(Command::BackUpDatabase));
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("备份失败！")));
        EXPECT_TRUE(prompts.messages()[0].contains(QStringLiteral("不能备份到数据库文件本身")));
        EXPECT_EQ(bytesOf(dbPath), before);
        // Neither a temporary copy nor a journal is left in the run directory, and no second name
        // was made for the database.
        EXPECT_EQ(filesIn(run.path()), QStringList{QStringLiteral("qvdata.kdb")});
        // The connection still writes into the file in the run directory.
        const QString mark = QStringLiteral("written after %1").arg(++n);
        ASSERT_TRUE(appState().db().execute("update xt set MC = ? where BH = '9998'", {mark}))
            << appState().db().lastError().toStdString();
        EXPECT_EQ(readBack(dbPath, "select MC from xt where BH = '9998'"), mark);
    }
}

TEST_F(BackupTest, TheBackupRemovesOnlyStaleTemporaryCopiesInItsFolder) {
    const QDir folder(target.path());
    // The time is set after the bytes are written, since writing would set it back to now.
    const auto make = [&](const QString& name, int secondsAgo) {
        writeBytes(folder.filePath(name), "part of a copy");
        testing_support::setModifiedSecondsAgo(folder.filePath(name), secondsAgo);
    };
    make(".qm-copy-Killed.tmp", 3600);  // left by a copy that was killed
    make(".qm-copy-Recent.tmp", 0);     // just made, not yet locked
    // Journals SQLite left beside a killed copy, with it or alone.
    make(".qm-copy-Killed.tmp-wal", 3600);
    make(".qm-copy-Killed.tmp-shm", 3600);
    make(".qm-copy-Orphan.tmp-journal", 3600);
    // The journal of a copy still there, and one that has just changed.
    make(".qm-copy-Recent.tmp-wal", 3600);
    // Its copy is gone, like that of the orphaned journal above, but it is new: age is required of
    // a journal as well as of a copy.
    make(".qm-copy-Gone12.tmp-wal", 0);
    // Names the program never gives its copies.
    make(".qm-copy-Killed.txt", 3600);
    // Lacks the dot at the start, though the rest of the name and the age would fit.
    make("qm-copy-Killed.tmp", 3600);
    // Seven characters where the names of copies above have six: "Killedx" against "Killed".
    make(".qm-copy-Killedx.tmp", 3600);
    make(".qm-copy-Orphan.tmp-log", 3600);
    // A folder whose name and age would both fit. filesIn does not list folders, so it is looked
    // for on its own at the end.
    ASSERT_TRUE(folder.mkdir(".qm-copy-Folder.tmp"));
    testing_support::setModifiedSecondsAgo(folder.filePath(".qm-copy-Folder.tmp"), 3600);
    // One that another running copy is writing now, untouched for an hour.
    QTemporaryFile inUse;
    // As old as the killed copy and named like it, so age and name cannot tell the two apart; what
    // keeps this one is that inUse still holds it. inUse therefore has to live until the folder
    // has been listed.
    ASSERT_TRUE(file::openTemporaryCopy(inUse, folder.path()));
    testing_support::setModifiedSecondsAgo(inUse.fileName(), 3600);

    ScriptedPrompts prompts;
    prompts.answerFile(folder.filePath("b.qvk")).answerMessage();
    ASSERT_TRUE(commands::run(Command::BackUpDatabase));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("备份成功！")});
    // Four files are missing from this list because the backup is to remove them: the killed copy,
    // its -wal and -shm, and the orphaned -journal.
    QStringList kept = {".qm-copy-Recent.tmp", ".qm-copy-Recent.tmp-wal", ".qm-copy-Gone12.tmp-wal",
                        ".qm-copy-Killed.txt", "qm-copy-Killed.tmp", ".qm-copy-Killedx.tmp",
                        ".qm-copy-Orphan.tmp-log", QFileInfo(inUse.fileName()).fileName(), "b.qvk"};
    // The name of the copy in use is made at run time, so its place in the order is not known
    // beforehand.
    kept.sort();
    EXPECT_EQ(filesIn(folder.path()), kept);
    EXPECT_TRUE(QFileInfo(folder.filePath(".qm-copy-Folder.tmp")).isDir());
}

// Another program writing without pause on a connection of its own: each of
// its transactions adds a row to `written`, rewrites a row somewhere in the
// file and counts the new row in `tally`, so that a copy of any one moment
// holds exactly as many new rows as its tally says.
class BusyWriter {
public:
    // At 1000 random bytes a row this comes to about 4 MB, enough for a copy to take a while and
    // for the writer to commit during it. newRowsIn subtracts the same number.
    static constexpr int kFirstRows = 4000;

    // Makes the tables (with enough rows that the file spans some megabytes)
    // and starts writing once the first transaction is in.
    explicit BusyWriter(const QString& path) {
        // Runs to its end before the thread starts, so the tally of 0 and the first rows are in
        // place when the counting begins. The tables must not exist yet, or the create fails.
        execSql(path, QStringLiteral(
            "create table written (id integer primary key, pad blob);"
            "create table tally (n integer); insert into tally values (0);"
            "with recursive r(i) as (select 1 union all select i + 1 from r where i < %1) "
            "insert into written (pad) select randomblob(1000) from r").arg(kFirstRows));
        // The path is captured as a copy, because the thread goes on after the constructor's
        // argument may be gone. The wait below also ends on a failure, so a writer that cannot
        // open the file does not hang the test.
        thread_ = std::thread([this, file = path.toUtf8()] { run(file); });
        while (commits_ == 0 && failures_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BusyWriter() { stop(); }
    // May be called more than once: the test calls it to read final counts and the destructor
    // calls it again, when joinable is false and nothing happens. The join is needed because
    // destroying a std::thread that is still joinable ends the process.
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    int commits() const { return commits_; }
    int failures() const { return failures_; }

    // The number of new rows the copy holds, and the count it holds of them.
    static QString newRowsIn(const QString& copy) {
        // With 4007 rows in the copy this gives "7", which must equal the tally in the same copy.
        // A copy mixing two moments could hold a row without its count, or the count without its
        // row.
        return readBack(copy, QStringLiteral("select count(*) - %1 from written").arg(kFirstRows));
    }
    static QString tallyIn(const QString& copy) { return readBack(copy, "select n from tally"); }

private:
    // The writer's whole life on its own thread. The connection is opened, used and closed here
    // and is shared with no other thread; the atomics are the way results get out and the stop
    // request gets in.
    void run(const QByteArray& path) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            ++failures_;
            // SQLite usually hands out a handle even when the open fails, and it has to be closed
            // all the same; closing null does nothing.
            sqlite3_close(db);
            return;
        }
        // Long enough to wait out the locks a backup takes. The test expects no failures at all,
        // so a transaction that had to wait must not count as one.
        sqlite3_busy_timeout(db, 20000);
        // "begin immediate" takes the write lock at the start, so any waiting happens there and
        // not halfway through the transaction. The row to rewrite is 1 plus a remainder: with a
        // highest id of 4001 the remainder is 0 to 4000 and the id 1 to 4001. Touching old rows
        // matters because a copy of appended rows alone could look whole while pages in the middle
        // came from different moments.
        const char* transaction =
            "begin immediate;"
            "insert into written (pad) values (randomblob(1000));"
            "update written set pad = randomblob(1000) where id = 1 + abs(random()) % (select max(id) from written);"
            "update tally set n = n + 1;"
            "commit;";
        // The flag is looked at between transactions, so one that has begun is finished before the
        // thread ends.
        while (!stop_) {
            if (sqlite3_exec(db, transaction, nullptr, nullptr, nullptr) == SQLITE_OK) {
                ++commits_;
            } else {
                ++failures_;
                // sqlite3_exec stops at the first statement that fails, which can leave the
                // transaction open. Without the rollback the next "begin immediate" would fail
                // inside it, and so would those after it.
                sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
            }
        }
        sqlite3_close(db);
    }

    // Shared between the test's thread, which sets the flag and reads the counts, and the writer's
    // thread, which does the reverse.
    std::atomic<bool> stop_{false};
    std::atomic<int> commits_{0};
    std::atomic<int> failures_{0};
    std::thread thread_;
};

TEST_F(BackupTest, BackupsWhileAnotherProgramWritesEachHoldOneMomentWhole) {
    // Both ways of journaling are tried, because locks work differently in them: with a rollback
    // journal readers and a committing writer keep each other out, in WAL mode they go on side by
    // side.
    for (const char* mode : {"delete", "wal"}) {
        SCOPED_TRACE(mode);
        // Each mode starts from the delivered database. The tables of the first pass would
        // otherwise still be there in the second, and the writer could not create them again.
        appState().db().close();
        useDeliveredDatabase();
        execSql(dbPath, QStringLiteral("pragma journal_mode = %1").arg(QLatin1String(mode)));
        // Lives for one pass of the loop, so its thread is joined before the next pass replaces
        // the database.
        BusyWriter writer(dbPath);
        for (int i = 1; i <= 6; ++i) {
            SCOPED_TRACE(i);
            const QString chosen = QDir(target.path()).filePath(QStringLiteral("%1-%2.qvk").arg(mode).arg(i));
            // Taken before the backup is asked for. If 12 transactions were in by then, a copy
            // with a tally of 15 is fine, but one with 11 would show an older state than the user
            // asked to save.
            const int committed = writer.commits();
            EXPECT_EQ(backUpThroughTheMenu(chosen), QStringList{QStringLiteral("备份成功！")});
            EXPECT_EQ(readBack(chosen, "pragma integrity_check"), QStringLiteral("ok"));
            const QString tally = BusyWriter::tallyIn(chosen);
            EXPECT_EQ(BusyWriter::newRowsIn(chosen), tally);
            // The moment is one after the backup was asked for.
            EXPECT_GE(tally.toInt(), committed);
        }
        // Read before the writer is stopped, so it counts what was committed while the backups
        // were being made.
        const int backupsAt = writer.commits();
        writer.stop();
        // No transaction ran out of its wait, so the backups did not lock the writer out for as
        // long as its busy timeout.
        EXPECT_EQ(writer.failures(), 0);
        EXPECT_GT(backupsAt, 6) << "the writer went on while the backups ran";
        // The folder collects the backups of both modes, so the check looks for names of temporary
        // copies instead of an exact list.
        EXPECT_TRUE(filesIn(target.path()).filter(".qm-copy-").isEmpty());
    }
}

TEST_F(BackupTest, ABackupOfADatabaseInWalModeHoldsWhatIsStillInTheLog) {
    // Another tool put the database into WAL mode and committed a row that
    // has not yet been written back into the file.
    sqlite3* other = nullptr;
    // Kept open until the checks are done. When the last connection to a WAL database closes,
    // SQLite normally writes the log back and deletes it, and there would be nothing left to test.
    ASSERT_EQ(sqlite3_open_v2(dbPath.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const auto run = [&](const char* sql) {
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    };
    run("pragma journal_mode = wal");
    // Turns off the checkpoint that SQLite makes by itself after a commit once the log is long
    // enough, so the new row stays in the log.
    run("pragma wal_autocheckpoint = 0");
    run("insert into qvsj_yh (KID, SC, XH) values ('2', '', 'only in the log')");
    // Confirms the premise: there is a log with something in it when the backup starts.
    ASSERT_GT(QFileInfo(dbPath + "-wal").size(), 0);

    const QString chosen = QDir(target.path()).filePath("b.qvk");
    EXPECT_EQ(backUpThroughTheMenu(chosen), QStringList{QStringLiteral("备份成功！")});
    // Nothing of the copy's own log is left beside it.
    EXPECT_EQ(filesIn(target.path()), QStringList{QStringLiteral("b.qvk")});
    expectSameData(chosen, dbPath);
    // Names the one row that a plain copy of the main file's bytes would lack.
    EXPECT_EQ(readBack(chosen, "select count(*) from qvsj_yh where XH = 'only in the log'"), QStringLiteral("1"));
    // The source stays in WAL mode, but the backup must not take that over: it has to stand alone
    // as one file.
    EXPECT_EQ(readBack(chosen, "pragma journal_mode"), QStringLiteral("delete"));
    sqlite3_close(other);
}

TEST_F(BackupTest, AnotherProgramsLockIsWaitedOutOrReported) {
    // The wait that both halves are measured against: the first lock is held for the whole of its
    // block, the second is let go after 300 of the 1000 milliseconds.
    appState().db().setBusyTimeout(1000);
    const QString chosen = QDir(target.path()).filePath("b.qvk");
    writeBytes(chosen, "the previous backup");
    {
        // Held for longer than the wait: nothing can be read at one moment.
        HeldLock writer(dbPath, HeldLock::Kind::Write);
        EXPECT_EQ(backUpThroughTheMenu(chosen),
                  QStringList{QStringLiteral("备份失败！\r\n\r\n数据库正被其他程序使用，请稍后再试")});
        EXPECT_EQ(bytesOf(chosen), QByteArray("the previous backup"));
        EXPECT_EQ(filesIn(target.path()), QStringList{QStringLiteral("b.qvk")});
    }
    {
        // Let go of within the wait: the backup goes on.
        HeldLock writer(dbPath, HeldLock::Kind::Write);
        writer.releaseAfter(300);
        EXPECT_EQ(backUpThroughTheMenu(chosen), QStringList{QStringLiteral("备份成功！")});
        expectSameData(chosen, dbPath);
    }
    // No read of the backup's is left open on the connection.
    EXPECT_FALSE(appState().db().inTransaction());
    // A write on the same connection shows that it still works once the locks are gone.
    EXPECT_TRUE(appState().db().execute("update xt set MC = 'after the backups' where BH = '9998'"));
}

// One row of the table in the test below: how to bring the failure about and what the message must
// then say.
struct FailedBackup {
    const char* name;
    // Sets the case up; gives the folder to back up into, "" to skip the case.
    std::function<QString(const QString& dbPath, QString* skipped)> prepare;
    // Looked for anywhere in the message, after the heading that all failed backups here share.
    const char* reason;
};

TEST_F(BackupTest, AFailedBackupKeepsTheOlderOneAndSaysWhy) {
    // Made before the table because a case refers to it, and it has to stay mounted until the loop
    // has run.
    SmallDisk disk(64);
    const std::vector<FailedBackup> cases = {
        {"the database fails the check",
         [this](const QString& db, QString*) {
             // An index's page overwritten: the file opens, the copy is made,
             // its check finds the damage.
             appState().db().close();
             // SQLite numbers its pages from 1, so page p starts at (p - 1) times the page size:
             // with 4096 bytes, page 5 starts at 16384. Both numbers are read from the file, so
             // the case does not depend on how the database was laid out.
             const qint64 pageSize = readBack(db, "pragma page_size").toLongLong();
             const qint64 page = readBack(db, "select rootpage from sqlite_schema where name = 'qvsj_kid'").toLongLong();
             // Page 1 holds the header and the start of the schema; with that overwritten the file
             // would not open and another failure would be tested. An index that is not found
             // would not pass either.
             EXPECT_GT(page, 1);
             QFile f(db);
             EXPECT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek((page - 1) * pageSize);
             f.write(QByteArray(pageSize, '\x5a'));
             f.close();
             // Succeeds in spite of the damage, as opening does not read the index's page. The
             // backup needs this connection to copy from.
             EXPECT_TRUE(appState().db().open(db));
             return target.path();
         },
         "备份未通过完整性检查"},
        {"the disk is full",
         [&disk](const QString&, QString* skipped) {
             // A disk that could not be mounted turns the case into a skipped one. The path is
             // returned all the same, but the loop does not use it then.
             if (!disk.isMounted()) *skipped = disk.whyNotMounted();
             return disk.path();
         },
         "磁盘空间不足"},
    };
    QStringList skipped;
    for (const FailedBackup& c : cases) {
        SCOPED_TRACE(c.name);
        QString whySkipped;
        const QString folder = c.prepare(dbPath, &whySkipped);
        if (!whySkipped.isEmpty()) {
            // Noted and passed over, so that the other cases still run on a machine that cannot
            // mount the disk.
            skipped << QString::fromUtf8(c.name) + ": " + whySkipped;
            continue;
        }
        const QString chosen = QDir(folder).filePath("b.qvk");
        writeBytes(chosen, "the previous backup");
        // Listed once the old backup is in place, so anything else the folder holds is part of the
        // comparison too.
        const QStringList before = filesIn(folder);
        const QStringList messages = backUpThroughTheMenu(chosen);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("备份失败！\r\n\r\n")));
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.reason))) << messages[0].toStdString();
        EXPECT_EQ(bytesOf(chosen), QByteArray("the previous backup"));
        EXPECT_EQ(filesIn(folder), before);
    }
    // Comes after the loop because GTEST_SKIP leaves the test. A failure recorded by a case that
    // did run still counts as a failure.
    if (!skipped.isEmpty()) GTEST_SKIP() << skipped.join("; ").toStdString();
}

// ---------------------------------------------------------------------------
// Restore

struct RefusedBackup {
    // Also becomes the file's name, with ".qvk" added, so it must be unique within a test:
    // QFile::copy does not overwrite, and a second case would silently work on the first one's
    // file.
    std::string name;
    // Writes the unfit backup at path. delivered is the database in use, for cases that start from
    // a copy of it.
    std::function<void(const QString& path, const QString& delivered)> make;
    const char* message;
};

// Adds to the backup tests a snapshot of the database and the checks that a refused or failed
// restore has left it alone.
class RestoreTest : public BackupTest {
protected:
    // A backup of the delivered database with one user record changed.
    QString makeBackup(const QString& name = "good.qvk") {
        // The changed row is what tells the backup's data from the database's: after a restore
        // this text must be there, after a refusal it must not.
        const QString path = QDir(target.path()).filePath(name);
        EXPECT_TRUE(QFile::copy(dbPath, path));
        execSql(path, "update xt set MC = 'from the backup' where BH = '9998'");
        return path;
    }
    // What expectUntouched compares with. A test that writes to the database itself has to read it
    // again before calling that.
    QByteArray before;
    void SetUp() override {
        BackupTest::SetUp();
        // Needs the base SetUp to have run, since that puts the database in place.
        before = bytesOf(dbPath);
    }
    // The database in use is still open, readable and unchanged.
    void expectUntouched() {
        // endedWith gets a value when the program is asked to end, which a successful restore does
        // and a refused one must not.
        EXPECT_FALSE(endedWith.has_value());
        EXPECT_TRUE(appState().db().isOpen());
        EXPECT_EQ(bytesOf(dbPath), before);
        EXPECT_NE(readBack(dbPath, "select MC from xt where BH = '9998'"), QStringLiteral("from the backup"));
    }
    // Each case's file, chosen in the restore, is refused with its message
    // and changes nothing.
    void expectEachRefused(const std::vector<RefusedBackup>& cases) {
        for (const RefusedBackup& c : cases) {
            SCOPED_TRACE(c.name);
            if (endedWith || !appState().db().isOpen()) {
                // An earlier case was taken: start the next one afresh.
                useDeliveredDatabase();
                endedWith.reset();
                before = bytesOf(dbPath);
            }
            const QString path = QDir(target.path()).filePath(QString::fromStdString(c.name) + ".qvk");
            c.make(path, dbPath);
            // Taken after the case has made its file and before the restore looks at it.
            const QByteArray backupBefore = bytesOf(path);
            ScriptedPrompts prompts;
            // The restore asks in this order: the password, the file, then one message.
            prompts.answerInput(true, "806").answerFile(path).answerMessage();
            ASSERT_TRUE(commands::run(Command::RestoreDatabase));
            EXPECT_EQ(prompts.messages(), QStringList{QString::fromUtf8(c.message)});
            expectUntouched();
            // The check writes nothing, not even beside the backup.
            EXPECT_EQ(bytesOf(path), backupBefore);
            EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
            EXPECT_EQ(filesIn(run.path()), QStringList{QStringLiteral("qvdata.kdb")});
        }
    }
};

TEST_F(RestoreTest, CancelledPasswordBoxShowsNothingMore) {
    ScriptedPrompts prompts;
    prompts.answerInput(false);
    maintenance::restoreDatabase();
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].text, kPrompt);
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("恢复数据"));
    EXPECT_EQ(prompts.prompts()[0].mode, 4);
    EXPECT_EQ(prompts.prompts()[0].arguments, QStringList{QString()});
    expectUntouched();
}

TEST_F(RestoreTest, WrongPasswordGetsOneMessageAndNoFileDialog) {
    ScriptedPrompts prompts;
    // A wrong password ends the restore at once: the box and the message make two prompts, and no
    // file is asked for.
    prompts.answerInput(true, "807").answerMessage();
    maintenance::restoreDatabase();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("密码错误！")});
    EXPECT_EQ(prompts.prompts().size(), 2u);
    expectUntouched();
}

TEST_F(RestoreTest, ThePasswordComesFromTheSetting) {
    // The prompt must show the new password, and the one typed in the other tests, which would
    // otherwise be accepted, must now be refused.
    ASSERT_TRUE(settings::writeIni(settings::IniKey::RestorePassword, "123"));
    ScriptedPrompts prompts;
    prompts.answerInput(true, "806").answerMessage();
    maintenance::restoreDatabase();
    EXPECT_TRUE(prompts.prompts()[0].text.endsWith(QStringLiteral("请输入恢复密码  123")));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("密码错误！")});
}

TEST_F(RestoreTest, CancelledFileDialogChangesNothing) {
    ScriptedPrompts prompts;
    prompts.answerInput(true, "806").answerFile("");
    maintenance::restoreDatabase();
    ASSERT_EQ(prompts.prompts().size(), 2u);
    EXPECT_EQ(prompts.prompts()[1].file.kind, 0);
    EXPECT_EQ(prompts.prompts()[1].file.filter, QStringLiteral("恢复文件(*.qvk)|*.qvk"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    expectUntouched();
}

TEST_F(RestoreTest, RefusedBackupsLeaveTheDatabaseInUse) {
    // Two messages are told apart. A file that cannot be read as the program's database gives the
    // first; one whose xt can be read but does not give the expected bulid, be it empty or
    // different, gives the second.
    const std::vector<RefusedBackup> cases = {
        {"text file", [](const QString& p, const QString&) { writeBytes(p, "not a database at all\n"); },
         "数据库错误！"},
        {"empty file", [](const QString& p, const QString&) { writeBytes(p, ""); }, "数据库错误！"},
        {"no xt", [](const QString& p, const QString&) { FixtureDb(p).exec("drop table xt"); },
         "数据库错误！"},
        {"empty xt",
         [](const QString& p, const QString&) { FixtureDb db(p); },
         "数据库版本错误！"},
        {"wrong stamp",
         [](const QString& p, const QString& d) {
             QFile::copy(d, p);
             execSql(p, "update xt set bulid = '090511' where BH = '9999'");
         },
         "数据库版本错误！"},
        {"stamp in a later row only",
         [](const QString& p, const QString&) {
             // The right value stands in the row with BH '9999', but a row with a lower ID and an
             // empty bulid comes before it. Finding the stamp somewhere in the table is not
             // enough.
             FixtureDb(p).exec("insert into xt (ID, BH, bulid) values (1, '9998', '')")
                 .exec("insert into xt (ID, BH, bulid) values (2, '9999', '090510')");
         },
         "数据库版本错误！"},
        {"corrupted copy",
         [](const QString& p, const QString& d) {
             QFile::copy(d, p);
             QFile f(p);
             f.open(QIODevice::ReadWrite);
             // Scribble over the pages past the first: the header still
             // reads, the tables do not.
             f.seek(4096 * 2);
             // Overwrites 24576 bytes from offset 8192, that is up to offset 32767.
             f.write(QByteArray(4096 * 6, '\x5a'));
         },
         "数据库错误！"},
    };
    expectEachRefused(cases);
}

// A file made from the schema with the fixed rows: one the restore accepts.
void makeFixture(const QString& path) {
    // The starting point of the cases below. That it is accepted is checked first, so that a later
    // refusal can be put down to the one change a case makes and not to the fixture.
    FixtureDb(path).addFixedRows().insert("qvsj", {"KID", "XH"}, {{"1", "a"}, {"1", "b"}, {"2", "c"}});
    ASSERT_EQ(maintenance::checkBackupFile(path), maintenance::BackupCheck::Usable);
}

TEST_F(RestoreTest, ABackupLackingATableOrColumnTheProgramReadsIsRefused) {
    std::vector<RefusedBackup> cases = {
        {"only xt with the stamp",
         [](const QString& p, const QString&) {
             // The stamp is right and can be read, but the other tables are missing: the stamp
             // alone does not make a file usable.
             execSql(p, "create table xt (ID INTEGER PRIMARY KEY, BH TEXT, bulid TEXT);"
                        "insert into xt values (1, '9999', '090510')");
         },
         "数据库错误！"},
        {"xt a view giving the stamp",
         [](const QString& p, const QString&) {
             // The view answers a query for the stamp just as the table would, so the refusal has
             // to come from what xt is and not from what it returns.
             makeFixture(p);
             execSql(p, "drop table xt; create view xt as select 1 as ID, '9999' as BH, '' as MC, '' as XX1, "
                        "'' as BB, '' as Build, '' as RQ, '090510' as bulid");
         },
         "数据库错误！"},
    };
    // Every table of the schema, and its last column.
    const QString schema = QDir(target.path()).filePath("schema.kdb");
    // A temporary that writes the schema into the file and is gone at the end of the line. The
    // braces matter: with parentheses the line would declare a variable called schema instead.
    FixtureDb{schema};
    // Each row reads "table|column", the column being the one with the highest cid, the last in
    // the table. SQLite's own tables are left out. Taking the names from the schema means that a
    // table added later is tested without a change here.
    const QStringList tables = readRows(schema,
        "select m.name, (select p.name from pragma_table_info(m.name) p order by p.cid desc limit 1) "
        "from sqlite_schema m where m.type = 'table' and m.name not like 'sqlite%'");
    ASSERT_FALSE(tables.isEmpty());
    for (const QString& row : tables) {
        const QString table = row.section('|', 0, 0), column = row.section('|', 1, 1);
        // The names are captured as copies, because the cases run after the loop's own strings are
        // gone.
        cases.push_back({"no table " + table.toStdString(), [table](const QString& p, const QString&) {
                             makeFixture(p);
                             execSql(p, "drop table " + table);
                         },
                         "数据库错误！"});
        cases.push_back({"no column " + table.toStdString() + "." + column.toStdString(),
                         [table, column](const QString& p, const QString&) {
                             makeFixture(p);
                             // SQLite refuses to drop a column that is a primary key or is
                             // indexed, so this relies on the last column of each table being
                             // neither.
                             execSql(p, "alter table " + table + " drop column " + column);
                         },
                         "数据库错误！"});
    }
    expectEachRefused(cases);
}

TEST_F(RestoreTest, ABackupHoldingAnythingThatWouldRunIsRefusedAtOnce) {
    // Makes a case out of SQL run on an otherwise usable file. The lambda keeps just the pointer,
    // which is enough for the string literals passed here.
    const auto withSql = [](const char* sql) {
        return [sql](const QString& p, const QString&) {
            makeFixture(p);
            execSql(p, QString::fromUtf8(sql));
        };
    };
    // Both views count upwards without end while looking for a number below 0, so a query that
    // read from them would never return. They have to be refused from the schema, without reading
    // them.
    const std::vector<RefusedBackup> cases = {
        {"xt a view that never ends",
         withSql("drop table xt; create view xt as with recursive r(n) as (select 1 union all select n + 1 from r) "
                 "select n as ID, '9999' as BH, '' as MC, '' as XX1, '' as BB, '' as Build, '' as RQ, "
                 "'090510' as bulid from r where n < 0"),
         "数据库错误！"},
        {"a view beside the tables",
         withSql("create view forever as with recursive r(n) as (select 1 union all select n + 1 from r) "
                 "select n from r where n < 0"),
         "数据库错误！"},
        {"a trigger",
         withSql("create trigger wipe after update on xt begin delete from qvsj_yh; end"),
         "数据库错误！"},
        {"a virtual table", withSql("create virtual table notes using fts5(x)"), "数据库错误！"},
        // The schema is not trusted: what it computes may not call functions.
        {"a column computed by a function",
         withSql("create table notes (x text, y text generated always as (json(x)));"
                 "insert into notes (x) values ('[1]')"),
         "数据库错误！"},
    };
    // Times all the cases together, the making of their files included, so that a check which ran
    // their contents for a while before giving up would be noticed.
    QElapsedTimer clock;
    clock.start();
    expectEachRefused(cases);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(RestoreTest, TheIntegrityCheckRefusesACorruptBodyThoughXtReads) {
    const auto overwriteQvsj = [](const QString& p, const QString&) {
        // Just one table's root page is overwritten in a file that was usable. The schema and xt
        // are still fine, so a check that looked at those alone would accept it.
        makeFixture(p);
        const qint64 pageSize = readBack(p, "pragma page_size").toLongLong();
        const qint64 page = readBack(p, "select rootpage from sqlite_schema where name = 'qvsj'").toLongLong();
        // The root page of an ordinary table comes after page 1, which belongs to the schema; a
        // lookup that found nothing would fail here instead of leading to a wrong offset.
        ASSERT_GT(page, 1);
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((page - 1) * pageSize));
        f.write(QByteArray(pageSize, '\x5a'));
        f.close();
        // The schema and the stamp still read.
        ASSERT_EQ(readBack(p, "select bulid from xt where BH = '9999'"), QStringLiteral("090510"));
    };
    expectEachRefused({{"qvsj pages overwritten", overwriteQvsj, "数据库错误！"}});
}

// With a rollback journal a reader stands in the way when changed pages are to go into the file, a
// writer as soon as another write begins. The two stop a restore or a compaction at different
// steps, so both are tried.
const HeldLock::Kind kLockKinds[] = {HeldLock::Kind::Read, HeldLock::Kind::Write};

// No transaction of the main connection is left open, and it writes to the
// file again.
void expectWritesAgain(const QString& dbPath, const QString& mark) {
    // An ASSERT here leaves this function, not the test that called it.
    ASSERT_TRUE(appState().db().isOpen());
    EXPECT_FALSE(appState().db().inTransaction());
    ASSERT_TRUE(appState().db().execute("update xt set MC = ? where BH = '9998'", {mark}))
        << appState().db().lastError().toStdString();
    EXPECT_EQ(readBack(dbPath, "select MC from xt where BH = '9998'"), mark);
}

TEST_F(RestoreTest, AnotherProgramUsingTheDatabaseMakesTheRestoreFailCleanly) {
    const QString backup = makeBackup();
    // Shorter than the lock is held, so the wait runs out in each pass, and short enough to keep
    // the test quick.
    appState().db().setBusyTimeout(100);
    for (const HeldLock::Kind kind : kLockKinds) {
        const QString name = kind == HeldLock::Kind::Read ? "reader" : "writer";
        SCOPED_TRACE(name.toStdString());
        // Read again in each pass, because expectWritesAgain changed the file at the end of the
        // one before.
        before = bytesOf(dbPath);
        HeldLock other(dbPath, kind);
        ScriptedPrompts prompts;
        prompts.answerInput(true, "806").answerFile(backup).answerMessage();
        ASSERT_TRUE(commands::run(Command::RestoreDatabase));
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("恢复文件失败，请重起后再试")});
        // Let go before the checks, since these open the database and then write to it, which the
        // lock could prevent.
        other.release();
        expectUntouched();
        EXPECT_EQ(filesIn(run.path()), QStringList{QStringLiteral("qvdata.kdb")});
        expectWritesAgain(dbPath, name);
    }
}

TEST_F(RestoreTest, AWriteOfTheProgramsOwnUnderWayMakesTheRestoreFail) {
    const QString backup = makeBackup();
    // The update after the begin is what opens the rollback journal, so the restore meets a
    // half-done write and not just an idle transaction.
    ASSERT_TRUE(appState().db().execute("begin"));
    ASSERT_TRUE(appState().db().execute("update xt set MC = 'being written' where BH = '9998'"));
    ScriptedPrompts prompts;
    prompts.answerInput(true, "806").answerFile(backup).answerMessage();
    ASSERT_TRUE(commands::run(Command::RestoreDatabase));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("恢复文件失败，请重起后再试")});
    EXPECT_FALSE(endedWith.has_value());
    // The journal belongs to the open transaction and must still be there: without it the update
    // could not be rolled back.
    EXPECT_EQ(filesIn(run.path()),
              QStringList({QStringLiteral("qvdata.kdb"), QStringLiteral("qvdata.kdb-journal")}));
    // The write goes on to its end on the file it began with.
    ASSERT_TRUE(appState().db().execute("commit"));
    EXPECT_EQ(readBack(dbPath, "select MC from xt where BH = '9998'"), QStringLiteral("being written"));
}

TEST_F(RestoreTest, TheRightBackupReplacesTheFileAndEndsTheProgram) {
    const QString backup = makeBackup();
    // Changes made after the backup are what the restore takes back.
    ASSERT_TRUE(appState().db().execute("update xt set MC = 'changed later' where BH = '9998'"));
    ScriptedPrompts prompts;
    prompts.answerInput(true, "806").answerFile(backup).answerMessage();
    ASSERT_TRUE(commands::run(Command::RestoreDatabase));

    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("恢复成功！")});
    ASSERT_TRUE(endedWith.has_value());
    EXPECT_EQ(*endedWith, 0);
    // Closed and not opened again, as the file it was reading has been replaced.
    EXPECT_FALSE(appState().db().isOpen());
    // The restored file is the backup byte for byte, unlike a backup, which is held to the
    // database's data alone.
    EXPECT_EQ(bytesOf(dbPath), bytesOf(backup));
    // Nothing of the old database or of the copy is left beside it.
    EXPECT_EQ(filesIn(run.path()), QStringList{QStringLiteral("qvdata.kdb")});
    // The next start reads the backup's data.
    Database next;
    // A new connection stands for the next start of the program, so nothing the old one had cached
    // can answer.
    ASSERT_TRUE(next.open(dbPath));
    RecordSet rows;
    ASSERT_TRUE(rows.open("select MC from xt where BH = '9998'", QVariantList(), next));
    ASSERT_TRUE(rows.nextRow());
    EXPECT_EQ(rows.readText("MC"), QStringLiteral("from the backup"));
}

TEST_F(RestoreTest, AStaleJournalOfTheOldFileIsNotLeftBeside) {
    const QString backup = makeBackup();
    // A journal another program left behind would be played into the
    // restored file at the next open.
    writeBytes(dbPath + "-journal", "left over");
    ScriptedPrompts prompts;
    prompts.answerInput(true, "806").answerFile(backup).answerMessage();
    maintenance::restoreDatabase();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("恢复成功！")});
    EXPECT_FALSE(QFileInfo::exists(dbPath + "-journal"));
    EXPECT_EQ(bytesOf(dbPath), bytesOf(backup));
}

TEST_F(RestoreTest, ACopyThatFailsMidwayKeepsTheOldFileInUse) {
    const QString backup = makeBackup();
    // Fails the copy once bytes have been written, so the old file must not have been touched by
    // then.
    maintenance::setCopyFaultForTesting([](qint64 written) { return written > 0; });
    ScriptedPrompts prompts;
    prompts.answerInput(true, "806").answerFile(backup).answerMessage();
    maintenance::restoreDatabase();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("恢复文件失败，请重起后再试")});
    expectUntouched();
    EXPECT_EQ(filesIn(run.path()), QStringList{QStringLiteral("qvdata.kdb")});
    // expectUntouched reads by the file's path; this query goes through the program's own
    // connection and shows that it still serves.
    RecordSet rows;
    EXPECT_TRUE(rows.open("select count(*) as n from xt", QVariantList(), appState().db()));
}

// ---------------------------------------------------------------------------
// Compaction

TEST_F(BackupTest, CompactionKeepsEveryRowAndShowsNothing) {
    // The rows are read in the order of ID and not of rowid, because compacting with VACUUM may
    // give new rowids to tables without an INTEGER PRIMARY KEY.
    const QStringList tables = {"xt", "klb", "dylm", "qvsj", "qvsj_yh", "dqxh", "ygsj"};
    QStringList before;
    for (const QString& t : tables) before << readRows(dbPath, "select * from " + t + " order by ID");
    // Make room to give back.
    ASSERT_TRUE(appState().db().execute("create table scratch (x)"));
    // The join with two rows doubles the count, so this adds two rows of 1000 random bytes for
    // each row of qvsj.
    ASSERT_TRUE(appState().db().execute(
        "insert into scratch select randomblob(1000) from qvsj, (select 1 union all select 2)"));
    // Dropping the table frees its pages for reuse but, without auto-vacuum, does not shorten the
    // file; the size taken next includes them.
    ASSERT_TRUE(appState().db().execute("drop table scratch"));
    const qint64 grown = QFileInfo(dbPath).size();

    ScriptedPrompts prompts;
    ASSERT_TRUE(commands::run(Command::CompactDatabase));
    EXPECT_TRUE(prompts.prompts().empty());
    EXPECT_LT(QFileInfo(dbPath).size(), grown);
    QStringList after;
    for (const QString& t : tables) after << readRows(dbPath, "select * from " + t + " order by ID");
    EXPECT_EQ(after, before);
    EXPECT_EQ(readBack(dbPath, "pragma integrity_check"), QStringLiteral("ok"));
}

TEST_F(BackupTest, AnotherProgramUsingTheDatabaseMakesCompactionFailCleanly) {
    // Room to give back, so that a compaction that ran would show.
    ASSERT_TRUE(appState().db().execute("create table scratch (x)"));
    ASSERT_TRUE(appState().db().execute("insert into scratch select randomblob(1000) from qvsj"));
    ASSERT_TRUE(appState().db().execute("drop table scratch"));
    appState().db().setBusyTimeout(100);
    for (const HeldLock::Kind kind : kLockKinds) {
        const QString name = kind == HeldLock::Kind::Read ? "reader" : "writer";
        SCOPED_TRACE(name.toStdString());
        const QByteArray before = bytesOf(dbPath);
        HeldLock other(dbPath, kind);
        ScriptedPrompts prompts;
        // The command counts as run although the compaction cannot be done, and no message is
        // shown, so the bytes of the file are what tells.
        ASSERT_TRUE(commands::run(Command::CompactDatabase));
        EXPECT_TRUE(prompts.prompts().empty());
        EXPECT_EQ(bytesOf(dbPath), before);
        // Released before the write that follows, which the lock would hold up beyond the 100
        // milliseconds.
        other.release();
        expectWritesAgain(dbPath, name);
    }
    // Nothing is left in the way of the next compaction.
    const qint64 grown = QFileInfo(dbPath).size();
    // With no lock held, the room freed at the start is given back at last, so the two failed
    // attempts have left neither a lock nor a transaction behind.
    ASSERT_TRUE(commands::run(Command::CompactDatabase));
    EXPECT_LT(QFileInfo(dbPath).size(), grown);
}

}  // namespace
