// The main window on a full disk: the preferences it writes as it goes are
// not written, and sys.ini keeps every one it held.
#include "main_window_fixture.h"
#include "platform/files.h"
#include "support/small_disk.h"

namespace browse_test {
namespace {

using testing_support::SmallDisk;
using testing_support::TempRunDirectory;

using MainWindowFullDiskTest = MainWindowTest;

TEST_F(MainWindowFullDiskTest, ATabChangeLeavesSysIniAsItWas) {
    SmallDisk disk(128);
    if (!disk.isMounted()) GTEST_SKIP() << disk.whyNotMounted().toStdString();
    TempRunDirectory onDisk(disk.path());
    const QString iniPath = onDisk.file("sys.ini");
    appState().iniPath = iniPath;
    ASSERT_TRUE(ini::writeValue(iniPath, "库", "名称", "2"));
    ASSERT_TRUE(ini::writeValue(iniPath, "5", "搜索字段", "品牌"));
    ASSERT_TRUE(ini::writeValue(iniPath, "位置", "分割条", "300"));
    addTelevisions(2);
    openWindow();
    ASSERT_EQ(appState().currentLibraryId, 5);
    const QByteArray before = file::read(iniPath);
    ASSERT_FALSE(before.isEmpty());

    ASSERT_TRUE(disk.fill());
    clickTab(3);
    // The tab change goes on without the remembered tab, and says nothing.
    EXPECT_EQ(appState().currentLibraryId, 3);
    EXPECT_EQ(window->高级选择夹_库->currentPage(), 1);
    EXPECT_EQ(file::read(iniPath), before);
    EXPECT_EQ(ini::readValue(iniPath, "5", "搜索字段"), "品牌");

    // With room again the next tab change is remembered.
    disk.makeRoom();
    clickTab(1);
    EXPECT_EQ(appState().currentLibraryId, 1);
    EXPECT_EQ(ini::readValue(iniPath, "库", "名称"), "0");
    EXPECT_EQ(ini::readValue(iniPath, "位置", "分割条"), "300");
}

}  // namespace
}  // namespace browse_test
