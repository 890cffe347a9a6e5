// The login window: start-up, the password panel, the password check, "×",
// a database that does not open, and the maker's link.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTest>

#include "app/app_state.h"
#include "app/login_window.h"
#include "data/login_account.h"
#include "login_fixture.h"
#include "platform/ini.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"

using namespace login_test;
using testing_support::ScriptedPrompts;
using testing_support::TempRunDirectory;

namespace {

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    // The filter returns false, so the widget still handles its events as usual. Counting Show
    // events also catches a widget that was shown and hidden again between two checks.
    explicit ShowCounter(QWidget* w) { w->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shows;
        return false;
    }
};

// Gives each test its own run directory, fresh program state and recording hooks. A test first
// puts its database into the directory, then loads the window. login is a QPointer because the
// window deletes itself after a login or a close, and the tests must be able to see that.
class LoginWindowTest : public ::testing::Test {
protected:
    void SetUp() override { initializeAppState(); }
    void TearDown() override {
        if (login) login->destroyWindow();
        // destroyWindow() only queues the deletion. Sending the queued events here deletes the
        // window while the program state it works with still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        releaseAppState();
    }

    // Loads the login window; the start-up tick is left to the test.
    void loadLogin() {
        login = new LoginWindow;
        login->load();
    }

    // Loads the login window and runs the start-up tick at once.
    void startLogin() {
        loadLogin();
        // Called directly instead of waiting for the timer, so the outcome is known when this
        // returns.
        login->openDatabaseAtStart();
    }

    // Clears the password box, types text and presses "确定".
    void submit(const QString& text) {
        // After a wrong password the old text is still in the box; without clearing it the new
        // text would be added to it.
        login->编辑框1->clear();
        if (!text.isEmpty()) commitText(login->编辑框1, text);
        QTest::mouseClick(login->按钮_登录, Qt::LeftButton);
    }

