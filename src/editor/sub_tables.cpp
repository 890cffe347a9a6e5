// The editor's sub-table grids while the user edits them: a key on the last
// row adds a row, the "..." button follows the path column of the file grid
// and opens the drawing-file dialog.
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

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
    int top = grid->y() + (row - scrolledRows) * kRowPitch + 4;
    // Shown while its row is in the grid's view; over the last row in view it
    // keeps inside the grid.
    // The rows' view is the grid's own place less its frame and header (a
    // grid on a page not shown yet has not laid its view out).
    const int frame = table->frameWidth();
    const int viewHeight = grid->height() - 2 * frame - table->horizontalHeader()->height();
    const int rowTop = table->rowViewportPosition(row - 1);
    const bool inView = rowTop >= 0 && rowTop + table->rowHeight(row - 1) <= viewHeight;
    top = std::min(top, grid->y() + grid->height() - frame - 按钮1->height());
    control::move(按钮1, left, top);
    按钮1->setVisible(inView);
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
