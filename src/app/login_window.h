#pragma once
// The program's first window: a borderless splash that opens the database,
// asks for the login password when one is set, loads the settings list and
// hands over to the main window.
#include <QPushButton>

#include "platform/controls.h"
#include "platform/window.h"

class LoginWindow : public Window {
    Q_OBJECT
public:
    LoginWindow();

    // Controls, named as on the form.
    Canvas* 画板1 = nullptr;           // the splash picture, background of everything
    HyperlinkBox* 超级链接框1 = nullptr; // the maker's web address
    Canvas* 画板2 = nullptr;           // the panel picture holding the password panel
    Panel* 外形框1 = nullptr;          // the password panel
    StyledButton* 超级按钮1 = nullptr;  // "×": ends the program
    QPushButton* 按钮_登录 = nullptr;   // "确定": submits the password
    EditBox* 编辑框1 = nullptr;         // masked password entry
    Label* 标签1 = nullptr;            // "请输入密码："
    Timer* 时钟1 = nullptr;            // start-up timer, fires once

    // Handlers.
    // Created: borderless, sized to the splash, panel hidden, a short pause,
    // then the start-up timer.
    void prepareLoginWindow();
    // First tick: opens the database and either shows the password panel or
    // logs in at once.
    void openDatabaseAtStart();
    // "确定".
    void submitLoginPassword();
    // "×": destroys the window and ends the program with 0.
    void quitLogin();
    // A press on the address box opens it in the web browser.
    void openLoginLink();

    // Finishes the login: with checkPassword 1 the typed password must match
    // an account first ("密码错误！" otherwise, and the window stays); then the
    // settings are loaded, the main window opens and this window goes.
    void completeLogin(int checkPassword);

protected:
    void onCreated() override;

private:
    // Set while the main window is being opened, so that a second "确定"
    // delivered while it builds cannot open another one.
    bool completing_ = false;
};
