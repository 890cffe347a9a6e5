#include "maintenance/safe_copy.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/database.h"
#include "data/routines.h"
#include "platform/files.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace maintenance {

namespace {

// Shared by all copies in the process; while it is empty, stageCopy skips the check.
std::function<bool(qint64)> g_copyFault;

QString withSystemReason(const QString& what, const QString& system) {
    return system.isEmpty() ? what : what + QStringLiteral("（") + system + QStringLiteral("）");
}

// The usual causes in the program's words; the system's own text otherwise.
QString systemReason(int error, const QString& fallback) {
    // An errno of 0 also ends in the default branch, which is why callers clear errno before the
    // operation and pass the library's text as fallback.
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("磁盘空间不足");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在");
    default:
        return fallback;
    }
}

bool flushToDisk(QFile& f) {
    // flush() only hands Qt's buffer to the system; fsync then waits for the system to write it
    // out, so the order matters.
    if (!f.flush()) return false;
#ifdef Q_OS_UNIX
    return ::fsync(f.handle()) == 0;
#else
    return true;
#endif
}

// The rename is a change to the folder, so the folder itself is synced too. This is a best effort:
// a failure is not reported, as the target has already been replaced by then.
void flushFolder(const QString& folder) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    (void)folder;
#endif
}

// The folder checked and a new temporary copy opened in it; false with the
// reason when that cannot be done.
bool openCopyIn(QTemporaryFile& tmp, const QString& folder, QString* reason) {
    if (!QFileInfo(folder).isDir()) {
        *reason = QStringLiteral("文件夹不存在：") + QDir::toNativeSeparators(folder);
        return false;
    }
    errno = 0;
    if (!file::openTemporaryCopy(tmp, folder)) {
        *reason = withSystemReason(QStringLiteral("无法在文件夹中写入：") + QDir::toNativeSeparators(folder),
                                   systemReason(errno, tmp.errorString()));
        return false;
    }
    return true;
}

// A complete copy is flushed to disk, given its permissions and kept; false
// with the reason when the flush fails.
bool keepCopy(QTemporaryFile& tmp, const QString& permissionsFrom, const QString& source, QString* reason) {
    errno = 0;
    if (!flushToDisk(tmp)) {
        *reason = withSystemReason(QStringLiteral("无法写入磁盘"), systemReason(errno, tmp.errorString()));
        return false;
    }
    const QString permissionSource =
        !permissionsFrom.isEmpty() && QFileInfo(permissionsFrom).isFile() ? permissionsFrom : source;
    tmp.setPermissions(QFileInfo(permissionSource).permissions() | QFileDevice::ReadOwner |
                       QFileDevice::WriteOwner);
    tmp.setAutoRemove(false);
    tmp.close();
    return true;
}

bool faultInjected(qint64 written) { return g_copyFault && g_copyFault(written); }

// Why the call that gave rc on connection db failed, in the program's words.
QString sqliteReason(const QString& what, sqlite3* db, int rc) {
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return withSystemReason(what, systemReason(ENOSPC, message));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库正被其他程序使用，请稍后再试");
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return withSystemReason(what, systemReason(db ? sqlite3_system_errno(db) : 0, message));
    default:
        return withSystemReason(what, message);
    }
}

QString lastReason(const QString& what, Database& db) {
    return sqliteReason(what, db.handle(), db.handle() ? sqlite3_extended_errcode(db.handle()) : SQLITE_ERROR);
}

// From its first read to its end, a read transaction sees the database as it
// was at that moment: in rollback-journal mode no writer can commit while it
// lasts, in WAL mode writers go on and it keeps reading the moment it began
// with. Ended with the object.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db) : db_(db) {
        begun_ = db_.execute(QStringLiteral("begin"));
        reading_ = begun_ && db_.execute(QStringLiteral("select count(*) from sqlite_schema"));
    }
    ~ReadTransaction() {
        if (begun_ && db_.inTransaction()) db_.execute(QStringLiteral("rollback"));
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    bool reading() const { return reading_; }

private:
    Database& db_;
    bool begun_ = false;
    bool reading_ = false;
};

// Copies the database of source into the empty file at path; "" when done,
// else the reason.
QString backUpInto(Database& source, const QString& path) {
    Database copy;
    if (!copy.open(path)) return withSystemReason(QStringLiteral("无法写入备份"), copy.lastError());
    // The copy is thrown away when anything fails: it needs no journal.
    copy.execute(QStringLiteral("pragma journal_mode = off"));
    // A lock of another program's is waited for here, with the busy timeout.
    const ReadTransaction moment(source);
    if (!moment.reading()) return lastReason(QStringLiteral("无法读取数据库"), source);
    sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
    if (!backup) return lastReason(QStringLiteral("写入出错"), copy);
    // Every page in one step, inside the read transaction: nothing another
    // connection commits can come between two steps and make the backup
    // start over.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) return sqliteReason(QStringLiteral("写入出错"), copy.handle(), stepped);
    if (finished != SQLITE_OK) return sqliteReason(QStringLiteral("写入出错"), copy.handle(), finished);
    return QString();
}

