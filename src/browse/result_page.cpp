#include "browse/result_page.h"

#include <algorithm>

#include "data/routines.h"

namespace {

QString selectAllFrom(const QString& recordTable, const BoundCondition& clause) {
    return QStringLiteral("select * from ") + recordTable + clause.text;
}

// The record column behind grid column j - 1 (j counts from 1): the record ID
// for the first column, otherwise item j of gridFields.
QString columnForItem(int j, const QStringList& gridFields) {
    if (j == 1) return QStringLiteral("ID");
    return j - 1 < gridFields.size() ? gridFields[j - 1] : QString();
}

}  // namespace

QString findLookupTable(const QString& field) {
    return field == QLatin1String("KID") ? QStringLiteral("klb") : QString();
}

std::optional<qint64> countResultRows(Database& db, const QString& recordTable,
                                      const BoundCondition& clause) {
    // Counted by the database: the hit rows are never brought into memory.
    std::optional<qint64> total = db.countRows(selectAllFrom(recordTable, clause), clause.values);
    if (!total) {
        reportDatabaseError(db, recordTable);
        return std::nullopt;
    }
    return total;
}

std::optional<QVector<QStringList>> fetchResultRows(Database& db, const QString& recordTable,
                                                    const BoundCondition& clause, int offset,
                                                    int pageSize, const QStringList& listFields,
                                                    const QStringList& gridFields) {
    // SQLite reads a negative limit as no limit at all, which would bring
    // every hit into memory; a page of negative size has no rows.
    QVariantList values = clause.values;
    values << offset << std::max(pageSize, 0);

    // A record set of its own: the name lookups below run while it is open.
    RecordSet page;
    if (!page.open(selectAllFrom(recordTable, clause) + QStringLiteral(" limit ?,?"), values, db)) {
        reportDatabaseError(db, recordTable);
        return std::nullopt;
    }

    const int fieldCount = int(listFields.size());
    QVector<QStringList> rows;
    const int rowCount = page.rowCount();
    rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        page.nextRow();
        QStringList cells;
        cells.reserve(fieldCount);
        for (int j = 1; j <= fieldCount; ++j) {
            const QString column = columnForItem(j, gridFields);
            QString value = column.isEmpty() ? QString() : page.readText(column);
            if (column.toUpper().endsWith(QLatin1String("ID"))) {
                const QString table = findLookupTable(column);
                if (!table.isEmpty()) {
                    // The name in place of the id; "" when no row has that id
                    // (a failed lookup has shown its own box and gives "" too).
                    value = queryOneValue(db, table, QStringLiteral("MC"),
                                          BoundCondition(QStringLiteral(" ID = ?"), {value}));
                }
            }
            cells << value;
        }
        rows << cells;
    }
    page.close();
    return rows;
}
