#pragma once
// What a grid prints: every row of its shown columns, laid out on as many
// pages as they need, with the header row repeated on each page and the page
// number below. The print prompt of the dialog seam shows a printout of this
// kind in a preview, from which the user prints through the print dialog.
#include <QFont>
#include <QRect>
#include <QStringList>
#include <QVector>
#include <QWidget>

class Grid;
class QPainter;
class QPagedPaintDevice;

// Something the print prompt can lay out on pages.
class PagedPrintout {
public:
    virtual ~PagedPrintout() = default;
    // Paints every page on device (a printer), starting new pages as needed.
    virtual void paintPages(QPagedPaintDevice& device) = 0;
};

class GridPrintout : public QWidget, public PagedPrintout {
    Q_OBJECT
public:
    // A snapshot of grid's shown columns (width above 0) and all its rows.
    GridPrintout(const Grid& grid, const QString& title, QWidget* parent = nullptr);

    void paintPages(QPagedPaintDevice& device) override;

    // Layout on a page whose printable area is page (device pixels) at dpi.
    int pageCount(const QRect& page, int dpi) const;
    void paintPage(QPainter& painter, const QRect& page, int dpi, int pageIndex) const;

    QStringList captions() const { return captions_; }
    int dataRowCount() const { return rows_.size(); }
    QStringList dataRow(int i) const { return rows_.value(i); }

private:
    struct Metrics {
        double scale = 1;  // device pixels per screen pixel
        int rowHeight = 0;
        int titleHeight = 0;
        int footerHeight = 0;
        int rowsPerPage = 1;
    };
    Metrics metrics(const QRect& page, int dpi) const;

    QString title_;
    QStringList captions_;
    QVector<int> widths_;  // screen pixels
    QVector<QStringList> rows_;
    QFont font_;
};

namespace printing {
// Prints grid through the dialog seam's print prompt; false when nothing was printed.
bool printGrid(const Grid& grid);
}  // namespace printing
