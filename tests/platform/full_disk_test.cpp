// Whole-file writes on a disk that is really full: each fails, and the file
// it was to replace keeps its bytes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "platform/files.h"
#include "platform/ini.h"
#include "support/print_qt.h"
#include "support/small_disk.h"

namespace {

using testing_support::SmallDisk;

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

struct FullDiskWrite {
    const char* name;
    std::function<bool(const QString& target)> write;
};

TEST(FullDisk, AWriteOrCopyFailsAndTheOldFileStays) {
    QTemporaryDir elsewhere;
    const QString source = QDir(elsewhere.path()).filePath("source.bin");
    ASSERT_TRUE(file::write(source, QByteArray(3000, 's')));
    const std::vector<FullDiskWrite> cases = {
        {"write", [](const QString& t) { return file::write(t, QByteArray(3000, 'n')); }},
        {"write of a few bytes", [](const QString& t) { return file::write(t, "x"); }},
        {"copy", [&](const QString& t) { return file::copy(source, t); }},
        {"ini entry", [](const QString& t) { return ini::writeValue(t, "库", "名称", "3"); }},
    };
    for (const FullDiskWrite& c : cases) {
        SCOPED_TRACE(c.name);
        SmallDisk disk(64);
        if (!disk.isMounted()) GTEST_SKIP() << disk.whyNotMounted().toStdString();
        const QString target = disk.file("sys.ini");
        const QByteArray old = "[库]\n名称=1\n[位置]\n分割条=250\n";
        ASSERT_TRUE(file::write(target, old));
        ASSERT_TRUE(disk.fill());

        EXPECT_FALSE(c.write(target));
        EXPECT_EQ(file::read(target), old);
        // Nothing half-written is left beside it.
        EXPECT_EQ(filesIn(disk.path()), QStringList({".filler", "sys.ini"}));

        // With room again the same write goes through.
        disk.makeRoom();
        EXPECT_TRUE(c.write(target));
        EXPECT_NE(file::read(target), old);
    }
}

}  // namespace
