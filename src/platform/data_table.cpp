/*
 * Keeps the texts in rows of equal length and serves them to Qt's table view. prepare() sets the
 * size, setCell() then fills single cells and signals the change, and the view fetches what it
 * paints through the model overrides. Callers count cells from 1 but Qt's model indexes start at
 * 0, so setCell() and cell() check the range and shift by one.
 */
#include "platform/data_table.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHeaderView>

DataSource::DataSource(QObject* parent) : QAbstractTableModel(parent) {}

void DataSource::prepare(int rows, int columns, int headingRows) {
    beginResetModel();
    // Set before cells_, since each new row is built with columns_ entries. The reset calls around
    // this make attached views drop their old indexes and read the new size.
    columns_ = qMax(0, columns);
    cells_ = QVector<QVector<QString>>(qMax(0, rows), QVector<QString>(columns_));
    headingRows_ = qBound(0, headingRows, cells_.size());
    endResetModel();
}

void DataSource::setCell(int row, int column, const QString& text) {
    if (row < 1 || row > cells_.size() || column < 1 || column > columns_) return;
    cells_[row - 1][column - 1] = text;
    const QModelIndex at = index(row - 1, column - 1);
    emit dataChanged(at, at);
}

QString DataSource::cell(int row, int column) const {
    if (row < 1 || row > cells_.size() || column < 1 || column > columns_) return QString();
    return cells_[row - 1][column - 1];
}

int DataSource::filledCells() const {
    int n = 0;
    for (const QVector<QString>& row : cells_)
        for (const QString& c : row) n += c.isEmpty() ? 0 : 1;
    return n;
}

// A valid parent means a cell, and cells of a flat table have no children; the same holds for
// columnCount().
int DataSource::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cells_.size(); }

int DataSource::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant DataSource::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= cells_.size() || index.column() >= columns_) return {};
    const bool heading = index.row() < headingRows_;
    switch (role) {
    case Qt::DisplayRole:
        return cells_[index.row()][index.column()];
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        // Headings are tested first, so the top left cell takes the heading colour and not that of
        // the first column. An empty result leaves the view's own default.
        if (heading) return QBrush(QColor(0xE7, 0xEF, 0xE7));
        if (index.column() == 0) return QBrush(QColor(0xF4, 0xF6, 0xF8));
        return {};
    case Qt::FontRole:
        if (heading) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags DataSource::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

DataTable::DataTable(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(24);
    setWordWrap(false);
}

// setModel() doesn't take ownership, so the source must be kept alive elsewhere. source_ keeps the
// pointer in its own type for source().
void DataTable::bind(DataSource* source) {
    source_ = source;
    setModel(source);
}

void DataTable::setColumnWidths(const QVector<int>& widths) {
    for (int i = 0; i < widths.size(); ++i) setColumnWidth(i, widths[i]);
}

void DataTable::setRowHeights(int height) {
    // The header's minimum is lowered first, so that it can't hold back a smaller height; a larger
    // height leaves the minimum unchanged.
    verticalHeader()->setMinimumSectionSize(qMin(height, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(height);
}
