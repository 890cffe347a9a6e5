/*
 * Maps a grid whose row 0 is the caption line onto a QTableWidget, so data row r is table row r -
 * 1. Each item carries its kind and read-only state under private roles, and newCells_ keeps the
 * per-column state for cells still to come. Rows appended while the grid is hidden wait as texts
 * in pending_, which rowCount() and getCell() read directly. Code that needs real items or changes
 * the table's rows must run makePendingCells() first, or the waiting rows would be missed or land
 * in the wrong place. The table's events come back through eventFilter() and leave as signals in
 * grid numbering.
 */
#include "platform/grid.h"

#include "platform/grid_printout.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <limits>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace {

// Kind and read-only state live in the item itself, so clone() carries them along when waiting
// rows become cells.
constexpr int kKindRole = Qt::UserRole + 101;
constexpr int kReadOnlyRole = Qt::UserRole + 102;
constexpr int kDefaultRowHeight = 22;

// The values are bits and add up: Ctrl with Alt gives 1 | 4 = 5, no modifier gives 0.
int modifierKeys(Qt::KeyboardModifiers m) {
    int keys = 0;
    if (m & Qt::ControlModifier) keys |= 1;
    if (m & Qt::ShiftModifier) keys |= 2;
    if (m & Qt::AltModifier) keys |= 4;
    return keys;
}

// An item that was never given a kind counts as text.
int itemKind(const QTableWidgetItem* item) {
    const QVariant k = item->data(kKindRole);
    return k.isValid() ? k.toInt() : grid::Text;
}

bool itemReadOnly(const QTableWidgetItem* item) { return item->data(kReadOnlyRole).toBool(); }

// Moves an item between kinds and resets what the old kind left behind. The flags depend on the
// kind, so callers run applyFlags() afterwards.
void applyKind(QTableWidgetItem* item, int kind) {
    const int old = itemKind(item);
    item->setData(kKindRole, kind);
    if (kind == grid::Check) {
        item->setText(QString());
        // Only a cell that becomes a check box starts unchecked; one that already was keeps its
        // state when the same kind is applied again.
        if (old != grid::Check) item->setCheckState(Qt::Unchecked);
        item->setTextAlignment(Qt::AlignCenter);
        return;
    }
    // Qt draws a check box for any item whose check state is valid, so the role is cleared, not
    // set to unchecked.
    if (old == grid::Check) item->setData(Qt::CheckStateRole, QVariant());
    item->setTextAlignment(kind == grid::Kind3 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
}

// The cell editor keeps a typed or pasted text whole: a line edit's own
// limit would cut it at 32767 characters without a word.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(std::numeric_limits<int>::max());
        return editor;
    }
};

// Must follow each change of kind or read-only state, since the flags are derived from both. A
// read-only cell can still be selected; it just loses the flag for ticking or typing.
void applyFlags(QTableWidgetItem* item) {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!itemReadOnly(item)) flags |= itemKind(item) == grid::Check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    item->setFlags(flags);
}

}  // namespace

Grid::Grid(QWidget* parent) : QWidget(parent), table_(new QTableWidget(this)) {
    table_->setObjectName(QStringLiteral("table"));
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setMinimumSectionSize(1);
    table_->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = table_->horizontalHeader();
    header->setMinimumSectionSize(1);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    // A header press must not select a column or move the cursor.
    header->setSectionsClickable(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setWordWrap(false);
    // The view does not take ownership of a delegate, so the table is made its parent.
    table_->setItemDelegate(new CellDelegate(table_));
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusProxy(table_);

    // Keys are watched on the table, but mouse presses on the viewports, because a scroll area
    // receives its mouse events there.
    table_->installEventFilter(this);
    table_->viewport()->installEventFilter(this);
    header->viewport()->installEventFilter(this);

    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        // Clearing the cursor reports row -1, which is not passed on; listeners hear only of real
        // data rows.
        if (row >= 0) emit cursorMoved(row + 1, column);
    });
    connect(table_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { emit doubleClicked(row + 1, column); });
    connect(header, &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { emit doubleClicked(0, column); });
}

// Defined here because destroying waiting rows deletes QTableWidgetItems, a type the header only
// declares.
Grid::~Grid() = default;

