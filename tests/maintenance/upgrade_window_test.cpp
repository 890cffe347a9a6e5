/*
 * Drives the upgrade window with scripted answers against a scratch program folder, then checks
 * the files left there, the prompts raised and whether the program ended. The fixture seeds the
 * version row and opens the database; a test then writes an updater into the folder, builds a
 * package, opens the window, picks the package with 按钮1 and starts the upgrade with 按钮2. Answers
 * must be queued before the click that asks for them. Prompts are recorded in order, so a chosen
 * package is entry 0 and what the upgrade then asks is entry 1. Pause, free space and copy fault
 * are set through free functions and outlast a window, so they have to be put back.
 */
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QMovie>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>

#include "maintenance/package_unpack.h"
#include "maintenance/safe_copy.h"
#include "maintenance/upgrade_window.h"
#include "maintenance_fixture.h"
#include "package_maker.h"
#include "platform/controls.h"
#include "platform/ini.h"
#include "platform/text.h"

using namespace maintenance_test;
using testing_support::FixtureDb;
using testing_support::ScriptedPrompts;

namespace {

// Starts programs for real, so that a stand-in updater runs.
class StartingPrompts : public ScriptedPrompts {
public:
    // The base call is kept for its record of the request and its result is dropped. The window
    // therefore learns whether the system really launched the program: startDetached gives false
    // for a file that cannot be executed.
    bool startProgram(const QString& program, const QStringList& arguments) override {
        ScriptedPrompts::startProgram(program, arguments);
        return QProcess::startDetached(program, arguments);
    }
};

class UpgradeTest : public MaintenanceTest {
protected:
    // The row is written before the program opens the database. BB '1.41' and Build '0510' are
    // what the window later joins with a dot to 1.41.0510.
    void SetUp() override {
        MaintenanceTest::SetUp();
        // Without this, upgrades would wait out their pauses; TearDown sets 1000 again.
        maintenance::setUpgradePause(0);
        FixtureDb(dbPath).exec(
            "insert into xt (ID, BH, BB, Build, RQ, bulid) values (1, '9999', '1.41', '0510', '2009-05-10', '090510')");
        ASSERT_TRUE(appState().database->open(dbPath));
    }
    void TearDown() override {
        if (window) window->destroyWindow();
        // No event loop runs between tests, so objects handed to deleteLater would linger. Sending
        // the deferred deletes by hand finishes them before the base class tears down its part.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        maintenance::setUpgradePause(1000);
        // -1 ends the pretended free space, so the setting cannot leak into the next test.
        maintenance::setFreeSpaceForTesting(-1);
        MaintenanceTest::TearDown();
    }
    // Loading can already close the window, as it does when the version row is missing. Tests of
    // that kind look at the window field afterwards instead of using the result.
    UpgradeWindow* open() {
        window = new UpgradeWindow;
        window->load(nullptr, false);
        return window;
    }
    // Picks the package through "浏览".
    void choose(ScriptedPrompts& prompts, const QString& package) {
        // The click runs the file dialog before it returns, so the answer has to be waiting.
        prompts.answerFile(package);
        window->按钮1->click();
    }
    // Packages live in a folder of their own and so never show up in the listings of the program
    // folder.
    QString package(const QString& name = "new.nnz") { return QDir(packages.path()).filePath(name); }
    QStringList unpackFolders() {
        return QDir(run.file("TEMP")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    QString flag() { return ini::readValue(run.file("updatemsg.ini"), "升级", "sybz"); }
    // Adds the owner's execute right to whatever rights the new file has; a real start needs it.
    void writeUpdater(const QString& name, const QByteArray& content) {
        writeBytes(run.file(name), content);
        QFile::setPermissions(run.file(name), QFile::permissions(run.file(name)) | QFile::ExeOwner);
    }

    // Becomes null by itself when the window is deleted, hence the checks of the form window &&
    // window->isLoaded() wherever an upgrade or a failed load may have closed it.
    QPointer<UpgradeWindow> window;
    QTemporaryDir packages;
};

TEST_F(UpgradeTest, OpensWithVersionDateAndTheLocalSource) {
    UpgradeWindow* w = open();
    EXPECT_EQ(w->caption(), QStringLiteral("系统升级"));
    EXPECT_EQ(w->编辑框1->text(), QStringLiteral("1.41.0510"));
    EXPECT_EQ(w->编辑框2->text(), QStringLiteral("2009-05-10"));
    EXPECT_TRUE(w->单选框2->isChecked());
    EXPECT_TRUE(w->按钮1->isEnabled());
    EXPECT_FALSE(w->单选框1->isVisible());
    EXPECT_FALSE(w->编辑框3->isVisible());
    EXPECT_FALSE(w->编辑框4->isEnabled());
    EXPECT_TRUE(w->编辑框4->text().isEmpty());
    EXPECT_FALSE(w->图片框1->isAnimating());
    {
        // The built-in picture: an animation of 57 x 74 that plays only
        // once an upgrade runs.
        QByteArray bytes = w->图片框1->picture();
        // The buffer reads from bytes without copying, so bytes must outlive both it and the
        // movie.
        QBuffer buffer(&bytes);
        QMovie movie(&buffer);
        ASSERT_TRUE(movie.isValid());
        EXPECT_GT(movie.frameCount(), 1);
        // A movie has no current image until a frame has been loaded.
        movie.jumpToFrame(0);
        EXPECT_EQ(movie.currentImage().size(), QSize(57, 74));
    }
    EXPECT_EQ(w->按钮2->geometry(), QRect(200, 224, 80, 24));
    EXPECT_EQ(w->通用对话框1.filter, QStringLiteral("升级文件(*.nnz)|*.nnz"));
}

// Each block takes more away from the same table: first the values, then the row, then the table
// itself. The order matters because a later step cannot be undone for an earlier one.
TEST_F(UpgradeTest, VersionRowProblemsCloseTheWindow) {
    {
        ASSERT_TRUE(appState().db().execute("update xt set BB = '', Build = ''"));
        ScriptedPrompts prompts;
        // Two empty parts still get their joining dot, and the window stays open, so it is
        // destroyed here before the next open() overwrites the pointer.
        EXPECT_EQ(open()->编辑框1->text(), QStringLiteral("."));
        window->destroyWindow();
    }
    {
        ASSERT_TRUE(appState().db().execute("delete from xt"));
        ScriptedPrompts prompts;
        prompts.answerMessage();
        open();
        // A missing row and a failing query have different texts: this one carries dots before the
        // exclamation mark, the one for the dropped table does not.
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("数据检测错误...！")});
        EXPECT_FALSE(window && window->isLoaded());
    }
    {
        ASSERT_TRUE(appState().db().execute("drop table xt"));
        ScriptedPrompts prompts;
        prompts.answerMessage();
        open();
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("数据检测错误！")});
        EXPECT_FALSE(window && window->isLoaded());
    }
}

