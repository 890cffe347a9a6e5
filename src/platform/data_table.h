#pragma once
// A read-only table of texts filled cell by cell: the cells live in a
// DataSource (rows and columns counted from 1), and a DataTable shows the
// source it is bound to. The first heading rows of a source are drawn as the
// table's headings; the user can select cells but never edit them.
#include <QAbstractTableModel>
#include <QString>
#include <QTableView>
#include <QVector>

class DataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);

    // Empties the source and gives it rows x columns empty cells; the first
    // headingRows rows are headings.
    void prepare(int rows, int columns, int headingRows = 0);
    int rows() const { return cells_.size(); }
    int columns() const { return columns_; }
    int headingRows() const { return headingRows_; }

    // Row and column from 1; a cell outside the prepared size is ignored.
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const;
    // How many cells hold a text.
    int filledCells() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVector<QVector<QString>> cells_;
    int columns_ = 0;
    int headingRows_ = 0;
};

class DataTable : public QTableView {
    Q_OBJECT
public:
    explicit DataTable(QWidget* parent = nullptr);
    void bind(DataSource* source);
    DataSource* source() const { return source_; }
    // Column widths in pixels, from column 1; columns past the list keep theirs.
    void setColumnWidths(const QVector<int>& widths);
    // Every row's height in pixels.
    void setRowHeights(int height);

private:
    DataSource* source_ = nullptr;
};
