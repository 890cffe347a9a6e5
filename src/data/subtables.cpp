#include "data/subtables.h"

#include <algorithm>

#include "data/database.h"
#include "data/routines.h"
#include "platform/grid.h"
#include "platform/text.h"

namespace {

struct HeaderTable {
    QList<int> widths;
    QStringList captions;
};

const HeaderTable& pinTable() {
    static const HeaderTable t{{5, 30, 80, 160, 80, 80, 70},
                               {QString(), QStringLiteral("脚号"), QStringLiteral("引脚标志"), QStringLiteral("引脚功能"),
                                QStringLiteral("正测电阻"), QStringLiteral("负测电阻"), QStringLiteral("工作电压")}};
    return t;
}

const HeaderTable& adjustmentTable() {
    static const HeaderTable t{{12, 130, 120, 120, 130},
                               {QString(), QStringLiteral("调整菜单"), QStringLiteral("调整项目"),
                                QStringLiteral("调整参数"), QStringLiteral("项目说明")}};
    return t;
}

const HeaderTable& fileTable() {
    static const HeaderTable t{{12, 130, 500}, {QString(), QStringLiteral("电路图名"), QStringLiteral("目录")}};
    return t;
}

// Bytes a cell is padded to beyond its column's widest cell, and the most
// spaces any cell is followed by.
constexpr int kCellGap = 6;
constexpr int kMaxPadding = 34;

}  // namespace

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
    if (fitLastColumn && columns > 0) {
        const double needed = double(rows - 1) * grid->rowHeight() + headerHeight + 4;
        if (needed - grid->height() > text::kTolerance) {
            const int last = columns - 1;
            // The room a vertical scroll bar takes.
            grid->setColumnWidth(last, std::max(0, grid->columnWidth(last) - 17));
        }
    }
}

QString renderPackedSubTable(Database& db, QWidget* window, Grid* grid, const QString& value,
                             const QString& libraryId, const QString& fieldName) {
    if (!grid) return QString();

    const QString name =
        queryOneValue(db, QStringLiteral("klb"), QStringLiteral("MC"), BoundCondition(QStringLiteral("ID = ?"), {libraryId}));
    const HeaderTable* header = nullptr;
    if (name == QStringLiteral("集成电路"))
        header = &pinTable();
    else if (name == QStringLiteral("总线调整"))
        header = &adjustmentTable();
    if (header) setUpGridColumns(window, grid, 22, 1, header->widths, header->captions);
    // The file header wins for the file table in every library.
    if (fieldName == QStringLiteral("WJM")) setUpGridColumns(window, grid, 22, 1, fileTable().widths, fileTable().captions);

    if (!value.contains(packed::kRowMark) || !value.contains(packed::kCellMark)) return QString();

    grid->setRowCount(1);
    // Piece 0 (before the first row mark) falls on the header row, so stored
    // row k lands on grid row k; one empty row is left over at the end.
    const QStringList storedRows = text::split(value, packed::kRowMark);
    for (int k = 0; k < storedRows.size(); ++k) {
        grid->addRow();
        const QStringList cells = text::split(storedRows[k], packed::kCellMark);
        for (int c = 0; c < cells.size(); ++c) {
            // A row with more cells than the header has columns widens the
            // grid, so that no stored cell is lost.
            if (c >= grid->columnCount()) grid->setColumnCount(c + 1);
            grid->setCell(k, c, grid::Text, cells[c]);
        }
    }

    const int lastRow = grid->rowCount() - 1;  // the empty row after the stored rows
    const int columns = grid->columnCount();
    QList<int> widths(columns, 0);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < lastRow; ++r) widths[c] = std::max(widths[c], text::gbkLength(grid->cellText(r, c)));

    const QString padding(kMaxPadding, QLatin1Char(' '));
    QString lines;
    for (int r = 0; r < lastRow; ++r) {
        for (int c = 0; c < columns; ++c) lines += text::gbkLeft(grid->cellText(r, c) + padding, widths[c] + kCellGap);
        lines += QStringLiteral("\r\n");
    }
    grid->deleteRow(lastRow);
    return lines;
}
