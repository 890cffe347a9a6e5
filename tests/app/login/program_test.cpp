// The program entry: the message loop runs until no window is left, the exit
// code is 0 and the program state is released once, however the run ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>
#include <memory>

#include "app/app_state.h"
#include "app/login_window.h"
#include "login_fixture.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"

using namespace login_test;
using testing_support::ScriptedPrompts;
using testing_support::TempRunDirectory;

namespace {

// Runs runProgram with a factory whose main window closes itself once it is
// shown, as if the user closed it; records what was made.
class ProgramTest : public ::testing::Test {
protected:
    void TearDown() override {
        setMainWindowFactory({});
        setEndProgramHook({});
    }

    // The login opens a stand-in main window, recorded in made.
    void makeStandInMainWindows() {
        setMainWindowFactory([this] {
            auto* w = new StandInMainWindow;
            made.append(w);
            return w;
        });
    }

    TempRunDirectory run;
    QList<QPointer<Window>> made;
    int loginsSeen = 0;
    // Parent of the test's polling timers, so none outlives the test.
    QObject pollOwner;
};

// Polls until the login window is gone and the main window stands, then
// closes the main window. Gives up (and closes every window) after a while so
// that a fault cannot hang the run.
void closeMainWindowWhenAlone(QObject* owner, QList<QPointer<Window>>& made, int& loginsSeen) {
    auto* poll = new QTimer(owner);
    auto started = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, started, &made, &loginsSeen] {
        bool loginOpen = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<LoginWindow*>(w); l && l->isLoaded()) loginOpen = true;
        if (loginOpen) ++loginsSeen;
        const bool mainReady = !made.isEmpty() && made[0] && made[0]->isLoaded() && made[0]->isVisible();
        if ((mainReady && !loginOpen) || ++*started > 200) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* win = qobject_cast<Window*>(w); win && win->isLoaded()) win->close();
            poll->deleteLater();
        }
    });
    poll->start(25);
}

TEST_F(ProgramTest, LoopEndsWhenTheMainWindowClosesAndStateIsReleased) {
    makeDatabase(run.file("qvdata.kdb"), {}, settingsText());
    makeStandInMainWindows();
    closeMainWindowWhenAlone(&pollOwner, made, loginsSeen);

    EXPECT_EQ(runProgram(), 0);

    ASSERT_EQ(made.size(), 1);
    EXPECT_GT(loginsSeen, 0);
    // Every window is gone and the state released: no connection object left.
    EXPECT_TRUE(made[0].isNull());
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<Window*>(w), nullptr);
    EXPECT_FALSE(appState().database);
    EXPECT_TRUE(appState().settings.isEmpty());
}

TEST_F(ProgramTest, TemporaryCopiesLeftInTheRunDirectoryAreRemovedAtStart) {
    makeDatabase(run.file("qvdata.kdb"), {}, settingsText());
    // Left by a restore that was killed an hour ago.
    const QString stale = run.file(".qm-copy-Killed.tmp");
    ASSERT_TRUE(file::write(stale, "half a database"));
    testing_support::setModifiedSecondsAgo(stale, 3600);
    // One that another running copy of the program is writing now.
    QTemporaryFile inUse;
    ASSERT_TRUE(file::openTemporaryCopy(inUse, run.path()));
    testing_support::setModifiedSecondsAgo(inUse.fileName(), 3600);
    makeStandInMainWindows();
    closeMainWindowWhenAlone(&pollOwner, made, loginsSeen);

    EXPECT_EQ(runProgram(), 0);

    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(inUse.fileName()));
    EXPECT_TRUE(QFile::exists(run.file("qvdata.kdb")));
    ASSERT_EQ(made.size(), 1);
}

TEST_F(ProgramTest, ClosingTheMainWindowWithAWindowOfItsOwnOpenEndsTheRun) {
    // A window the main window owns (as the drawing list is) goes with it;
    // the loop must still end, not run on with nothing on screen.
    makeDatabase(run.file("qvdata.kdb"), {}, settingsText());
    makeStandInMainWindows();
    QPointer<Window> owned;
    bool hung = false;
    auto* poll = new QTimer(&pollOwner);
    int ticks = 0;
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        ++ticks;
        const bool mainReady = !made.isEmpty() && made[0] && made[0]->isLoaded() && made[0]->isVisible();
        if (mainReady && !owned) {
            owned = new Window(0, 0, 120, 80);
            owned->load(made[0], false);
            made[0]->close();
        } else if (ticks > 200) {
            // The loop did not end by itself: end it so the test can report.
            hung = true;
            poll->deleteLater();
            QCoreApplication::exit(0);
        }
    });
    poll->start(25);

    EXPECT_EQ(runProgram(), 0);
    EXPECT_FALSE(hung);
    EXPECT_TRUE(owned.isNull());
    EXPECT_TRUE(made[0].isNull());
}

TEST_F(ProgramTest, DatabaseThatDoesNotOpenEndsTheRunWithZero) {
    // No qvdata.kdb at all.
    ScriptedPrompts prompts;
    prompts.answerMessage();
    makeStandInMainWindows();
    closeMainWindowWhenAlone(&pollOwner, made, loginsSeen);  // only a safety net here

    EXPECT_EQ(runProgram(), 0);

    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("数据连接失败！")});
    EXPECT_TRUE(made.isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<Window*>(w), nullptr);
    EXPECT_FALSE(appState().database);
}

TEST_F(ProgramTest, AMessageBoxWithoutATitleCarriesTheProgramsName) {
    // No qvdata.kdb: the start-up's own message, in a real message box.
    QString caption;
    QString text;
    auto* poll = new QTimer(&pollOwner);
    int ticks = 0;
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
            poll->deleteLater();
        } else if (++ticks > 200) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* win = qobject_cast<Window*>(w); win && win->isLoaded()) win->close();
            poll->deleteLater();
        }
    });
    poll->start(25);

    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(text, QStringLiteral("数据连接失败！"));
    EXPECT_EQ(caption, QStringLiteral("Quillmark"));
}

TEST_F(ProgramTest, CloseButtonEndsTheRunWithZero) {
    makeDatabase(run.file("qvdata.kdb"), {{1, QStringLiteral("pw")}}, settingsText());
    makeStandInMainWindows();
    // Press "×" once the password panel shows.
    auto* poll = new QTimer(&pollOwner);
    int ticks = 0;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &ticks] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<LoginWindow*>(w); l && l->isLoaded() && l->外形框1->isVisible()) {
                l->超级按钮1->click();
                poll->deleteLater();
                return;
            }
        if (++ticks > 200) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* win = qobject_cast<Window*>(w); win && win->isLoaded()) win->close();
            poll->deleteLater();
        }
    });
    poll->start(25);

    EXPECT_EQ(runProgram(), 0);
    EXPECT_LE(ticks, 200);
    EXPECT_TRUE(made.isEmpty());
    EXPECT_FALSE(appState().database);
    EXPECT_FALSE(QFile::exists(run.file("sys.ini")));
}

TEST(MakerWebAddress, ReadsSysIniInTheRunDirectory) {
    TempRunDirectory run;
    EXPECT_EQ(makerWebAddress(), QString());
    ASSERT_TRUE(ini::writeValue(run.file("sys.ini"), QStringLiteral("网站"), QStringLiteral("地址"),
                                QStringLiteral("https://example.invalid/")));
    EXPECT_EQ(makerWebAddress(), QStringLiteral("https://example.invalid/"));
}

}  // namespace
