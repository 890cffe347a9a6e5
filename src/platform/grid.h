#pragma once
// The grid control the program's lists and sub-tables are built on.
// Row 0 is the header (the column captions); rowCount() counts it, so a grid
// with only its header has a row count of 1. Columns count from 0. A block is
// given by its first row and column and its far corner; passing the row count
// and column count as the far corner means the whole grid.
//
// Rows added later (addRow, a higher row count) take the read-only state and
// font of the row above; on a grid that holds only its header they take the
// state that the last setReadOnly / setFontSize on that column's data rows
// gave (on a new grid: editable, unless setNewRowsReadOnly says otherwise, and
// the grid's font), and the kind given by setColumnKind or by a setCellKind
// that reached the last row.
#include <QVariant>
#include <memory>
#include <vector>
#include <QVector>
#include <QWidget>

class QShowEvent;
class QTableWidget;
class QTableWidgetItem;

namespace grid {
enum CellKind { Text = 1, Kind3 = 3, Check = 5 };
}

// A widget that wraps a QTableWidget: the table's own header is row 0.
class Grid : public QWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // The Qt table inside, for tests and for styling.
    QTableWidget* table() const;

    // Counts the header row. Setting 1 removes every data row (the captions
    // stay); setting it higher appends empty rows.
    int rowCount() const;
    void setRowCount(int rows);
    int columnCount() const;
    void setColumnCount(int columns);

    // Height of a data row.
    int rowHeight() const;
    void setDataRowHeight(int height);
    // Row 0 sets the header's height; other rows set that row's height.
    void setRowHeight(int row, int height);

    // Width 0 hides a column; columnWidth of a hidden column is 0.
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;

    // kind 1 writes text (value converted to text), kind 5 a check box from a bool.
    void setCell(int row, int column, int kind, const QVariant& value);
    void setCell(int row, int column, const QString& value) { setCell(row, column, grid::Text, value); }
    // Appends one row per item of rows, as addRow() and then
    // setCell(row, c, grid::Text, rows[k][c]) for each of its texts would
    // (texts beyond the last column are left out), in one step: the views
    // hear of the new cells once. On a grid that is not shown the rows wait
    // as texts (rowCount and the cell reads see them) until the grid is shown
    // or anything else needs them as cells, so a hidden grid that only holds
    // a table for reading takes many thousands of rows at little cost.
    void appendTextRows(const QList<QStringList>& rows);
    // A QString for a text cell, a bool for a check-box cell; an invalid
    // QVariant outside the grid.
    QVariant getCell(int row, int column) const;
    QString cellText(int row, int column) const;

    void setCellKind(int firstRow, int firstColumn, int lastRow, int lastColumn, int kind);
    void setColumnKind(int column, int kind);
    int cellKind(int row, int column) const;
    void setReadOnly(int firstRow, int firstColumn, int lastRow, int lastColumn, bool readOnly);
    // What rows added to a header-only grid get from now on, in every column
    // (a window's list that the user never types into sets it once).
    void setNewRowsReadOnly(bool readOnly);
    bool isCellReadOnly(int row, int column) const;
    void setFontSize(int firstRow, int firstColumn, int lastRow, int lastColumn, int size);
    int cellFontSize(int row, int column) const;
    void applyHeaderOption(int firstRow, int firstColumn, int lastRow, int lastColumn, int option);

    // The cursor's row (0 or less: no data row is current) and column.
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int column);

    void addRow();
    void deleteRow(int row);
    // Exchanges two data rows cell by cell, each cell's content with its
    // kind, and moves the cursor to other in the same column (a row moved up
    // or down in a list).
    void exchangeRows(int row, int other);

    // Ends an edit in progress in a cell, keeping the typed text (before a
    // command reads the cells).
    void finishEditing();

    // Prints through the print dialog of the dialog seam.
    bool print();

signals:
    void cursorMoved(int row, int column);
    void rightButtonPressed(int x, int y, int keys);
    void doubleClicked(int row, int column);
    void keyPressed(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What a cell of a newly added row gets, per column.
    struct NewCell {
        int kind = grid::Text;
        bool readOnly = false;
        int fontSize = 0;  // 0: the grid's own font
    };

    QTableWidget* table_;
    QVector<NewCell> newCells_;
    bool newRowsReadOnly_ = false;
    // What a new cell at tableRow gets in column: the column's state, with
    // the read-only state and font of the cell above.
    NewCell newCellBelow(int tableRow, int column) const;
    void fillNewRow(int tableRow);
    QTableWidgetItem* newItem(const NewCell& cell) const;
    bool blockReachesLastRow(int firstRow, int lastRow) const;
    QTableWidgetItem* headerItem(int column) const;
    QTableWidgetItem* itemAt(int row, int column) const;
    QTableWidgetItem* ensureItem(int row, int column);
    void clampBlock(int& firstRow, int& firstColumn, int& lastRow, int& lastColumn) const;
    QVector<int> hiddenWidths_;

    // Rows appended to a grid not shown, not yet made cells: they follow
    // the table's rows from table row `first` on. Each column's two ready
    // cells (written, empty) are those appendTextRows would copy.
    struct PendingRows {
        int first = 0;
        QList<QStringList> rows;
        std::vector<std::unique_ptr<QTableWidgetItem>> written, empty;
    };
    std::unique_ptr<PendingRows> pending_;
    // Turns the pending rows into cells (a const read may need them).
    void makePendingCells() const;
    void readyCells(int first, std::vector<std::unique_ptr<QTableWidgetItem>>& written,
                    std::vector<std::unique_ptr<QTableWidgetItem>>& empty) const;
};
