/*
 * Shows the dqxh entries of one kind in a grid and lets the user search, add, edit, delete, print
 * and reorder them. The roll-up menu's current item number is the kind; it is kept in the ini file
 * and used in each query. A change of kind, search text or deletion filter refills the grid
 * through loadCatalogList. The grid also serves as the data source for the other actions: its
 * hidden last column holds the row's ID and column 0 the order number. Adding and editing pass the
 * ID and kind to the editor through AppState.
 */
#include <QCheckBox>
#include <QFrame>
#include <QMenu>
#include <QPainter>

#include "app/app_state.h"
#include "app/ini_keys.h"
#include "app/widget_routines.h"
#include "catalog/catalog_data.h"
#include "catalog/catalog_windows.h"
#include "data/definitions.h"
#include "data/routines.h"
#include "data/subtables.h"
#include "platform/app_services.h"
#include "platform/dialogs.h"
#include "platform/make_control.h"
#include "platform/text.h"

namespace {

const QString kContext = QStringLiteral("dqxh");

// The pointer is a function-local static, created at first use, and the QPointer clears itself
// when the window is deleted. It remembers one window, the one created last.
QPointer<CatalogListWindow>& loadedList() {
    static QPointer<CatalogListWindow> window;
    return window;
}

}  // namespace

CatalogListWindow::CatalogListWindow()
    : Window(0, 0, 747, 448) {
    setCentredOverOwner(true);
    setCaption(QStringLiteral("电器信息"));

    卷帘式菜单1 = control::make<RollupMenu>(this, "卷帘式菜单1", {1, 60, 86, 356});
    const int navigation = 卷帘式菜单1->addGroup(QStringLiteral("导航"));
    // These item numbers are the kinds themselves: as text they go into the LBBM condition, the
    // ini file and AppState.catalogKind. The editor compares that text with the catalog_kind
    // constants, so a number changed here must agree with them.
    卷帘式菜单1->addItem(navigation, QStringLiteral("品 牌"), 1001);
    卷帘式菜单1->addItem(navigation, QStringLiteral("类 别"), 1002);
    卷帘式菜单1->addItem(navigation, QStringLiteral("型 号"), 1003);

    画板2 = control::make<Canvas>(this, "画板2", {2, 4, 736, 25});
    超级按钮_新增 = control::make<StyledButton>(画板2, "超级按钮_新增", {9, 1, 48, 22});
    超级按钮_新增->setCaption(QStringLiteral("新增  "));
    超级按钮_修改 = control::make<StyledButton>(画板2, "超级按钮_修改", {68, 1, 48, 22});
    超级按钮_修改->setCaption(QStringLiteral("修改  "));
    // Clicking this button runs deleteCatalogEntry, as its caption says; 超级按钮_看图 below likewise
    // prints.
    超级按钮_复制 = control::make<StyledButton>(画板2, "超级按钮_复制", {128, 1, 48, 22});
    超级按钮_复制->setCaption(QStringLiteral("删除  "));
    图形按钮1 = control::make<QFrame>(画板2, "图形按钮1", {182, 1, 1, 24});
    图形按钮1->setFrameShape(QFrame::VLine);
    图形按钮1->setFrameShadow(QFrame::Sunken);
    超级按钮_看图 = control::make<StyledButton>(画板2, "超级按钮_看图", {200, 1, 48, 22});
    超级按钮_看图->setCaption(QStringLiteral("打印  "));

    外形框2 = control::make<Panel>(this, "外形框2", {2, 32, 736, 26});
    标签4 = control::make<Label>(外形框2, "标签4", {88, 3, 56, 20});
    标签4->setText(QStringLiteral("搜索区："));
    编辑框_搜索 = control::make<EditBox>(外形框2, "编辑框_搜索", {144, 3, 182, 20});
    // The search box covers x 144 to 326 and this button 307 to 325, so the button lies on the
    // right end of the box. The margins set in setUpCatalogListWindow keep the text from running
    // beneath it.
    按钮_搜索 = control::make<StyledButton>(外形框2, "按钮_搜索", {307, 5, 18, 17});
    按钮_搜索->setCaption(QStringLiteral("立即搜索"));
    按钮_搜索->setIcon(pictures::magnifier(14));
    按钮_搜索->setToolButtonStyle(Qt::ToolButtonIconOnly);
    按钮_搜索->setToolTip(按钮_搜索->caption());
    按钮_搜索->setAutoRaise(true);
    按钮_搜索->raise();
    选择框1 = control::make<QCheckBox>(外形框2, "选择框1", {408, 6, 112, 16});
    选择框1->setText(QStringLiteral("显示删除信息"));

    高级表格1 = control::make<Grid>(this, "高级表格1", {88, 60, 654, 357});
    高级表格1->setNewRowsReadOnly(true);

    MovePopupMenu = new QMenu(QStringLiteral("移动"), this);
    MovePopupMenu->setObjectName(QStringLiteral("MovePopupMenu"));
    MovePopupMenu->addAction(QStringLiteral("向上移动"), this, [this] { moveCatalogEntryUp(); });
    MovePopupMenu->addAction(QStringLiteral("向下移动"), this, [this] { moveCatalogEntryDown(); });

    connect(卷帘式菜单1, &RollupMenu::itemChosen, this, [this](int item) { chooseCatalogKind(item); });
    connect(超级按钮_新增, &QToolButton::clicked, this, [this] { addCatalogEntry(); });
    connect(超级按钮_修改, &QToolButton::clicked, this, [this] { editCatalogEntry(); });
    connect(超级按钮_复制, &QToolButton::clicked, this, [this] { deleteCatalogEntry(); });
    connect(超级按钮_看图, &QToolButton::clicked, this, [this] { printCatalogList(); });
    connect(编辑框_搜索, &QLineEdit::textChanged, this, [this] { loadCatalogList(); });
    connect(按钮_搜索, &QToolButton::clicked, this, [this] { loadCatalogList(); });
    connect(选择框1, &QCheckBox::clicked, this, [this] { loadCatalogList(); });
    connect(高级表格1, &Grid::doubleClicked, this, [this] { editCatalogEntry(); });
    connect(高级表格1, &Grid::rightButtonPressed, this, [this] { popUpMoveMenu(); });
}

