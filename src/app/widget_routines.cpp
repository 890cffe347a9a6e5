#include "app/widget_routines.h"

#include <algorithm>

#include "data/routines.h"
#include "data/subtables.h"
#include "platform/controls.h"
#include "platform/grid.h"

void fillComboFromTable(Database& db, RecordSet& shared, const QString& table, ComboBox* combo,
                        const QString& textColumn, const std::optional<BoundCondition>& condition) {
    if (!combo) return;
    combo->clear();
    QString sql = QStringLiteral("select * from ") + table;
    QVariantList values;
    // The condition is taken as written (a column name first, perhaps an
    // ORDER BY tail); an empty one selects the whole table.
    if (condition && !condition->text.isEmpty()) {
        sql += QStringLiteral(" where ") + condition->text;
        values = condition->values;
    }
    if (!shared.open(sql, values, db)) return;
    const int rows = shared.rowCount();
    for (int i = 1; i <= rows; ++i) {
        shared.nextRow();
        combo->addItemWithData(shared.readText(textColumn), shared.readInt(QStringLiteral("ID")));
    }
    shared.close();
}

void setUpGridColumns(QWidget* window, Grid* grid, int headerHeight, int rowCount, const QList<int>& widths,
                      const QStringList& captions, bool fitLastColumn) {
    Q_UNUSED(window);
    if (!grid) return;
    grid->setRowCount(rowCount);
    grid->setColumnCount(static_cast<int>(captions.size()));
    const int rows = grid->rowCount();
    const int columns = grid->columnCount();
    grid->setCellKind(0, 0, rows, columns, grid::Text);
    grid->setRowHeight(0, headerHeight);
    const int widthCount = std::min(static_cast<int>(widths.size()), columns);
    for (int i = 0; i < widthCount; ++i) grid->setColumnWidth(i, widths[i]);
    for (int i = 0; i < columns; ++i) grid->setCell(0, i, grid::Text, captions[i]);
    grid->setReadOnly(1, 0, rows, columns, true);
    if (fitLastColumn && columns > 0 && gridRowsOverflow(rows, grid->rowHeight(), headerHeight, grid->height())) {
        const int last = columns - 1;
        // The room a vertical scroll bar takes.
        grid->setColumnWidth(last, std::max(0, grid->columnWidth(last) - 17));
    }
}

QString renderPackedSubTable(Database& db, QWidget* window, Grid* grid, const QString& value,
                             const QString& libraryId, const QString& fieldName) {
    if (!grid) return QString();

    const QString name = queryOneValue(db, QStringLiteral("klb"), QStringLiteral("MC"),
                                       BoundCondition(QStringLiteral("ID = ?"), {libraryId}));
    if (const std::optional<SubTableHeader> header = subTableHeader(name, fieldName))
        setUpGridColumns(window, grid, 22, 1, header->widths, header->captions);

    if (!packed::isRenderable(value)) return QString();

    // Piece 0 (before the first row mark) falls on the header row, so stored
    // row k lands on grid row k: the grid ends with the header and the stored
    // rows. The rows are made in one step.
    const QList<QStringList> storedRows = packed::parseRows(value);
    grid->setRowCount(1);
    // A row with more cells than the header has columns widens the grid, so
    // that no stored cell is lost.
    int widest = grid->columnCount();
    for (const QStringList& cells : storedRows) widest = std::max(widest, int(cells.size()));
    if (widest > grid->columnCount()) grid->setColumnCount(widest);
    for (int c = 0; c < storedRows[0].size(); ++c) grid->setCell(0, c, grid::Text, storedRows[0][c]);
    grid->appendTextRows(storedRows.mid(1));

    // The text is what the grid now shows: the header row (its captions,
    // where piece 0 wrote nothing) and the stored rows, as they were written.
    const int columns = grid->columnCount();
    QList<QStringList> shown = storedRows;
    for (int c = int(shown[0].size()); c < columns; ++c) shown[0] << grid->cellText(0, c);
    return packed::alignedText(shown);
}
