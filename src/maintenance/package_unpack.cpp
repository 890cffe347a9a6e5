#include "maintenance/package_unpack.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringDecoder>

#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "platform/text.h"

namespace maintenance {

namespace {

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The system the entry says it was made on (the host of "version made by").
zip_uint8_t madeOn(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = ZIP_OPSYS_DOS;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive, index, 0, &system, &attributes);
    return system;
}

// The Unix mode an entry carries, 0 when it carries none.
unsigned unixMode(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return 0;
    return system == ZIP_OPSYS_UNIX ? (attributes >> 16) : 0;
}

bool isSymbolicLink(zip_t* archive, zip_uint64_t index) {
    return (unixMode(archive, index) & S_IFMT) == S_IFLNK;
}

// True when the entry's name is marked as UTF-8 (general-purpose bit 11, or
// a UTF-8 name in the Info-ZIP extra field, which libzip puts in its place).
// libzip keeps no public copy of the bits, but read strictly it converts
// every unmarked name from CP-437, which turns each byte above 127 into two
// or three: the strict name equals the raw one exactly when the name is
// marked or plain ASCII, and ASCII reads the same either way.
bool isMarkedUtf8(zip_t* archive, zip_uint64_t index, const char* raw) {
    const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
    return strict && std::strcmp(strict, raw) == 0;
}

// Read and write for the owner, read for the others, and execute where the
// package marks a file as a program.
QFileDevice::Permissions permissionsFor(unsigned mode) {
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                 QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (mode & 0100)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return p;
}

// The nearest existing folder at or above path.
QString existingAncestor(const QString& path) {
    QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // (QDir::cdUp will not climb into a folder that is missing too.)
    while (!QFileInfo(at).isDir()) {
        const QString up = QFileInfo(at).path();
        if (up == at) break;
        at = up;
    }
    return at;
}

const QString kBadPackage = QStringLiteral("升级文件不是有效的升级包");

qint64 g_freeSpaceForTesting = -1;

}  // namespace

QString decodeEntryName(const QByteArray& raw, bool markedUtf8, quint8 madeOnSystem) {
    if (markedUtf8) return QString::fromUtf8(raw);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(raw);
    const bool validUtf8 = !utf8.hasError();
    // Zip tools on Unix and macOS store the names as the file system gives
    // them, in UTF-8, and mark none of them.
    const bool unixTool = madeOnSystem == ZIP_OPSYS_UNIX || madeOnSystem == ZIP_OPSYS_OS_X;
    if (unixTool && validUtf8) return asUtf8;
    bool gbk = false;
    const QString asGbk = text::fromGbk(raw, &gbk);
    return gbk || !validUtf8 ? asGbk : asUtf8;
}

QString safeEntryPath(const QString& name) {
    if (name.isEmpty() || name.contains(QChar(0))) return QString();
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.startsWith(QLatin1Char('/'))) return QString();
    // A drive letter ("C:") or any other colon has no place in a name inside
    // the package.
    if (n.contains(QLatin1Char(':'))) return QString();
    QStringList parts;
    for (const QString& part : n.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) return QString();
        parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

void setFreeSpaceForTesting(qint64 bytes) { g_freeSpaceForTesting = bytes; }

qint64 unpackSizeLimit(const QString& folder) {
    // How far a package compresses says nothing: a blank drawing bitmap packs
    // to a few hundredths of a percent. What harms is a full disk.
    qint64 free = g_freeSpaceForTesting;
    if (free < 0) {
        const QStorageInfo storage(existingAncestor(folder));
        free = storage.isValid() ? storage.bytesAvailable() : 0;
    }
    return qMax<qint64>(0, free - kUnpackMargin);
}

UnpackResult unpackPackage(const QString& archivePath, const QString& folder, qint64 sizeLimit) {
    UnpackResult result;
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        result.reason = kBadPackage;
        return result;
    }

    struct Entry {
        zip_uint64_t index;
        QString path;
        bool folder;
        qint64 size;
        unsigned mode;
    };
    QList<Entry> entries;
    qint64 total = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(archive.get(), index, ZIP_FL_ENC_RAW);
        zip_stat_t st;
        if (!raw || zip_stat_index(archive.get(), index, ZIP_FL_ENC_RAW, &st) != 0 ||
            !(st.valid & ZIP_STAT_SIZE)) {
            result.reason = kBadPackage;
            return result;
        }
        const QString name = decodeEntryName(QByteArray(raw), isMarkedUtf8(archive.get(), index, raw),
                                             madeOn(archive.get(), index));
        const QString path = safeEntryPath(name);
        if (path.isEmpty() && !safeEntryPath(name + QStringLiteral("/x")).isEmpty()) {
            continue;  // "./" and the like: nothing to make
        }
        if (path.isEmpty()) {
            result.reason = QStringLiteral("升级包中有不安全的文件名：") + name;
            return result;
        }
        if (isSymbolicLink(archive.get(), index)) {
            result.reason = QStringLiteral("升级包中有符号链接：") + name;
            return result;
        }
        const bool isFolder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        total += isFolder ? 0 : static_cast<qint64>(st.size);
        if (total > sizeLimit || total < 0) {
            result.reason = QStringLiteral("升级包解开后放不下");
            return result;
        }
        entries.append({index, path, isFolder, static_cast<qint64>(st.size), unixMode(archive.get(), index)});
    }

    const bool madeFolder = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder)) {
        result.reason = QStringLiteral("无法建立文件夹：") + QDir::toNativeSeparators(folder);
        return result;
    }
    const QDir root(folder);
    auto fail = [&](const QString& reason) {
        if (madeFolder) QDir(folder).removeRecursively();
        result.files.clear();
        result.reason = reason;
        return result;
    };

    qint64 written = 0;
    for (const Entry& e : entries) {
        const QString target = root.filePath(e.path);
        if (e.folder) {
            if (!QDir().mkpath(target)) return fail(QStringLiteral("无法建立文件夹：") + e.path);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return fail(QStringLiteral("无法建立文件夹：") + e.path);
        // Nothing the package made can be a link, so no part of target is one;
        // a name given twice is refused rather than overwritten.
        if (QFileInfo(target).isSymLink() || QFileInfo::exists(target))
            return fail(QStringLiteral("升级包中有重复的文件名：") + e.path);
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(archive.get(), e.index, 0));
        if (!in) return fail(kBadPackage);
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(QStringLiteral("无法写入文件：") + e.path);
        char buffer[64 * 1024];
        qint64 entryBytes = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
            if (n < 0) return fail(kBadPackage);
            if (n == 0) break;
            entryBytes += n;
            written += n;
            // The stored sizes were checked; data that runs past them is refused.
            if (entryBytes > e.size || written > sizeLimit)
                return fail(QStringLiteral("升级包中的文件比记载的大：") + e.path);
            if (out.write(buffer, n) != n) return fail(QStringLiteral("无法写入文件：") + e.path);
        }
        if (!out.flush()) return fail(QStringLiteral("无法写入文件：") + e.path);
        out.close();
        QFile::setPermissions(target, permissionsFor(e.mode));
        result.files << e.path;
    }
    result.ok = true;
    return result;
}

}  // namespace maintenance