CatalogListWindow::~CatalogListWindow() = default;

CatalogListWindow* CatalogListWindow::openWindow() {
    CatalogListWindow* w = loadedList();
    // Callers use the result at once to reload the grid, so a window that exists but is not loaded
    // counts as none.
    return w && w->isLoaded() ? w : nullptr;
}

void CatalogListWindow::onCreated() {
    loadedList() = this;
    setUpCatalogListWindow();
}

void CatalogListWindow::setUpCatalogListWindow() {
    // The columns must exist before the first fill. The fifth has width 0 and carries the row's
    // ID, which the other methods read from columnCount() - 1; a column added after it would break
    // them.
    setUpGridColumns(this, 高级表格1, 22, 1, {30, 150, 150, 100, 0},
                     {QStringLiteral("No"), QStringLiteral("名称"), QStringLiteral("助记符"),
                      QStringLiteral("备注"), QString()},
                     true);
    编辑框_搜索->setMargins(2, 22);
    // Restores the kind that chooseCatalogKind stored last.
    卷帘式菜单1->setCurrentItem(text::toInt(settings::readIni(settings::IniKey::CatalogNavigation)));
    loadCatalogList();
}

QString CatalogListWindow::currentKind() const { return QString::number(卷帘式菜单1->currentItemNumber()); }

void CatalogListWindow::loadCatalogList() {
    // Row 0 is the heading. Dropping all data rows first means that a missing kind or a failed
    // query leaves an empty list and not the rows of an earlier search.
    高级表格1->setRowCount(1);
    const bool deleted = 选择框1->isChecked();
    const int code = 卷帘式菜单1->currentItemNumber();
    if (code <= 0) return;
    Database& db = appState().db();
    const auto items =
        loadCatalogItems(db, catalog::listCondition(编辑框_搜索->text(), deleted, QString::number(code)));
    if (!items) {
        reportDatabaseError(db, kContext);
        return;
    }
    const int last = 高级表格1->columnCount() - 1;
    for (const CatalogItem& item : *items) {
        高级表格1->addRow();
        const int row = 高级表格1->rowCount() - 1;
        高级表格1->setCell(row, 1, item.name);
        高级表格1->setCell(row, 2, item.mnemonic);
        高级表格1->setCell(row, 3, item.remark);
        高级表格1->setCell(row, last, QString::number(item.id));
        // An entry without a positive PX shows its ID as the order number: PX 12 shows 12, while
        // PX 0 with ID 37 shows 37. exchangeRows calculates with this column, so a move turns the
        // shown number into a stored PX.
        高级表格1->setCell(row, 0,
                         text::greaterThanZero(text::toNumber(item.order)) ? item.order : QString::number(item.id));
    }
}

void CatalogListWindow::chooseCatalogKind(int item) {
    // Written at each choice, so the next window opens on this kind. The search text and the
    // deletion filter stay in force for the new kind.
    settings::writeIni(settings::IniKey::CatalogNavigation, QString::number(item));
    loadCatalogList();
}

// AppState has to be filled before openCatalogEditor, because the editor reads the ID and kind
// while it is being created. An empty entryId goes with a new entry.
void CatalogListWindow::openEditor(const QString& mode, const QString& entryId) {
    appState().catalogEntryId = entryId;
    appState().catalogKind = currentKind();
    openCatalogEditor(mode);
}