// With 3 rows in the table and 5 waiting, the result is 3 + 5 + 1 = 9; turning the waiting rows
// into cells does not change it.
int Grid::rowCount() const { return table_->rowCount() + (pending_ ? int(pending_->rows.size()) : 0) + 1; }

// Counts below 1 act as 1. With 2 table rows and 10 waiting, a count of 3 wants 2 data rows and
// drops the waiting ones unmade; a count of 6 makes all 10 and then cuts the table to 5.
void Grid::setRowCount(int rows) {
    const int wanted = std::max(0, rows - 1);
    // Rows that would be cut off are never made cells.
    if (pending_ && wanted <= pending_->first) pending_.reset();
    makePendingCells();
    const int old = table_->rowCount();
    table_->setRowCount(wanted);
    for (int r = old; r < wanted; ++r) fillNewRow(r);
}

int Grid::columnCount() const { return table_->columnCount(); }

void Grid::setColumnCount(int columns) {
    // The ready cells were built for the old number of columns, so the waiting rows must become
    // cells before it changes.
    makePendingCells();
    const int wanted = std::max(0, columns);
    const int old = table_->columnCount();
    table_->setColumnCount(wanted);
    // Stays as long as the table is wide, since other methods index it by column unchecked. A
    // column removed and added again starts afresh as editable or read-only text, as
    // newRowsReadOnly_ says.
    newCells_.resize(wanted);
    for (int c = old; c < wanted; ++c) newCells_[c] = NewCell{grid::Text, newRowsReadOnly_, 0};
    for (int c = old; c < wanted; ++c) {
        // An empty caption, not Qt's column number.
        table_->setHorizontalHeaderItem(c, new QTableWidgetItem());
        for (int r = 0; r < table_->rowCount(); ++r) table_->setItem(r, c, newItem(newCells_[c]));
    }
}

// Gives the common height; a height set for a single row through setRowHeight() does not show
// here.
int Grid::rowHeight() const { return table_->verticalHeader()->defaultSectionSize(); }

void Grid::setDataRowHeight(int height) {
    makePendingCells();
    const int h = std::max(1, height);
    table_->verticalHeader()->setDefaultSectionSize(h);
    for (int r = 0; r < table_->rowCount(); ++r) table_->setRowHeight(r, h);
}

// The header may shrink to 0 and vanish, while a data row keeps at least one pixel. Setting the
// header's height leaves waiting rows as texts.
void Grid::setRowHeight(int row, int height) {
    if (row != 0) makePendingCells();
    if (row == 0) {
        table_->horizontalHeader()->setFixedHeight(std::max(0, height));
    } else if (row >= 1 && row < rowCount()) {
        table_->setRowHeight(row - 1, std::max(1, height));
    }
}

void Grid::setColumnWidth(int column, int width) {
    if (column < 0 || column >= columnCount()) return;
    if (width <= 0) {
        table_->hideColumn(column);
    } else {
        table_->showColumn(column);
        table_->setColumnWidth(column, width);
    }
}

int Grid::columnWidth(int column) const {
    if (column < 0 || column >= columnCount() || table_->isColumnHidden(column)) return 0;
    return table_->columnWidth(column);
}

// Positions outside the grid are ignored, and row 0 takes the value as caption text whatever the
// kind. Writing one data cell turns all waiting rows into cells, through ensureItem().
void Grid::setCell(int row, int column, int kind, const QVariant& value) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    if (row == 0) {
        headerItem(column)->setText(value.toString());
        return;
    }
    QTableWidgetItem* item = ensureItem(row, column);
    applyKind(item, kind);
    if (kind == grid::Check) {
        item->setCheckState(value.toBool() ? Qt::Checked : Qt::Unchecked);
    } else {
        item->setText(value.toString());
    }
    applyFlags(item);
}

