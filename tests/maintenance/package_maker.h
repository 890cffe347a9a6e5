#pragma once
// Small ZIP archives made by the tests themselves.
#include <gtest/gtest.h>
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

namespace maintenance_test {

struct PackageEntry {
    PackageEntry(const QString& n, const QByteArray& c, unsigned mode = 0) : name(n), content(c), unixMode(mode) {}
    // A name stored exactly as given, without the UTF-8 mark.
    static PackageEntry raw(const QByteArray& rawName, const QByteArray& content) {
        PackageEntry e(QString(), content);
        e.rawName = rawName;
        return e;
    }
    // A name stored with the UTF-8 mark set.
    static PackageEntry markedUtf8(const QString& name, const QByteArray& content) {
        PackageEntry e(name, content);
        e.utf8Mark = true;
        return e;
    }
    // An unmarked name stored as given, followed by the Info-ZIP Unicode path
    // extra field that holds name in UTF-8 (as Info-ZIP writes it where the
    // system's code page is not UTF-8).
    static PackageEntry withUnicodePath(const QByteArray& rawName, const QString& name, const QByteArray& content) {
        PackageEntry e = raw(rawName, content);
        e.unicodePath = name;
        return e;
    }

    QString name;           // UTF-8 name (ignored when rawName is given)
    QByteArray content;
    unsigned unixMode = 0;  // e.g. S_IFLNK | 0777 (the entry says Unix); 0 keeps the default
    QByteArray rawName;
    bool utf8Mark = false;
    QString unicodePath;    // the name in a Unicode path extra field, if any
};

inline quint16 readU16(const QByteArray& bytes, qsizetype at) {
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}
inline quint32 readU32(const QByteArray& bytes, qsizetype at) {
    return quint32(readU16(bytes, at)) | quint32(readU16(bytes, at + 2)) << 16;
}
inline void putU16(QByteArray& bytes, qsizetype at, quint16 v) {
    bytes[at] = char(v & 0xff);
    bytes[at + 1] = char(v >> 8);
}
inline void putU32(QByteArray& bytes, qsizetype at, quint32 v) {
    putU16(bytes, at, quint16(v & 0xffff));
    putU16(bytes, at + 2, quint16(v >> 16));
}

// Calls visit with the offsets of each entry's central directory record and
// local header in a package that makePackage made (no ZIP64, no archive
// comment).
inline void forEachHeader(const QByteArray& bytes, const std::function<void(qsizetype central, qsizetype local)>& visit) {
    const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    ASSERT_GE(end, 0);
    qsizetype central = readU32(bytes, end + 16);
    for (int i = 0, count = readU16(bytes, end + 10); i < count; ++i) {
        ASSERT_EQ(readU32(bytes, central), 0x02014b50u);
        const qsizetype local = readU32(bytes, central + 42);
        ASSERT_EQ(readU32(bytes, local), 0x04034b50u);
        visit(central, local);
        central += 46 + readU16(bytes, central + 28) + readU16(bytes, central + 30) + readU16(bytes, central + 32);
    }
}

inline quint32 crc32Of(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// What an entry's headers say about it, as rewriteHeaders hands it over.
struct StoredHeader {
    QByteArray name;
    quint16 flags;     // the general-purpose bits; 0x0800 marks a UTF-8 name
    quint32 size;      // the unpacked size
};

// Rewrites the headers of a package that makePackage made: edit sees each
// entry once and what it changes lands in both the central directory and the
// entry's local header.
inline void rewriteHeaders(const QString& path, const std::function<void(StoredHeader&)>& edit) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    forEachHeader(bytes, [&](qsizetype central, qsizetype local) {
        StoredHeader header{bytes.mid(central + 46, readU16(bytes, central + 28)), readU16(bytes, central + 8),
                            readU32(bytes, central + 24)};
        edit(header);
        putU16(bytes, central + 8, header.flags);
        putU32(bytes, central + 24, header.size);
        putU16(bytes, local + 6, header.flags);
        putU32(bytes, local + 22, header.size);
    });
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// libzip keeps the Unicode path extra field to itself, so makePackage stores
// it under this id and renames it afterwards.
inline constexpr quint16 kUnicodePathStandIn = 0x7074;
inline constexpr quint16 kUnicodePathField = 0x7075;

// Renames the extra fields whose id is from to the id to, in both headers.
inline void renameExtraFields(const QString& path, quint16 from, quint16 to) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    auto rename = [&](qsizetype at, qsizetype length) {
        for (const qsizetype end = at + length; at + 4 <= end; at += 4 + readU16(bytes, at + 2))
            if (readU16(bytes, at) == from) putU16(bytes, at, to);
    };
    forEachHeader(bytes, [&](qsizetype central, qsizetype local) {
        rename(central + 46 + readU16(bytes, central + 28), readU16(bytes, central + 30));
        rename(local + 30 + readU16(bytes, local + 26), readU16(bytes, local + 28));
    });
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A name ending in "/" makes a folder entry. madeOn is the system the
// entries say they were made on (the host of "version made by"): packages for
// this program are made on Chinese Windows; Info-ZIP's zip on Linux says
// ZIP_OPSYS_UNIX. An entry with a Unix mode says Unix whatever madeOn is.
inline void makePackage(const QString& path, const std::vector<PackageEntry>& entries,
                        zip_uint8_t madeOn = ZIP_OPSYS_DOS) {
    QFile::remove(path);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    QList<QByteArray> rawNames;
    for (const PackageEntry& e : entries) {
        const QByteArray name = e.rawName.isEmpty() ? e.name.toUtf8() : e.rawName;
        // libzip takes raw bytes that happen to be valid UTF-8 only as UTF-8
        // and marks them so; the mark comes off again below.
        const zip_flags_t encoding = !e.rawName.isEmpty() ? ZIP_FL_ENC_GUESS
                                     : e.utf8Mark         ? ZIP_FL_ENC_UTF_8
                                                          : ZIP_FL_ENC_CP437;
        if (!e.rawName.isEmpty()) rawNames << e.rawName;
        const bool folder = name.endsWith('/');
        zip_int64_t index;
        if (folder) {
            index = zip_dir_add(z, name.constData(), encoding);
        } else {
            // libzip keeps the buffer until the archive is written.
            auto* copy = static_cast<char*>(malloc(static_cast<size_t>(qMax<qsizetype>(1, e.content.size()))));
            memcpy(copy, e.content.constData(), static_cast<size_t>(e.content.size()));
            zip_source_t* src = zip_source_buffer(z, copy, static_cast<zip_uint64_t>(e.content.size()), 1);
            ASSERT_NE(src, nullptr);
            index = zip_file_add(z, name.constData(), src, encoding | ZIP_FL_OVERWRITE);
        }
        ASSERT_GE(index, 0) << zip_strerror(z);
        const auto at = static_cast<zip_uint64_t>(index);
        if (e.unixMode || madeOn == ZIP_OPSYS_UNIX || madeOn == ZIP_OPSYS_OS_X) {
            const unsigned mode = e.unixMode ? e.unixMode : folder ? 040755 : 0100644;
            zip_file_set_external_attributes(z, at, 0, e.unixMode ? ZIP_OPSYS_UNIX : madeOn,
                                             static_cast<zip_uint32_t>(mode) << 16 | (folder ? 0x10 : 0));
        } else {
            zip_file_set_external_attributes(z, at, 0, madeOn, folder ? 0x10 : 0x20);
        }
        if (!e.unicodePath.isEmpty()) {
            // Version 1, the CRC-32 of the stored name, the name in UTF-8.
            QByteArray field(1, '\1');
            field.append(4, '\0');
            putU32(field, 1, crc32Of(name));
            field.append(e.unicodePath.toUtf8());
            ASSERT_EQ(zip_file_extra_field_set(z, at, kUnicodePathStandIn, ZIP_EXTRA_FIELD_NEW,
                                               reinterpret_cast<const zip_uint8_t*>(field.constData()),
                                               static_cast<zip_uint16_t>(field.size()), ZIP_FL_CENTRAL | ZIP_FL_LOCAL),
                      0)
                << zip_strerror(z);
        }
    }
    ASSERT_EQ(zip_close(z), 0);
    if (std::any_of(entries.begin(), entries.end(), [](const PackageEntry& e) { return !e.unicodePath.isEmpty(); }))
        renameExtraFields(path, kUnicodePathStandIn, kUnicodePathField);
    if (!rawNames.isEmpty())
        rewriteHeaders(path, [&](StoredHeader& h) {
            if (rawNames.contains(h.name)) h.flags &= quint16(~0x0800);
        });
}

}  // namespace maintenance_test
