#include "browse/result_page.h"

#include <QHash>

#include <algorithm>

#include "data/routines.h"
#include "platform/grid.h"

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

namespace {

// The cells of the record set's current row: per item of listFields one
// text (item 1 the record ID, item j the column gridFields[j]), with the
// looked-up name in place of a stored id.
QStringList rowCells(Database& db, const RecordSet& page, const QStringList& listFields,
                     const QStringList& gridFields) {
    const int fieldCount = int(listFields.size());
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
    return cells;
}

}  // namespace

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
    QVector<QStringList> rows;
    rows.reserve(page.rowCount());
    while (page.nextRow()) rows << rowCells(db, page, listFields, gridFields);
    page.close();
    return rows;
}

std::optional<QVector<QStringList>> fetchRowsById(Database& db, const QString& recordTable,
                                                  const QVector<qint64>& ids,
                                                  const QStringList& listFields,
                                                  const QStringList& gridFields) {
    QHash<qint64, QStringList> byId;
    byId.reserve(ids.size());
    // A few hundred placeholders per statement, well below SQLite's limit.
    constexpr qsizetype kBatch = 500;
    for (qsizetype at = 0; at < ids.size(); at += kBatch) {
        const qsizetype n = std::min(kBatch, ids.size() - at);
        QVariantList values;
        values.reserve(n);
        for (qsizetype k = 0; k < n; ++k) values << ids[at + k];
        QStringList marks(n, QStringLiteral("?"));
        RecordSet page;
        if (!page.open(QStringLiteral("select * from ") + recordTable + QStringLiteral(" where ID in (") +
                           marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                       values, db)) {
            reportDatabaseError(db, recordTable);
            return std::nullopt;
        }
        while (page.nextRow())
            byId.insert(page.readText(QStringLiteral("ID")).toLongLong(), rowCells(db, page, listFields, gridFields));
        page.close();
    }
    QVector<QStringList> rows;
    rows.reserve(ids.size());
    for (const qint64 id : ids) {
        const auto found = byId.constFind(id);
        if (found != byId.constEnd()) rows << found.value();
    }
    return rows;
}

ResultPageData loadResultPageData(Database& db, const QString& recordTable, const BoundCondition& clause,
                                  int offset, int pageSize, const QStringList& listFields,
                                  const QStringList& gridFields, const scan::Options& options) {
    ResultPageData data;
    if (const auto fast = scan::countAndPage(db, recordTable, clause, offset, pageSize, options)) {
        data.total = fast->total;
        data.rows = fetchRowsById(db, recordTable, fast->ids, listFields, gridFields);
        return data;
    }
    data.total = countResultRows(db, recordTable, clause);
    if (data.total) data.rows = fetchResultRows(db, recordTable, clause, offset, pageSize, listFields, gridFields);
    return data;
}

void fillResultGrid(Grid* grid, const QVector<QStringList>& rows) {
    grid->setRowCount(1);
    for (const QStringList& values : rows) {
        grid->addRow();
        const int row = grid->rowCount() - 1;
        for (int column = 0; column < values.size(); ++column) grid->setCell(row, column, grid::Text, values[column]);
    }
}
