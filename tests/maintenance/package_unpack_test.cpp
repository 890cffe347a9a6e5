/*
 * Makes small ZIP packages in a temporary folder, unpacks them with unpackPackage, and compares
 * its result and what lies on disk with what is expected. The tests on UnpackTest run the same
 * way: makePackage writes the archive, rewriteHeaders changes its stated sizes where a test needs
 * that, and the outcome is read from ok, reason and files. A refusal counts only if the disk is
 * also as it was before, so those tests look for leftovers as well as for the error. The last test
 * calls safeEntryPath directly and needs no archive.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "maintenance/package_unpack.h"
#include "package_maker.h"
#include "platform/text.h"

using maintenance::unpackPackage;
using maintenance_test::PackageEntry;
using maintenance_test::makePackage;
using maintenance_test::rewriteHeaders;

namespace {

// The package and the unpack folder share one work folder. A name such as "../evil.txt" would land
// in out/TEMP, still under work, where everything() would show it.
class UnpackTest : public ::testing::Test {
protected:
    QString package(const QString& name = "p.nnz") { return QDir(work.path()).filePath(name); }
    // Nothing creates this path beforehand, so unpackPackage has to make out and TEMP as well.
    // After a refusal, a leftover out would show that it had begun to write.
    QString folder() { return QDir(work.path()).filePath("out/TEMP/#updata1"); }
    // Every file and folder under top (the work folder when not given),
    // relative to it.
    QStringList everything(const QString& top = QString()) {
        QStringList out;
        QDir root(top.isEmpty() ? work.path() : top);
        // The lambda calls itself through this reference, which takes a named std::function; an
        // auto variable could not be used in its own initializer. An empty rel stands for the top
        // folder itself.
        std::function<void(const QString&)> walk = [&](const QString& rel) {
            QDir d(root.filePath(rel));
            // Hidden and System make dot files and broken links show up too, so no leftover
            // escapes the listing. A folder that does not exist gives an empty list, which the
            // tests of refused packages use.
            for (const QFileInfo& i : d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                                                      QDir::Name)) {
                const QString r = rel.isEmpty() ? i.fileName() : rel + "/" + i.fileName();
                out << r;
                // A link to a folder is listed but not entered, which keeps the walk under top and
                // stops it from going round in circles.
                if (i.isDir() && !i.isSymLink()) walk(r);
            }
        };
        walk(QString());
        return out;
    }
    // The free space figure is held outside the fixture and would carry over into later tests.
    // GoogleTest runs TearDown even after a failed ASSERT in the test body, so it is put back then
    // too.
    void TearDown() override { maintenance::setFreeSpaceForTesting(-1); }
    QTemporaryDir work;
};

TEST_F(UnpackTest, UnpacksFilesAndFoldersIntoANewFolder) {
    makePackage(package(), {{"update.exe", "new updater"}, {"data/readme.txt", "hello"}, {"data/sub/", ""}});
    const auto r = unpackPackage(package(), folder(), 1 << 20);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    QFile f(QDir(folder()).filePath("data/readme.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("hello"));
    EXPECT_TRUE(QFileInfo(QDir(folder()).filePath("data/sub")).isDir());
    // The list holds files only, in package order: "data/sub/" is made on disk but not listed. The
    // folder data has no entry of its own and comes from the path of readme.txt.
    EXPECT_EQ(r.files, (QStringList{"update.exe", "data/readme.txt"}));
}

TEST_F(UnpackTest, ChineseNamesInGbkAndInUtf8ComeOutRight) {
    const QString gbkName = QStringLiteral("说明/升级说明.txt");
    const QString utf8Name = QStringLiteral("图纸/电源.jpg");
    makePackage(package(), {PackageEntry::raw(text::toGbk(gbkName), "gbk"), PackageEntry::markedUtf8(utf8Name, "utf8")});
    {
        // The first name is stored as GBK bytes, as Chinese Windows stores it.
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(package()).constData(), ZIP_RDONLY, &error);
        ASSERT_NE(z, nullptr);
        // ZIP_FL_ENC_RAW hands back the stored bytes without conversion. This checks the package
        // itself, so that a later failure points to the unpacking and not to how the archive was
        // made.
        EXPECT_EQ(QByteArray(zip_get_name(z, 0, ZIP_FL_ENC_RAW)), text::toGbk(gbkName));
        zip_discard(z);
    }
    const auto r = unpackPackage(package(), folder(), 1 << 20);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(folder()).filePath(gbkName)).isFile());
    EXPECT_TRUE(QFileInfo(QDir(folder()).filePath(utf8Name)).isFile());
}

TEST_F(UnpackTest, TheLanguageFlagDecidesBetweenGbkAndUtf8) {
    // The GBK bytes of 图纸 happen to be valid UTF-8 as well, and the UTF-8
    // bytes of 电源 valid GBK: in a package made on Windows only the flag
    // tells them apart.
    const QByteArray drawings = text::toGbk(QStringLiteral("图纸"));
    // Decoding replaces invalid UTF-8 with U+FFFD, which would encode back to other bytes. Getting
    // the same bytes back therefore proves that they are valid UTF-8.
    ASSERT_EQ(QString::fromUtf8(drawings).toUtf8(), drawings);
    bool utf8IsGbk = false;
    text::fromGbk(QStringLiteral("电源").toUtf8(), &utf8IsGbk);
    ASSERT_TRUE(utf8IsGbk);
    // An unmarked name that is no GBK is taken as UTF-8.
    const QByteArray chips = QStringLiteral("芯片.txt").toUtf8();
    makePackage(package(), {PackageEntry::raw(drawings + "/", ""), PackageEntry::raw(drawings + ".txt", "file"),
                            PackageEntry::markedUtf8(QStringLiteral("图纸/电源.jpg"), "marked"),
                            PackageEntry::raw(chips, "chips")});
    {
        // As stored: the first two unmarked, the third marked.
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(package()).constData(), ZIP_RDONLY, &error);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(QByteArray(zip_get_name(z, 1, ZIP_FL_ENC_RAW)), drawings + ".txt");
        // ZIP_FL_ENC_STRICT converts an unmarked name from code page 437, so a non-ASCII name
        // differs from its raw bytes. A marked name comes back unchanged. Comparing the two shows
        // the flag without reading the header.
        EXPECT_STRNE(zip_get_name(z, 1, ZIP_FL_ENC_STRICT), zip_get_name(z, 1, ZIP_FL_ENC_RAW));
        EXPECT_STREQ(zip_get_name(z, 2, ZIP_FL_ENC_STRICT), zip_get_name(z, 2, ZIP_FL_ENC_RAW));
        zip_discard(z);
    }
    const auto r = unpackPackage(package(), folder(), 1 << 20);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(r.files, (QStringList{QStringLiteral("图纸.txt"), QStringLiteral("图纸/电源.jpg"), QStringLiteral("芯片.txt")}));
    // The folder entry makes 图纸 and nothing else.
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("图纸"), QStringLiteral("图纸.txt"), QStringLiteral("芯片.txt")}));
}

TEST_F(UnpackTest, EntryNamesAreReadAsThePackageSaysTheyWereStored) {
    const auto gbk = [](const char* name) { return text::toGbk(QString::fromUtf8(name)); };
    const auto utf8 = [](const char* name) { return QByteArray(name); };
    // The GBK bytes of 目录 are valid UTF-8 too, and the UTF-8 bytes of 图纸
    // and 电源 valid GBK.
    ASSERT_EQ(QString::fromUtf8(gbk("目录")).toUtf8(), gbk("目录"));
    // If these bytes were not valid GBK, a reader that tried GBK first would fall back to UTF-8
    // and be right by luck, without looking at the flag or the system.
    for (const char* name : {"图纸", "电源"}) {
        bool isGbk = false;
        text::fromGbk(utf8(name), &isGbk);
        ASSERT_TRUE(isGbk) << name;
    }
    const auto gbkNames = [&] {
        return std::vector<PackageEntry>{PackageEntry::raw(gbk("目录/"), ""), PackageEntry::raw(gbk("目录/说明.txt"), "a"),
                                         PackageEntry::raw(gbk("图纸.txt"), "b")};
    };
    // These lists are compared with everything(), which reports folders too, so 目录 appears here
    // although unpackPackage would leave it out of files.
    const QStringList gbkFiles{QStringLiteral("目录"), QStringLiteral("目录/说明.txt"), QStringLiteral("图纸.txt")};
    // As Info-ZIP's zip writes them on Linux: UTF-8, unmarked.
    const auto unixNames = [&] {
        return std::vector<PackageEntry>{PackageEntry::raw(utf8("图纸/"), ""),
                                         PackageEntry::raw(utf8("图纸/维修资料.bmp"), "a"),
                                         PackageEntry::raw(utf8("说明.txt"), "b")};
    };
    const QStringList unixFiles{QStringLiteral("图纸"), QStringLiteral("图纸/维修资料.bmp"), QStringLiteral("说明.txt")};
    struct Case {
        const char* name;
        zip_uint8_t madeOn;
        std::vector<PackageEntry> entries;
        QStringList files;  // what the folder holds afterwards, in any order
    };
    // The system the package was made on only hints at the encoding. 说明 in GBK is CB B5 C3 F7, and
    // F7 cannot follow C3 in UTF-8, so that name must come out as GBK even from Unix. The GBK
    // bytes of 目录 are valid UTF-8, so in the last case only the Unicode path field gives the right
    // name.
    const std::vector<Case> cases = {
        {"GBK made on MS-DOS", ZIP_OPSYS_DOS, gbkNames(), gbkFiles},
        {"GBK made on Windows NTFS", ZIP_OPSYS_WINDOWS_NTFS, gbkNames(), gbkFiles},
        {"GBK made on VFAT", ZIP_OPSYS_VFAT, gbkNames(), gbkFiles},
        {"GBK made elsewhere", ZIP_OPSYS_OS_2, gbkNames(), gbkFiles},
        {"unmarked UTF-8 made on Unix", ZIP_OPSYS_UNIX, unixNames(), unixFiles},
        {"unmarked UTF-8 made on macOS", ZIP_OPSYS_OS_X, unixNames(), unixFiles},
        {"GBK made on Unix", ZIP_OPSYS_UNIX, {PackageEntry::raw(gbk("说明.txt"), "a")}, {QStringLiteral("说明.txt")}},
        {"marked UTF-8 made on Windows",
         ZIP_OPSYS_WINDOWS_NTFS,
         {PackageEntry::markedUtf8(QStringLiteral("图纸/"), ""), PackageEntry::markedUtf8(QStringLiteral("图纸/电源.jpg"), "a")},
         {QStringLiteral("图纸"), QStringLiteral("图纸/电源.jpg")}},
        {"GBK with a Unicode path field, made on Unix",
         ZIP_OPSYS_UNIX,
         {PackageEntry::withUnicodePath(gbk("目录.txt"), QStringLiteral("目录.txt"), "a")},
         {QStringLiteral("目录.txt")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases unpack into the same folder, and files left from the previous one would appear
        // in the listing below.
        QDir(folder()).removeRecursively();
        makePackage(package(), c.entries, c.madeOn);
        const auto r = unpackPackage(package(), folder(), 1 << 20);
        ASSERT_TRUE(r.ok) << r.reason.toStdString();
        QStringList files = everything(folder()), expected = c.files;
        files.sort();
        expected.sort();
        EXPECT_EQ(files, expected);
    }
}

TEST_F(UnpackTest, EntriesThatWouldLeaveTheFolderRefuseThePackage) {
    // The names climb out with either separator, start at a root, a drive or a network share, or
    // are just the parent. "a/../../evil.txt" goes down one level and up two, ending one above the
    // folder.
    const std::vector<QByteArray> names = {
        "../evil.txt",      "a/../../evil.txt", "/tmp/evil.txt",  "..\\evil.txt",
        "a\\..\\..\\evil.txt", "C:\\evil.txt",   "c:evil.txt",     "\\\\server\\share\\evil.txt",
        "..",
    };
    for (const QByteArray& bad : names) {
        SCOPED_TRACE(bad.toStdString());
        // This removes the work folder itself with the last package and anything that got out, so
        // the next line has to make it again before makePackage can write there.
        QDir(work.path()).removeRecursively();
        QDir().mkpath(work.path());
        // A harmless entry first: nothing of the package may be written.
        makePackage(package(), {{"ok.txt", "fine"}, PackageEntry::raw(bad, "evil")});
        const auto r = unpackPackage(package(), folder(), 1 << 20);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.reason.contains(QStringLiteral("不安全"))) << r.reason.toStdString();
        EXPECT_EQ(everything(), QStringList{"p.nnz"});
    }
}

TEST_F(UnpackTest, SymbolicLinkEntriesRefuseThePackage) {
    PackageEntry link{"link", "/etc"};
    // makePackage puts this mode in the upper 16 bits of the external attributes and marks the
    // entry as Unix, which makes it a link whose content, "/etc", is the target.
    link.unixMode = S_IFLNK | 0777;
    // The order matters: were the link created first, writing "link/passwd" would go through it to
    // /etc/passwd.
    makePackage(package(), {{"ok.txt", "fine"}, link, {"link/passwd", "overwritten"}});
    const auto r = unpackPackage(package(), folder(), 1 << 20);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.reason.contains(QStringLiteral("符号链接"))) << r.reason.toStdString();
    EXPECT_EQ(everything(), QStringList{"p.nnz"});
}

TEST_F(UnpackTest, HowFarAPackageCompressesDoesNotMatter) {
    // Tens of megabytes of zeros pack to a few kilobytes.
    makePackage(package(), {{"blank.bmp", QByteArray(40 << 20, '\0')}});
    // Confirms that the 41,943,040 zero bytes really shrank to under 1,048,576, a ratio of more
    // than 40 to one; otherwise the test would show nothing about high compression.
    ASSERT_LT(QFileInfo(package()).size(), 1 << 20);
    const auto r = unpackPackage(package(), folder(), maintenance::unpackSizeLimit(folder()));
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(QFileInfo(QDir(folder()).filePath("blank.bmp")).size(), 40 << 20);
}

TEST_F(UnpackTest, APackageThatDoesNotFitTheFreeSpaceIsRefused) {
    // Room for one megabyte besides the margin.
    maintenance::setFreeSpaceForTesting(maintenance::kUnpackMargin + (1 << 20));
    struct Case {
        const char* name;
        std::vector<PackageEntry> entries;
        bool fits;
    };
    // The room is 1,048,576 bytes. In the second case each file of 614,400 fits alone but both
    // need 1,228,800, so sizes must be added up. In the third, 614,400 and 409,600 make 1,024,000,
    // which fits.
    const std::vector<Case> cases = {
        {"one entry too large", {{"big.bin", QByteArray(2 << 20, 'x')}}, false},
        {"entries that add up past it", {{"a.bin", QByteArray(600 << 10, 'a')}, {"b.bin", QByteArray(600 << 10, 'b')}}, false},
        {"within", {{"a.bin", QByteArray(600 << 10, 'a')}, {"b/", ""}, {"b/c.bin", QByteArray(400 << 10, 'c')}}, true},
    };
    for (const Case& c : cases) {
        // A refusal must neither leave a new folder behind nor remove one that was there, so each
        // case runs both ways, with kept.txt as the witness.
        for (const bool folderExists : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (folderExists ? ", into a folder that exists" : ", into a new folder"));
            QDir(folder()).removeRecursively();
            if (folderExists) {
                ASSERT_TRUE(QDir().mkpath(folder()));
                QFile kept(QDir(folder()).filePath("kept.txt"));
                ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
                kept.write("kept");
            }
            makePackage(package(), c.entries);
            const auto r = unpackPackage(package(), folder(), maintenance::unpackSizeLimit(folder()));
            EXPECT_EQ(r.ok, c.fits) << r.reason.toStdString();
            if (c.fits) {
                EXPECT_TRUE(QFileInfo(QDir(folder()).filePath("a.bin")).isFile());
                continue;
            }
            // Refused on the stated sizes, before anything is written.
            EXPECT_EQ(r.reason, QStringLiteral("升级包解开后放不下"));
            EXPECT_EQ(QFileInfo::exists(folder()), folderExists);
            EXPECT_EQ(everything(folder()), folderExists ? QStringList{"kept.txt"} : QStringList());
            if (folderExists) {
                QFile kept(QDir(folder()).filePath("kept.txt"));
                ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                EXPECT_EQ(kept.readAll(), QByteArray("kept"));
            }
        }
    }
}

TEST_F(UnpackTest, DataThatRunsPastTheSizeItGivesIsRefused) {
    // Four megabytes that say they are one kilobyte, in the central directory
    // and in the local header alike.
    makePackage(package(), {{"ok.txt", "fine"}, {"bomb.bin", QByteArray(4 << 20, '\0')}});
    // Only the stated size changes; the packed data still yields 4,194,304 bytes. The limit of 1
    // << 30 is far above that, so the refusal has to come from comparing the data with its stated
    // size.
    rewriteHeaders(package(), [](maintenance_test::StoredHeader& h) {
        if (h.name == "bomb.bin") h.size = 1024;
    });
    const auto r = unpackPackage(package(), folder(), 1 << 30);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.reason.contains(QStringLiteral("比记载的大"))) << r.reason.toStdString();
    // The excess shows only while the data is being unpacked, after the stated sizes have passed,
    // so whatever was written by then, ok.txt included, must be gone again.
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST_F(UnpackTest, ACircuitDrawingBitmapFitsTheLimit) {
    // A drawing as technicians keep them: a 24-bit bitmap, mostly white
    // paper with lines and labels, which compresses far better than ten to
    // one. A package that brings one must still unpack.
    QImage drawing(1011, 662, QImage::Format_RGB888);
    drawing.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved. Drawing text needs a
        // QGuiApplication, because fonts depend on it.
        QPainter p(&drawing);
        p.setPen(QPen(Qt::black, 2));
        // The remainders scatter the shapes but keep them inside the image: the last line is at x
        // = 40 + 37 * 23 = 891, and no box reaches below y = 120 + 399 + 18 = 537. Each label
        // starts 8 pixels above its box.
        for (int i = 0; i < 24; ++i) {
            p.drawLine(40 + 37 * i, 60, 40 + 37 * i, 60 + (i * 53) % 500);
            p.drawRect(60 + 31 * i, 120 + (i * 71) % 400, 40, 18);
            p.drawText(64 + 31 * i, 112 + (i * 71) % 400, QStringLiteral("R%1").arg(800 + i));
        }
    }
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(drawing.save(&buffer, "BMP"));
    makePackage(package(), {{"drawings/new_drawing.bmp", bitmap}});
    // A 24-bit row of 1011 pixels takes 3033 bytes, padded to 3036, so 662 rows come to about 2 MB
    // and the package must stay under about 200 KB.
    ASSERT_GT(bitmap.size(), QFileInfo(package()).size() * 10) << "the drawing compresses as real ones do";
    const auto r = unpackPackage(package(), folder(), maintenance::unpackSizeLimit(folder()));
    EXPECT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(r.files, QStringList{"drawings/new_drawing.bmp"});
}

TEST_F(UnpackTest, NotAZipArchiveIsRefused) {
    QFile f(package());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text begins with the signature of a local file header, so looking at the first four
    // bytes is not enough to turn it down; there is no central directory behind it.
    f.write("PK\x03\x04 but not really a zip archive");
    // Closing writes out the buffered bytes; without it unpackPackage could find an empty file.
    f.close();
    EXPECT_FALSE(unpackPackage(package(), folder(), 1 << 20).ok);
    EXPECT_FALSE(unpackPackage(package("missing.nnz"), folder(), 1 << 20).ok);
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

// Backslashes become slashes, while "." parts and doubled separators drop out. Two dots matter
// only as a whole part: "a..b/..c" passes unchanged, but "a/../b" is refused even though it would
// stay inside the folder.
TEST(EntryNames, SafePaths) {
    EXPECT_EQ(maintenance::safeEntryPath("a/b.txt"), "a/b.txt");
    EXPECT_EQ(maintenance::safeEntryPath("a\\b.txt"), "a/b.txt");
    EXPECT_EQ(maintenance::safeEntryPath("./a//b.txt"), "a/b.txt");
    EXPECT_EQ(maintenance::safeEntryPath("a..b/..c"), "a..b/..c");
    EXPECT_EQ(maintenance::safeEntryPath("a/../b"), "");
    EXPECT_EQ(maintenance::safeEntryPath("D:/x"), "");
    EXPECT_EQ(maintenance::safeEntryPath(""), "");
}

}  // namespace
