// The editor's sub-table grids while the user edits them: a key on the last
// row adds a row, the "..." button follows the path column of the file grid
// and opens the drawing-file dialog.
#include <QHeaderView>
#include <QTableWidget>

#include "app/ini_keys.h"
#include "editor/record_editor_window.h"

namespace {
// Pixels the button's place counts per grid row, header included.
constexpr int kRowPitch = 24;
}  // namespace

void RecordEditorWindow::growSubTableRows(Grid* grid) {
    if (!grid) return;
    // The key itself is not looked at and still has its ordinary effect.
    if (grid->currentRow() == grid->rowCount() - 1) grid->addRow();
}

void RecordEditorWindow::placeFileChooserButton() {
    Grid* grid = 高级表格_文件;
    const int column = grid->currentColumn();
    const int row = grid->currentRow();
    if (column != 2 || row <= 0) {
        按钮1->hide();
        return;
    }
    int left = 0;
    for (int c = 0; c < column && c <= grid->columnCount() - 2; ++c) left += grid->columnWidth(c);
    // The grid's own scrolling moves the cell, and the button with it.
    QTableWidget* table = grid->table();
    const int scrolledRows = table->verticalHeader()->offset() / kRowPitch;
    left += grid->x() + grid->columnWidth(column) - 按钮1->width() - table->horizontalHeader()->offset();
    const int top = grid->y() + (row - scrolledRows) * kRowPitch + 4;
    control::move(按钮1, left, top);
    // Hidden while its row is scrolled out of the grid's view.
    按钮1->setVisible(row > scrolledRows && top + 按钮1->height() <= grid->y() + grid->height());
    按钮1->raise();
}

void RecordEditorWindow::chooseDrawingFile() {
    Grid* grid = 高级表格_文件;
    const int row = grid->currentRow();
    if (row <= 0) return;
    通用对话框1 = dialog::FileDialog();
    通用对话框1.title = QStringLiteral("选择打开文件：");
    通用对话框1.kind = 0;
    通用对话框1.filter = QStringLiteral("*.jpg;*.bmp;*.gif|*.jpg;*.bmp;*.gif");
    通用对话框1.initialFolder = settings::readIni(settings::IniKey::LastDrawingFile);
    if (!dialog::open(通用对话框1)) return;
    grid->setCell(row, 2, grid::Text, 通用对话框1.fileName);
    settings::writeIni(settings::IniKey::LastDrawingFile, 通用对话框1.fileName);
}