    // The login is over when the main window was made and this window went.
    void expectLoggedIn() {
        // An ASSERT leaves only this helper, not the calling test; it keeps the next lines from
        // indexing an empty list.
        ASSERT_EQ(hooks.made.size(), 1);
        ASSERT_TRUE(hooks.made[0]);
        EXPECT_TRUE(hooks.made[0]->isLoaded());
        EXPECT_TRUE(hooks.made[0]->isVisible());
        // The window may be gone already or merely unloaded and waiting for its deletion. Sending
        // the queued deletions below settles it, after which the pointer has to be null.
        EXPECT_TRUE(login.isNull() || !login->isLoaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(login.isNull());
        // 30 is the number of padding fields added after the stored ones, so it is the least a
        // login can leave, even without a settings row.
        EXPECT_GE(appState().settings.size(), 30);
        EXPECT_TRUE(hooks.endCodes.isEmpty());
    }

    TempRunDirectory run;
    Hooks hooks;
    QPointer<LoginWindow> login;
};

TEST_F(LoginWindowTest, FormPlacesAndCaptions) {
    makeDatabase(run.file("qvdata.kdb"), {}, settingsText());
    loadLogin();

    EXPECT_TRUE(login->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(login->size(), QSize(539, 360));
    EXPECT_EQ(login->pos(), QPoint(50, 50));
    EXPECT_TRUE(login->caption().isEmpty());

    struct Expected {
        QWidget* control;
        QWidget* container;
        QRect geometry;
    };
    // Each geometry is relative to its container. The password box at 104, 64 lies in frames at
    // 22, 11 and 98, 85, which puts it at 224, 160 in the window.
    const Expected table[] = {
        {login->画板1, login, {0, 0, 539, 360}},
        {login->超级链接框1, login->画板1, {112, 336, 320, 22}},
        {login->画板2, login->画板1, {98, 85, 359, 192}},
        {login->外形框1, login->画板2, {22, 11, 312, 168}},
        {login->超级按钮1, login->外形框1, {292, 4, 16, 16}},
        {login->按钮_登录, login->外形框1, {208, 104, 64, 24}},
        {login->编辑框1, login->外形框1, {104, 64, 160, 20}},
        {login->标签1, login->外形框1, {16, 64, 88, 20}},
    };
    for (const Expected& e : table) {
        // Names the control in a failure message; the loop's line number alone would not tell
        // which row failed.
        SCOPED_TRACE(e.control->objectName().toStdString());
        EXPECT_EQ(e.control->parentWidget(), e.container);
        EXPECT_EQ(e.control->geometry(), e.geometry);
    }
    EXPECT_EQ(login->超级按钮1->caption(), QStringLiteral("×"));
    EXPECT_EQ(login->按钮_登录->text(), QStringLiteral("确定"));
    EXPECT_EQ(login->标签1->text(), QStringLiteral("请输入密码："));
    EXPECT_EQ(login->编辑框1->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(login->编辑框1->text().isEmpty());

    // Before the tick: panel hidden, timer running at 500 ms.
    EXPECT_FALSE(login->外形框1->isVisible());
    EXPECT_EQ(login->时钟1->period(), 500);
    // Loading alone must not read the settings; that is left to the tick.
    EXPECT_TRUE(appState().settings.isEmpty());
}

// Records when a widget is first painted.
class FirstPaint : public QObject {
public:
    // Holds the clock by reference, so the clock has to outlive this object. at stays -1 until the
    // first paint, and later paints leave it alone.
    FirstPaint(QWidget* w, const QElapsedTimer& clock) : clock_(clock) { w->installEventFilter(this); }
    qint64 at = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && at < 0) at = clock_.elapsed();
        return false;
    }

private:
    const QElapsedTimer& clock_;
};

TEST_F(LoginWindowTest, TheSplashIsPaintedBeforeThePause) {
    makeDatabase(run.file("qvdata.kdb"), {}, settingsText());
    QElapsedTimer clock;
    login = new LoginWindow;
    // The filter must be in place before load() paints anything, which is why this test does not
    // go through loadLogin().
    FirstPaint splash(login->画板1, clock);
    clock.start();
    login->load();
    const qint64 loaded = clock.elapsed();
    ASSERT_GE(loaded, 450) << "the pause runs inside the load";
    ASSERT_GE(splash.at, 0) << "the splash was not painted during the load";
    // The gap between first paint and return is what counts. Painted at 20 ms with a load of 530
    // ms, it is 510 and passes; a splash painted only after the pause would leave a gap near 0.
    EXPECT_GE(loaded - splash.at, 450) << "painted only " << (loaded - splash.at) << " ms before the pause ended";
    EXPECT_TRUE(login->isVisible());
}

TEST_F(LoginWindowTest, NoPasswordLogsInOnTheFirstTick) {
    run.copyDeliveredDatabase();
    loadLogin();
    ShowCounter panelShows(login->外形框1);

    // The real timer: nothing happens before the tick, everything after it.
    EXPECT_TRUE(hooks.made.isEmpty());
    // Polls while running the event loop, which the timer needs in order to fire, and gives up
    // after 5 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(hooks.made.size(), 1, 5000);
    expectLoggedIn();
    // Checked by count, since a panel that flashed up briefly would be hidden again by now.
    EXPECT_EQ(panelShows.shows, 0);
    EXPECT_EQ(appState().iniPath, run.file("sys.ini"));
    EXPECT_TRUE(appState().database->isOpen());
}

TEST_F(LoginWindowTest, SettingsAreLoadedWithPaddingFields) {
    makeDatabase(run.file("qvdata.kdb"), {{1, QString()}, {2, std::nullopt}}, settingsText());
    startLogin();

    // Empty and NULL passwords both mean "no password".
    expectLoggedIn();
    const AppState& state = appState();
    // The text ends with a separator, and the split rule makes no piece after a final one: 24
    // fields, not 25. With the 30 padding fields that makes 54.
    ASSERT_EQ(state.settings.size(), 24 + 30);
    EXPECT_EQ(state.setting(1), QStringLiteral("f1"));
    EXPECT_EQ(state.setting(16), QStringLiteral("12"));
    EXPECT_EQ(state.setting(23), QStringLiteral("200"));
    EXPECT_EQ(state.setting(24), QStringLiteral("f24"));
    // setting() counts from 1, so the padding is 25 to 54.
    for (int n = 25; n <= 54; ++n) EXPECT_TRUE(state.setting(n).isEmpty()) << n;
    // The timer stopped on its first tick.
    EXPECT_EQ(hooks.made.size(), 1);
}

TEST_F(LoginWindowTest, MissingSettingsRowStillLogsIn) {
    makeDatabase(run.file("qvdata.kdb"), {}, std::nullopt);
    // These two checks are on the fixture itself: xt holds just the version row, so the settings
    // row is really absent.
    ASSERT_EQ(testing_support::readBack(run.file("qvdata.kdb"), "select count(*) from xt where BH = '9998'"), "0");
    ASSERT_EQ(testing_support::readBack(run.file("qvdata.kdb"), "select count(*) from xt"), "1");
    startLogin();
    expectLoggedIn();
    // Nothing to split leaves the padding alone: 0 + 30.
    ASSERT_EQ(appState().settings.size(), 30);
    for (const QString& field : appState().settings) EXPECT_TRUE(field.isEmpty());
}

// Each case: the stored accounts, then the passwords typed in order; every
// one but the last is wrong and shows "密码错误！", the last logs in.
struct PasswordCase {
    const char* name;
    QList<Account> accounts;
    QStringList typed;
};
// GoogleTest picks this up by its argument type and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const PasswordCase& c, std::ostream* os) { *os << c.name; }

class LoginPasswordTest : public LoginWindowTest,
                          public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(LoginPasswordTest, WrongPasswordsKeepWaitingTheRightOneLogsIn) {
    const PasswordCase& c = GetParam();
    makeDatabase(run.file("qvdata.kdb"), c.accounts, settingsText());
    ScriptedPrompts prompts;
    startLogin();

    ASSERT_TRUE(login->外形框1->isVisible());
    EXPECT_TRUE(hooks.made.isEmpty());
    // Settings are loaded only once a password has been accepted, so they stay empty while the
    // panel waits.
    EXPECT_TRUE(appState().settings.isEmpty());

    // Stops before the last entry, the right password. A case with a single entry skips the loop
    // and logs in at once.
    for (int i = 0; i + 1 < c.typed.size(); ++i) {
        SCOPED_TRACE(c.typed[i].toStdString());
        // Queued before the click, because the message box opens and wants its answer while
        // submit() is still running.
        prompts.answerMessage();
        submit(c.typed[i]);
        // messages() keeps growing over the test, so round i ends with i + 1 of them.
        ASSERT_EQ(prompts.messages().size(), i + 1);
        EXPECT_EQ(prompts.messages().last(), QStringLiteral("密码错误！"));
        EXPECT_TRUE(prompts.prompts().back().title.isEmpty());
        EXPECT_EQ(prompts.prompts().back().buttons, dialog::Buttons::Ok);
        // The window stays with the typed text in place.
        ASSERT_TRUE(login && login->isLoaded());
        EXPECT_EQ(login->编辑框1->text(), c.typed[i]);
        EXPECT_TRUE(hooks.made.isEmpty());
        EXPECT_TRUE(appState().settings.isEmpty());
    }
    submit(c.typed.last());
    // One box per wrong password and none for the right one: four typed passwords give three.
    EXPECT_EQ(prompts.messages().size(), c.typed.size() - 1);
    expectLoggedIn();
    EXPECT_EQ(appState().setting(16), QStringLiteral("12"));
}

// The hashed and plain-text cases show that letter case, a missing character and a trailing space
// each count as wrong. An empty entry fails against "abc123" but logs in when one of the accounts
// has an empty password. The last case shows that a match with any account is enough, not just the
// first.
INSTANTIATE_TEST_SUITE_P(
    Passwords, LoginPasswordTest,
    ::testing::Values(
        PasswordCase{"HashedThreeWrongThenRight",
                     {{1, hashLoginPassword(QStringLiteral("s3cret"))}},
                     {QStringLiteral("s3cre"), QStringLiteral("S3CRET"), QStringLiteral("s3cret "),
                      QStringLiteral("s3cret")}},
        PasswordCase{"LegacyPlainText",
                     {{1, QStringLiteral("abc123")}},
                     {QStringLiteral("ABC123"), QString(), QStringLiteral("abc123")}},
        PasswordCase{"ChineseHashed",
                     {{1, hashLoginPassword(QStringLiteral("维修2024"))}},
                     {QStringLiteral("维修"), QStringLiteral("维修2024")}},
        PasswordCase{"EmptyTypedMatchesAnEmptyAccount",
                     {{1, QStringLiteral("pw")}, {2, QString()}},
                     {QString()}},
        PasswordCase{"SecondAccountsPassword",
                     {{1, hashLoginPassword(QStringLiteral("first"))},
                      {2, hashLoginPassword(QStringLiteral("second"))}},
                     {QStringLiteral("third"), QStringLiteral("second")}}),
    [](const ::testing::TestParamInfo<PasswordCase>& info) { return std::string(info.param.name); });

TEST_F(LoginWindowTest, PasswordPanelGetsTheFocusAndEnterDoesNothing) {
    makeDatabase(run.file("qvdata.kdb"), {{1, QStringLiteral("pw")}}, settingsText());
    ScriptedPrompts prompts;
    loadLogin();
    // The box sits on the hidden panel at this point; the focus has to come from the tick that
    // shows the panel.
    EXPECT_NE(login->focusWidget(), login->编辑框1);
    login->openDatabaseAtStart();
    EXPECT_EQ(login->focusWidget(), login->编辑框1);

    // The window handles no keys of its own: Enter submits nothing.
    commitText(login->编辑框1, QStringLiteral("pw"));
    QTest::keyClick(login->编辑框1, Qt::Key_Return);
    EXPECT_TRUE(hooks.made.isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// A main window whose creation lets something happen (a queued click).
class MainWindowThatLetsEventsRun : public Window {
public:
    // load() runs onCreated(), so during is called while the login is still in the middle of
    // opening its main window.
    explicit MainWindowThatLetsEventsRun(std::function<void()> during)
        : Window(0, 0, 200, 100), during_(std::move(during)) {}

protected:
    void onCreated() override {
        if (during_) during_();
    }

private:
    std::function<void()> during_;
};

TEST_F(LoginWindowTest, ASecondConfirmWhileTheMainWindowBuildsIsIgnored) {
    makeDatabase(run.file("qvdata.kdb"), {{1, QStringLiteral("pw")}}, settingsText());
    ScriptedPrompts prompts;
    startLogin();
    ASSERT_TRUE(login->外形框1->isVisible());
    bool clickedAgain = false;
    // Replaces the factory that hooks installed; the destructor of hooks clears whichever one is
    // set. The reference to the local clickedAgain is good only during this test, which is enough
    // because load() runs the created handler just once.
    setMainWindowFactory([this, &clickedAgain] {
        auto* w = new MainWindowThatLetsEventsRun([this, &clickedAgain] {
            if (clickedAgain || !login) return;
            // Set before the click. Should the click make a second main window, that one's handler
            // returns at once, and the test fails on the count of 2 instead of recursing.
            clickedAgain = true;
            QTest::mouseClick(login->按钮_登录, Qt::LeftButton);
        });
        // Recorded by hand, since expectLoggedIn() and the clean-up in hooks both work from this
        // list.
        hooks.made.append(w);
        return w;
    });
    commitText(login->编辑框1, QStringLiteral("pw"));
    QTest::mouseClick(login->按钮_登录, Qt::LeftButton);
    // Without this check the test would also pass if the second click had never happened.
    ASSERT_TRUE(clickedAgain);
    EXPECT_EQ(hooks.made.size(), 1);
    EXPECT_TRUE(prompts.messages().isEmpty());
    expectLoggedIn();
}

TEST_F(LoginWindowTest, FailedPasswordLookupShowsThePanel) {
    // Without ygsj the lookup fails: its box, then the panel as if set.
    makeDatabase(run.file("qvdata.kdb"), {}, settingsText(), /*withAccountTable=*/false);
    ScriptedPrompts prompts;
    prompts.answerMessage();
    startLogin();

    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("  [ygsj] 数据查询失败！\r\n\r\n\r\n详细提示：\r\n\r\n")))
        << prompts.messages()[0].toStdString();
    // Some detail from the database has to follow the heading; a box that ends right after it
    // fails here.
    EXPECT_FALSE(prompts.messages()[0].endsWith(QStringLiteral("详细提示：\r\n\r\n")));
    ASSERT_TRUE(login && login->isLoaded());
    EXPECT_TRUE(login->外形框1->isVisible());
    EXPECT_TRUE(hooks.made.isEmpty());

    // Any password then fails its lookup too: that box and "密码错误！".
    prompts.answerMessage().answerMessage();
    submit(QStringLiteral("x"));
    // One box from the start-up and two from this single click.
    ASSERT_EQ(prompts.messages().size(), 3);
    EXPECT_TRUE(prompts.messages()[1].startsWith(QStringLiteral("  [ygsj] 数据查询失败！")));
    EXPECT_EQ(prompts.messages()[2], QStringLiteral("密码错误！"));
    EXPECT_TRUE(hooks.made.isEmpty());
    EXPECT_TRUE(login && login->isLoaded());
}

TEST_F(LoginWindowTest, CloseButtonEndsWithZeroAndWritesNothing) {
    const QString dbPath = run.file("qvdata.kdb");
    makeDatabase(dbPath, {{1, hashLoginPassword(QStringLiteral("pw"))}}, settingsText());
    // The digest covers the whole file, so a change of even one byte between here and the end of
    // the test is noticed.
    const QByteArray before = fileDigest(dbPath);
    startLogin();
    ASSERT_TRUE(login->外形框1->isVisible());

    // The right password is in the box, so a close button that submitted it would make a main
    // window and be caught below.
    commitText(login->编辑框1, QStringLiteral("pw"));
    QTest::mouseClick(login->超级按钮1, Qt::LeftButton);

    EXPECT_EQ(hooks.endCodes, QList<int>{0});
    EXPECT_TRUE(hooks.made.isEmpty());
    EXPECT_TRUE(login.isNull() || !login->isLoaded());
    EXPECT_TRUE(appState().settings.isEmpty());
    EXPECT_FALSE(QFile::exists(run.file("sys.ini")));
    EXPECT_EQ(fileDigest(dbPath), before);
}

struct BadDatabaseCase {
    const char* name;
    QByteArray content;  // empty: no file at all
};
void PrintTo(const BadDatabaseCase& c, std::ostream* os) { *os << c.name; }

class LoginBadDatabaseTest : public LoginWindowTest,
                             public ::testing::WithParamInterface<BadDatabaseCase> {};

TEST_P(LoginBadDatabaseTest, ShowsConnectionFailureAndEndsWithZero) {
    const QString dbPath = run.file("qvdata.kdb");
    // Empty content leaves the path without a file. Otherwise the file object closes at the end of
    // this block, so that all bytes are on disk before the window opens the database.
    if (!GetParam().content.isEmpty()) {
        QFile f(dbPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().content);
    }
    ScriptedPrompts prompts;
    prompts.answerMessage();
    startLogin();

    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].text, QStringLiteral("数据连接失败！"));
    EXPECT_TRUE(prompts.prompts()[0].title.isEmpty());
    EXPECT_EQ(prompts.prompts()[0].buttons, dialog::Buttons::Ok);
    // The failure ends the program through the hook, with one call and code 0, the same as the
    // close button.
    EXPECT_EQ(hooks.endCodes, QList<int>{0});
    EXPECT_TRUE(hooks.made.isEmpty());
    EXPECT_TRUE(login.isNull() || !login->isLoaded());
    EXPECT_TRUE(appState().settings.isEmpty());
    // A missing file is not created.
    EXPECT_EQ(QFile::exists(dbPath), !GetParam().content.isEmpty());
}

