#pragma once
// The two statements of one result page, apart from the window: the count of
// every hit and the rows of one page, with library names in place of KID
// values. Failures show the database error box with the record table as
// context and give nullopt.
#include <QStringList>
#include <QVector>
#include <optional>

#include "data/database.h"
#include "data/parallel_scan.h"

class Grid;

// "klb" for exactly "KID", "" for every other field.
QString findLookupTable(const QString& field);

// The number of rows "select * from " + recordTable + clause returns.
std::optional<qint64> countResultRows(Database& db, const QString& recordTable,
                                      const BoundCondition& clause);

// The rows of one page (limit offset, pageSize): per row one text per item of
// listFields (item 1 is the record ID, item j the column gridFields[j]); a
// field that has a lookup table shows that table's MC for the stored id.
std::optional<QVector<QStringList>> fetchResultRows(Database& db, const QString& recordTable,
                                                    const BoundCondition& clause, int offset,
                                                    int pageSize, const QStringList& listFields,
                                                    const QStringList& gridFields);

// The rows with the given IDs, in that order, made up as fetchResultRows
// makes them.
std::optional<QVector<QStringList>> fetchRowsById(Database& db, const QString& recordTable,
                                                  const QVector<qint64>& ids,
                                                  const QStringList& listFields,
                                                  const QStringList& gridFields);

// What one page load found: the count (nullopt when it failed) and the page's
// rows (nullopt when they failed or the count did). Failures have shown the
// database error box with the record table as context.
struct ResultPageData {
    std::optional<qint64> total;
    std::optional<QVector<QStringList>> rows;
};

// The count and the rows of one page. A large table is counted and paged by
// the split scan (scan::countAndPage) on several threads; otherwise, and
// whenever that scan does not apply, by the two statements above. Both roads
// give the same count and the same rows in the same order.
ResultPageData loadResultPageData(Database& db, const QString& recordTable, const BoundCondition& clause,
                                  int offset, int pageSize, const QStringList& listFields,
                                  const QStringList& gridFields, const scan::Options& options = {});

// Empties grid down to its header row and appends one row per item of rows,
// one text cell per value.
void fillResultGrid(Grid* grid, const QVector<QStringList>& rows);
