// The row of a record the editor has just saved, rewritten from the database.
#include "app/app_state.h"
#include "browse/main_window.h"
#include "data/routines.h"

void MainWindow::refreshRecordRow(const QString& recordId, const QString& mode) {
    AppState& s = appState();
    RecordSet& record = *s.sharedQuery;
    if (!record.open(QStringLiteral("select * from ") + s.recordTable + QStringLiteral(" where ID = ?"),
                     QVariantList{recordId}, s.db())) {
        reportDatabaseError(s.db(), s.recordTable);
        return;
    }
    if (record.rowCount() == 0) {
        record.close();
        return;
    }
    record.nextRow();
    Grid* grid = 高级表格1;
    int row;
    if (mode == QStringLiteral("新增")) {
        grid->addRow();
        row = grid->rowCount() - 1;
    } else {
        row = grid->currentRow();
    }
    // Without a current row there is no row to rewrite (never the header).
    if (row > 0) {
        for (int j = 0; j < s.listFields.size() && j < s.gridFields.size(); ++j)
            grid->setCell(row, j, grid::Text, record.readText(s.gridFields[j]));
    }
    record.close();
}