// The copy at path made a rollback-journal database and checked whole, on a
// connection of its own; "" when it passes, else the reason.
QString checkCopy(const QString& path) {
    Database check;
    if (!check.open(path)) return withSystemReason(QStringLiteral("无法检查备份"), check.lastError());
    // A copy of a database in WAL mode says so in its header, and would turn
    // the database it is restored to into WAL mode: it is made an ordinary
    // file, like the program's own database, its log written into it.
    const auto mode = queryFirstColumn(check, QStringLiteral("pragma journal_mode = delete"));
    if (!mode) return lastReason(QStringLiteral("写入出错"), check);
    if (*mode != QStringList{QStringLiteral("delete")}) return QStringLiteral("无法结束备份的日志模式");
    const auto integrity = queryFirstColumn(check, QStringLiteral("pragma integrity_check"));
    if (integrity != QStringList{QStringLiteral("ok")}) return QStringLiteral("备份未通过完整性检查");
    return QString();
}

}  // namespace

void setCopyFaultForTesting(std::function<bool(qint64)> fault) { g_copyFault = std::move(fault); }

StagedCopy stageCopy(const QString& source, const QString& folder, const QString& permissionsFrom) {
    StagedCopy out;
    QFile in(source);
    if (source.isEmpty() || !QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) {
        out.reason = withSystemReason(QStringLiteral("无法读取文件 ") + QDir::toNativeSeparators(source),
                                      in.errorString());
        return out;
    }
    QTemporaryFile tmp;
    if (!openCopyIn(tmp, folder, &out.reason)) return out;
    const QString tmpPath = tmp.fileName();
    auto fail = [&](const QString& reason) {
        tmp.close();
        QFile::remove(tmpPath);
        out.reason = reason;
        return out;
    };

    constexpr qint64 kChunk = 1 << 20;
    qint64 written = 0;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (in.error() != QFileDevice::NoError)
            return fail(withSystemReason(QStringLiteral("读取文件出错"), in.errorString()));
        const bool faulted = faultInjected(written + chunk.size());
        errno = 0;
        if (faulted || tmp.write(chunk) != chunk.size() || !tmp.flush())
            return fail(withSystemReason(QStringLiteral("写入出错"),
                                         systemReason(faulted ? ENOSPC : errno, tmp.errorString())));
        written += chunk.size();
    }
    if (written != QFileInfo(source).size())
        return fail(QStringLiteral("文件在复制时发生了变化"));
    QString why;
    if (!keepCopy(tmp, permissionsFrom, source, &why)) return fail(why);
    out.path = tmpPath;
    return out;
}

StagedCopy stageDatabaseCopy(Database& source, const QString& folder, const QString& permissionsFrom) {
    StagedCopy out;
    if (!source.isOpen() || source.inTransaction()) {
        out.reason = source.isOpen() ? QStringLiteral("数据库正在写入，请稍后再试") : QStringLiteral("数据库没有打开");
        return out;
    }
    QTemporaryFile tmp;
    if (!openCopyIn(tmp, folder, &out.reason)) return out;
    const QString tmpPath = tmp.fileName();
    // SQLite works on the copy through descriptors of its own, all closed
    // again before tmp is: closing tmp's would drop SQLite's locks on it.
    QString reason = backUpInto(source, tmpPath);
    if (reason.isEmpty() && faultInjected(QFileInfo(tmpPath).size()))
        reason = withSystemReason(QStringLiteral("写入出错"), systemReason(ENOSPC, QString()));
    if (reason.isEmpty()) reason = checkCopy(tmpPath);
    if (reason.isEmpty() && keepCopy(tmp, permissionsFrom, source.path(), &reason)) {
        out.path = tmpPath;
        return out;
    }
    tmp.close();
    QFile::remove(tmpPath);
    removeJournals(tmpPath);
    out.reason = reason;
    return out;
}

bool commitStagedCopy(const StagedCopy& staged, const QString& target, QString* reason) {
    if (!staged.ok()) {
        if (reason) *reason = staged.reason;
        return false;
    }
    // rename() replaces the target in one step: a reader sees either the old
    // file or the complete new one.
    if (std::rename(QFile::encodeName(staged.path).constData(), QFile::encodeName(target).constData()) != 0) {
        // Saved at once, because the calls below may change errno.
        const int error = errno;
        const QString system = systemReason(error, QString::fromLocal8Bit(std::strerror(error)));
        QFile::remove(staged.path);
        if (reason)
            *reason = withSystemReason(QStringLiteral("无法替换文件 ") + QDir::toNativeSeparators(target), system);
        return false;
    }
    flushFolder(QFileInfo(target).absolutePath());
    return true;
}

void discardStagedCopy(const StagedCopy& staged) {
    if (staged.ok()) QFile::remove(staged.path);
}

bool removeJournals(const QString& databaseFile) {
    bool ok = true;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString journal = databaseFile + QLatin1String(suffix);
        if (QFileInfo::exists(journal) && !QFile::remove(journal)) ok = false;
    }
    return ok;
}

bool copyDatabaseSafely(Database& source, const QString& target, QString* reason) {
    if (QFileInfo(target).isDir()) {
        if (reason) *reason = QStringLiteral("目标是一个文件夹：") + QDir::toNativeSeparators(target);
        return false;
    }
    return commitStagedCopy(stageDatabaseCopy(source, QFileInfo(target).absolutePath(), target), target, reason);
}

}  // namespace maintenance
