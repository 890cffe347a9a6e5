#include "maintenance/database_file.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include "app/app_state.h"
#include "app/ini_keys.h"
#include "app/program.h"
#include "data/definitions.h"
#include "data/routines.h"
#include "maintenance/safe_copy.h"
#include "platform/app_services.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/window.h"
#include "schema/schema_sql.h"

namespace maintenance {

namespace {

const QString kDatabaseName = QStringLiteral("qvdata.kdb");

QString databasePath() { return app::runPath(kDatabaseName); }

// Nothing the backup's schema names may run with the program's trust while
// it is checked: what its columns compute may call only harmless functions,
// and no view or trigger runs at all.
void distrustSchema(sqlite3* db) {
    if (!db) return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
}

struct TableColumns {
    QString table;
    QStringList columns;
};

// Every table the program reads, with its columns: those of the schema it
// makes its database from. Empty (and every file refused) should that schema
// not load.
const QList<TableColumns>& programTables() {
    static const QList<TableColumns> tables = [] {
        QList<TableColumns> out;
        Database schema;
        if (!schema.open(QStringLiteral(":memory:")) ||
            sqlite3_exec(schema.handle(), kSchemaSql, nullptr, nullptr, nullptr) != SQLITE_OK)
            return out;
        const auto names = queryFirstColumn(
            schema, QStringLiteral("select name from sqlite_schema where type = 'table' and name not like 'sqlite%'"));
        for (const QString& name : names.value_or(QStringList())) {
            const auto columns = recordTableColumns(schema, name);
            if (!columns) return QList<TableColumns>();
            out << TableColumns{name, *columns};
        }
        return out;
    }();
    return tables;
}

// Views, triggers and virtual tables: a database of this program's has none.
const QString kForeignObjects = QStringLiteral(
    "select name from sqlite_schema where type in ('view', 'trigger') "
    "union all select name from pragma_table_list where schema = 'main' and type <> 'table'");
// The columns of a table of that name, none when it is no table.
const QString kTableColumns = QStringLiteral(
    "select name from pragma_table_info(?1) "
    "where exists (select 1 from sqlite_schema where type = 'table' and name = ?1 collate nocase)");

// The file passes the quick integrity check, holds every table and column
// the program reads, as plain tables, and nothing that would run when it is
// read.
bool passesFileChecks(Database& backup) {
    const QList<TableColumns>& expected = programTables();
    if (expected.isEmpty()) return false;
    if (queryFirstColumn(backup, QStringLiteral("pragma quick_check")) != QStringList{QStringLiteral("ok")}) return false;
    const auto foreign = queryFirstColumn(backup, kForeignObjects);
    if (!foreign || !foreign->isEmpty()) return false;
    for (const TableColumns& table : expected) {
        const auto found = queryFirstColumn(backup, kTableColumns, {table.table});
        if (!found) return false;
        for (const QString& column : table.columns)
            if (!found->contains(column, Qt::CaseInsensitive)) return false;
    }
    return true;
}

// True when nothing is reading or writing the file of the main connection:
// no write of the program's own is under way and the connection can take
// the file's exclusive lock, so no other program holds it. The lock is let go
// of at once; no transaction is left open, whatever happens.
bool fileIsIdle(Database& db) {
    if (!db.isOpen()) return true;  // nothing of the program's holds it
    if (db.inTransaction()) return false;
    const bool locked = db.execute(QStringLiteral("begin exclusive"));
    if (db.inTransaction()) db.execute(QStringLiteral("rollback"));
    return locked;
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
    Database backup;
    if (!backup.open(path, false)) return BackupCheck::NotADatabase;
    distrustSchema(backup.handle());
    if (!passesFileChecks(backup)) return BackupCheck::NotADatabase;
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

    // By identity: a link to the run directory names the database as well.
    if (file::sameFile(target, databasePath())) {
        showBackupFailure(QStringLiteral("不能备份到数据库文件本身"));
        return;
    }
    file::removeStaleTemporaryCopies(QFileInfo(target).absolutePath());
    // One moment of the database, taken between statements (a write of the
    // program's own under way refuses it) and checked whole before it takes
    // the name.
    Database& db = appState().db();
    QString reason;
    bool copied = false;
    {
        ui::LongWork busy;
        copied = copyDatabaseSafely(db, target, &reason);
    }
    if (!copied) {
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
    // A write in the middle of its transaction, here or in another program,
    // would go on with the replaced file and be lost.
    if (!fileIsIdle(db)) {
        discardStagedCopy(staged);
        dialog::messageBox(failed);
        return;
    }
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
