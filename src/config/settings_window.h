#pragma once
// The settings window: the login password, the unit name, the main grid's
// font size and rows per page, the drawing folder, the libraries' names and
// order, and the option rows. Everything it shows is read when it is
// created; "确定" saves (settings_save.cpp), "取消" and the close box discard.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "platform/controls.h"
#include "platform/grid.h"
#include "platform/text_canvas.h"
#include "platform/window.h"

class SettingsWindow : public Window {
    Q_OBJECT
public:
    SettingsWindow();

    // Handlers.
    // Created: the navigation list, the fields, the two lists.
    void setUpSettingsWindow();
    // Fills the navigation list with one row per page and shows page 0.
    void buildSettingsNavigator();
    // The navigation list's cursor moved: the page title and the page.
    void showSettingsPage();
    // "上移" / "下移": exchanges the current library row with its neighbour.
    void moveLibraryRowUp();
    void moveLibraryRowDown();
    // "...": the folder chooser into 备份编辑框, with a separator appended.
    void chooseDrawingFolder();
    // "取消": closes the window; nothing is saved.
    void cancelSettings();
    // "确定": checks the password and the typed texts, writes the password,
    // the settings text, the libraries and the option rows, then closes.
    void saveSettings();

    // Controls (member name = object name). Page controls are children of
    // 高级选择夹1->page(n).
    Grid* 高级表格1;               // navigation list
    TextCanvas* 画板1;             // page title
    AdvancedTabControl* 高级选择夹1;
    QPushButton* 确定按钮1;
    QPushButton* 取消按钮2;

    // Page 0 "其它设置".
    Label* 标签7;
    Canvas* 画板2;
    Label* 标签1;
    EditBox* 单位名称编辑框;
    Label* 标签2;
    EditBox* 地址编辑框;
    Label* 标签5;
    EditBox* 电话编辑框;
    EditBox* 负责人编辑框;
    EditBox* 传真编辑框;
    EditBox* 单位性质编辑框;
    EditBox* 服务条款编辑框;
    QGroupBox* 分组框1;
    QRadioButton* 单据严管单选框;
    QRadioButton* 单据宽管单选框;
    QCheckBox* 单据可以修改选择框;
    Label* 标签22;
    Canvas* 画板7;
    Label* 标签13;
    ComboBox* 字号组合框;
    Label* 标签17;
    EditBox* 页显编辑框;
    Label* 标签23;
    Canvas* 画板8;
    Label* 标签24;
    EditBox* 备份编辑框;
    StyledButton* 超级按钮1;

    // Page 1 "登录设置".
    Label* 标签3;
    Canvas* 画板3;
    Label* 标签4;
    EditBox* 旧密码编辑框;
    Label* 标签6;
    EditBox* 新密码编辑框;
    Label* 标签8;
    EditBox* 密码确认编辑框;

    // Page 2 "单据设置".
    Grid* 单据表格;
    QPushButton* 上移按钮5;
    QPushButton* 下移按钮4;
    QPushButton* 单据新增按钮4;
    QPushButton* 单据按钮5;
    QPushButton* 按钮6;

    // Page 3 "详细设置".
    Grid* 详细表格;

protected:
    void onCreated() override;

private:
    void buildControls();
    void connectHandlers();
    void fillFields();
    void fillLibraryList();
    void fillOptionList();
    // The first typed text that cannot be stored (its message shown); false
    // when every text can be.
    bool refuseUnstorableTexts();
    // Writes the new password (when given), the settings text, the
    // libraries and the option rows in one transaction. False after the
    // first failure (its box shown), with nothing written; written then
    // holds the list that replaces the settings, if any.
    bool writeSettings(const std::optional<QString>& newPassword, std::optional<QStringList>& written);
};

// The window is opened modally from the main window's menu and from the
// record editor's save; registered with the main window's commands.
void openSettingsWindow();
