#pragma once
// Test databases made from the program's one schema source, filled from short
// tables of values, and read back outside the program's own connection.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>

namespace testing_support {

// A database file with every table and index of qvdata.kdb (and nothing
// else) at path. Rows go in with bound values; a failure fails the test.
class FixtureDb {
public:
    // Creates the file with the schema (an existing file is replaced).
    explicit FixtureDb(const QString& path);
    // An existing file made earlier, to add rows to (nothing is recreated).
    static FixtureDb open(const QString& path);
    QString path() const { return path_; }

    // Inserts one row per entry of rows; each row gives one value per column.
    // A null QVariant() writes NULL; an int or qlonglong an integer; anything
    // else its text.
    FixtureDb& insert(const QString& table, const QStringList& columns,
                      std::initializer_list<QVariantList> rows);
    FixtureDb& insert(const QString& table, const QStringList& columns, const QList<QVariantList>& rows);
    // Runs statements as they are (triggers, deliberate faults).
    FixtureDb& exec(const QString& sql);

    // The usual fixed rows: ygsj row 1 with an empty MM, the version row
    // (BH '9999', bulid '090510') first in xt, and the settings row (BH
    // '9998') holding settingsText.
    FixtureDb& addFixedRows(const QString& settingsText = QString());

private:
    struct Existing {};
    FixtureDb(const QString& path, Existing) : path_(path) {}
    QString path_;
};

// Runs sql on the file at path (made when missing).
void execSql(const QString& path, const QString& sql);
// The first column of the first row of sql, "" when there is none.
QString readBack(const QString& path, const QString& sql);
// Every row of sql, columns joined by "|", one entry per row.
QStringList readRows(const QString& path, const QString& sql);

}  // namespace testing_support
