#include "platform/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace file {

namespace {

// QSaveFile keeps what is written in its buffer and hands it to the system
// only when it is flushed; a write that fails then (a full disk) is seen by
// flush() alone, and commit() would still rename the short temporary file
// over the target. Everything is flushed, synced and checked first, so a
// failed save leaves the old file as it was.
bool commitChecked(QSaveFile& f) {
    bool ok = f.flush() && f.error() == QFileDevice::NoError;
#ifdef Q_OS_UNIX
    ok = ok && ::fsync(f.handle()) == 0;
#endif
    if (!ok) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace

bool exists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

QByteArray read(const QString& path, bool* ok) {
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return {};
    }
    // readAll() can't report a failure itself, so error() is asked afterwards. An empty file gives
    // ok true; a broken read may still return the bytes got so far.
    QByteArray bytes = f.readAll();
    if (ok) *ok = f.error() == QFileDevice::NoError;
    return bytes;
}

bool write(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return false;
    // Written beside the target and renamed over it, so a failed write never
    // leaves half a file behind.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return commitChecked(f);
}

bool copy(const QString& source, const QString& target) {
    if (source.isEmpty() || target.isEmpty()) return false;
    const QFileInfo from(source);
    if (!from.isFile()) return false;
    // Copying a file onto itself keeps it as it is.
    if (QFileInfo(target).exists() && from.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (in.error() != QFileDevice::NoError || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return commitChecked(out);
}

bool remove(const QString& path) { return !path.isEmpty() && QFile::remove(path); }

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
#ifdef Q_OS_UNIX
    struct stat first {}, second {};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#else
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
#endif
}

bool openTemporaryCopy(QTemporaryFile& copy, const QString& folder) {
    copy.setFileTemplate(QDir(folder).filePath(QStringLiteral(".qm-copy-XXXXXX.tmp")));
    if (!copy.open()) return false;
#ifdef Q_OS_UNIX
    // Held until the file is closed, and let go of by the system when the
    // writer dies. Should it fail, the copy's age still keeps it safe while
    // it is written.
    ::flock(copy.handle(), LOCK_EX | LOCK_NB);
#endif
    return true;
}

namespace {

// Removes path unless another program holds it open as a temporary copy.
void removeUnlessHeld(const QString& path) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    // Removed while this lock is held, so no writer can take it up between.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) QFile::remove(path);
    ::close(fd);
#else
    QFile::remove(path);
#endif
}

}  // namespace

void removeStaleTemporaryCopies(const QString& folder) {
    static const QRegularExpression ownName(QStringLiteral("^\\.qm-copy-[A-Za-z0-9]{6}\\.tmp$"));
    // The journal files SQLite keeps beside a copy while it works on it.
    static const QRegularExpression journalName(
        QStringLiteral("^(\\.qm-copy-[A-Za-z0-9]{6}\\.tmp)-(journal|wal|shm)$"));
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QDir dir(folder);
    const auto entries = [&dir] {
        return dir.entryInfoList({QStringLiteral(".qm-copy-*.tmp*")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    };
    // Changed within the last minute: being written, or only just made.
    for (const QFileInfo& entry : entries()) {
        if (!ownName.match(entry.fileName()).hasMatch() || entry.lastModified() > settled) continue;
        removeUnlessHeld(entry.filePath());
    }
    // A journal goes only with its copy: while the copy is there, it may be
    // the journal of a copy still being made.
    for (const QFileInfo& entry : entries()) {
        const QRegularExpressionMatch match = journalName.match(entry.fileName());
        if (!match.hasMatch() || entry.lastModified() > settled) continue;
        if (QFileInfo::exists(dir.filePath(match.captured(1)))) continue;
        removeUnlessHeld(entry.filePath());
    }
}

}  // namespace file