// Answers for waiting rows without making cells, which keeps a hidden grid cheap to read. The
// result's type follows the cell's kind, not the column's.
QVariant Grid::getCell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    if (row == 0) {
        const QTableWidgetItem* h = table_->horizontalHeaderItem(column);
        return h ? h->text() : QString();
    }
    // With first = 2, grid row 4 is entry 4 - 1 - 2 = 1 of the waiting rows.
    if (pending_ && row - 1 >= pending_->first) {
        const QStringList& texts = pending_->rows[row - 1 - pending_->first];
        if (column < texts.size()) return texts[column];
        // A row shorter than the grid ends in empty cells, so the answer is what the ready empty
        // cell would give: false for a check box, otherwise the empty text.
        const QTableWidgetItem* blank = pending_->empty[std::size_t(column)].get();
        if (itemKind(blank) == grid::Check) return false;
        return QString();
    }
    const QTableWidgetItem* item = itemAt(row, column);
    if (!item) return QString();
    if (itemKind(item) == grid::Check) return item->checkState() == Qt::Checked;
    return item->text();
}

QString Grid::cellText(int row, int column) const {
    const QVariant v = getCell(row, column);
    if (!v.isValid()) return {};
    if (v.typeId() == QMetaType::Bool) return text::fromFlag(v.toBool());
    return v.toString();
}

void Grid::readyCells(int first, std::vector<std::unique_ptr<QTableWidgetItem>>& written,
                      std::vector<std::unique_ptr<QTableWidgetItem>>& empty) const {
    // Every appended row's cells in a column start alike (each new row takes
    // its state from the row above, which starts like the first): two ready
    // cells per column, one for a written and one for an empty cell, are
    // copied.
    for (int c = 0; c < table_->columnCount(); ++c) {
        NewCell n = newCellBelow(first, c);
        // Built before the kind is overwritten: in a check-box column the empty cell is an
        // unchecked box and the written one plain text.
        empty.emplace_back(newItem(n));
        // A written cell is a text cell whatever the column's kind.
        n.kind = grid::Text;
        written.emplace_back(newItem(n));
    }
}

// The first call fixes where the waiting rows start and builds the ready cells; later calls only
// add texts. With 2 table rows, appending 3 and then 4 rows leaves first at 2, 7 rows waiting and
// rowCount() at 10.
void Grid::appendTextRows(const QList<QStringList>& rows) {
    if (rows.isEmpty()) return;
    if (!pending_) {
        pending_ = std::make_unique<PendingRows>();
        pending_->first = table_->rowCount();
        readyCells(pending_->first, pending_->written, pending_->empty);
    }
    pending_->rows += rows;
    // A shown grid shows its rows at once; a hidden one keeps them as texts.
    if (isVisible()) makePendingCells();
}

// Const because plain reads such as cellKind() need it too; what the grid reports stays the same,
// only the storage changes. Without waiting rows it returns at once, so calling it again costs
// nothing.
void Grid::makePendingCells() const {
    if (!pending_) return;
    // Taken first: the fill below reads the grid, which must not see the
    // rows twice.
    const std::unique_ptr<PendingRows> waiting = std::move(const_cast<Grid*>(this)->pending_);
    const int columns = table_->columnCount();
    const int first = table_->rowCount();
    // Done before signals are blocked, so the views learn of the added rows in the normal way and
    // only the filling is silent.
    table_->setRowCount(first + int(waiting->rows.size()));
    QAbstractItemModel* model = table_->model();
    {
        // The views hear of the new cells once, below.
        const QSignalBlocker quiet(model);
        for (int k = 0; k < waiting->rows.size(); ++k) {
            const QStringList& texts = waiting->rows[k];
            for (int c = 0; c < columns; ++c) {
                QTableWidgetItem* item;
                if (c < texts.size()) {
                    // The table takes ownership of each item it is given, so it gets a copy; the
                    // ready cells are freed together with waiting.
                    item = waiting->written[std::size_t(c)]->clone();
                    item->setText(texts[c]);
                } else {
                    item = waiting->empty[std::size_t(c)]->clone();
                }
                table_->setItem(first + k, c, item);
            }
        }
    }
    // Sent after the blocker's scope has ended, as a blocked model would swallow it. Without
    // columns there is no last cell to name, so nothing is sent.
    if (columns > 0 && table_->rowCount() > first)
        emit model->dataChanged(model->index(first, 0), model->index(table_->rowCount() - 1, columns - 1));
}

