// "确定" of the settings window: the password, the settings text, the
// libraries' names and order and the option rows.
#include <QHash>

#include "app/app_state.h"
#include "app/settings_list.h"
#include "config/settings_window.h"
#include "data/definitions.h"
#include "data/login_account.h"
#include "data/routines.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace {

const QString kUpdateFailed = QStringLiteral("数据更新出错啦！");

// Runs one update that must change a row; a statement that runs but finds
// no row counts as failed too, so that nothing is reported as saved that was
// not written.
bool updateOneRow(Database& db, const QString& sql, const QVariantList& values, const QString& missing) {
    if (!db.execute(sql, values)) return false;
    if (db.changes() > 0) return true;
    db.setLastError(missing);
    return false;
}

// The navigation row of a page.
int navigatorRowOf(int page) { return page + 1; }

}  // namespace

bool SettingsWindow::refuseUnstorableTexts() {
    // A "┞" would become a field separator when the settings text is read
    // again and move every later field one place on.
    const struct {
        const char* name;
        QString value;
    } fields[] = {
        {"单位名称", 单位名称编辑框->text()},   {"单位地址", 地址编辑框->text()},
        {"负责人", 负责人编辑框->text()},       {"联系电话", 电话编辑框->text()},
        {"传真", 传真编辑框->text()},           {"单位性质", 单位性质编辑框->text()},
        {"服务条款", 服务条款编辑框->text()},   {"表格字号", 字号组合框->currentText()},
        {"存放图纸路径", 备份编辑框->text()},   {"每页显示数", 页显编辑框->text()},
    };
    for (const auto& field : fields) {
        if (!field.value.contains(settings::kSeparator)) continue;
        高级表格1->setCurrentCell(navigatorRowOf(0), 0);
        dialog::messageBox(QString::fromUtf8(field.name) + QStringLiteral("中不能有“") + settings::kSeparator +
                               QStringLiteral("”这个符号！"),
                           dialog::Buttons::Ok);
        return true;
    }

    // The main window finds a library by its tab caption with every blank
    // removed, so a name with a blank could never be found again, and a name
    // that another library has would find that library instead. Names left
    // as they were stand. The names the libraries have after the save: the
    // new ones of the listed rows, the stored ones of the others (the
    // overview library).
    const int libraryId = 单据表格->columnCount() - 1;
    QHash<QString, QString> namesById;
    for (int row = 1; row < 单据表格->rowCount(); ++row)
        namesById.insert(单据表格->cellText(row, libraryId), 单据表格->cellText(row, 3));
    if (const auto libraries = loadLibraries(appState().db(), BoundCondition())) {
        for (const Library& library : *libraries) {
            const QString id = QString::number(library.id);
            if (!namesById.contains(id)) namesById.insert(id, library.name);
        }
    }
    auto refuse = [this](int row, const QString& message) {
        高级表格1->setCurrentCell(navigatorRowOf(2), 0);
        单据表格->setCurrentCell(row, 3);
        dialog::messageBox(message, dialog::Buttons::Ok);
        return true;
    };
    for (int row = 1; row < 单据表格->rowCount(); ++row) {
        const QString loaded = 单据表格->cellText(row, 2);
        const QString name = 单据表格->cellText(row, 3);
        if (name == loaded) continue;
        if (text::removeAllSpaces(name) != name)
            return refuse(row, QStringLiteral("库名称“") + name + QStringLiteral("”中不能有空格！"));
        const QString id = 单据表格->cellText(row, libraryId);
        for (auto other = namesById.cbegin(); other != namesById.cend(); ++other) {
            if (other.key() != id && text::removeAllSpaces(other.value()) == name)
                return refuse(row, QStringLiteral("库名称“") + name + QStringLiteral("”已被别的库使用！"));
        }
    }
    return false;
}