void CatalogListWindow::addCatalogEntry() { openEditor(QStringLiteral("新增"), QString()); }

void CatalogListWindow::editCatalogEntry() {
    const int row = 高级表格1->currentRow();
    // Row 0 is the heading and a negative row means no current cell; neither has an ID to edit.
    if (row <= 0) return;
    openEditor(QStringLiteral("修改"), 高级表格1->cellText(row, 高级表格1->columnCount() - 1));
}

void CatalogListWindow::deleteCatalogEntry() {
    const int row = 高级表格1->currentRow();
    if (row <= 0) return;
    if (dialog::messageBox(QStringLiteral("确定删除吗?"), dialog::Buttons::OkCancel) != dialog::Button::Ok) return;
    Database& db = appState().db();
    const QString id = 高级表格1->cellText(row, 高级表格1->columnCount() - 1);
    // The row stays in dqxh and is only marked, so it can still be listed with 显示删除信息 ticked.
    // Saving it in the editor sets SC back to live.
    if (!db.execute(QStringLiteral("update dqxh set SC = '1' where ID = ?"), {id})) {
        reportDatabaseError(db, kContext);
        return;
    }
    // The grid row goes only after the update has succeeded, which keeps the display in step with
    // the table without a reload.
    高级表格1->deleteRow(row);
}

void CatalogListWindow::printCatalogList() { 高级表格1->print(); }

void CatalogListWindow::popUpMoveMenu() {
    // Both menu actions work on the current row, so the menu does not open on the heading or
    // without a row.
    if (高级表格1->currentRow() <= 0) return;
    menu::popup(this, MovePopupMenu);
}

void CatalogListWindow::moveCatalogEntryDown() {
    const int c = 高级表格1->currentRow();
    if (c <= 0) return;
    // rowCount() includes the heading: with five entries it is 6, so row 5 is the last and cannot
    // move down. Row 4 gives exchangeRows(4, 4, 5).
    if (c >= 高级表格1->rowCount() - 1) {
        dialog::messageBox(QStringLiteral("无法移动了！"));
        return;
    }
    exchangeRows(c, c, c + 1);
}

void CatalogListWindow::moveCatalogEntryUp() {
    const int c = 高级表格1->currentRow();
    if (c <= 0) return;
    // Row 1 is the topmost entry. From row 3 the call is exchangeRows(2, 3, 2): the upper row of
    // the pair is then also the partner.
    if (c <= 1) {
        dialog::messageBox(QStringLiteral("无法移动了！"));
        return;
    }
    exchangeRows(c - 1, c, c - 1);
}

// The two rows change places in the grid; the item that ends above takes the
// smaller of the two numbers (equal numbers become distinct), and both
// numbers are stored in one transaction, so the next fill shows the order
// the user made or, after a failure, the order stored before.
void CatalogListWindow::exchangeRows(int upper, int current, int partner) {
    // Lives until the method returns, so the busy state also covers the database update and the
    // error path.
    ui::LongWork busy;
    Grid* g = 高级表格1;
    const int lower = upper + 1;
    const int columns = g->columnCount();
    const int column = g->currentColumn();
    // Both rows are copied before the first write, since each is about to be overwritten with the
    // other's cells.
    QStringList above, below;
    for (int i = 0; i < columns; ++i) {
        above << g->cellText(upper, i);
        below << g->cellText(lower, i);
    }
    // With 3 shown above and 7 below, movedUp is 3 and movedDown 7: the positions keep their
    // numbers while the entries change places.
    const catalog::ExchangedOrder order =
        catalog::exchangeOrder(text::toNumber(above[0]), text::toNumber(below[0]));
    g->setCell(upper, 0, text::formatNumber(order.movedUp));
    g->setCell(lower, 0, text::formatNumber(order.movedDown));
    // Column 0 is left out because it already holds the new numbers; copying it as well would undo
    // them.
    for (int i = 1; i < columns; ++i) {
        g->setCell(upper, i, below[i]);
        g->setCell(lower, i, above[i]);
    }
    const int last = columns - 1;
    Database& db = appState().db();
    // The IDs in the last column have moved with their entries, so reading ID and number from the
    // same row gives the right pair. This call must therefore come after the swap.
    if (!catalog::storeOrderPair(db, g->cellText(current, last), g->cellText(current, 0), g->cellText(partner, last),
                                 g->cellText(partner, 0))) {
        reportDatabaseError(db, kContext, QStringLiteral("数据更新出错啦！"));
        return;
    }
    // The cursor follows the moved entry, so repeated moves carry the same one further. Without a
    // current column it goes to column 0.
    g->setCurrentCell(partner, column < 0 ? 0 : column);
}
