#pragma once
// The packed sub-tables kept in one text column: "┲" before each row, "┱"
// before each cell; their headers and their rendering as aligned text. Pure
// text work: the grid that shows them is filled on the widget side
// (app/widget_routines.h).
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace packed {
inline const QString kRowMark = QStringLiteral("┲");
inline const QString kCellMark = QStringLiteral("┱");

// The pieces of a packed value split at the row mark, each split at the cell
// mark (empty pieces kept, none after a final mark, none for the empty text).
// Piece 0 is the text before the first row mark; stored row k is piece k.
QList<QStringList> parseRows(const QString& value);

// Only a value holding both marks is rendered.
bool isRenderable(const QString& value);

// The rows as aligned text lines: each cell padded with blanks to its
// column's widest cell (in GBK bytes) + 6 bytes, but followed by at most 34
// blanks; "\r\n" after each row. A row shorter than the widest one counts
// its missing cells as empty.
QString alignedText(const QList<QStringList>& rows);
}  // namespace packed

// The header row a packed sub-table is shown under.
struct SubTableHeader {
    QList<int> widths;
    QStringList captions;
};
// The file header for field "WJM" in every library; otherwise the pin header
// for the library "集成电路", the adjustment header for "总线调整"; nothing
// for any other library.
std::optional<SubTableHeader> subTableHeader(const QString& libraryName, const QString& fieldName);

// True when rowCount rows (the header of headerHeight included, the others
// rowHeight high) need more than gridHeight: the header, the rows and 4
// pixels of frame.
bool gridRowsOverflow(int rowCount, int rowHeight, int headerHeight, int gridHeight);
