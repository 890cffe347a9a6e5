#pragma once
// Unpacking an upgrade package (a ZIP archive) into a new folder. The whole
// archive is checked before anything is written: an entry whose name is
// absolute, carries a drive letter, or climbs out of the folder (a ".." part,
// with "/" or "\" separators), and any symbolic-link entry, refuses the whole
// package, as do sizes that add up to more than the limit. An entry whose data
// runs past the size it gives is refused as it is written, so no package
// writes more than the limit. Names stored in GBK (archives made on Chinese
// Windows) and in UTF-8 (marked, or from zip tools on Unix) all come out
// right.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace maintenance {

struct UnpackResult {
    bool ok = false;
    QString reason;
    QStringList files;  // relative paths written, "/" separated
};

// The largest total a package may unpack to in folder: the free space where
// the folder is made, less a margin left for the updater and the database.
qint64 unpackSizeLimit(const QString& folder);
// The room kept free by unpackSizeLimit, in bytes.
inline constexpr qint64 kUnpackMargin = 32LL << 20;
// Tests: the free space unpackSizeLimit takes instead of the disk's; a
// negative figure returns to the disk's.
void setFreeSpaceForTesting(qint64 bytes);

// Unpacks archive into folder, which is made with its parents. On any
// failure the folder is removed again when this call made it.
UnpackResult unpackPackage(const QString& archive, const QString& folder, qint64 sizeLimit);

// An entry's stored name as text, by what the archive says of it. A name
// marked as UTF-8 is UTF-8. An unmarked one made on Unix or macOS
// (madeOnSystem, the host of "version made by", 3 or 19) is UTF-8 where the
// bytes are valid UTF-8, else GBK; one made on MS-DOS, Windows or any other
// system is in the Chinese Windows code page (GBK), or UTF-8 where the bytes
// are no GBK but valid UTF-8.
QString decodeEntryName(const QByteArray& raw, bool markedUtf8, quint8 madeOnSystem);
// The entry's path inside the folder ("/" separated, no empty or "." parts);
// "" when the name would leave the folder.
QString safeEntryPath(const QString& name);

}  // namespace maintenance
