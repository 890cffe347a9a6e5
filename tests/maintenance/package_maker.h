#pragma once
// Small ZIP archives made by the tests themselves.
#include <gtest/gtest.h>
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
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

    QString name;           // UTF-8 name (ignored when rawName is given)
    QByteArray content;
    unsigned unixMode = 0;  // e.g. S_IFLNK | 0777; 0 keeps the default
    QByteArray rawName;
    bool utf8Mark = false;
};

// What an entry's headers say about it, as rewriteHeaders hands it over.
struct StoredHeader {
    QByteArray name;
    quint16 flags;     // the general-purpose bits; 0x0800 marks a UTF-8 name
    quint32 size;      // the unpacked size
};

// Rewrites the headers of a package that makePackage made (no ZIP64, no
// archive comment): edit sees each entry once and what it changes lands in
// both the central directory and the entry's local header.
inline void rewriteHeaders(const QString& path, const std::function<void(StoredHeader&)>& edit) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    auto u16 = [&](qsizetype at) { return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8); };
    auto u32 = [&](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    auto put16 = [&](qsizetype at, quint16 v) {
        bytes[at] = char(v & 0xff);
        bytes[at + 1] = char(v >> 8);
    };
    auto put32 = [&](qsizetype at, quint32 v) {
        put16(at, quint16(v & 0xffff));
        put16(at + 2, quint16(v >> 16));
    };
    const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    ASSERT_GE(end, 0);
    qsizetype central = u32(end + 16);
    for (int i = 0, count = u16(end + 10); i < count; ++i) {
        ASSERT_EQ(u32(central), 0x02014b50u);
        const qsizetype local = u32(central + 42);
        ASSERT_EQ(u32(local), 0x04034b50u);
        const int nameLength = u16(central + 28);
        StoredHeader header{bytes.mid(central + 46, nameLength), u16(central + 8), u32(central + 24)};
        edit(header);
        put16(central + 8, header.flags);
        put32(central + 24, header.size);
        put16(local + 6, header.flags);
        put32(local + 22, header.size);
        central += 46 + nameLength + u16(central + 30) + u16(central + 32);
    }
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A name ending in "/" makes a folder entry.
inline void makePackage(const QString& path, const std::vector<PackageEntry>& entries) {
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
        zip_int64_t index;
        if (name.endsWith('/')) {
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
        if (e.unixMode)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(e.unixMode) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
    if (!rawNames.isEmpty())
        rewriteHeaders(path, [&](StoredHeader& h) {
            if (rawNames.contains(h.name)) h.flags &= quint16(~0x0800);
        });
}

}  // namespace maintenance_test
