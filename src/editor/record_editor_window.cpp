/*
 * Builds the editor's controls, fills them for the mode in the window's tag and lays them out
 * again when the window changes size. The constructor creates the controls and then connects them;
 * onCreated prepares the content and does the first layout. AppState carries what the steps share:
 * the library, record ID and table, and the field labels and editors that the reading loop pairs
 * by index. Reading a record also leaves a packed snapshot of both grids, which saving compares
 * with their later state.
 */
#include "editor/record_editor_window.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include "app/app_state.h"
#include "app/widget_routines.h"
#include "data/routines.h"
#include "data/subtables.h"

namespace {

// writeRecord compares the tag with its own copy of this text; the two must stay equal, or a new
// record would be updated instead of inserted.
const QString kAdding = QStringLiteral("新增");
const QString kModifying = QStringLiteral("修改");
const QString kCopying = QStringLiteral("复制");
const QString kSystemData = QStringLiteral("qvsj");
const QString kUserData = QStringLiteral("qvsj_yh");

// Widths and captions match by index. Column 0 has an empty caption and is left out when a grid is
// packed, so the seven pin columns store six cells a row.
struct Header {
    QList<int> widths;
    QStringList captions;
};

const Header kPinHeader{{5, 30, 80, 160, 80, 80, 70},
                        {QString(), QStringLiteral("脚号"), QStringLiteral("引脚标志"), QStringLiteral("引脚功能"),
                         QStringLiteral("正测电阻"), QStringLiteral("负测电阻"), QStringLiteral("工作电压")}};
const Header kAdjustmentHeader{{12, 130, 120, 120, 130},
                               {QString(), QStringLiteral("调整菜单"), QStringLiteral("调整项目"),
                                QStringLiteral("调整参数"), QStringLiteral("项目说明")}};
// Column 2 must stay the path: settleDrawingFiles reads it there and puts the copied file's path
// back into it.
const Header kNewFileHeader{{12, 130, 500}, {QString(), QStringLiteral("图纸名称"), QStringLiteral("图纸路径")}};

// The height of a sub-table row: the "..." button's place counts 24 pixels a row.
constexpr int kSubTableRowHeight = 24;

// Header and one empty data row, every cell editable.
void setUpEditableGrid(QWidget* window, Grid* grid, const Header& header) {
    setUpGridColumns(window, grid, 22, 2, header.widths, header.captions, false);
    grid->setReadOnly(0, 0, grid->rowCount(), grid->columnCount(), false);
}

}  // namespace

RecordEditorWindow::RecordEditorWindow() : Window(150, 100, 699, 507) {
    buildControls();
    connectHandlers();
}

RecordEditorWindow::~RecordEditorWindow() = default;