TEST_F(UpgradeTest, NoPackageOrAMissingOneIsReported) {
    // Spelled with capitals, unlike the updatemsg.ini that flag() reads. The upgrade must remove
    // it all the same, and does so even though it then finds no package.
    writeBytes(run.file("UpdateMsg.ini"), "[x]\n");
    open();
    ScriptedPrompts prompts;
    prompts.answerMessage();
    window->按钮2->click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("没有找到升级文件！")});
    EXPECT_FALSE(QFileInfo::exists(run.file("UpdateMsg.ini")));
    EXPECT_TRUE(window->图片框1->isAnimating());

    makePackage(package(), {{"a.txt", "a"}});
    choose(prompts, package());
    EXPECT_EQ(window->编辑框4->text(), package());
    // The path stays in 编辑框4 while the file goes away, so the upgrade has to look for the file at
    // the click and not rely on the earlier choice.
    QFile::remove(package());
    prompts.answerMessage();
    window->按钮2->click();
    // The same prompts object is still in use, so the count includes the message from the first
    // click.
    EXPECT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("没有找到升级文件！"));
    EXPECT_TRUE(window->isLoaded());
    EXPECT_FALSE(endedWith.has_value());
}

TEST_F(UpgradeTest, ABadPackageTouchesNeitherTheUpdaterNorTheFlag) {
    writeUpdater("update.exe", "old updater");
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    // Each entry writes its package to the same path, and one window serves them all, so the loop
    // also shows that a refused package leaves the window fit for another try.
    const std::vector<Case> cases = {
        {"not a zip", [](const QString& p) { writeBytes(p, "just text"); }},
        {"zip slip", [](const QString& p) { makePackage(p, {{"update.exe", "evil"}, {"../update.exe", "evil"}}); }},
        {"symbolic link",
         [](const QString& p) {
             // In the mode, 0120000 marks a symbolic link and 0777 its rights; the entry's content
             // is the link's target.
             PackageEntry link{"update.exe", "/bin/sh"};
             link.unixMode = 0120777;
             makePackage(p, {link});
         }},
        {"more data than it gives",
         [](const QString& p) {
             makePackage(p, {{"update.exe", QByteArray(2 << 20, 'z')}});
             // The header now claims 100 bytes while the data expands to 2 << 20 = 2,097,152.
             rewriteHeaders(p, [](StoredHeader& h) { h.size = 100; });
         }},
        {"no room for it",
         [](const QString& p) {
             makePackage(p, {{"update.exe", QByteArray(2 << 20, 'z')}});
             // Pretends 1 MiB free beyond the margin, against an entry that needs 2 MiB.
             maintenance::setFreeSpaceForTesting(maintenance::kUnpackMargin + (1 << 20));
         }},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(package());
        ScriptedPrompts prompts;
        choose(prompts, package());
        prompts.answerMessage();
        window->按钮2->click();
        // Lifted before the assertions, which may leave the test early.
        maintenance::setFreeSpaceForTesting(-1);
        ASSERT_EQ(prompts.prompts().size(), 2u);
        EXPECT_EQ(prompts.prompts()[1].text, QStringLiteral("文件错误！"));
        EXPECT_EQ(prompts.prompts()[1].title, QStringLiteral("升级失败"));
        EXPECT_EQ(bytesOf(run.file("update.exe")), QByteArray("old updater"));
        EXPECT_FALSE(QFileInfo::exists(run.file("updatemsg.ini")));
        EXPECT_TRUE(unpackFolders().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(QDir(run.path()).filePath("../update.exe")) &&
                     bytesOf(QDir(run.path()).filePath("../update.exe")) == "evil");
        EXPECT_TRUE(window->isLoaded());
    }
}

