#include "maintenance/database_file.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#include "app/app_state.h"
#include "app/ini_keys.h"
#include "app/program.h"
#include "maintenance/safe_copy.h"
#include "platform/app_services.h"
#include "platform/dialogs.h"
#include "platform/window.h"

namespace maintenance {

namespace {

const QString kDatabaseName = QStringLiteral("qvdata.kdb");

QString databasePath() { return app::runPath(kDatabaseName); }

// Nothing the backup's schema names (views, triggers, functions in defaults)
// may run with the program's trust while it is checked.
void distrustSchema(sqlite3* db) {
    if (!db) return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// Opens read-only with the schema untrusted before anything is read, and
// runs the quick integrity check.
bool passesIntegrityCheck(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    distrustSchema(db);
    bool ok = false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "pragma quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        ok = first && std::strcmp(first, "ok") == 0 && sqlite3_step(stmt) == SQLITE_DONE;
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return ok;
}

// The journal files SQLite may keep beside a database.
QStringList journalFiles(const QString& databaseFile) {
    return {databaseFile + QStringLiteral("-journal"), databaseFile + QStringLiteral("-wal"),
            databaseFile + QStringLiteral("-shm")};
}

bool removeJournals(const QString& databaseFile) {
    bool ok = true;
    for (const QString& j : journalFiles(databaseFile))
        if (QFileInfo::exists(j) && !QFile::remove(j)) ok = false;
    return ok;
}

// A restore ends the program: the main window goes first, then the loop.
void endAfterRestore() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* win = qobject_cast<Window*>(w); win && win->isLoaded()) win->destroyWindow();
    endProgram(0);
}

void showBackupFailure(const QString& reason) {
    dialog::messageBox(QStringLiteral("备份失败！") + (reason.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + reason));
}

}  // namespace

dialog::FileDialog& databaseFileDialog() {
    static dialog::FileDialog fileDialog;
    return fileDialog;
}

QString withBackupExtension(const QString& path) {
    if (path.isEmpty()) return path;
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".qvk") : path;
}

BackupCheck checkBackupFile(const QString& path) {
    if (!passesIntegrityCheck(path)) return BackupCheck::NotADatabase;
    Database backup;
    if (!backup.open(path, false)) return BackupCheck::NotADatabase;
    distrustSchema(backup.handle());
    TableCursor& cursor = *appState().tableCursor;
    if (!cursor.open(QStringLiteral("xt"), backup)) {
        backup.close();
        return BackupCheck::NotADatabase;
    }
    cursor.moveFirst();
    // An empty xt gives no stamp and is refused like a wrong one.
    const QString stamp = cursor.readField(QStringLiteral("bulid"));
    cursor.close();
    backup.close();
    return stamp == kFormatStamp ? BackupCheck::Usable : BackupCheck::WrongStamp;
}

void backUpDatabase() {
    dialog::FileDialog& fd = databaseFileDialog();
    fd.kind = 1;
    fd.filter = QStringLiteral("备份文件(*.qvk)|*.qvk");
    if (!dialog::open(fd) || fd.fileName.isEmpty()) return;
    const QString target = withBackupExtension(fd.fileName);
    const QString source = databasePath();

    // The copy is taken between statements: nothing may be half-written.
    Database& db = appState().db();
    if (db.isOpen() && db.handle() && !sqlite3_get_autocommit(db.handle())) {
        showBackupFailure(QStringLiteral("数据库正在写入，请稍后再试"));
        return;
    }
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(source).absoluteFilePath()) {
        showBackupFailure(QStringLiteral("不能备份到数据库文件本身"));
        return;
    }
    QString reason;
    if (!copyFileSafely(source, target, &reason)) {
        showBackupFailure(reason);
        return;
    }
    dialog::messageBox(QStringLiteral("备份成功！"));
}

void restoreDatabase() {
    const QString password = settings::readIni(settings::IniKey::RestorePassword);
    QString answer;
    if (!dialog::inputBox(QStringLiteral("恢复数据后将恢复到备份时的数据，新数据将丢失！\r\n\r\n请输入恢复密码  ") + password,
                          QStringLiteral("恢复数据"), QString(), answer, 4))
        return;
    if (answer != password) {
        dialog::messageBox(QStringLiteral("密码错误！"));
        return;
    }
    dialog::FileDialog& fd = databaseFileDialog();
    fd.kind = 0;
    fd.filter = QStringLiteral("恢复文件(*.qvk)|*.qvk");
    if (!dialog::open(fd) || fd.fileName.isEmpty()) return;
    const QString chosen = fd.fileName;

    switch (checkBackupFile(chosen)) {
    case BackupCheck::NotADatabase:
        dialog::messageBox(QStringLiteral("数据库错误！"));
        return;
    case BackupCheck::WrongStamp:
        dialog::messageBox(QStringLiteral("数据库版本错误！"));
        return;
    case BackupCheck::Usable:
        break;
    }

    const QString target = databasePath();
    const QString failed = QStringLiteral("恢复文件失败，请重起后再试");
    // The copy is made and flushed before the database in use is touched.
    const StagedCopy staged = stageCopy(chosen, app::runDirectory(), target);
    if (!staged.ok()) {
        dialog::messageBox(failed);
        return;
    }
    Database& db = appState().db();
    db.close();
    // A journal left beside the old file would be played into the restored
    // one at the next open; after a clean close none holds pending changes.
    QString reason;
    const bool replaced = removeJournals(target) && commitStagedCopy(staged, target, &reason);
    if (!replaced) {
        discardStagedCopy(staged);
        dialog::messageBox(failed);
        if (!db.open(target)) endAfterRestore();
        return;
    }
    dialog::messageBox(QStringLiteral("恢复成功！"));
    endAfterRestore();
}

void compactDatabase() {
    ui::LongWork busy;
    appState().db().compact();
}

}  // namespace maintenance