// Whoever takes the inner table may read its rows directly, so none may be left waiting.
QTableWidget* Grid::table() const {
    makePendingCells();
    return table_;
}

// Cells are made before the base class handles the event, so the grid appears with all its rows.
void Grid::showEvent(QShowEvent* event) {
    makePendingCells();
    QWidget::showEvent(event);
}

void Grid::setCellKind(int firstRow, int firstColumn, int lastRow, int lastColumn, int kind) {
    // Unlike blockReachesLastRow(), this also holds on a header-only grid: there rowCount() - 1 is
    // 0, so a last row of 1 changes no cell yet still sets the kind of later rows.
    const bool reachesEnd = lastRow >= rowCount() - 1;
    int r0 = firstRow, c0 = firstColumn, r1 = lastRow, c1 = lastColumn;
    clampBlock(r0, c0, r1, c1);
    for (int c = c0; c <= c1; ++c) {
        for (int r = std::max(1, r0); r <= r1; ++r) {
            QTableWidgetItem* item = ensureItem(r, c);
            applyKind(item, kind);
            applyFlags(item);
        }
        if (reachesEnd && c < newCells_.size()) newCells_[c].kind = kind;
    }
}

// Remembers the kind even when there are no data rows, then converts the existing cells. Cells
// that become check boxes lose their text.
void Grid::setColumnKind(int column, int kind) {
    if (column < 0 || column >= columnCount()) return;
    newCells_[column].kind = kind;
    for (int r = 1; r < rowCount(); ++r) {
        QTableWidgetItem* item = ensureItem(r, column);
        applyKind(item, kind);
        applyFlags(item);
    }
}

int Grid::cellKind(int row, int column) const {
    if (row < 1) return grid::Text;
    const QTableWidgetItem* item = itemAt(row, column);
    return item ? itemKind(item) : grid::Text;
}

void Grid::setReadOnly(int firstRow, int firstColumn, int lastRow, int lastColumn, bool readOnly) {
    // Taken from the block as given. With 5 data rows a block from 1 to 6 reaches the last row and
    // is remembered; one from 2 to 4 is not.
    const bool remember = blockReachesLastRow(firstRow, lastRow);
    int r0 = firstRow, c0 = firstColumn, r1 = lastRow, c1 = lastColumn;
    clampBlock(r0, c0, r1, c1);
    for (int c = c0; c <= c1; ++c) {
        for (int r = std::max(1, r0); r <= r1; ++r) {
            QTableWidgetItem* item = ensureItem(r, c);
            item->setData(kReadOnlyRole, readOnly);
            applyFlags(item);
        }
        if (remember) newCells_[c].readOnly = readOnly;
    }
}

// Existing cells stay as they are, and a row added below a data row still copies that row's state.
// Columns added later start with this setting too.
void Grid::setNewRowsReadOnly(bool readOnly) {
    newRowsReadOnly_ = readOnly;
    for (NewCell& n : newCells_) n.readOnly = readOnly;
}

bool Grid::isCellReadOnly(int row, int column) const {
    if (row == 0) return true;  // captions are never edited in place
    const QTableWidgetItem* item = itemAt(row, column);
    // A position outside the grid counts as read-only.
    return item ? itemReadOnly(item) : true;
}

// Sizes the captions if the block starts at row 0, and the data cells in it. The size is
// remembered for later rows under the same condition as in setReadOnly().
void Grid::setFontSize(int firstRow, int firstColumn, int lastRow, int lastColumn, int size) {
    if (size <= 0) return;  // no such font: the cells keep theirs
    const bool remember = blockReachesLastRow(firstRow, lastRow);
    int r0 = firstRow, c0 = firstColumn, r1 = lastRow, c1 = lastColumn;
    clampBlock(r0, c0, r1, c1);
    for (int c = c0; c <= c1; ++c) {
        if (r0 == 0) {
            QTableWidgetItem* h = headerItem(c);
            QFont f = table_->horizontalHeader()->font();
            // Bold is carried over, so captions styled by applyHeaderOption() keep their look when
            // the size changes.
            f.setBold(h->font().bold());
            f.setPointSize(size);
            h->setFont(f);
        }
        QFont f = table_->font();
        f.setPointSize(size);
        for (int r = std::max(1, r0); r <= r1; ++r) ensureItem(r, c)->setFont(f);
        if (remember) newCells_[c].fontSize = size;
    }
}

