#include "maintenance/upgrade_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "app/app_state.h"
#include "app/program.h"
#include "maintenance/package_unpack.h"
#include "maintenance/safe_copy.h"
#include "platform/app_services.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/make_control.h"

namespace maintenance {

namespace {
// In milliseconds; zero or less skips the wait in runUpgrade.
int g_pause = 1000;

const QString kUpdater = QStringLiteral("update.exe");
}  // namespace

void setUpgradePause(int milliseconds) { g_pause = milliseconds; }

// The time adds fourteen digits, down to the second, so two calls within one second give the same
// name; runUpgrade deals with that.
QString unpackFolder(const QDateTime& time) {
    return app::runPath(QStringLiteral("TEMP")) + QLatin1Char('/') + QStringLiteral("#updata") +
           time.toString(QStringLiteral("yyyyMMddHHmmss"));
}

// An exact match wins. Otherwise the files are compared in name order and the first that differs
// only in letter case is returned, so UPDATE.EXE is found for update.exe even where file names are
// case-sensitive. Folders are never returned, and an empty string means no match.
QString findFileIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return QString();
}

}  // namespace maintenance

using namespace maintenance;

namespace {

// The 3-pixel etched line across the window.
QPixmap etchedLine(int width) {
    // Grey fills row 0 and white row 1; row 2 stays transparent.
    QPixmap line(width, 3);
    line.fill(Qt::transparent);
    QPainter p(&line);
    p.setPen(QColor(160, 160, 160));
    p.drawLine(0, 0, width, 0);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 1, width, 1);
    return line;
}

