#pragma once
// Unpacking an upgrade package (a ZIP archive) into a new folder. The whole
// archive is checked before anything is written: an entry whose name is
// absolute, carries a drive letter, or climbs out of the folder (a ".." part,
// with "/" or "\" separators), and any symbolic-link entry, refuses the whole
// package, as does a total unpacked size above the limit. Names stored in GBK
// (archives made on Chinese Windows) and in UTF-8 both come out right.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace maintenance {

struct UnpackResult {
    bool ok = false;
    QString reason;
    QStringList files;  // relative paths written, "/" separated
};

// The largest total the package may unpack to: two hundred times its own
// size, and no more than the free space where the folder is made.
qint64 unpackSizeLimit(const QString& archive, const QString& folder);

// Unpacks archive into folder, which is made with its parents. On any
// failure the folder is removed again when this call made it.
UnpackResult unpackPackage(const QString& archive, const QString& folder, qint64 sizeLimit);

// An entry's stored name as text. A name marked as UTF-8 is UTF-8; an
// unmarked one is in the Chinese Windows code page (GBK), or UTF-8 where the
// bytes are no GBK but valid UTF-8.
QString decodeEntryName(const QByteArray& raw, bool markedUtf8);
// The entry's path inside the folder ("/" separated, no empty or "." parts);
// "" when the name would leave the folder.
QString safeEntryPath(const QString& name);

}  // namespace maintenance