TEST_F(UpgradeTest, APackageWithoutAnUpdaterKeepsTheOldOneAndStartsIt) {
    writeUpdater("UPDATE.exe", "old updater");
    // The entry name is stored as raw GBK bytes, and the check for 资料/新数据.txt below passes only if
    // unpacking decodes it as such.
    makePackage(package(), {PackageEntry::raw(text::toGbk(QStringLiteral("资料/新数据.txt")), "data")});
    open();
    ScriptedPrompts prompts;
    choose(prompts, package());
    prompts.allowProgram(true);
    window->按钮2->click();

    ASSERT_EQ(prompts.prompts().size(), 2u);
    EXPECT_EQ(prompts.prompts()[1].kind, QStringLiteral("program"));
    EXPECT_EQ(prompts.prompts()[1].text, run.file("UPDATE.exe"));
    EXPECT_TRUE(prompts.prompts()[1].arguments.isEmpty());
    EXPECT_EQ(bytesOf(run.file("UPDATE.exe")), QByteArray("old updater"));
    EXPECT_EQ(flag(), QStringLiteral("1"));
    const QStringList folders = unpackFolders();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(folders[0].startsWith(QStringLiteral("#updata")));
    // Seven characters of "#updata" and a fourteen-digit time stamp.
    EXPECT_EQ(folders[0].size(), 7 + 14);
    EXPECT_TRUE(QFileInfo(run.file("TEMP/" + folders[0] + "/资料/新数据.txt")).isFile());
    ASSERT_TRUE(endedWith.has_value());
    EXPECT_EQ(*endedWith, 0);
    EXPECT_FALSE(window && window->isLoaded());
}