// The second file is 23 bytes repeated 200 times, 4600 in all. That is longer than SQLite's
// 100-byte header, so it is turned down for what it holds and not for being too short.
INSTANTIATE_TEST_SUITE_P(
    Databases, LoginBadDatabaseTest,
    ::testing::Values(BadDatabaseCase{"Missing", {}},
                      BadDatabaseCase{"NotSqlite", QByteArray("this is not a database\n").repeated(200)}),
    [](const ::testing::TestParamInfo<BadDatabaseCase>& info) { return std::string(info.param.name); });

TEST_F(LoginWindowTest, LinkOpensTheMakersAddress) {
    // Written before the window is loaded, because the link must already have its target when the
    // load returns.
    ASSERT_TRUE(ini::writeValue(run.file("sys.ini"), QStringLiteral("网站"), QStringLiteral("地址"),
                                QStringLiteral("http://example.invalid/维修")));
    makeDatabase(run.file("qvdata.kdb"), {{1, QStringLiteral("pw")}}, settingsText());
    ScriptedPrompts prompts;
    // Lets the prompt script accept one link, which it records in place of a message box.
    prompts.allowLink();
    loadLogin();

    EXPECT_EQ(login->超级链接框1->target(), QStringLiteral("http://example.invalid/维修"));
    QTest::mouseClick(login->超级链接框1, Qt::LeftButton);
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].kind, QStringLiteral("link"));
    // The address arrives with its Chinese characters as stored, not percent-encoded.
    EXPECT_EQ(prompts.prompts()[0].text, QStringLiteral("http://example.invalid/维修"));
}

TEST_F(LoginWindowTest, EmptyAddressOpensNothing) {
    makeDatabase(run.file("qvdata.kdb"), {{1, QStringLiteral("pw")}}, settingsText());
    ScriptedPrompts prompts;  // any prompt would fail the test
    loadLogin();
    // The new run directory has no sys.ini, so the address reads as empty and the click has
    // nothing to open.
    EXPECT_TRUE(login->超级链接框1->target().isEmpty());
    QTest::mouseClick(login->超级链接框1, Qt::LeftButton);
    EXPECT_TRUE(prompts.prompts().empty());
}

}  // namespace
