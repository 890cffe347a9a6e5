#pragma once
// The two statements of one result page, apart from the window: the count of
// every hit and the rows of one page, with library names in place of KID
// values. Failures show the database error box with the record table as
// context and give nullopt.
#include <QStringList>
#include <QVector>
#include <optional>

#include "data/database.h"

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