void RecordEditorWindow::buildControls() {
    using control::make;
    高级选择夹1 = make<AdvancedTabControl>(this, "高级选择夹1", {8, 8, 680, 424});
    for (const char* caption : {" 基础数据 ", " 引脚信息 ", " 外部文件 ", "  备注  "})
        高级选择夹1->addPage(QString::fromUtf8(caption));
    高级选择夹1->setCurrentPage(0);

    // Page 0: the field panel in its frame, and its scroll bar.
    QWidget* fieldsPage = 高级选择夹1->page(0);
    外形框_底 = make<Panel>(fieldsPage, "外形框_底", {2, 30, 574, 253});
    外形框_底->setFrameShape(QFrame::StyledPanel);
    外形框_底->setFrameShadow(QFrame::Sunken);
    外形框_活动 = make<Panel>(外形框_底, "外形框_活动", {2, 2, 568, 235});
    labelTemplate_ = std::make_unique<control::ControlTemplate<ClickableLabel>>(
        外形框_活动, QStringLiteral("标签1"), QRect(8, 0, 72, 22), [this](ClickableLabel* label) {
            label->setText(QStringLiteral("标签标签："));
            connect(label, &ClickableLabel::leftButtonPressed, this,
                    [this](ClickableLabel* source) { setFieldBoxHeight(source); });
        });
    标签1 = labelTemplate_->control();
    boxTemplate_ = std::make_unique<control::ControlTemplate<TextBox>>(
        外形框_活动, QStringLiteral("编辑框1"), QRect(80, 0, 200, 22), [this](TextBox* box) {
            connect(box, &TextBox::gotFocus, this, [this](TextBox* source) { placePickButton(source); });
            connect(box, &TextBox::wheelTurned, this,
                    [this](TextBox*, int direction) { scrollFieldPanelByWheel(direction); });
        });
    编辑框1 = boxTemplate_->control();
    // A child of the moving panel, so it travels with the field rows when they scroll.
    超级按钮_选择 = make<StyledButton>(外形框_活动, "超级按钮_选择", {452, 83, 48, 22});
    超级按钮_选择->setCaption(QStringLiteral("选择"));
    超级按钮_选择->setToolTip(QStringLiteral("请选择..."));
    超级按钮_选择->setAutoRaise(false);
    超级按钮_选择->hide();
    多功能条2 = make<ScrollBar>(fieldsPage, "多功能条2", {592, 32, 16, 351});
    多功能条2->setPosition(0);

    // Page 1: the pin or adjustment table.
    高级选择夹2 = make<AdvancedTabControl>(高级选择夹1->page(1), "高级选择夹2", {8, 32, 664, 272});
    高级表格_引脚 = make<Grid>(高级选择夹2, "高级表格_引脚", {8, 6, 648, 178});
    高级表格_引脚->setDataRowHeight(kSubTableRowHeight);
    标签4 = make<Label>(高级选择夹2, "标签4", {475, 200, 165, 20});
    标签4->setText(QStringLiteral("电阻：千欧    电压：伏特"));

    // Page 2: the drawing files.
    高级选择夹3 = make<AdvancedTabControl>(高级选择夹1->page(2), "高级选择夹3", {8, 32, 664, 272});
    高级表格_文件 = make<Grid>(高级选择夹3, "高级表格_文件", {8, 6, 648, 178});
    高级表格_文件->setDataRowHeight(kSubTableRowHeight);
    // A sibling of the file grid, not its child: it does not move when the grid's contents scroll,
    // so connectHandlers has it placed again on scrolling and column resizing.
    按钮1 = make<QPushButton>(高级选择夹3, "按钮1", {288, 208, 32, 20});
    按钮1->setText(QStringLiteral("..."));
    按钮1->hide();

    // Page 3: the remarks.
    编辑框2 = make<TextBox>(高级选择夹1->page(3), "编辑框2", {8, 32, 664, 184});
    编辑框2->setMultiLine(true);
    编辑框2->setScrollBars(TextBox::Vertical);

    按钮_保存 = make<QPushButton>(this, "按钮_保存", {512, 440, 75, 28});
    按钮_保存->setText(QStringLiteral("保存"));
    按钮_关闭 = make<QPushButton>(this, "按钮_关闭", {608, 440, 75, 28});
    按钮_关闭->setText(QStringLiteral("关闭"));
}

void RecordEditorWindow::connectHandlers() {
    connect(多功能条2, &ScrollBar::positionChanged, this, [this] { scrollFieldPanel(); });
    connect(按钮_关闭, &QPushButton::clicked, this, [this] { closeRecordEditor(); });
    connect(按钮_保存, &QPushButton::clicked, this, [this] { saveRecord(); });
    connect(超级按钮_选择, &QToolButton::clicked, this, [this] { pickCatalogName(); });
    connect(高级表格_引脚, &Grid::keyPressed, this, [this] { growSubTableRows(高级表格_引脚); });
    connect(高级表格_文件, &Grid::keyPressed, this, [this] { growSubTableRows(高级表格_文件); });
    connect(高级表格_文件, &Grid::cursorMoved, this, [this] { placeFileChooserButton(); });
    // The button follows its cell while the grid scrolls.
    QTableWidget* files = 高级表格_文件->table();
    connect(files->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFileChooserButton(); });
    connect(files->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFileChooserButton(); });
    connect(files->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeFileChooserButton(); });
    connect(按钮1, &QPushButton::clicked, this, [this] { chooseDrawingFile(); });
}

