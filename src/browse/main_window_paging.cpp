// The main window's result paging.
#include "browse/main_window.h"

#include <algorithm>

#include "app/app_state.h"
#include "browse/main_window_logic.h"
#include "browse/result_page.h"
#include "platform/app_services.h"
#include "platform/text.h"

int MainWindow::pageSize() {
    if (const auto size = parsePageSize(编辑框2->text()))
        lastPageSize_ = *size;
    else
        编辑框2->setText(QString::number(lastPageSize_));
    return lastPageSize_;
}

void MainWindow::loadResultPage(int offset, const BoundCondition& clause) {
    AppState& s = appState();
    ui::LongWork longWork;
    超级按钮_下一条->setEnabled(false);
    超级按钮_上一条->setEnabled(false);
    高级表格1->setRowCount(1);

    const std::optional<qint64> total = countResultRows(s.db(), s.recordTable, clause);
    if (!total) return;
    const int n = pageSize();
    // A page turn after the page size grew can step below the first row; the
    // first page is what the database gives then, and the label says so.
    offset = std::max(offset, 0);
    标签_显示->setText(pageLabelText(*total, offset, n));

    const auto rows =
        fetchResultRows(s.db(), s.recordTable, clause, offset, n, s.listFields, s.gridFields);
    if (!rows) return;
    for (const QStringList& values : *rows) {
        高级表格1->addRow();
        const int row = 高级表格1->rowCount() - 1;
        for (int column = 0; column < values.size(); ++column)
            高级表格1->setCell(row, column, grid::Text, values[column]);
    }

    s.pageOffset = offset;
    const PageButtonStates buttons = pageButtonStates(offset, n, *total);
    超级按钮_上一条->setEnabled(buttons.previous);
    超级按钮_下一条->setEnabled(buttons.next);

    if (高级表格1->rowCount() > 1) {
        const int before = cursorEvents_;
        高级表格1->setCurrentCell(1, 1);
        // The detail pane follows the cursor even when the grid stays silent.
        if (cursorEvents_ == before) showRecordDetail();
    }
    编辑框_搜索->setFocus();
}

void MainWindow::showPreviousPage() {
    if (searching_) return;  // the running search loads its own first page
    const int n = pageSize();
    loadResultPage(text::truncate(static_cast<double>(appState().pageOffset) - n),
                   BoundCondition(appState().searchClause));
}

void MainWindow::showNextPage() {
    if (searching_) return;
    const int n = pageSize();
    loadResultPage(text::truncate(static_cast<double>(appState().pageOffset) + n),
                   BoundCondition(appState().searchClause));
}

