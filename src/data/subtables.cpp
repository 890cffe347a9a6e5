#include "data/subtables.h"

#include <algorithm>

#include "platform/text.h"

namespace {

const SubTableHeader& pinTable() {
    static const SubTableHeader t{{5, 30, 80, 160, 80, 80, 70},
                                  {QString(), QStringLiteral("脚号"), QStringLiteral("引脚标志"),
                                   QStringLiteral("引脚功能"), QStringLiteral("正测电阻"),
                                   QStringLiteral("负测电阻"), QStringLiteral("工作电压")}};
    return t;
}

const SubTableHeader& adjustmentTable() {
    static const SubTableHeader t{{12, 130, 120, 120, 130},
                                  {QString(), QStringLiteral("调整菜单"), QStringLiteral("调整项目"),
                                   QStringLiteral("调整参数"), QStringLiteral("项目说明")}};
    return t;
}

const SubTableHeader& fileTable() {
    static const SubTableHeader t{{12, 130, 500},
                                  {QString(), QStringLiteral("电路图名"), QStringLiteral("目录")}};
    return t;
}

// Bytes a cell is padded to beyond its column's widest cell, and the most
// spaces any cell is followed by.
constexpr int kCellGap = 6;
constexpr int kMaxPadding = 34;

}  // namespace

namespace packed {

namespace {

// The pieces of text between marks, as text::split gives them: an empty
// piece before a leading mark and between two adjacent ones, none after a
// final mark and none for the empty text. One pass, no copy of the text.
template <typename Piece>
void forEachPiece(QStringView text, QChar mark, Piece piece) {
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = text.indexOf(mark, start);
        if (end < 0) end = n;
        piece(text.sliced(start, end - start));
        start = end + 1;
    }
}

}  // namespace

QList<QStringList> parseRows(const QString& value) {
    QList<QStringList> rows;
    if (kRowMark.size() != 1 || kCellMark.size() != 1) {
        for (const QString& row : text::split(value, kRowMark)) rows << text::split(row, kCellMark);
        return rows;
    }
    forEachPiece(value, kRowMark.front(), [&rows](QStringView row) {
        QStringList cells;
        forEachPiece(row, kCellMark.front(), [&cells](QStringView cell) { cells << cell.toString(); });
        rows << cells;
    });
    return rows;
}

bool isRenderable(const QString& value) { return value.contains(kRowMark) && value.contains(kCellMark); }

QString alignedText(const QList<QStringList>& rows) {
    int columns = 0;
    for (const QStringList& row : rows) columns = std::max(columns, int(row.size()));
    // Every cell's length in bytes, measured once.
    QList<QList<int>> lengths;
    lengths.reserve(rows.size());
    QList<int> widths(columns, 0);
    qsizetype characters = 0;
    for (const QStringList& row : rows) {
        QList<int> rowLengths;
        rowLengths.reserve(row.size());
        for (int c = 0; c < row.size(); ++c) {
            const int length = text::gbkLength(row[c]);
            rowLengths << length;
            widths[c] = std::max(widths[c], length);
            characters += row[c].size();
        }
        lengths << rowLengths;
    }

    // Each cell is followed by the spaces that fill its column's widest cell
    // plus the gap, but never by more than the most padding. No cell is
    // longer than its column's widest, so no cell is ever cut.
    QString lines;
    lines.reserve(characters + rows.size() * (qsizetype(columns) * (kCellGap + 8) + 2));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        for (int c = 0; c < columns; ++c) {
            const int length = c < row.size() ? lengths[r][c] : 0;
            if (c < row.size()) lines += row[c];
            lines.append(QString(std::min(widths[c] + kCellGap - length, kMaxPadding), QLatin1Char(' ')));
        }
        lines += QStringLiteral("\r\n");
    }
    return lines;
}

}  // namespace packed

std::optional<SubTableHeader> subTableHeader(const QString& libraryName, const QString& fieldName) {
    if (fieldName == QStringLiteral("WJM")) return fileTable();
    if (libraryName == QStringLiteral("集成电路")) return pinTable();
    if (libraryName == QStringLiteral("总线调整")) return adjustmentTable();
    return std::nullopt;
}

bool gridRowsOverflow(int rowCount, int rowHeight, int headerHeight, int gridHeight) {
    const double needed = double(rowCount - 1) * rowHeight + headerHeight + 4;
    return needed - gridHeight > text::kTolerance;
}
