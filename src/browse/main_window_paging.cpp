// The main window's result paging.
#include "browse/main_window.h"

#include <QPointer>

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
    QPointer<MainWindow> self(this);
    ui::LongWork longWork;
    超级按钮_下一条->setEnabled(false);
    超级按钮_上一条->setEnabled(false);
    高级表格1->setRowCount(1);

    const int n = pageSize();
    // A page turn after the page size grew can step below the first row; the
    // first page is what the database gives then, and the label says so.
    offset = std::max(offset, 0);
    // A large table is counted on several threads; the window is repainted
    // meanwhile, and a click or key waits until the page is shown.
    scan::Options options;
    options.whileWaiting = [] { app::processEventsExceptUserInput(); };
    const ResultPageData data =
        loadResultPageData(s.db(), s.recordTable, clause, offset, n, s.listFields, s.gridFields, options);
    if (!self || !isLoaded() || !data.total) return;
    标签_显示->setText(pageLabelText(*data.total, offset, n));
    if (!data.rows) return;
    fillResultGrid(高级表格1, *data.rows);
    const qint64 total = *data.total;

    s.pageOffset = offset;
    const PageButtonStates buttons = pageButtonStates(offset, n, total);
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
    // The running search loads its own first page; after a failed one the
    // condition is not that of the rows shown.
    if (searching_ || !searchListed_) return;
    const int n = pageSize();
    loadResultPage(text::truncate(static_cast<double>(appState().pageOffset) - n),
                   BoundCondition(appState().searchClause));
}

void MainWindow::showNextPage() {
    if (searching_ || !searchListed_) return;
    const int n = pageSize();
    loadResultPage(text::truncate(static_cast<double>(appState().pageOffset) + n),
                   BoundCondition(appState().searchClause));
}

