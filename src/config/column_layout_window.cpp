/*
 * Lets the user edit one library's rows of dylm in a grid: caption, width, tick and order. An
 * opener puts the view key and library id into AppState, and the window reads both back when it is
 * created, builds its marker and loads the rows. The buttons change only grid cells and row
 * positions, so the grid holds the whole unsaved state. Saving walks the grid from top to bottom,
 * merges each tick into the stored token list and turns each row's place into its sort number.
 */
#include "config/column_layout_window.h"

#include <cmath>

#include "app/app_state.h"
#include "app/widget_routines.h"
#include "data/definitions.h"
#include "data/routines.h"
#include "data/subtables.h"
#include "platform/app_services.h"
#include "platform/dialogs.h"
#include "platform/make_control.h"
#include "platform/text.h"

namespace {

// The form's outer size is 516 x 348; the client area is that less a
// standard frame and caption bar.
constexpr int kClientWidth = 516 - 8;
constexpr int kClientHeight = 348 - 28;

// Both the visible mark and the stored state of a row: loading, toggling and saving compare or
// write this exact text, and any other cell text counts as hidden.
const QString kTick = QStringLiteral("√");
const QString kDetailKey = QStringLiteral("XS");

// These indexes must follow the order of the headings given in loadColumnLayoutGrid. Column 0 is
// the built-in caption, which is never saved, and the last column is the row's ID.
constexpr int kCaptionColumn = 1;
constexpr int kShownColumn = 2;
constexpr int kWidthColumn = 3;

// The stored XS of one dylm row; nullopt when the read failed (its box
// shown). A missing row reads as "".
std::optional<QString> storedViewTokens(Database& db, const QString& id) {
    RecordSet row;
    if (!row.open(QStringLiteral("select ID,XS from dylm where ID = ?"), QVariantList{id}, db)) {
        reportDatabaseError(db, QStringLiteral("dylm"), QStringLiteral("数据查询失败！"));
        return std::nullopt;
    }
    QString tokens;
    if (row.nextRow()) tokens = row.readText(QStringLiteral("XS"));
    row.close();
    return tokens;
}

// The AppState fields are filled before the window exists, because prepareColumnLayout takes its
// input from them and not from arguments.
void openColumnLayout(const QString& viewKey) {
    AppState& s = appState();
    s.columnViewKey = viewKey;
    s.columnLibraryId = QString::number(s.currentLibraryId);
    auto* window = new ColumnLayoutWindow;
    window->load(nullptr, true);
}

}  // namespace

// The commas belong to the marker, so key 1 (",1,") is not found inside ",11,". With tokens ",5,"
// and marker ",3,", showing gives ",5,,3,"; hiding from that gives ",5," again.
QString updatedViewTokens(const QString& tokens, const QString& marker, bool shown) {
    if (marker.isEmpty()) return tokens;
    QString out = tokens;
    if (shown) {
        // The test keeps repeated saves of a shown row from adding the marker again.
        if (!out.contains(marker)) out += marker;
        return out;
    }
    return out.replace(marker, QString());
}

ColumnLayoutWindow::ColumnLayoutWindow() : Window(0, 0, kClientWidth, kClientHeight) {
    setObjectName(QStringLiteral("ColumnLayoutWindow"));
    setCaption(QStringLiteral("列调整"));

    高级表格1 = control::make<Grid>(this, "高级表格1", {8, 8, 416, 296});
    // The cells change through the buttons; a double-click toggles the row.
    高级表格1->setNewRowsReadOnly(true);
    auto button = [this](const char* name, const QString& caption, int top) {
        auto* b = control::make<StyledButton>(this, name, {432, top, 65, 26});
        b->setCaption(caption);
        b->setAutoRaise(false);  // a framed button, as a dialog's buttons are
        return b;
    };
    超级按钮_向上 = button("超级按钮_向上", QStringLiteral("向上"), 24);
    超级按钮_向下 = button("超级按钮_向下", QStringLiteral("向下"), 56);
    超级按钮_切换 = button("超级按钮_切换", QStringLiteral("显示切换"), 88);
    超级按钮_修改名称 = button("超级按钮_修改名称", QStringLiteral("修改名称"), 120);
    超级按钮_修改列宽 = button("超级按钮_修改列宽", QStringLiteral("修改列宽"), 152);
    超级按钮_确定 = button("超级按钮_确定", QStringLiteral("确定"), 224);
    超级按钮_取消 = button("超级按钮_取消", QStringLiteral("取消"), 256);

    // The clicked cell's position is ignored; the toggle acts on the grid's current row.
    connect(高级表格1, &Grid::doubleClicked, this, [this](int, int) { toggleColumnShown(); });
    connect(超级按钮_向上, &QToolButton::clicked, this, [this] { moveColumnUp(); });
    connect(超级按钮_向下, &QToolButton::clicked, this, [this] { moveColumnDown(); });
    connect(超级按钮_切换, &QToolButton::clicked, this, [this] { toggleColumnShown(); });
    connect(超级按钮_修改名称, &QToolButton::clicked, this, [this] { renameColumnCaption(); });
    connect(超级按钮_修改列宽, &QToolButton::clicked, this, [this] { editColumnWidth(); });
    connect(超级按钮_确定, &QToolButton::clicked, this, [this] { saveColumnLayout(); });
    connect(超级按钮_取消, &QToolButton::clicked, this, [this] { destroyWindow(); });

    setCentredOverOwner(true);
}

