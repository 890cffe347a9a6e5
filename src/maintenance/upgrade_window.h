#pragma once
// "系统升级": shows the data's version and update date, lets the user pick an
// upgrade package (*.nnz), unpacks it under the run directory's TEMP folder,
// replaces the updater when the package brings one, writes the updater's flag
// file and hands over to the updater, which ends the program.
#include <QDateTime>
#include <QString>

#include "platform/dialogs.h"
#include "platform/window.h"

class Canvas;
class EditBox;
class Label;
class PictureBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class UpgradeWindow : public Window {
    Q_OBJECT
public:
    UpgradeWindow();

    PictureBox* 图片框1;
    QGroupBox* 分组框1;
    Label* 标签1;
    EditBox* 编辑框1;
    Label* 标签2;
    EditBox* 编辑框2;
    QRadioButton* 单选框1;
    EditBox* 编辑框3;
    QRadioButton* 单选框2;
    EditBox* 编辑框4;
    QPushButton* 按钮1;
    Canvas* 画板1;
    QPushButton* 按钮2;
    QPushButton* 按钮3;
    dialog::FileDialog 通用对话框1;
    // True while "立即升级" runs (it lets events run on the way).
    bool upgradeRunning = false;

protected:
    void onCreated() override;
};

// "系统升级" in the main menu: the window, modal.
void openUpgradeWindow(QWidget* owner = nullptr);

// The window's handlers.
void setUpUpgradeWindow(UpgradeWindow* w);
void updateUpgradeBrowseButton(UpgradeWindow* w);
void browseUpgradePackage(UpgradeWindow* w);
void runUpgrade(UpgradeWindow* w);
void closeUpgradeWindow(UpgradeWindow* w);

namespace maintenance {

// The unpack folder of an upgrade started at time: run directory + "/TEMP/"
// + "#updata" + the date and time as yyyyMMddHHmmss.
QString unpackFolder(const QDateTime& time);
// The file in folder whose name equals name in any letter case (the exact
// spelling first); "" when there is none.
QString findFileIgnoringCase(const QString& folder, const QString& name);
// The pause before the flag file is written, in milliseconds (tests shorten it).
void setUpgradePause(int milliseconds);

}  // namespace maintenance
