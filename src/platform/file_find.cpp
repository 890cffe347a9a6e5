/*
 * Finds a folder entry by name or wildcard, and copies a file to a name that is not taken yet. The
 * copy goes block by block into a temporary file and becomes the target by a rename at the very
 * end. A failure before that rename leaves the clean-up to the temporary file's destructor, and
 * one progress hook, shared by the whole process, can stop the copy between blocks.
 */
#include "platform/file_find.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace file {

namespace {

std::function<bool(qint64)>& progressHook() {
    static std::function<bool(qint64)> hook;
    return hook;
}

bool kindMatches(const QFileInfo& info, int attribute) {
    // Tests the bit alone, so 48 asks for folders just as 16 does.
    return (attribute & kFolderAttribute) ? info.isDir() : info.isFile();
}

}  // namespace

QString findFirst(const QString& path, int attribute) {
    if (path.isEmpty()) return QString();
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) {
        // A root folder has no name of its own: it answers with itself. Any
        // other path ending in a separator names nothing.
        if (name.isEmpty()) return info.isRoot() && (attribute & kFolderAttribute) ? path : QString();
        if (!info.exists() || !kindMatches(info, attribute)) return QString();
        return name;
    }
    const QDir folder = info.dir();
    if (!folder.exists()) return QString();
    // The converted pattern is anchored at both ends: "*.txt" finds "a.txt" but not "a.txt.bak".
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(name));
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (kindMatches(entry, attribute) && pattern.match(entry.fileName()).hasMatch()) return entry.fileName();
    return QString();
}

CopyResult copyToNewFile(const QString& source, const QString& target) {
    if (source.isEmpty() || target.isEmpty()) return CopyResult::Failed;
    const QFileInfo to(target);
    // exists() follows links, so a link to a missing file needs its own test.
    if (to.exists() || to.isSymLink()) return CopyResult::TargetExists;
    if (!QFileInfo(source).isFile()) return CopyResult::Failed;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return CopyResult::Failed;

    QTemporaryFile temporary(to.absoluteDir().filePath(QStringLiteral(".copy-XXXXXX.part")));
    if (!temporary.open()) return CopyResult::Failed;
    constexpr qint64 kBlock = 1 << 20;
    // A source of 2.5 MiB reports 1048576, 2097152 and 2621440.
    qint64 written = 0;
    while (!in.atEnd()) {
        const QByteArray block = in.read(kBlock);
        if (in.error() != QFileDevice::NoError || temporary.write(block) != block.size()) return CopyResult::Failed;
        written += block.size();
        if (progressHook() && !progressHook()(written)) return CopyResult::Failed;
    }
    if (!temporary.flush()) return CopyResult::Failed;
    // A temporary file starts out open to its owner alone, so the source's permissions are put on
    // it; a read-only source still gives a copy its owner can write.
    temporary.setPermissions(QFileInfo(source).permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    // rename never replaces an existing file; the temporary file removes
    // itself when anything above failed.
    if (!temporary.rename(target)) return QFileInfo::exists(target) ? CopyResult::TargetExists : CopyResult::Failed;
    // The object now goes by the target's name; with auto-removal left on, its destructor would
    // delete the finished copy.
    temporary.setAutoRemove(false);
    return CopyResult::Copied;
}

void setCopyProgressHook(std::function<bool(qint64 written)> hook) { progressHook() = std::move(hook); }

}  // namespace file
