#pragma once
// Grid column set-up and the packed sub-tables kept in one text column:
// "┲" before each row, "┱" before each cell.
#include <QList>
#include <QString>
#include <QStringList>

class Database;
class Grid;
class QWidget;

namespace packed {
inline const QString kRowMark = QStringLiteral("┲");
inline const QString kCellMark = QStringLiteral("┱");
}  // namespace packed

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