TEST_F(UpgradeTest, ABlankDrawingBitmapThatPacksSmallIsUnpacked) {
    // A blank A4 page at 300 dpi: 26 MB of bitmap in a package of some 40 KB.
    QImage page(2480, 3508, QImage::Format_RGB888);
    page.fill(Qt::white);
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(page.save(&buffer, "BMP"));
    makePackage(package(), {{"drawings/blank_a4.bmp", bitmap}});
    // Guards the premise: the test says something only while the bitmap really shrinks more than
    // 500-fold, which a strict limit on the packing ratio would refuse.
    ASSERT_GT(bitmap.size() / QFileInfo(package()).size(), 500);
    writeUpdater("update.exe", "updater");
    open();
    ScriptedPrompts prompts;
    choose(prompts, package());
    prompts.allowProgram(true);
    window->按钮2->click();
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(endedWith.has_value()) << "the updater was started";
    const QStringList folders = unpackFolders();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(QFileInfo(run.file("TEMP/" + folders[0] + "/drawings/blank_a4.bmp")).size(), bitmap.size());
}

TEST_F(UpgradeTest, AnUpdaterInThePackageReplacesTheOneInPlaceWhateverTheLetterCase) {
    writeUpdater("Update.EXE", "old updater");
    makePackage(package(), {{"UPDATE.EXE", "new updater"}});
    open();
    ScriptedPrompts prompts;
    choose(prompts, package());
    prompts.allowProgram(true);
    window->按钮2->click();
    // The updater in place keeps its name and gets the new content.
    EXPECT_EQ(bytesOf(run.file("Update.EXE")), QByteArray("new updater"));
    EXPECT_TRUE(QFileInfo(run.file("Update.EXE")).isExecutable());
    // Hidden files are listed too, so a temporary copy left behind by the replacement would show
    // up.
    QStringList names = QDir(run.path()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll("qvdata.kdb");
    EXPECT_EQ(names, (QStringList{"Update.EXE", "updatemsg.ini"}));
    ASSERT_EQ(prompts.prompts().size(), 2u);
    EXPECT_EQ(prompts.prompts()[1].text, run.file("Update.EXE"));
    EXPECT_TRUE(endedWith.has_value());
}

TEST_F(UpgradeTest, AFailedUpdaterCopyLeavesTheOldOneAndNoFlag) {
    writeUpdater("update.exe", "old updater");
    makePackage(package(), {{"update.exe", "new updater"}});
    open();
    ScriptedPrompts prompts;
    choose(prompts, package());
    prompts.answerMessage();
    // Returning true makes the copy fail. The fault is set only after the package is chosen and
    // cleared right after the click, so it touches nothing but this upgrade.
    maintenance::setCopyFaultForTesting([](qint64) { return true; });
    window->按钮2->click();
    maintenance::setCopyFaultForTesting({});
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("升级失败")});
    // Here 升级失败 is the text and the title is empty; for a bad package it is the title.
    EXPECT_EQ(prompts.prompts().back().title, QString());
    EXPECT_EQ(bytesOf(run.file("update.exe")), QByteArray("old updater"));
    EXPECT_FALSE(QFileInfo::exists(run.file("updatemsg.ini")));
    QStringList names = QDir(run.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(names, (QStringList{"qvdata.kdb", "update.exe"}));
    EXPECT_TRUE(window->isLoaded());
}

TEST_F(UpgradeTest, TheUpdaterRunsDetachedAndTheProgramEnds) {
    // A small script stands in for the updater: it notes that it ran.
    const QString marker = run.file("ran.txt");
    // The mode 0100755 marks a regular file that may be executed, so the script can run once it
    // has been unpacked and copied.
    makePackage(package(), {{"update.exe", "#!/bin/sh\necho started > '" + marker.toUtf8() + "'\n", 0100755}});
    open();
    StartingPrompts prompts;
    choose(prompts, package());
    prompts.allowProgram(true);
    window->按钮2->click();
    ASSERT_TRUE(endedWith.has_value());
    // The detached script runs on its own schedule, so its marker is polled for up to 100 x 20 ms
    // = 2 seconds.
    for (int i = 0; i < 100 && !QFileInfo::exists(marker); ++i) QThread::msleep(20);
    EXPECT_EQ(bytesOf(marker), QByteArray("started\n"));
}

