// The main window's detail pane, record commands and popup menus.
#include "browse/main_window.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>

#include "app/app_state.h"
#include "app/widget_routines.h"
#include "browse/main_window_logic.h"
#include "data/definitions.h"
#include "data/routines.h"
#include "data/subtables.h"
#include "platform/app_services.h"
#include "platform/text.h"

namespace {

const QString kDeleteQuestion = QStringLiteral("确认真的要删除吗？");
// Asked by copyRecord only while 单选框_系统库 is checked; a copy of user data starts without a
// question.
const QString kCopyQuestion =
    QStringLiteral("系统库不能新增或编辑。复制新增的数据只能在用户库里查看，是否继续操作？");
const QString kNoRowHint = QStringLiteral("请选择要操作的数据条目！");

}  // namespace

// The captions given here are also lookup keys: applyRecordCommandStates finds its items through
// menuItem by their exact text and uses the result unchecked, so 新增, 修改, 复制新增 and 删除 must read the
// same in both places. Both menus must exist before any command state is applied. They are
// children of the window and are destroyed with it.
void MainWindow::buildMenus() {
    mainPopupMenu = new QMenu(QStringLiteral("菜单"), this);
    mainPopupMenu->setObjectName(QStringLiteral("MainPopupMenu"));
    // Passing this as the context object ends the connection along with the window. The handler
    // type is left open because each lambda has a type of its own.
    auto item = [this](QMenu* menu, const QString& caption, auto handler) {
        QAction* action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // The returned handler holds its own copy of the command, since it runs long after buildMenus
    // has returned.
    auto command = [](Command c) { return [c] { commands::run(c); }; };

    item(mainPopupMenu, QStringLiteral("新增"), [this] { addRecord(); });
    item(mainPopupMenu, QStringLiteral("修改"), [this] { editCurrentRecord(); });
    item(mainPopupMenu, QStringLiteral("复制新增"), [this] { copyRecord(); });
    mainPopupMenu->addSeparator();
    item(mainPopupMenu, QStringLiteral("删除"), [this] { deleteRecord(); });
    mainPopupMenu->addSeparator();
    item(mainPopupMenu, QStringLiteral("列调整"), command(Command::GridColumnLayout));
    mainPopupMenu->addSeparator();
    QMenu* system = mainPopupMenu->addMenu(QStringLiteral("系统操作"));
    item(system, QStringLiteral("备份数据"), command(Command::BackUpDatabase));
    item(system, QStringLiteral("恢复数据"), command(Command::RestoreDatabase));
    item(system, QStringLiteral("压缩数据库"), command(Command::CompactDatabase));
    system->addSeparator();
    item(system, QStringLiteral("系统设置"), command(Command::Settings));
    item(system, QStringLiteral("系统升级"), command(Command::Upgrade));
    item(mainPopupMenu, QStringLiteral("电器分类设置"), command(Command::CatalogList));
    QMenu* tips = mainPopupMenu->addMenu(QStringLiteral("维修小资识"));
    item(tips, QStringLiteral("各大维修网站"), command(Command::RepairWebSites));
    item(tips, QStringLiteral("色环电阻阻值"), command(Command::ColourCode));
    QMenu* help = mainPopupMenu->addMenu(QStringLiteral("帮助"));
    // The target is read at the click, so a later change of the link box is followed.
    item(help, QStringLiteral("访问Velmora"), [this] { link::open(超级链接框1->target()); });
    item(help, QStringLiteral("关于..."), command(Command::About));

    detailPopupMenu = new QMenu(QStringLiteral("显示"), this);
    detailPopupMenu->setObjectName(QStringLiteral("DetailPopupMenu"));
    item(detailPopupMenu, QStringLiteral("显示项目调整"), command(Command::DetailColumnLayout));
}

// Row 0 holds no record, so records start at row 1. The ID is taken from the last column, however
// many columns the library shows.
QString MainWindow::currentRecordId() const {
    const int row = 高级表格1->currentRow();
    // The upper row bound covers a current row left over after rows were taken out; the column
    // test keeps the read below from asking for column -1.
    if (row <= 0 || row >= 高级表格1->rowCount() || 高级表格1->columnCount() < 1) return QString();
    return 高级表格1->cellText(row, 高级表格1->columnCount() - 1);
}

// Reads the whole record anew by its ID and writes one entry per column definition, in the order
// the definitions come. With no current record the pane keeps its text.
void MainWindow::showRecordDetail() {
    const QString id = currentRecordId();
    if (id.isEmpty()) return;
    AppState& s = appState();
    ui::LongWork longWork;

    RecordSet record;
    // A table name cannot be a bound parameter, so it is joined into the text, while the ID is
    // bound.
    if (!record.open(QStringLiteral("select * from ") + s.recordTable + QStringLiteral(" where ID = ?"),
                     QVariantList{id}, s.db())) {
        reportDatabaseError(s.db(), s.recordTable);
        return;
    }
    if (record.rowCount() > 0) {
        record.nextRow();
        编辑框_详细信息->setText(QString());
        const QString libraryId = QString::number(s.currentLibraryId);
        const std::optional<QList<ColumnDefinition>> definitions = loadColumnDefinitions(
            s.db(), definition_condition::withToken(libraryId, QStringLiteral("XS"), true));
        // No value means the load failed; a loaded but empty list passes and leaves the pane
        // blank.
        if (!definitions) {
            reportDatabaseError(s.db(), QStringLiteral("dylm"));
            return;
        }
        QString detail;
        for (const ColumnDefinition& definition : *definitions) {
            const QString& column = definition.column;
            QString value = record.readText(column);
            QString separator = QStringLiteral(":");
            // A value holding the row mark is a sub-table packed into one field. Its rendered text
            // replaces it and starts on a line of its own: caption A with the plain value 5 gives
            // "A:5", a packed value gives "A:" with the table below.
            if (value.contains(packed::kRowMark)) {
                value = renderPackedSubTable(s.db(), this, 高级表格_明细, value, libraryId, column);
                separator = QStringLiteral(":\r\n");
            }
            detail += definition.caption + separator + value + QStringLiteral("\r\n");
        }
        // Both controls get the same text; layOutMainWindowGeometry gives them one and the same
        // rectangle.
        编辑框_详细信息->setText(detail);
        简单超文本框1->setContentText(detail);
    }
    record.close();
}

// Works the states out afresh from the library's KMC, the current row and the checked radio, and
// applies them before the menu opens so that it shows them. A KMC of -1 turns all four commands
// off.
void MainWindow::updateRecordCommands(int x, int y, int /*keys*/) {
    AppState& s = appState();
    const QString kmc =
        queryOneValue(s.db(), QStringLiteral("klb"), QStringLiteral("KMC"),
                      BoundCondition(QStringLiteral("ID = ?"), {QString::number(s.currentLibraryId)}));
    applyRecordCommandStates(recordCommandStates(kmc == QStringLiteral("-1"), 高级表格1->currentRow() > 0,
                                                 单选框_系统库->isChecked()));
    // A call with 0 for either coordinate only refreshes the states.
    if (x != 0 && y != 0) menu::popup(this, mainPopupMenu);
}

void MainWindow::applyRecordCommandStates(const RecordCommandStates& states) {
    超级按钮_新增->setEnabled(states.add);
    menuItem(QStringLiteral("新增"))->setEnabled(states.add);
    超级按钮_修改->setEnabled(states.edit);
    menuItem(QStringLiteral("修改"))->setEnabled(states.edit);
    超级按钮_复制->setEnabled(states.copy);
    menuItem(QStringLiteral("复制新增"))->setEnabled(states.copy);
    menuItem(QStringLiteral("删除"))->setEnabled(states.remove);
}

void MainWindow::clearListedRows() {
    // Row 0 stays, and currentRecordId then finds no record even if the grid still names an old
    // row as current.
    高级表格1->setRowCount(1);
    // The hit count was that of the rows taken out.
    标签_显示->setText(QString());
    编辑框_详细信息->setText(QString());
    简单超文本框1->setContentText(QString());
    applyRecordCommandStates(RecordCommandStates());
    stopPaging();
}

void MainWindow::stopPaging() {
    // showPreviousPage and showNextPage test this flag themselves, so paging stays blocked even
    // for a call that does not come from the disabled buttons.
    searchListed_ = false;
    超级按钮_上一条->setEnabled(false);
    超级按钮_下一条->setEnabled(false);
}

// The callers put the library and record into the app state first; only the mode goes along as an
// argument.
void MainWindow::openRecordEditor(const QString& mode) {
    commands::run(Command::EditRecord, mode);
}

void MainWindow::addRecord() {
    AppState& s = appState();
    s.editLibraryId = QString::number(s.currentLibraryId);
    // Cleared so that the ID of a record edited earlier does not stay behind.
    s.editRecordId = QString();
    openRecordEditor(QStringLiteral("新增"));
}

void MainWindow::editCurrentRecord() {
    const QString id = currentRecordId();
    if (id.isEmpty()) return;
    AppState& s = appState();
    s.editLibraryId = QString::number(s.currentLibraryId);
    s.editRecordId = id;
    openRecordEditor(QStringLiteral("修改"));
}

void MainWindow::copyRecord() {
    const QString id = currentRecordId();
    if (id.isEmpty()) {
        气球提示框1->show(mouse::x(), mouse::y(), kNoRowHint, -1);
        return;
    }
    if (单选框_系统库->isChecked() &&
        dialog::messageBox(kCopyQuestion, dialog::Buttons::YesNo) != dialog::Button::Yes)
        return;
    AppState& s = appState();
    s.editLibraryId = QString::number(s.currentLibraryId);
    s.editRecordId = id;
    // The source row may lie in the system or the user data, so the table in use is noted along
    // with the ID.
    s.editTable = s.recordTable;
    openRecordEditor(QStringLiteral("复制"));
}

// The record stays in its table: SC becomes '1', which drops it from the normal search and lets
// buildSearchCondition match it when recycleBin is true.
void MainWindow::deleteRecord() {
    const QString id = currentRecordId();
    if (id.isEmpty()) return;
    if (dialog::messageBox(kDeleteQuestion, dialog::Buttons::YesNo) != dialog::Button::Yes) return;
    AppState& s = appState();
    // Ended on every road: a flag that could not be committed (another
    // program still reading the file) is rolled back, not left pending.
    Transaction write(s.db());
    // The tests stop at the first failure: no update without a begun transaction, no commit after
    // a failed update.
    if (!write.begun() ||
        !s.db().execute(QStringLiteral("update ") + s.recordTable + QStringLiteral(" set SC = '1' where ID = ?"),
                        QVariantList{id}) ||
        !write.commit()) {
        write.rollBack();
        reportDatabaseError(s.db(), s.recordTable);
        return;
    }
    // Taken out only after the commit, so a failed delete leaves the row listed.
    高级表格1->deleteRow(高级表格1->currentRow());
}

// Searches level by level, the main menu and its submenus before the detail menu, and returns the
// first item whose whole text matches.
QAction* MainWindow::menuItem(const QString& caption) const {
    for (QMenu* top : {mainPopupMenu, detailPopupMenu}) {
        QList<QMenu*> menus{top};
        while (!menus.isEmpty()) {
            QMenu* menu = menus.takeFirst();
            for (QAction* action : menu->actions()) {
                // Submenus are queued before the caption test, and their titles are compared like
                // other items, so 系统操作 can be found too.
                if (action->menu()) menus << action->menu();
                if (!action->isSeparator() && action->text() == caption) return action;
            }
        }
    }
    return nullptr;
}

