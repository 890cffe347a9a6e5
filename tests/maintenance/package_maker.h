#pragma once
// Small ZIP archives made by the tests themselves.
#include <gtest/gtest.h>
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QString>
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

// A name ending in "/" makes a folder entry.
inline void makePackage(const QString& path, const std::vector<PackageEntry>& entries) {
    QFile::remove(path);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const PackageEntry& e : entries) {
        const QByteArray name = e.rawName.isEmpty() ? e.name.toUtf8() : e.rawName;
        const zip_flags_t encoding = e.rawName.isEmpty() && e.utf8Mark ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437;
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
}

}  // namespace maintenance_test