TEST_F(UpgradeTest, AnUpdaterThatCannotStartLeavesTheWindowOpen) {
    // Without an updater, and with one that is no program: not started, no
    // message, the flag already written.
    for (bool present : {false, true}) {
        SCOPED_TRACE(present);
        if (present) {
            writeBytes(run.file("update.exe"), "not a program");
            // Leaves the owner only reading and writing; without an execute right the start fails.
            QFile::setPermissions(run.file("update.exe"), QFile::ReadOwner | QFile::WriteOwner);
        }
        makePackage(package(), {{"readme.txt", "r"}});
        open();
        StartingPrompts prompts;
        choose(prompts, package());
        if (present) prompts.allowProgram(true);
        window->按钮2->click();
        EXPECT_TRUE(prompts.messages().isEmpty());
        EXPECT_EQ(flag(), QStringLiteral("1"));
        EXPECT_TRUE(window->isLoaded());
        EXPECT_FALSE(endedWith.has_value());
        // The next round's open() overwrites the pointer, so this window must go first.
        window->destroyWindow();
    }
}

TEST_F(UpgradeTest, ClicksThatArriveWhileTheUpgradeLetsEventsRun) {
    makePackage(package(), {{"readme.txt", "r"}});
    writeUpdater("update.exe", "updater");
    {
        // A double-click on "立即升级": the second click comes in while the
        // first upgrade runs and must not start a second one.
        open();
        ScriptedPrompts prompts;
        choose(prompts, package());
        prompts.allowProgram(true);
        // A queued click waits until events are processed. The direct click below starts the
        // upgrade, and the queued one is delivered when that upgrade lets events run.
        QMetaObject::invokeMethod(window->按钮2, "click", Qt::QueuedConnection);
        window->按钮2->click();
        // Delivers anything still queued, so that a late second click would be counted below.
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts.prompts().size(), 2u);  // the file dialog and one start
        EXPECT_EQ(unpackFolders().size(), 1);
        ASSERT_TRUE(endedWith.has_value());
        EXPECT_EQ(*endedWith, 0);
    }
    {
        // "关闭" pressed meanwhile: the window is gone, so nothing is started
        // and the program goes on.
        endedWith.reset();
        QFile::remove(run.file("updatemsg.ini"));
        open();
        ScriptedPrompts prompts;
        choose(prompts, package());
        QMetaObject::invokeMethod(window->按钮3, "click", Qt::QueuedConnection);
        window->按钮2->click();
        EXPECT_EQ(prompts.prompts().size(), 1u);  // the file dialog only
        EXPECT_FALSE(QFileInfo::exists(run.file("updatemsg.ini")));
        EXPECT_FALSE(endedWith.has_value());
        EXPECT_FALSE(window && window->isLoaded());
    }
}

TEST_F(UpgradeTest, UnpackFolderAndCaseInsensitiveLookup) {
    // One-digit parts are padded: 2009-8-19 7:05:03 becomes 20090819070503.
    EXPECT_EQ(maintenance::unpackFolder(QDateTime(QDate(2009, 8, 19), QTime(7, 5, 3))),
              run.file("TEMP") + "/#updata20090819070503");
    writeBytes(run.file("UpDaTe.ExE"), "x");
    EXPECT_EQ(maintenance::findFileIgnoringCase(run.path(), "update.exe"), run.file("UpDaTe.ExE"));
    EXPECT_EQ(maintenance::findFileIgnoringCase(run.path(), "other.exe"), QString());
}

// Folder names carry whole seconds, and with no pause both clicks normally share one, so the
// second upgrade must find another name. No updater is present, so the first upgrade cannot end
// the program and the window remains for the second click.
TEST_F(UpgradeTest, TwoUpgradesInOneSecondUnpackIntoFoldersOfTheirOwn) {
    makePackage(package(), {{"readme.txt", "r"}});
    open();
    ScriptedPrompts prompts;
    choose(prompts, package());
    window->按钮2->click();
    window->按钮2->click();
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(unpackFolders().size(), 2);
}

}  // namespace
