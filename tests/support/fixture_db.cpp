/*
 * Builds SQLite files for tests and reads them back through connections of its own. The object
 * holds just a path: an insert, a free statement or a read opens the file, does its work and
 * closes it, so no handle stays open between calls. Construction deletes the file and runs the
 * schema before rows can go in. Writes use a read-write handle and reads a read-only one. A failed
 * open or prepare is recorded as a non-fatal test failure, so the calling test runs on.
 */
#include "support/fixture_db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>

#include "schema/schema_sql.h"

namespace testing_support {

namespace {

// The caller owns the handle and must close it; null means the failure is already recorded. Write
// mode creates a missing file, while read-only mode fails on one.
sqlite3* openFile(const QString& path, bool readOnly) {
    sqlite3* db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << (db ? sqlite3_errmsg(db) : "");
        // SQLite usually hands back a handle even when opening fails, so its message is read first
        // and the handle is still closed. Closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

void run(sqlite3* db, const QByteArray& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << sql.toStdString() << ": " << (error ? error : "");
    sqlite3_free(error);
}

// Parameter positions start at 1. In Qt 6 a QVariant holding a null QString is not itself null, so
// it reaches the text branch and stores '' instead of NULL.
void bind(sqlite3_stmt* stmt, int at, const QVariant& v) {
    if (v.isNull()) {
        sqlite3_bind_null(stmt, at);
    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
        sqlite3_bind_int64(stmt, at, v.toLongLong());
    } else {
        const QByteArray t = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because t is gone before
        // the statement is stepped.
        sqlite3_bind_text(stmt, at, t.constData(), t.size(), SQLITE_TRANSIENT);
    }
}

}  // namespace

FixtureDb::FixtureDb(const QString& path) : path_(path) {
    QFile::remove(path);
    execSql(path, QString::fromUtf8(kSchemaSql));
}

FixtureDb FixtureDb::open(const QString& path) { return FixtureDb(path, Existing{}); }

FixtureDb& FixtureDb::insert(const QString& table, const QStringList& columns,
                             std::initializer_list<QVariantList> rows) {
    // The conversion to QList selects the other overload; passing rows unchanged would call this
    // one again without end.
    return insert(table, columns, QList<QVariantList>(rows));
}

FixtureDb& FixtureDb::insert(const QString& table, const QStringList& columns, const QList<QVariantList>& rows) {
    sqlite3* db = openFile(path_, false);
    if (!db) return *this;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    // Names can't be bound as parameters, so they are spliced into the text: ygsj with ID and MM
    // gives "insert into ygsj (ID,MM) values (?,?)".
    const QByteArray sql = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    run(db, "begin");
    for (const QVariantList& row : rows) {
        if (row.size() != columns.size()) {
            ADD_FAILURE() << "row of " << row.size() << " values for " << columns.size() << " columns of "
                          << table.toStdString();
            // A row of the wrong length is left out, and the rows after it still go in.
            continue;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
            break;
        }
        for (int i = 0; i < row.size(); ++i) bind(stmt, i + 1, row[i]);
        if (sqlite3_step(stmt) != SQLITE_DONE) ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    run(db, "commit");
    sqlite3_close(db);
    return *this;
}

FixtureDb& FixtureDb::exec(const QString& sql) {
    execSql(path_, sql);
    return *this;
}

FixtureDb& FixtureDb::addFixedRows(const QString& settingsText) {
    insert(QStringLiteral("ygsj"), {"ID", "MM"}, {{1, QString()}});
    insert(QStringLiteral("xt"), {"ID", "BH", "MC", "XX1", "BB", "Build", "RQ", "bulid"},
           {{1, "9999", "", "", "1.41", "090510", "2009-08-19", "090510"},
            {2, "9998", "", settingsText, QVariant(), QVariant(), QVariant(), QVariant()}});
    return *this;
}

void execSql(const QString& path, const QString& sql) {
    sqlite3* db = openFile(path, false);
    if (!db) return;
    run(db, sql.toUtf8());
    sqlite3_close(db);
}

QStringList readRows(const QString& path, const QString& sql) {
    QStringList out;
    sqlite3* db = openFile(path, true);
    if (!db) return out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList cells;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // SQLite turns numbers into text here and returns null for NULL, so NULL and ''
                // both become an empty cell: 1, NULL, 'x' reads as "1||x". The byte count is asked
                // for after this call so that it matches the UTF-8 text.
                const unsigned char* t = sqlite3_column_text(stmt, c);
                cells << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt, c))
                            : QString());
            }
            out << cells.join(QLatin1Char('|'));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

QString readBack(const QString& path, const QString& sql) {
    const QStringList rows = readRows(path, sql);
    return rows.isEmpty() ? QString() : rows.first().section(QLatin1Char('|'), 0, 0);
}

}  // namespace testing_support
