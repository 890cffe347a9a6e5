#pragma once
// The shared routines that fill controls: a combo box from a query, a grid's
// columns, and a grid from a packed sub-table. The data they show is read
// and parsed in src/data (routines.h, subtables.h).
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/database.h"

class ComboBox;
class Grid;
class QWidget;

// Fills combo from "select * from " + table [+ " where " + condition]: item
// text from textColumn, item data from ID. A failed query leaves the combo
// empty and shows nothing.
void fillComboFromTable(Database& db, RecordSet& shared, const QString& table, ComboBox* combo,
                        const QString& textColumn,
                        const std::optional<BoundCondition>& condition = std::nullopt);

// Prepares grid: row count (header included), one column per caption, every
// cell a text cell, header height, widths and captions, data rows read-only;
// with fitLastColumn the last column is narrowed by 17 when the rows overflow.
void setUpGridColumns(QWidget* window, Grid* grid, int headerHeight, int rowCount,
                      const QList<int>& widths, const QStringList& captions,
                      bool fitLastColumn = false);

// Fills grid from a packed value under the pin, adjustment or file header
// (chosen by the library's name and the field name) and returns the same table
// as aligned text lines (each cell padded to its column's widest cell + 6
// bytes, at most 34 spaces; "\r\n" after each row). "" when value is not
// rendered.
QString renderPackedSubTable(Database& db, QWidget* window, Grid* grid, const QString& value,
                             const QString& libraryId, const QString& fieldName);
