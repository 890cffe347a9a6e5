#include "maintenance/safe_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace maintenance {

namespace {

std::function<bool(qint64)> g_copyFault;

QString withSystemReason(const QString& what, const QString& system) {
    return system.isEmpty() ? what : what + QStringLiteral("（") + system + QStringLiteral("）");
}

// The usual causes in the program's words; the system's own text otherwise.
QString systemReason(int error, const QString& fallback) {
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
    if (!f.flush()) return false;
#ifdef Q_OS_UNIX
    return ::fsync(f.handle()) == 0;
#else
    return true;
#endif
}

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
    if (!QFileInfo(folder).isDir()) {
        out.reason = QStringLiteral("文件夹不存在：") + QDir::toNativeSeparators(folder);
        return out;
    }
    QTemporaryFile tmp;
    errno = 0;
    if (!file::openTemporaryCopy(tmp, folder)) {
        out.reason = withSystemReason(QStringLiteral("无法在文件夹中写入：") + QDir::toNativeSeparators(folder),
                                      systemReason(errno, tmp.errorString()));
        return out;
    }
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
        const bool faulted = g_copyFault && g_copyFault(written + chunk.size());
        errno = 0;
        if (faulted || tmp.write(chunk) != chunk.size() || !tmp.flush())
            return fail(withSystemReason(QStringLiteral("写入出错"),
                                         systemReason(faulted ? ENOSPC : errno, tmp.errorString())));
        written += chunk.size();
    }
    if (written != QFileInfo(source).size())
        return fail(QStringLiteral("文件在复制时发生了变化"));
    errno = 0;
    if (!flushToDisk(tmp))
        return fail(withSystemReason(QStringLiteral("无法写入磁盘"), systemReason(errno, tmp.errorString())));

    const QString permissionSource =
        !permissionsFrom.isEmpty() && QFileInfo(permissionsFrom).isFile() ? permissionsFrom : source;
    tmp.setPermissions(QFileInfo(permissionSource).permissions() | QFileDevice::ReadOwner |
                       QFileDevice::WriteOwner);
    tmp.setAutoRemove(false);
    tmp.close();
    out.path = tmpPath;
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

bool copyFileSafely(const QString& source, const QString& target, QString* reason) {
    if (QFileInfo(target).isDir()) {
        if (reason) *reason = QStringLiteral("目标是一个文件夹：") + QDir::toNativeSeparators(target);
        return false;
    }
    const QString folder = QFileInfo(target).absolutePath();
    const StagedCopy staged = stageCopy(source, folder, target);
    if (!staged.ok()) {
        if (reason) *reason = staged.reason;
        return false;
    }
    return commitStagedCopy(staged, target, reason);
}

}  // namespace maintenance