// A failed read destroys the window during preparation, so the layout runs only if the window is
// still loaded.
void RecordEditorWindow::onCreated() {
    prepareRecordEditor();
    // The first layout pass follows the creation, so the field rows are laid
    // out against the panel's design width and the panel then widens.
    if (isLoaded()) layOutRecordEditor();
}

void RecordEditorWindow::onSizeChanged() { layOutRecordEditor(); }

void RecordEditorWindow::onAboutToBeDestroyed() { resetEditTable(); }

void RecordEditorWindow::prepareRecordEditor() {
    AppState& s = appState();
    const QString mode = tag();

    // 1. Field rows.
    buildFieldEditors(s.editLibraryId);

    // 2. Caption.
    const QString name = queryOneValue(s.db(), QStringLiteral("klb"), QStringLiteral("MC"),
                                       BoundCondition(QStringLiteral("ID = ?"), {s.editLibraryId}));
    if (mode == kAdding || mode == kCopying)
        setCaption(QStringLiteral("资料新增——") + name);
    else if (mode == kModifying)
        setCaption(QStringLiteral("资料修改——") + name);

    // 3. The two inner holders have no page captions; nothing to set.

    // 4. The sub-table page by library.
    if (s.editLibraryId == QStringLiteral("3") || s.editLibraryId == QStringLiteral("4")) {
        const bool pins = s.editLibraryId == QStringLiteral("3");
        setUpEditableGrid(this, 高级表格_引脚, pins ? kPinHeader : kAdjustmentHeader);
        高级选择夹1->setPageLocked(1, false);
        高级选择夹1->setPageCaption(1, pins ? QStringLiteral(" 引脚信息 ") : QStringLiteral(" 调整数据 "));
        标签4->setVisible(pins);
    } else {
        // Locking also affects saving: checkPackedMarks and writeRecord skip a locked page 1, so
        // YJ is not written for these libraries.
        高级选择夹1->setPageLocked(1, true);
    }

    // 5. The file grid.
    setUpEditableGrid(this, 高级表格_文件, kNewFileHeader);

    // 6. The table rule: the system data are only ever read.
    if (s.editTable == kSystemData) {
        // A copy keeps the save button because step 8 redirects it to the user table; in the other
        // modes a save would write to the system table.
        if (mode != kCopying) 按钮_保存->setEnabled(false);
    } else if (s.editTable != kUserData) {
        // Any other name, the empty one included, becomes the user table, because writeRecord puts
        // this name straight into its SQL.
        s.editTable = kUserData;
    }

    // 7. The record of modes "修改" and "复制".
    if (mode == kModifying || mode == kCopying) {
        if (!readRecord()) return;
    }

    // 8. A copy is saved as a new record of the user data.
    if (mode == kCopying) {
        // The table may change only after the read: a copy of a system record is read from qvsj
        // but written to qvsj_yh.
        s.editTable = kUserData;
        // With this tag writeRecord inserts a new row and adds KID, instead of updating the record
        // that was copied.
        setTag(kAdding);
    }
}