QByteArray upgradePicture() {
    QFile f(QStringLiteral(":/maintenance/upgrade.gif"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The form is 469 x 295 with its frame; the client area is what is built here.
UpgradeWindow::UpgradeWindow() : Window(0, 0, 463, 266) {
    setCaption(QStringLiteral("系统升级"));
    图片框1 = control::make<PictureBox>(this, "图片框1", {24, 16, 72, 88});
    图片框1->setAlignment(Qt::AlignCenter);
    图片框1->setPicture(upgradePicture());
    分组框1 = control::make<QGroupBox>(this, "分组框1", {104, 16, 336, 64});
    标签1 = control::make<Label>(this, "标签1", {120, 24, 88, 20});
    标签1->setText(QStringLiteral("版本号"));
    编辑框1 = control::make<EditBox>(this, "编辑框1", {120, 48, 144, 24});
    编辑框1->setEnabled(false);
    标签2 = control::make<Label>(this, "标签2", {280, 24, 64, 20});
    标签2->setText(QStringLiteral("更新目期"));
    编辑框2 = control::make<EditBox>(this, "编辑框2", {280, 48, 144, 24});
    编辑框2->setEnabled(false);
    单选框1 = control::make<QRadioButton>(this, "单选框1", {120, 88, 120, 22});
    单选框1->setText(QStringLiteral("最新版下载位置"));
    单选框1->setEnabled(false);
    单选框1->setVisible(false);
    编辑框3 = control::make<EditBox>(this, "编辑框3", {120, 112, 304, 24});
    编辑框3->setText(makerWebAddress());
    编辑框3->setEnabled(false);
    编辑框3->setVisible(false);
    单选框2 = control::make<QRadioButton>(this, "单选框2", {120, 144, 120, 22});
    单选框2->setText(QStringLiteral("最新版本地位置"));
    编辑框4 = control::make<EditBox>(this, "编辑框4", {120, 168, 304, 24});
    编辑框4->setReadOnly(true);
    编辑框4->setEnabled(false);
    按钮1 = control::make<QPushButton>(this, "按钮1", {424, 168, 32, 24});
    按钮1->setText(QStringLiteral("浏览"));
    按钮1->setEnabled(false);
    画板1 = control::make<Canvas>(this, "画板1", {-2, 208, 464, 3});
    画板1->setPicture(etchedLine(464));
    按钮2 = control::make<QPushButton>(this, "按钮2", {200, 224, 80, 24});
    按钮2->setText(QStringLiteral("立即升级"));
    按钮3 = control::make<QPushButton>(this, "按钮3", {352, 224, 72, 24});
    按钮3->setText(QStringLiteral("关闭"));
    // The group box is drawn behind the version and date controls.
    分组框1->lower();

    通用对话框1.kind = 0;
    通用对话框1.title = QStringLiteral("请选择备份文件存放的目录");
    通用对话框1.filter = QStringLiteral("升级文件(*.nnz)|*.nnz");

    connect(单选框2, &QRadioButton::clicked, this, [this] { updateUpgradeBrowseButton(this); });
    connect(按钮1, &QPushButton::clicked, this, [this] { browseUpgradePackage(this); });
    connect(按钮2, &QPushButton::clicked, this, [this] { runUpgrade(this); });
    connect(按钮3, &QPushButton::clicked, this, [this] { closeUpgradeWindow(this); });
}

void UpgradeWindow::onCreated() { setUpUpgradeWindow(this); }

void openUpgradeWindow(QWidget* owner) {
    auto* w = new UpgradeWindow;
    w->setCentredOverOwner(true);
    w->load(owner, true);
}

void setUpUpgradeWindow(UpgradeWindow* w) {
    RecordSet rows;
    // Either failure below closes the window, since there is then no version to show. The message
    // box comes first, while the window still exists.
    if (!rows.open(QStringLiteral(" select * from xt"), QVariantList(), appState().db())) {
        dialog::messageBox(QStringLiteral("数据检测错误！"));
        w->destroyWindow();
        return;
    }
    if (!rows.nextRow()) {
        rows.close();
        dialog::messageBox(QStringLiteral("数据检测错误...！"));
        w->destroyWindow();
        return;
    }
    // The two columns are joined with a dot: a BB of 2 and a Build of 7 would show as "2.7".
    w->编辑框1->setText(rows.readText(QStringLiteral("BB")) + QStringLiteral(".") +
                        rows.readText(QStringLiteral("Build")));
    w->编辑框2->setText(rows.readText(QStringLiteral("RQ")));
    rows.close();
    w->单选框2->setChecked(true);
    // Called directly because setChecked does not emit clicked, the only signal connected to this
    // update. Without it the browse button would stay disabled, as the constructor left it.
    updateUpgradeBrowseButton(w);
}

void updateUpgradeBrowseButton(UpgradeWindow* w) { w->按钮1->setEnabled(w->单选框2->isChecked()); }

void browseUpgradePackage(UpgradeWindow* w) {
    // A cancelled dialog leaves the path chosen earlier in place.
    if (dialog::open(w->通用对话框1) && !w->通用对话框1.fileName.isEmpty())
        w->编辑框4->setText(w->通用对话框1.fileName);
}

void runUpgrade(UpgradeWindow* w) {
    // A second click that arrives while this upgrade lets events run must
    // not start a second one (and a second updater).
    if (w->upgradeRunning) return;
    w->upgradeRunning = true;
    const QPointer<UpgradeWindow> self(w);
    struct Running {
        const QPointer<UpgradeWindow>& window;
        ~Running() {
            if (window) window->upgradeRunning = false;
        }
    } running{self};
    // The window closed while events ran: the upgrade stops there.
    auto stillOpen = [&self] { return self && self->isLoaded(); };

    const QString r = app::runDirectory();
    // The old flag file, whatever the letter case of its name.
    for (QString old = findFileIgnoringCase(r, QStringLiteral("UpdateMsg.ini")); !old.isEmpty();
         old = findFileIgnoringCase(r, QStringLiteral("UpdateMsg.ini"))) {
        if (!QFile::remove(old)) break;
    }
    w->图片框1->setAnimate(true);
    if (!w->单选框2->isChecked()) return;

    const QString p = w->编辑框4->text();
    if (p.isEmpty() || !QFileInfo(p).isFile()) {
        dialog::messageBox(QStringLiteral("没有找到升级文件！"));
        return;
    }
    // Two upgrades within one second still get folders of their own.
    QString f = unpackFolder(QDateTime::currentDateTime());
    for (int n = 2; QFileInfo::exists(f); ++n) f = unpackFolder(QDateTime::currentDateTime()) + QStringLiteral("_%1").arg(n);
    const UnpackResult unpacked = unpackPackage(p, f, unpackSizeLimit(f));
    if (!unpacked.ok) {
        dialog::messageBox(QStringLiteral("文件错误！"), dialog::Buttons::Ok, QStringLiteral("升级失败"));
        return;
    }
    app::processEvents();
    if (!stillOpen()) return;

    const QString newUpdater = findFileIgnoringCase(f, kUpdater);
    if (!newUpdater.isEmpty()) {
        // The updater in place keeps its name; the new one comes in complete
        // or not at all.
        QString current = findFileIgnoringCase(r, kUpdater);
        if (current.isEmpty()) current = QDir(r).filePath(kUpdater);
        StagedCopy staged = stageCopy(newUpdater, r, newUpdater);
        QString reason;
        if (staged.ok())
            QFile::setPermissions(staged.path, QFile::permissions(staged.path) | QFileDevice::ExeOwner |
                                                   QFileDevice::ExeUser | QFileDevice::ExeGroup |
                                                   QFileDevice::ExeOther);
        if (!commitStagedCopy(staged, current, &reason)) {
            dialog::messageBox(QStringLiteral("升级失败"));
            return;
        }
    }
    if (g_pause > 0) app::sleep(g_pause);
    ini::writeValue(QDir(r).filePath(QStringLiteral("updatemsg.ini")), QStringLiteral("升级"),
                    QStringLiteral("sybz"), QStringLiteral("1"));
    app::processEvents();
    if (!stillOpen()) return;

    const QString updater = findFileIgnoringCase(r, kUpdater);
    if (updater.isEmpty() || !shell::startProgram(updater)) return;
    w->destroyWindow();
    endProgram(0);
}

void closeUpgradeWindow(UpgradeWindow* w) { w->destroyWindow(); }
