/*
 * Builds a splash with a password panel on it and runs the start-up from a timer. The first tick
 * opens the database, sets the ini path and looks for an account with a password. With none, the
 * login completes at once; otherwise the panel appears, and its button leads to the same
 * completeLogin, this time with the password check. That method loads the settings into AppState
 * before the main window is built, and this window goes last. AppState must already hold its
 * Database object when the timer fires.
 */
#include "app/login_window.h"

#include <QPixmap>

#include "app/app_state.h"
#include "app/program.h"
#include "app/settings_list.h"
#include "data/login_account.h"
#include "data/routines.h"
#include "platform/app_services.h"
#include "platform/dialogs.h"
#include "platform/make_control.h"

namespace {

// Any account with a non-empty password means the password panel is asked.
const QString kPasswordSetQuery = QStringLiteral("select ID,ID from ygsj where MM<>''");

}  // namespace

LoginWindow::LoginWindow() : Window(50, 50, 582, 395) {
    setObjectName(QStringLiteral("LoginWindow"));
    setCaption(QString());

    画板1 = control::make<Canvas>(this, "画板1", {0, 0, 539, 360});
    画板1->setPicture(QPixmap(QStringLiteral(":/login/splash.png")));

    超级链接框1 = control::make<HyperlinkBox>(画板1, "超级链接框1", {112, 336, 320, 22});
    // Read before openDatabaseAtStart has set the ini path, so the address comes from sys.ini in
    // the run directory.
    超级链接框1->setTarget(makerWebAddress());

    画板2 = control::make<Canvas>(画板1, "画板2", {98, 85, 359, 192});
    画板2->setPicture(QPixmap(QStringLiteral(":/login/panel.png")));

    外形框1 = control::make<Panel>(画板2, "外形框1", {22, 11, 312, 168});

    超级按钮1 = control::make<StyledButton>(外形框1, "超级按钮1", {292, 4, 16, 16});
    超级按钮1->setCaption(QStringLiteral("×"));

    按钮_登录 = control::make<QPushButton>(外形框1, "按钮_登录", {208, 104, 64, 24});
    按钮_登录->setText(QStringLiteral("确定"));

    编辑框1 = control::make<EditBox>(外形框1, "编辑框1", {104, 64, 160, 20});
    编辑框1->setMasked(true);

    标签1 = control::make<Label>(外形框1, "标签1", {16, 64, 88, 20});
    标签1->setText(QStringLiteral("请输入密码："));

    时钟1 = control::make<Timer>(this, "时钟1");

    connect(时钟1, &QTimer::timeout, this, [this] { openDatabaseAtStart(); });
    connect(按钮_登录, &QPushButton::clicked, this, [this] { submitLoginPassword(); });
    connect(超级按钮1, &QToolButton::clicked, this, [this] { quitLogin(); });
    connect(超级链接框1, &HyperlinkBox::leftButtonPressed, this, [this] { openLoginLink(); });
}

void LoginWindow::onCreated() { prepareLoginWindow(); }

void LoginWindow::prepareLoginWindow() {
    setBorderStyle(0);
    // The size given to the constructor gives way to that of the splash, so no margin shows around
    // the picture.
    resize(画板1->width(), 画板1->height());
    外形框1->setVisible(false);
    // The splash is on screen for the whole pause.
    if (!showNow()) return;
    app::sleep(500);
    // The start-up goes on from the timer's tick, so onCreated returns before the database is
    // opened.
    时钟1->setPeriod(500);
}

void LoginWindow::openDatabaseAtStart() {
    // Stopping the timer first makes this run on the first tick only.
    时钟1->setPeriod(0);

    AppState& state = appState();
    if (!state.database->open(app::runPath(QStringLiteral("qvdata.kdb")))) {
        dialog::messageBox(QStringLiteral("数据连接失败！"), dialog::Buttons::Ok);
        destroyWindow();
        endProgram(0);
        return;
    }
    state.iniPath = app::runPath(QStringLiteral("sys.ini"));

    // A failed lookup counts as "set": better to ask than to let anyone in.
    bool passwordSet = true;
    {
        // The inner scope ends this record set before completeLogin goes on to load the settings
        // and build the main window.
        RecordSet query;
        if (query.open(kPasswordSetQuery, QVariantList{}, state.db())) {
            passwordSet = query.rowCount() > 0;
            query.close();
        } else {
            reportDatabaseError(state.db(), QStringLiteral("ygsj"), QStringLiteral("数据查询失败！"));
        }
    }

    if (passwordSet) {
        外形框1->setVisible(true);
        编辑框1->setFocus();
        return;
    }
    // No account has a password, so 0 skips the lookup that would compare the empty entry box with
    // the accounts.
    completeLogin(0);
}

void LoginWindow::submitLoginPassword() { completeLogin(1); }

void LoginWindow::quitLogin() {
    destroyWindow();
    endProgram(0);
}

void LoginWindow::openLoginLink() { link::open(超级链接框1->target()); }

void LoginWindow::completeLogin(int checkPassword) {
    if (completing_) return;
    AppState& state = appState();
    if (checkPassword == 1) {
        const QString typed = 编辑框1->text();
        if (findLoginAccount(state.db(), typed).isEmpty()) {
            dialog::messageBox(QStringLiteral("密码错误！"), dialog::Buttons::Ok);
            return;
        }
    }

    // Set only after the password has passed, so that a wrong one can be tried again. It stays
    // set, because the window has no further use once the main window is built.
    completing_ = true;
    state.settings = settings::load(state.db());

    // Without a registered factory, or when it returns null, no main window opens, but the login
    // still closes below.
    if (const auto factory = mainWindowFactory()) {
        if (Window* main = factory()) {
            main->setVisible(false);
            main->load(nullptr, false);
            main->setVisible(true);
        }
    }

    // Events handled while the main window was being built may already have destroyed this one,
    // for example through "×".
    if (isLoaded()) destroyWindow();
}
