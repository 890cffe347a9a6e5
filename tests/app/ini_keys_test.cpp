// The sys.ini key table: where reads and writes go, and the defaults.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/ini_keys.h"
#include "app/program.h"
#include "platform/ini.h"
#include "support/print_qt.h"
#include "support/run_directory.h"

using testing_support::TempRunDirectory;

namespace {

// iniPath belongs to the program-wide state, so it is cleared on both sides of a test: each one
// starts as if no login had happened and leaves no path into a deleted run directory behind.
class IniKeysTest : public ::testing::Test {
protected:
    void SetUp() override { appState().iniPath.clear(); }
    void TearDown() override { appState().iniPath.clear(); }
    TempRunDirectory run;
};

TEST_F(IniKeysTest, BeforeTheLoginTheRunDirectorysSysIniIsUsed) {
    ASSERT_TRUE(appState().iniPath.isEmpty());
    // No sys.ini has been written yet, so a missing file has to read as empty text.
    EXPECT_EQ(makerWebAddress(), QString());
    ASSERT_TRUE(ini::writeValue(run.file("sys.ini"), QStringLiteral("网站"), QStringLiteral("地址"),
                                QStringLiteral("https://maker.invalid/")));
    EXPECT_EQ(makerWebAddress(), QStringLiteral("https://maker.invalid/"));
    ASSERT_TRUE(settings::writeIniInt(settings::IniKey::LibraryTab, 3));
    // Read back with the plain ini functions, which pins the section, the name and the stored form
    // "3" independently of the key table.
    EXPECT_EQ(ini::readValue(run.file("sys.ini"), QStringLiteral("库"), QStringLiteral("名称")), "3");
}

TEST_F(IniKeysTest, OnceSetTheStatesIniPathIsUsed) {
    ASSERT_TRUE(ini::writeValue(run.file("sys.ini"), QStringLiteral("网站"), QStringLiteral("地址"),
                                QStringLiteral("https://run.invalid/")));
    // Both files hold an address, and the two differ, so the value read tells which file was used.
    appState().iniPath = run.file("other.ini");
    ASSERT_TRUE(ini::writeValue(run.file("other.ini"), QStringLiteral("网站"), QStringLiteral("地址"),
                                QStringLiteral("https://state.invalid/")));
    EXPECT_EQ(makerWebAddress(), QStringLiteral("https://state.invalid/"));
    ASSERT_TRUE(settings::writeIniFlag(settings::IniKey::SystemData, true));
    EXPECT_EQ(ini::readValue(run.file("other.ini"), QStringLiteral("选项"), QStringLiteral("系统库")), "真");
    // The flag must land in one file only; a write that also reached the run directory would show
    // here.
    EXPECT_EQ(ini::readValue(run.file("sys.ini"), QStringLiteral("选项"), QStringLiteral("系统库")), QString());
}

TEST_F(IniKeysTest, DefaultsAndThePerLibrarySection) {
    appState().iniPath = run.file("sys.ini");
    EXPECT_EQ(settings::readIniInt(settings::IniKey::SplitterLeft), 600);
    // The second argument names the library, which serves as the ini section: "5" here.
    EXPECT_EQ(settings::readIni(settings::IniKey::SearchField, "5"), QStringLiteral("所有字段"));
    EXPECT_FALSE(settings::readIniFlag(settings::IniKey::DescendingOrder));
    ASSERT_TRUE(settings::writeIni(settings::IniKey::SearchField, QStringLiteral("品牌"), "5"));
    EXPECT_EQ(ini::readValue(run.file("sys.ini"), "5", QStringLiteral("搜索字段")), QStringLiteral("品牌"));
    // Library 3 still reads the default, so the value written for 5 did not leak across sections.
    EXPECT_EQ(settings::readIni(settings::IniKey::SearchField, "3"), QStringLiteral("所有字段"));
}

}  // namespace