void ColumnLayoutWindow::onCreated() { prepareColumnLayout(); }

void ColumnLayoutWindow::prepareColumnLayout() {
    AppState& s = appState();
    // A text that reads as no number other than 0 names the library.
    if (std::fabs(text::toNumber(s.columnLibraryId)) <= text::kTolerance) {
        s.columnLibraryId = queryOneValue(s.db(), QStringLiteral("klb"), QStringLiteral("ID"),
                                          BoundCondition(QStringLiteral("MC = ?"), {s.columnLibraryId}));
    }
    // Must be set before the grid loads, since the tick of each row depends on it. Key "7" gives
    // ",7,".
    s.columnViewMarker = QStringLiteral(",") + s.columnViewKey + QStringLiteral(",");
    loadColumnLayoutGrid();
}

void ColumnLayoutWindow::loadColumnLayoutGrid() {
    AppState& s = appState();
    Grid* list = 高级表格1;
    // The ID column has width 0: it stays out of the user's sight, yet travels with its row when
    // rows are exchanged, so the save still updates the right record.
    setUpGridColumns(this, list, 22, 1, {100, 100, 60, 60, 0},
                     {QStringLiteral("原显示名称"), QStringLiteral("修改显示名称"), QStringLiteral("显示"),
                      QStringLiteral("列宽"), QStringLiteral("ID")});
    // The percent signs match any text around the mark, so a definition whose LPZ holds both marks
    // is listed in both modes.
    const QString marks = s.columnViewKey == kDetailKey ? QStringLiteral("LPZ like '%@%'")
                                                        : QStringLiteral("LPZ like '%*%'");
    const auto rows = loadColumnDefinitions(
        s.db(), BoundCondition(marks + QStringLiteral(" and KID = ? order by PX"), {s.columnLibraryId}));
    if (!rows) {
        reportDatabaseError(s.db(), QStringLiteral("dylm"), QStringLiteral("数据查询出错啦！"));
    } else {
        // Keeps just the heading row, so the definitions are appended from row 1 on, in PX order.
        list->setRowCount(1);
        const int last = list->columnCount() - 1;
        for (const ColumnDefinition& d : *rows) {
            list->addRow();
            const int row = list->rowCount() - 1;
            list->setCell(row, 0, grid::Text, d.builtInCaption);
            list->setCell(row, kCaptionColumn, grid::Text, d.caption);
            list->setCell(row, kShownColumn, grid::Text,
                          d.viewTokens.contains(s.columnViewMarker) ? kTick : QString());
            list->setCell(row, kWidthColumn, grid::Text, d.width);
            list->setCell(row, last, grid::Text, QString::number(d.id));
        }
    }
    // Comes after the fill, because the loop writes these cells as grid::Text.
    list->setCellKind(0, kShownColumn, list->rowCount(), kShownColumn, grid::Kind3);
}

// Row 0 is the heading. With 4 rows in the grid, only 1 to 3 pass.
bool ColumnLayoutWindow::hasCurrentDataRow() const {
    const int r = 高级表格1->currentRow();
    return r > 0 && r < 高级表格1->rowCount();
}

