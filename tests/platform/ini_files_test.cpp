/*
 * Checks the line-based settings store, the whole-file helpers, the run directory and the nested
 * busy state against a real disk and a live Qt application. Tests that touch files work in a
 * TempRunDirectory of their own. The two local helpers go straight through QFile, so what ini::
 * writes is compared with the raw bytes on disk and not merely read back by the same code. The
 * busy depth and the run directory are shared by the whole process, so those tests also check that
 * leaving a scope restores them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCursor>
#include <QGuiApplication>

#include "platform/app_services.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "support/print_qt.h"
#include "support/run_directory.h"

namespace {

using testing_support::TempRunDirectory;

// An unopenable file also gives an empty array, so an empty result cannot tell a missing file from
// an empty one.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// ASSERT_TRUE needs a void function and leaves only this helper; the calling test carries on after
// the failure.
void putContent(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(Ini, MissingFileSectionOrKeyGivesTheDefault) {
    TempRunDirectory run;
    const QString path = run.file("sys.ini");
    EXPECT_EQ(ini::readValue(path, "位置", "分割条", "600"), "600");
    EXPECT_EQ(ini::readValue(path, "位置", "分割条"), QString());

    putContent(path, "[位置]\n分割条=420\n");
    EXPECT_EQ(ini::readValue(path, "位置", "分割条", "600"), "420");
    EXPECT_EQ(ini::readValue(path, "位置", "别的", "600"), "600");
    EXPECT_EQ(ini::readValue(path, "选项", "分割条", "x"), "x");
}

TEST(Ini, SectionsAndKeysCompareExactly) {
    TempRunDirectory run;
    const QString path = run.file("sys.ini");
    // One key is the beginning of the other: a lookup that stopped at the parenthesis would return
    // 旧 for both.
    putContent(path,
               "[其它]\r\n"
               "排序=旧\r\n"
               "排序(倒序)=真\r\n"
               "[库]\r\n"
               "名称=2\r\n"
               "[Lib]\r\n"
               "name=x\r\n");
    EXPECT_EQ(ini::readValue(path, "其它", "排序(倒序)"), "真");
    EXPECT_EQ(ini::readValue(path, "其它", "排序"), "旧");
    EXPECT_EQ(ini::readValue(path, "库", "名称"), "2");       // CRLF line ends are tolerated
    EXPECT_EQ(ini::readValue(path, "lib", "name", "-"), "-");  // case counts
    EXPECT_EQ(ini::readValue(path, "Lib", "NAME", "-"), "-");
}

TEST(Ini, ChineseSectionAndKeyWithParenthesesRoundTrip) {
    TempRunDirectory run;
    const QString path = run.file("sys.ini");
    ASSERT_TRUE(ini::writeValue(path, "其它", "排序(倒序)", "真"));
    ASSERT_TRUE(ini::writeValue(path, "3", "搜索字段", "型号 (主)"));
    EXPECT_EQ(ini::readValue(path, "其它", "排序(倒序)"), "真");
    EXPECT_EQ(ini::readValue(path, "3", "搜索字段"), "型号 (主)");
    // Stored as plain UTF-8 lines, nothing escaped.
    EXPECT_EQ(contentOf(path), QByteArray("[其它]\n排序(倒序)=真\n[3]\n搜索字段=型号 (主)\n"));

    ASSERT_TRUE(ini::writeValue(path, "其它", "排序(倒序)", "假"));
    EXPECT_EQ(ini::readValue(path, "其它", "排序(倒序)"), "假");
}

TEST(Ini, WritingKeepsEveryOtherLineByteForByte) {
    TempRunDirectory run;
    const QString path = run.file("sys.ini");
    // Holds what a parse-and-rebuild writer would lose: both comment styles, blank lines, spaces
    // around the equals sign, CRLF ends and an unterminated last line.
    const QByteArray before =
        "; preferences\r\n"
        "[位置]\r\n"
        "分割条=600\r\n"
        "# a note\r\n"
        "\r\n"
        "[库]\r\n"
        "名称 = 1\r\n"
        "\r\n"
        "[选项]\r\n"
        "系统库=真";  // no line end at the very end
    putContent(path, before);

    // The three writes take different routes: this one replaces a value in place.
    ASSERT_TRUE(ini::writeValue(path, "位置", "分割条", "512"));
    // A new key goes after the section's last entry and before the blank line that follows, with
    // the file's own CRLF.
    ASSERT_TRUE(ini::writeValue(path, "库", "新键", "x"));
    // A new section goes to the end; the unterminated last line must get its line end first, or
    // the header would be glued to it.
    ASSERT_TRUE(ini::writeValue(path, "目录", "图片", "/tmp/a b.jpg"));
    EXPECT_EQ(contentOf(path),
              QByteArray("; preferences\r\n"
                         "[位置]\r\n"
                         "分割条=512\r\n"
                         "# a note\r\n"
                         "\r\n"
                         "[库]\r\n"
                         "名称 = 1\r\n"
                         "新键=x\r\n"
                         "\r\n"
                         "[选项]\r\n"
                         "系统库=真\r\n"
                         "[目录]\r\n"
                         "图片=/tmp/a b.jpg\r\n"));
    // The spaces around the equals sign stay on disk but belong to neither key nor value when
    // read.
    EXPECT_EQ(ini::readValue(path, "库", "名称"), "1");
    EXPECT_EQ(ini::readValue(path, "位置", "# a note", "-"), "-");
}

TEST(Ini, RefusesWhatCannotBeStoredInOneLine) {
    TempRunDirectory run;
    const QString path = run.file("sys.ini");
    EXPECT_FALSE(ini::writeValue(path, "目录", "图片", "a\nb"));
    // Stored as a=b=c, this would split at the first equals sign and no longer be found under its
    // key.
    EXPECT_FALSE(ini::writeValue(path, "目录", "a=b", "c"));
    EXPECT_FALSE(ini::writeValue(path, "目录", "", "c"));
    // Refusal comes before the file is touched, so none is created.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(ini::writeValue(run.file("no such folder/sys.ini"), "a", "b", "c"));
}

TEST(Files, ReadWriteCopyRemove) {
    TempRunDirectory run;
    const QString a = run.file("a.bin");
    const QString b = run.file("b.bin");
    bool ok = true;
    EXPECT_TRUE(file::read(a, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(file::exists(a));

    // The length must be given: the first byte is zero, so a plain C string would end there and be
    // empty.
    const QByteArray bytes("\x00\x01\xA9\xD6 data", 9);
    ASSERT_TRUE(file::write(a, bytes));
    EXPECT_TRUE(file::exists(a));
    EXPECT_EQ(file::read(a, &ok), bytes);
    EXPECT_TRUE(ok);

    // These 14 bytes exceed the 9 copied over them, so a copy that failed to truncate would leave
    // a visible tail.
    ASSERT_TRUE(file::write(b, "old and longer"));
    ASSERT_TRUE(file::copy(a, b));  // replaces the target
    EXPECT_EQ(file::read(b), bytes);
    // A copy that removed its target first would destroy the source here.
    EXPECT_TRUE(file::copy(a, a));
    EXPECT_EQ(file::read(a), bytes);
    EXPECT_FALSE(file::copy(run.file("missing"), b));
    EXPECT_EQ(file::read(b), bytes);

    EXPECT_TRUE(file::remove(b));
    EXPECT_FALSE(file::exists(b));
    EXPECT_FALSE(file::remove(b));
    EXPECT_FALSE(file::write(run.file("no such folder/x"), bytes));
}

TEST(AppServices, RunDirectoryAndPaths) {
    const QString before = app::runDirectory();
    {
        TempRunDirectory run;
        EXPECT_EQ(app::runDirectory(), QDir::toNativeSeparators(run.path()));
        EXPECT_EQ(app::runPath("qvdata.kdb"), QDir::toNativeSeparators(run.path() + "/qvdata.kdb"));
        EXPECT_EQ(app::runPath("images/logo_qv.gif"),
                  QDir::toNativeSeparators(run.path() + "/images/logo_qv.gif"));
        // Changes the directory inside the scope and with a trailing slash: the slash is dropped,
        // and the scope's end must still restore the earlier directory.
        app::setRunDirectory(run.path() + "/");
        EXPECT_FALSE(app::runDirectory().endsWith(QDir::separator()));
    }
    EXPECT_EQ(app::runDirectory(), before);
}

TEST(AppServices, LongWorkNestsAndShowsOneBusyCursor) {
    ASSERT_EQ(ui::longWorkDepth(), 0);
    {
        ui::LongWork outer;
        EXPECT_EQ(ui::longWorkDepth(), 1);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            ui::LongWork inner;
            EXPECT_EQ(ui::longWorkDepth(), 2);
        }
        // Ending the inner scope only lowers the depth; the cursor goes when the depth reaches 0.
        EXPECT_EQ(ui::longWorkDepth(), 1);
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(ui::longWorkDepth(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Were the depth to fall to -1, the next LongWork would raise it only to 0.
    ui::endLongWork();  // an unmatched end changes nothing
    EXPECT_EQ(ui::longWorkDepth(), 0);
}

}  // namespace