bool SettingsWindow::writeSettings(const std::optional<QString>& newPassword,
                                   std::optional<QStringList>& written) {
    Database& db = appState().db();
    Transaction save(db);
    if (!save.begun()) {
        reportDatabaseError(db, QStringLiteral("xt"), kUpdateFailed);
        return false;
    }
    if (newPassword &&
        !updateOneRow(db, QStringLiteral("update ygsj set MM = ? where ID = ?"),
                      {hashLoginPassword(*newPassword), QStringLiteral("1")},
                      QStringLiteral("no ygsj row has ID 1"))) {
        reportDatabaseError(db, QStringLiteral("ygsj"), kUpdateFailed);
        return false;
    }

    // The settings text (the fixed fields are written by settings::compose).
    QStringList values;
    for (int n = 0; n < settings::kFieldCount; ++n) values << QString();
    values[0] = 单位名称编辑框->text();
    values[1] = 地址编辑框->text();
    values[2] = 负责人编辑框->text();
    values[3] = 电话编辑框->text();
    values[4] = 传真编辑框->text();
    values[5] = 单位性质编辑框->text();
    values[11] = 服务条款编辑框->text();
    values[15] = 字号组合框->currentText();
    values[16] = 备份编辑框->text();
    values[19] = text::fromFlag(单据严管单选框->isChecked());
    values[20] = text::fromFlag(单据宽管单选框->isChecked());
    values[21] = text::fromFlag(单据可以修改选择框->isChecked());
    values[22] = 页显编辑框->text();
    bool updated = false;
    written = settings::write(db, values, &updated);  // a failure shows its own box
    if (!updated) return false;

    // Library names and order: each row's place is its new PX.
    const int libraryId = 单据表格->columnCount() - 1;
    for (int row = 1; row < 单据表格->rowCount(); ++row) {
        if (!updateOneRow(db, QStringLiteral("update klb set MC = ?, PX = ? where ID = ?"),
                          {单据表格->cellText(row, 3), QString::number(row), 单据表格->cellText(row, libraryId)},
                          QStringLiteral("no klb row has that ID"))) {
            reportDatabaseError(db, QStringLiteral("klb"), kUpdateFailed);
            return false;
        }
    }

    // Option rows.
    const int optionId = 详细表格->columnCount() - 1;
    for (int row = 1; row < 详细表格->rowCount(); ++row) {
        if (!updateOneRow(db, QStringLiteral("update xt set XX1 = ? where ID = ?"),
                          {详细表格->cellText(row, 1), 详细表格->cellText(row, optionId)},
                          QStringLiteral("no xt row has that ID"))) {
            reportDatabaseError(db, QStringLiteral("xt"), kUpdateFailed);
            return false;
        }
    }

    // Another program still reading the file past the busy timeout fails
    // the commit; then nothing was saved.
    if (!save.commit()) {
        reportDatabaseError(db, QStringLiteral("xt"), kUpdateFailed);
        return false;
    }
    return true;
}

void SettingsWindow::saveSettings() {
    AppState& s = appState();
    Database& db = s.db();
    // A name still being typed counts.
    单据表格->finishEditing();

    // 1. The password: checked before anything is written.
    const QString oldPassword = 旧密码编辑框->text();
    const QString newPassword = 新密码编辑框->text();
    const QString confirmation = 密码确认编辑框->text();
    const QString newCompared = text::removeAllSpaces(newPassword);
    const bool changePassword = !text::removeAllSpaces(oldPassword).isEmpty() || !newCompared.isEmpty() ||
                                !text::removeAllSpaces(confirmation).isEmpty();
    if (changePassword) {
        if (newCompared != text::removeAllSpaces(confirmation)) {
            dialog::messageBox(QStringLiteral("确认密码错误"), dialog::Buttons::Ok);
            return;
        }
        if (findLoginAccount(db, oldPassword).isEmpty()) {
            dialog::messageBox(QStringLiteral("旧密码错误"), dialog::Buttons::Ok);
            return;
        }
    }
    if (refuseUnstorableTexts()) return;

    // 2.-4. Everything in one transaction: the first failure is reported,
    // nothing further is written and nothing stays.
    std::optional<QStringList> written;
    if (!writeSettings(changePassword ? std::optional<QString>(newPassword) : std::nullopt, written)) {
        dialog::messageBox(QStringLiteral("设置没有保存！"), dialog::Buttons::Ok);
        return;
    }
    if (written) s.settings = *written;

    dialog::messageBox(QStringLiteral("保存完毕"), dialog::Buttons::Ok);
    destroyWindow();
}