int Grid::cellFontSize(int row, int column) const {
    if (row == 0) {
        const QTableWidgetItem* h = table_->horizontalHeaderItem(column);
        if (h && h->data(Qt::FontRole).isValid()) return h->font().pointSize();
        return table_->horizontalHeader()->font().pointSize();
    }
    const QTableWidgetItem* item = itemAt(row, column);
    // An item without a font of its own would answer with a default QFont rather than the table's,
    // hence the check of the role first.
    if (item && item->data(Qt::FontRole).isValid()) return item->font().pointSize();
    return table_->font().pointSize();
}

// Acts only for option 1 on a block that starts at the header, and touches captions alone. A
// caption's own font is kept apart from the bold, so this and setFontSize() can be called in
// either order.
void Grid::applyHeaderOption(int firstRow, int firstColumn, int lastRow, int lastColumn, int option) {
    if (option != 1 || firstRow > 0) return;
    int r0 = firstRow, c0 = firstColumn, r1 = lastRow, c1 = lastColumn;
    clampBlock(r0, c0, r1, c1);
    // Option 1: the captions read as a title, bold and from the left.
    for (int c = c0; c <= c1; ++c) {
        QTableWidgetItem* h = headerItem(c);
        QFont f = h->data(Qt::FontRole).isValid() ? h->font() : table_->horizontalHeader()->font();
        f.setBold(true);
        h->setFont(f);
        h->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

int Grid::currentRow() const {
    const int r = table_->currentRow();
    return r >= 0 ? r + 1 : 0;
}

int Grid::currentColumn() const { return table_->currentColumn(); }

// A row below 1 clears both cursor and selection, and no cursorMoved follows; a position past the
// grid leaves the cursor where it was.
void Grid::setCurrentCell(int row, int column) {
    makePendingCells();
    if (row < 1) {
        table_->setCurrentIndex(QModelIndex());
        table_->clearSelection();
        return;
    }
    if (row >= rowCount() || column < 0 || column >= columnCount()) return;
    table_->setCurrentCell(row - 1, column);
}

void Grid::addRow() {
    makePendingCells();
    // Read after the waiting rows are in the table, so the new row lands below them.
    const int r = table_->rowCount();
    table_->insertRow(r);
    fillNewRow(r);
}

// Goes through getCell() and setCell(), so only content and kind change places; read-only state
// and font stay with the position.
void Grid::exchangeRows(int row, int other) {
    const int column = currentColumn();
    for (int c = 0; c < columnCount(); ++c) {
        // Each cell's content moves with its kind (a centred or a check-box
        // cell stays one).
        const int mineKind = cellKind(row, c);
        const QVariant mine = getCell(row, c);
        setCell(row, c, cellKind(other, c), getCell(other, c));
        setCell(other, c, mineKind, mine);
    }
    // With no current cell the column is -1, and the cursor goes to column 0.
    setCurrentCell(other, std::max(0, column));
}

void Grid::deleteRow(int row) {
    if (row < 1 || row >= rowCount()) return;  // the header row stays
    makePendingCells();
    table_->removeRow(row - 1);
}

// Looks for an editor at the current cell and does nothing if there is none. The delegate's own
// signals make the view store the text and then remove the editor; committing must come first, as
// closing alone would lose the typed text.
void Grid::finishEditing() {
    const QModelIndex index = table_->currentIndex();
    QWidget* editor = index.isValid() ? table_->indexWidget(index) : nullptr;
    if (!editor) return;
    QAbstractItemDelegate* delegate = table_->itemDelegateForIndex(index);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool Grid::print() { return printing::printGrid(*this); }

// Watches without consuming: false lets the table handle keys and presses as well.
bool Grid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        emit keyPressed(keys::code(static_cast<QKeyEvent*>(event)));
        return false;  // the table still handles the key
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            const QPoint at = me->position().toPoint();
            if (watched == table_->viewport()) {
                const int r = table_->rowAt(at.y());
                // The cursor moves to the pressed cell before rightButtonPressed goes out, so a
                // listener can act on the current row. A press below the last row leaves the
                // cursor alone, and one right of the last column keeps the current column, or 0 if
                // there is none.
                if (r >= 0) {
                    int c = table_->columnAt(at.x());
                    if (c < 0) c = std::max(0, table_->currentColumn());
                    table_->setCurrentCell(r, c);
                }
                const QPoint p = table_->viewport()->mapTo(this, at);
                emit rightButtonPressed(p.x(), p.y(), modifierKeys(me->modifiers()));
                return false;
            }
            if (watched == table_->horizontalHeader()->viewport()) {
                // The position is reported in the grid's own coordinates, as for a press on the
                // cells; the cursor stays put.
                const QPoint p = table_->horizontalHeader()->viewport()->mapTo(this, at);
                emit rightButtonPressed(p.x(), p.y(), modifierKeys(me->modifiers()));
                return false;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Grid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the table, so it is fitted to the grid by hand.
    table_->setGeometry(rect());
}

// Creates a missing caption item, so callers need no null check, but they must pass a column that
// exists.
QTableWidgetItem* Grid::headerItem(int column) const {
    QTableWidgetItem* h = table_->horizontalHeaderItem(column);
    if (!h) {
        h = new QTableWidgetItem();
        table_->setHorizontalHeaderItem(column, h);
    }
    return h;
}

// Null for the header row and for positions outside the grid. Even this const lookup turns waiting
// rows into cells.
QTableWidgetItem* Grid::itemAt(int row, int column) const {
    makePendingCells();
    if (row < 1 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return table_->item(row - 1, column);
}

// Null only outside the data cells. A missing item is created from the column's remembered state,
// not from the row above.
QTableWidgetItem* Grid::ensureItem(int row, int column) {
    QTableWidgetItem* item = itemAt(row, column);
    if (item || row < 1 || row >= rowCount() || column < 0 || column >= columnCount()) return item;
    item = newItem(newCells_[column]);
    table_->setItem(row - 1, column, item);
    return item;
}

// In a grid of 4 rows and 3 columns, the far corner (4, 3) becomes (3, 2). A block wholly outside
// ends with its first index above its last, so the callers' loops do not run.
void Grid::clampBlock(int& firstRow, int& firstColumn, int& lastRow, int& lastColumn) const {
    firstRow = std::max(0, firstRow);
    firstColumn = std::max(0, firstColumn);
    lastRow = std::min(lastRow, rowCount() - 1);
    lastColumn = std::min(lastColumn, columnCount() - 1);
}

bool Grid::blockReachesLastRow(int firstRow, int lastRow) const {
    // Only a block over real data rows that runs to the last of them sets
    // what later rows get; a block on a header-only grid changes nothing.
    const int last = rowCount() - 1;
    return last >= 1 && firstRow <= last && lastRow >= last;
}

// Takes a table row, counted from 0 without the header. The kind comes from the column even when
// the cell above has another; size 0 stands for a cell above without a font of its own.
Grid::NewCell Grid::newCellBelow(int tableRow, int column) const {
    NewCell n = newCells_[column];
    if (tableRow > 0) {
        if (const QTableWidgetItem* above = table_->item(tableRow - 1, column)) {
            n.readOnly = itemReadOnly(above);
            n.fontSize = above->data(Qt::FontRole).isValid() ? above->font().pointSize() : 0;
        }
    }
    return n;
}

void Grid::fillNewRow(int tableRow) {
    for (int c = 0; c < table_->columnCount(); ++c) table_->setItem(tableRow, c, newItem(newCellBelow(tableRow, c)));
}

// The flags come last because they are read from the two roles set before. With size 0 no font is
// stored, and the cell follows the table's font.
QTableWidgetItem* Grid::newItem(const NewCell& cell) const {
    auto* item = new QTableWidgetItem();
    item->setData(kReadOnlyRole, cell.readOnly);
    applyKind(item, cell.kind);
    if (cell.fontSize > 0) {
        QFont f = table_->font();
        f.setPointSize(cell.fontSize);
        item->setFont(f);
    }
    applyFlags(item);
    return item;
}