void ColumnLayoutWindow::toggleColumnShown() {
    if (!hasCurrentDataRow()) return;
    const int r = 高级表格1->currentRow();
    const bool shown = 高级表格1->cellText(r, kShownColumn) == kTick;
    // The cell keeps its kind (the 显示 column is centred).
    高级表格1->setCell(r, kShownColumn, 高级表格1->cellKind(r, kShownColumn), shown ? QString() : kTick);
}

void ColumnLayoutWindow::editCell(int column) {
    if (!hasCurrentDataRow()) return;
    const int r = 高级表格1->currentRow();
    QString answer;
    // When the input box returns false, the cell keeps its text.
    if (!dialog::inputBox(QString(), QString(), 高级表格1->cellText(r, column), answer)) return;
    高级表格1->setCell(r, column, grid::Text, answer);
}

void ColumnLayoutWindow::renameColumnCaption() { editCell(kCaptionColumn); }

void ColumnLayoutWindow::editColumnWidth() { editCell(kWidthColumn); }

void ColumnLayoutWindow::moveColumnUp() {
    const int r = 高级表格1->currentRow();
    // Row 1 is the top data row; exchanging it with row 0 would pull the heading into the data.
    if (r <= 1) {
        dialog::messageBox(QStringLiteral("无法移动了！"), dialog::Buttons::Ok);
        return;
    }
    高级表格1->exchangeRows(r, r - 1);
}

void ColumnLayoutWindow::moveColumnDown() {
    const int r = 高级表格1->currentRow();
    // With 4 rows, row 2 can still change places with row 3, but row 3 is refused because there is
    // no row 4.
    if (r <= 0 || r >= 高级表格1->rowCount() - 1) {
        dialog::messageBox(QStringLiteral("无法移动了！"), dialog::Buttons::Ok);
        return;
    }
    高级表格1->exchangeRows(r, r + 1);
}

void ColumnLayoutWindow::saveColumnLayout() {
    AppState& s = appState();
    Database& db = s.db();
    Grid* list = 高级表格1;
    const QString marker = QStringLiteral(",") + s.columnViewKey + QStringLiteral(",");
    const int last = list->columnCount() - 1;
    const auto reportFailedWrite = [&db] {
        reportDatabaseError(db, QStringLiteral("dylm"), QStringLiteral("数据更新出错啦！"));
    };

    ui::LongWork longWork;
    // The batch begins as a write: another program's short write is waited
    // out here, and a long one fails the save before anything is written.
    if (!db.beginBatch()) {
        reportFailedWrite();
        return;
    }
    for (int row = 1; row < list->rowCount(); ++row) {
        // The ID comes from the row itself, as its position may have changed since loading.
        const QString id = list->cellText(row, last);
        // The stored tokens, so that those of other libraries and of the
        // other view survive. A failed read must not write an empty list.
        const std::optional<QString> stored = storedViewTokens(db, id);
        if (!stored) {
            // Ends the batch before leaving, so that later statements do not run inside it. The
            // window stays open with the edits still in the grid.
            db.commitBatch();
            return;
        }
        const QString tokens = updatedViewTokens(*stored, marker, list->cellText(row, kShownColumn) == kTick);
        // The values must keep the order of the placeholders. PX is the grid row: a definition
        // moved from row 3 to row 2 is stored with 2 and the one it passed with 3, so the next
        // load shows the new order.
        if (!db.execute(QStringLiteral("update dylm set SZMC = ?, XS = ?, LK = ?, PX = ? where ID = ?"),
                        {list->cellText(row, kCaptionColumn), tokens, list->cellText(row, kWidthColumn),
                         QString::number(row), id})) {
            // Reported before the commit, because a failing commit would replace the database's
            // last error.
            reportFailedWrite();
            db.commitBatch();
            return;
        }
    }
    // Another program still reading the file past the busy timeout fails the
    // commit, and the batch is rolled back: nothing was saved.
    if (!db.commitBatch()) {
        reportFailedWrite();
        return;
    }
    destroyWindow();
}

// The library id serves twice here: as the view key and as the library whose rows are listed.
void openGridColumnLayout() { openColumnLayout(QString::number(appState().currentLibraryId)); }

// The key is the same for every library; columnLibraryId alone limits the rows to the current one.
void openDetailColumnLayout() { openColumnLayout(kDetailKey); }