// Also returns true when no row has the ID: the editors then stay as built and neither snapshot is
// set, so a later save packs the grids as they stand.
bool RecordEditorWindow::readRecord() {
    AppState& s = appState();
    RecordSet& record = *s.sharedQuery;
    const QString table = s.editTable == kSystemData ? kSystemData : kUserData;
    if (!record.open(QStringLiteral("select * from ") + table + QStringLiteral(" where ID = ?"),
                     QVariantList{s.editRecordId}, s.db())) {
        reportDatabaseError(s.db(), table);
        destroyWindow();
        return false;
    }
    if (record.rowCount() > 0) {
        record.nextRow();
        for (int i = 0; i < s.fieldLabels.size() && i < s.fieldEditors.size(); ++i) {
            // The shared record set stays on its row during these lookups, because queryOneValue
            // opens a record set of its own. The label's tag is the ID of its column definition.
            const QString column =
                queryOneValue(s.db(), QStringLiteral("dylm"), QStringLiteral("LM"),
                              BoundCondition(QStringLiteral("ID = ?"), {control::tag(s.fieldLabels[i])}));
            if (auto* box = qobject_cast<TextBox*>(s.fieldEditors[i].data()))
                box->setText(column.isEmpty() ? QString() : record.readText(column));
        }
        编辑框2->setText(record.readText(QStringLiteral("BZ")));
        const QString files = record.readText(QStringLiteral("WJM"));
        renderPackedSubTable(s.db(), this, 高级表格_文件, files, s.editLibraryId, QStringLiteral("WJM"));
        // One row means only the header, so an empty row is added to type in. packSubTable leaves
        // empty rows out, so this one does not reach the saved text.
        if (高级表格_文件->rowCount() == 1) 高级表格_文件->addRow();
        const QString pins = record.readText(QStringLiteral("YJ"));
        renderPackedSubTable(s.db(), this, 高级表格_引脚, pins, s.editLibraryId, QStringLiteral("YJ"));
        if (高级表格_引脚->rowCount() == 1) 高级表格_引脚->addRow();
        // Rendered rows are edited like the rows of a new record.
        for (Grid* grid : {高级表格_文件, 高级表格_引脚})
            grid->setReadOnly(1, 0, grid->rowCount(), grid->columnCount(), false);
        // A stored text the grid does not show whole (marks of one kind only,
        // text before the first row, short or empty rows) packs differently.
        filledFiles_ = record_editor::FilledSubTable{files, record_editor::packSubTable(高级表格_文件)};
        // Both snapshots have to follow the rendering; one taken earlier would differ from an
        // untouched grid, and the stored text would not be written back.
        filledPins_ = record_editor::FilledSubTable{pins, record_editor::packSubTable(高级表格_引脚)};
    }
    record.close();
    return true;
}

// The frame is placed first, as the scroll bar and the moving panel are sized from it. With a tab
// control 680 wide and a bar 16 wide, the frame becomes 680 - 16 - 2 = 662 wide and the panel 662
// - 5 = 657.
void RecordEditorWindow::layOutRecordEditor() {
    const QRect t = 高级选择夹1->geometry();
    const int s = 高级选择夹1->tabStripHeight();
    QWidget* f = 外形框_底;
    QWidget* b = 多功能条2;
    control::move(f, std::nullopt, t.top() + s - 2, t.width() - b->width() - 2, t.height() - s - 8);
    control::move(b, f->x() + f->width() + 1, f->y() - 3, std::nullopt, f->height() + 2);
    control::move(外形框_活动, std::nullopt, std::nullopt, f->width() - 5);
    control::move(高级选择夹2, 2, s + 5, t.width() - 5, t.height() - s - 15);
    control::move(高级表格_引脚, 0, 0, 高级选择夹2->width(), 高级选择夹2->height() - 标签4->height());
    control::move(标签4, std::nullopt, 高级表格_引脚->y() + 高级表格_引脚->height() + 2);
    control::move(编辑框2, 4, s + 5, t.width() - 10, t.height() - s - 10);
    control::move(高级选择夹3, 2, s + 5, t.width() - 5, t.height() - s - 15);
    control::move(高级表格_文件, 0, 0, 高级选择夹3->width(), 高级选择夹3->height());
    // The "..." button keeps to its cell when the grid has moved.
    if (!按钮1->isHidden()) placeFileChooserButton();
    按钮1->raise();
}

// Works from the absolute position, so repeating it changes nothing: position 0 puts the panel's
// top at 2, its starting place, and position 30 puts it at -28.
void RecordEditorWindow::scrollFieldPanel() { control::move(外形框_活动, std::nullopt, 2 - 多功能条2->position()); }

void RecordEditorWindow::scrollFieldPanelByWheel(int direction) {
    多功能条2->setPosition(多功能条2->position() + (direction == 1 ? -10 : 10));
    scrollFieldPanel();
}

void RecordEditorWindow::closeRecordEditor() { destroyWindow(); }

// The empty name left here becomes the user table in prepareRecordEditor if nothing sets it before
// the next opening. saveRecord compares editTable with recordTable, so it has to do that before it
// destroys the window.
void RecordEditorWindow::resetEditTable() { appState().editTable = QString(); }
