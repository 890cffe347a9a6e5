/*
 * Copies a grid's visible columns and its rows into plain lists, so later layout no longer touches
 * the grid. One set of metrics, worked out from page size and dpi, drives both the page count and
 * the painting, so the two agree on which rows go on which page. Printing hands the snapshot to
 * the print prompt, which calls back with a device; each page is then painted from its index
 * alone. Captions, widths and row cells share one column order.
 */
#include "platform/grid_printout.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "platform/dialogs.h"
#include "platform/grid.h"

namespace {
constexpr int kScreenDpi = 96;
constexpr int kCellPadding = 4;  // screen pixels left of a cell's text
}  // namespace

GridPrintout::GridPrintout(const Grid& grid, const QString& title, QWidget* parent)
    : QWidget(parent), title_(title), font_(grid.font()) {
    QVector<int> columns;
    for (int c = 0; c < grid.columnCount(); ++c) {
        // Hidden columns are left out here once; the row loop reuses the kept indexes, so position
        // c means the same column in widths_, captions_ and each row.
        if (grid.columnWidth(c) <= 0) continue;
        columns << c;
        widths_ << grid.columnWidth(c);
        captions_ << grid.cellText(0, c);
    }
    // Row 0 supplied the captions, so data starts at row 1.
    for (int r = 1; r < grid.rowCount(); ++r) {
        QStringList row;
        for (int c : columns) {
            const QVariant v = grid.getCell(r, c);
            row << (v.typeId() == QMetaType::Bool ? (v.toBool() ? QStringLiteral("√") : QString()) : v.toString());
        }
        rows_ << row;
    }
    if (font_.pixelSize() <= 0 && font_.pointSizeF() <= 0) font_.setPixelSize(12);
}

GridPrintout::Metrics GridPrintout::metrics(const QRect& page, int dpi) const {
    Metrics m;
    int tableWidth = 0;
    for (int w : widths_) tableWidth += w;
    // Screen size on paper, narrowed when the columns are wider than the page.
    m.scale = double(dpi) / kScreenDpi;
    // A 1000-pixel table at 600 dpi would need 6250 device pixels; on a page 4800 wide the scale
    // drops from 6.25 to 4.8. Heights and font shrink with it, since they use the same scale.
    if (tableWidth > 0 && tableWidth * m.scale > page.width()) m.scale = double(page.width()) / tableWidth;
    m.rowHeight = std::max(1, int(22 * m.scale));
    m.titleHeight = title_.isEmpty() ? 0 : m.rowHeight * 2;
    m.footerHeight = m.rowHeight;
    const int room = page.height() - m.titleHeight - m.footerHeight - m.rowHeight;  // header row
    // At scale 6.25 a row is 137 high; a titled page 6600 high leaves 6052 for data, so 44 rows.
    // The minimum of 1 keeps pageCount from dividing by zero on a tiny page.
    m.rowsPerPage = std::max(1, room / m.rowHeight);
    return m;
}

int GridPrintout::pageCount(const QRect& page, int dpi) const {
    const Metrics m = metrics(page, dpi);
    // Rounds up: 45 rows at 44 a page give 2. No rows still give one page, with the header and
    // footer.
    return std::max(1, int((rows_.size() + m.rowsPerPage - 1) / m.rowsPerPage));
}

void GridPrintout::paintPage(QPainter& painter, const QRect& page, int dpi, int pageIndex) const {
    const Metrics m = metrics(page, dpi);
    QFont font = font_;
    // A QFont holds either a pixel or a point size, the other being -1. 9 points become 12 screen
    // pixels.
    const double pixels = font_.pixelSize() > 0 ? font_.pixelSize() : font_.pointSizeF() * kScreenDpi / 72.0;
    font.setPixelSize(std::max(1, int(pixels * m.scale)));
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    int top = page.top();
    if (!title_.isEmpty()) {
        QFont bold = font;
        bold.setBold(true);
        bold.setPixelSize(int(font.pixelSize() * 1.4));
        painter.setFont(bold);
        painter.drawText(QRect(page.left(), top, page.width(), m.titleHeight), Qt::AlignCenter, title_);
        painter.setFont(font);
        top += m.titleHeight;
    }
    const int padding = int(kCellPadding * m.scale);
    auto drawRow = [&](const QStringList& cells, int y, bool header) {
        int x = page.left();
        for (int c = 0; c < widths_.size(); ++c) {
            // Rounding each width down keeps the columns together within the page width.
            const int w = int(widths_[c] * m.scale);
            const QRect cell(x, y, w, m.rowHeight);
            if (header) painter.fillRect(cell, QColor(0xE8, 0xEC, 0xF2));
            painter.drawRect(cell);
            const QRect textRect = cell.adjusted(padding, 0, -padding, 0);
            painter.drawText(textRect, Qt::AlignVCenter | (header ? Qt::AlignHCenter : Qt::AlignLeft),
                             painter.fontMetrics().elidedText(cells.value(c), Qt::ElideRight, textRect.width()));
            x += w;
        }
    };
    drawRow(captions_, top, true);
    top += m.rowHeight;
    const int first = pageIndex * m.rowsPerPage;
    const int last = std::min<int>(rows_.size(), first + m.rowsPerPage);
    for (int r = first; r < last; ++r, top += m.rowHeight) drawRow(rows_[r], top, false);
    const QString footer =
        QStringLiteral("第 %1 页 / 共 %2 页").arg(pageIndex + 1).arg(pageCount(page, dpi));
    // QRect's bottom() is the last row inside the page, so the + 1 makes the footer end exactly
    // there.
    painter.drawText(QRect(page.left(), page.bottom() - m.footerHeight + 1, page.width(), m.footerHeight),
                     Qt::AlignCenter, footer);
    painter.restore();
}

void GridPrintout::paintPages(QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) return;
    const QRect page(0, 0, device.width(), device.height());
    const int dpi = device.logicalDpiY();
    const int pages = pageCount(page, dpi);
    for (int i = 0; i < pages; ++i) {
        // Starting the painter has already opened the first page.
        if (i > 0) device.newPage();
        paintPage(painter, page, dpi, i);
    }
    painter.end();
}

namespace printing {

bool printGrid(const Grid& grid) {
    QWidget* top = grid.window();
    GridPrintout printout(grid, top && top != &grid ? top->windowTitle() : QString());
    return dialog::prompts().print(&printout);
}

}  // namespace printing
