/*
 * Builds the settings form, fills it from AppState's settings and the klb and xt tables, and keeps
 * the edits in the controls until they are saved or dropped. The constructor creates and connects
 * the controls; onCreated then fills the navigation list, the fields and the two grids in turn.
 * Moving the cursor in the navigation list selects the page through a page number held in a hidden
 * column. Both grids are read through the one shared record set in AppState, so one read must be
 * closed before the next begins. Moving a library only swaps grid rows, and the save later turns
 * row positions into the stored order.
 */
#include "config/settings_window.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include "app/app_state.h"
#include "app/widget_routines.h"
#include "data/database.h"
#include "data/subtables.h"
#include "platform/app_services.h"
#include "platform/dialogs.h"
#include "platform/make_control.h"
#include "platform/text.h"

namespace {

// The form's outer size is 605 x 424; the client area is that less a
// standard frame and caption bar.
constexpr int kClientWidth = 605 - 8;
constexpr int kClientHeight = 424 - 28;

const QString kCannotMove = QStringLiteral("无法移动了！");

// The title strip behind the page title: a soft gradient with a rule below.
QPixmap titlePicture(int width, int height) {
    // A new QPixmap has undefined content, so the gradient has to cover the full rectangle before
    // the rule is drawn.
    QPixmap picture(width, height);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, width, 0);
    gradient.setColorAt(0, QColor(0xC8, 0xDC, 0xF0));
    gradient.setColorAt(1, QColor(0xF4, 0xF8, 0xFC));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor(0x7A, 0x9C, 0xC4));
    // Coordinates count from 0: for a 460 by 27 picture the rule runs from (0, 26) to (459, 26).
    painter.drawLine(0, height - 1, width - 1, height - 1);
    return picture;
}

// A 2-pixel etched line under a heading.
QPixmap linePicture(int width) {
    // The grey line fills y 0 and the white one y 1, so together they cover both pixel rows and no
    // separate background fill is needed.
    QPixmap picture(width, 2);
    QPainter painter(&picture);
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawLine(0, 0, width - 1, 0);
    painter.setPen(Qt::white);
    painter.drawLine(0, 1, width - 1, 1);
    return picture;
}

// The width of 10 is provisional. The label is resized once it exists, because its own font
// decides how wide the caption is: a caption measuring 60 pixels gives a label 64 wide. A caption
// changed later would not resize it.
Label* makeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int height = 20) {
    auto* label = control::make<Label>(parent, name, {left, top, 10, height});
    label->setText(caption);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->resize(label->fontMetrics().horizontalAdvance(caption) + 4, height);
    return label;
}

// The same width goes to the control and its picture, so the line fills the control exactly.
Canvas* makeLine(QWidget* parent, const char* name, int left, int top, int width) {
    auto* line = control::make<Canvas>(parent, name, {left, top, width, 2});
    line->setPicture(linePicture(width));
    return line;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
    auto* button = control::make<QPushButton>(parent, name, place);
    button->setText(caption);
    return button;
}

}  // namespace

SettingsWindow::SettingsWindow() : Window(0, 0, kClientWidth, kClientHeight) {
    setObjectName(QStringLiteral("SettingsWindow"));
    setCaption(QStringLiteral("系统设置"));
    // Must run before connectHandlers, which passes these control pointers to connect while they
    // would otherwise still be unset.
    buildControls();
    connectHandlers();
    setCentredOverOwner(true);
}

void SettingsWindow::buildControls() {
    高级表格1 = control::make<Grid>(this, "高级表格1", {0, 8, 130, 352});
    // Column 0 shows the page caption and column 1 holds the page number.
    高级表格1->setColumnCount(2);
    高级表格1->setNewRowsReadOnly(true);
    画板1 = control::make<TextCanvas>(this, "画板1", {132, 8, 460, 27});
    画板1->setPicture(titlePicture(460, 27));
    高级选择夹1 = control::make<AdvancedTabControl>(this, "高级选择夹1", {132, 35, 460, 325});
    // The order here fixes the page indexes 0 to 3 used below and the navigation rows, which are
    // the index plus 1. The save also jumps to pages by that row number, so a page inserted in the
    // middle shifts all of them.
    for (const char* caption : {"其它设置", "登录设置", "单据设置", "详细设置"})
        高级选择夹1->addPage(QString::fromUtf8(caption));
    确定按钮1 = makeButton(this, "确定按钮1", QStringLiteral("确定"), {416, 364, 74, 26});
    取消按钮2 = makeButton(this, "取消按钮2", QStringLiteral("取消"), {512, 364, 74, 26});

    QWidget* other = 高级选择夹1->page(0);
    标签7 = makeLabel(other, "标签7", QStringLiteral("单位信息"), 8, 16, 16);
    画板2 = makeLine(other, "画板2", 68, 24, 350);
    标签1 = makeLabel(other, "标签1", QStringLiteral("单位名称："), 40, 40);
    单位名称编辑框 = control::make<EditBox>(other, "单位名称编辑框", {106, 40, 300, 20});
    标签2 = makeLabel(other, "标签2", QStringLiteral("单位地址："), 40, 64);
    地址编辑框 = control::make<EditBox>(other, "地址编辑框", {106, 64, 300, 20});
    标签5 = makeLabel(other, "标签5", QStringLiteral("联系电话："), 40, 88);
    电话编辑框 = control::make<EditBox>(other, "电话编辑框", {106, 88, 300, 20});
    // This box and the other hidden ones still carry settings: fillFields loads them and the save
    // reads them back. Removing one without changing the save would break that round trip.
    负责人编辑框 = control::make<EditBox>(other, "负责人编辑框", {96, 280, 44, 20});
    传真编辑框 = control::make<EditBox>(other, "传真编辑框", {56, 280, 44, 20});
    单位性质编辑框 = control::make<EditBox>(other, "单位性质编辑框", {16, 280, 44, 20});
    服务条款编辑框 = control::make<EditBox>(other, "服务条款编辑框", {136, 280, 52, 16});
    分组框1 = control::make<QGroupBox>(other, "分组框1", {184, 280, 204, 21});
    分组框1->setTitle(QStringLiteral("单据删改（重要设置，请慎重！）"));
    单据严管单选框 = control::make<QRadioButton>(分组框1, "单据严管单选框", {16, 24, 392, 16});
    单据严管单选框->setText(QStringLiteral("严管理模式，单据不可以删除（可以冲红），建议你更改为这种模式．"));
    // Both radio buttons have the group box as parent, which makes Qt treat them as exclusive:
    // checking one unchecks the other.
    单据宽管单选框 = control::make<QRadioButton>(分组框1, "单据宽管单选框", {16, 48, 400, 16});
    单据宽管单选框->setText(QStringLiteral("宽管理模式，单据可以删除，灵活但不利于管理．"));
    单据可以修改选择框 = control::make<QCheckBox>(分组框1, "单据可以修改选择框", {-36, 72, 476, 64});
    单据可以修改选择框->setText(text::plainLineBreaks(QStringLiteral(
        "业务单据允许修改\r\n\r\n这样可能会引起毛利核算出现差异，如果企业对毛利和价格核算的要求比较高，"
        "请不要使用这个功能．同时，允许单据修改也可能引起管理上的混乱．建议不要使用这个功能而用冲红单据的方式．")));
    标签22 = makeLabel(other, "标签22", QStringLiteral("其它设置"), 12, 136, 16);
    画板7 = makeLine(other, "画板7", 72, 144, 350);
    标签17 = makeLabel(other, "标签17", QStringLiteral("每页显示数"), 228, 165);
    页显编辑框 = control::make<EditBox>(other, "页显编辑框", {300, 165, 96, 20});
    标签13 = makeLabel(other, "标签13", QStringLiteral("表格字号"), 32, 168);
    字号组合框 = control::make<ComboBox>(other, "字号组合框", {104, 168, 88, 20});
    // Editable, so a stored size outside the four listed can still be shown and saved; NoInsert
    // keeps typed sizes out of the list.
    字号组合框->setEditable(true);
    字号组合框->setInsertPolicy(QComboBox::NoInsert);
    for (const char* size : {"10", "11", "12", "13"}) 字号组合框->addItem(QString::fromUtf8(size));
    标签23 = makeLabel(other, "标签23", QStringLiteral("存放图纸"), 12, 216, 16);
    画板8 = makeLine(other, "画板8", 72, 224, 350);
    标签24 = makeLabel(other, "标签24", QStringLiteral("路径："), 12, 245);
    备份编辑框 = control::make<EditBox>(other, "备份编辑框", {52, 245, 400, 20});
    // The path changes only through the folder button, which adds the trailing separator that
    // typed text might lack.
    备份编辑框->setReadOnly(true);
    {
        QPalette grey = 备份编辑框->palette();
        grey.setColor(QPalette::Base, QColor(0xE4, 0xE4, 0xE4));
        备份编辑框->setPalette(grey);
    }
    超级按钮1 = control::make<StyledButton>(other, "超级按钮1", {412, 269, 40, 20});
    超级按钮1->setCaption(QStringLiteral("..."));
    超级按钮1->setAutoRaise(false);

    // Hiding the group box hides the radio buttons and check box inside it as well, so they need
    // no entry of their own.
    for (QWidget* hidden : std::initializer_list<QWidget*>{标签2, 地址编辑框, 标签5, 电话编辑框, 负责人编辑框, 传真编辑框,
                                                           单位性质编辑框, 服务条款编辑框, 分组框1})
        hidden->setVisible(false);

    QWidget* login = 高级选择夹1->page(1);
    标签3 = makeLabel(login, "标签3", QStringLiteral("登录密码"), 8, 16, 16);
    画板3 = makeLine(login, "画板3", 68, 24, 350);
    标签4 = makeLabel(login, "标签4", QStringLiteral("旧密码"), 24, 48);
    旧密码编辑框 = control::make<EditBox>(login, "旧密码编辑框", {72, 48, 140, 20});
    标签6 = makeLabel(login, "标签6", QStringLiteral("新密码"), 24, 80);
    新密码编辑框 = control::make<EditBox>(login, "新密码编辑框", {72, 80, 140, 20});
    标签8 = makeLabel(login, "标签8", QStringLiteral("密码确认"), 24, 112);
    密码确认编辑框 = control::make<EditBox>(login, "密码确认编辑框", {72, 112, 140, 20});
    for (EditBox* box : {旧密码编辑框, 新密码编辑框, 密码确认编辑框}) box->setMasked(true);

    QWidget* libraries = 高级选择夹1->page(2);
    单据表格 = control::make<Grid>(libraries, "单据表格", {4, 11, 328, 298});
    上移按钮5 = makeButton(libraries, "上移按钮5", QStringLiteral("上移"), {344, 240, 88, 24});
    下移按钮4 = makeButton(libraries, "下移按钮4", QStringLiteral("下移"), {344, 272, 88, 24});
    单据新增按钮4 = makeButton(libraries, "单据新增按钮4", QStringLiteral("新增"), {348, 29, 88, 24});
    单据按钮5 = makeButton(libraries, "单据按钮5", QStringLiteral("修改"), {348, 61, 88, 24});
    按钮6 = makeButton(libraries, "按钮6", QStringLiteral("删除"), {348, 93, 88, 24});
    for (QWidget* hidden : std::initializer_list<QWidget*>{单据新增按钮4, 单据按钮5, 按钮6}) hidden->setVisible(false);

    详细表格 = control::make<Grid>(高级选择夹1->page(3), "详细表格", {4, 3, 448, 306});
}

void SettingsWindow::connectHandlers() {
    // The signal's arguments are not used; showSettingsPage asks the grid for its current row, so
    // it can also be called directly.
    connect(高级表格1, &Grid::cursorMoved, this, [this](int, int) { showSettingsPage(); });
    connect(上移按钮5, &QPushButton::clicked, this, [this] { moveLibraryRowUp(); });
    connect(下移按钮4, &QPushButton::clicked, this, [this] { moveLibraryRowDown(); });
    connect(超级按钮1, &QToolButton::clicked, this, [this] { chooseDrawingFolder(); });
    connect(取消按钮2, &QPushButton::clicked, this, [this] { cancelSettings(); });
    connect(确定按钮1, &QPushButton::clicked, this, [this] { saveSettings(); });
}

void SettingsWindow::onCreated() { setUpSettingsWindow(); }

// The navigation list needs the pages built by the constructor. The two grid fills must stay one
// after the other, because they share a record set.
void SettingsWindow::setUpSettingsWindow() {
    ui::LongWork longWork;
    buildSettingsNavigator();
    fillFields();
    fillLibraryList();
    fillOptionList();
}

void SettingsWindow::buildSettingsNavigator() {
    Grid* list = 高级表格1;
    list->setRowCount(1);
    list->setCell(0, 0, grid::Text, QStringLiteral(" ★系统设置★"));
    const int last = list->columnCount() - 1;
    // The stored number is i, counted from 1, while pages count from 0. With four pages the rows
    // are 1 to 4, and row 3 holds 3 and leads to page 2.
    for (int i = 1; i <= 高级选择夹1->pageCount(); ++i) {
        list->addRow();
        const int row = list->rowCount() - 1;
        list->setCell(row, 0, grid::Text, QStringLiteral("  ") + 高级选择夹1->pageCaption(i - 1));
        list->setCell(row, last, grid::Text, i);
    }
    list->applyHeaderOption(0, 0, 0, list->columnCount(), 1);
    // Width 0 keeps the page number readable by code but out of view.
    list->setColumnWidth(last, 0);
    list->setColumnWidth(0, list->width() - 4);
    list->setCurrentCell(1, 0);
    // The pages are switched from this list, so the page control shows no
    // strip of its own.
    高级选择夹1->setStripShown(false);
    // Called directly so that the first title and page appear without depending on a cursor
    // signal.
    showSettingsPage();
}

void SettingsWindow::showSettingsPage() {
    Grid* list = 高级表格1;
    const int row = list->currentRow();
    // The header row, or no row, leaves the present page and title standing.
    if (row < 1) return;
    // The old title must be wiped first, or the new text would be drawn over it.
    canvas::clear(画板1);
    canvas::writeText(画板1, 28, 7, list->cellText(row, 0));
    // Turns the number from the hidden column into a page index: the text "3" becomes 3 and
    // selects page 2.
    高级选择夹1->setCurrentPage(text::toInt(list->cellText(row, list->columnCount() - 1)) - 1);
}

// setting(n) counts from 1, while the save fills a list that counts from 0. The drawing folder is
// read as setting 17 here and written as values[16] there, so a field that moves has to be changed
// in both places with that offset.
void SettingsWindow::fillFields() {
    const AppState& s = appState();
    单位名称编辑框->setText(s.setting(1));
    地址编辑框->setText(s.setting(2));
    负责人编辑框->setText(s.setting(3));
    电话编辑框->setText(s.setting(4));
    传真编辑框->setText(s.setting(5));
    单位性质编辑框->setText(s.setting(6));
    备份编辑框->setText(s.setting(17));
    服务条款编辑框->setText(s.setting(12));
    页显编辑框->setText(s.setting(23));
    字号组合框->setEditText(s.setting(16));

    // The pair is derived from setting 20 alone: true checks the strict button, and anything else
    // checks the other. One of the two is therefore checked whatever the stored text is, although
    // the save writes a flag for both.
    const bool strict = text::isTrue(s.setting(20));
    单据严管单选框->setChecked(strict);
    单据宽管单选框->setChecked(!strict);
    单据可以修改选择框->setChecked(text::isTrue(s.setting(22)));
}

void SettingsWindow::fillLibraryList() {
    AppState& s = appState();
    // The zero-width last column keeps the klb ID with its row, so the save updates the right
    // library after rows have been exchanged.
    setUpGridColumns(this, 单据表格, 22, 1, {20, 30, 120, 120, 0},
                     {QString(), QStringLiteral("NO"), QStringLiteral("单据名称"), QStringLiteral("修改名称"),
                      QStringLiteral("ID")});
    // A reference to the shared record set, not a copy; nothing else may open it until the close
    // below.
    RecordSet& query = *s.sharedQuery;
    if (!query.open(QStringLiteral("select * from klb where KMC<> '-1'order by PX"), QVariantList(), s.db()))
        return;
    const int last = 单据表格->columnCount() - 1;
    while (query.nextRow()) {
        单据表格->addRow();
        const int row = 单据表格->rowCount() - 1;
        // The name goes in twice. Column 2 keeps it as loaded and column 3 is the one to edit, and
        // the save compares the two to find the names that were changed.
        单据表格->setCell(row, 2, grid::Text, query.readText(QStringLiteral("MC")));
        单据表格->setCell(row, 3, grid::Text, query.readText(QStringLiteral("MC")));
        单据表格->setCell(row, last, grid::Text, query.readText(QStringLiteral("ID")));
    }
    query.close();
    // Locks columns 0 to 2 and leaves the new name in column 3 editable. It has to follow the
    // loop, because the range ends at the last row present at that moment.
    单据表格->setReadOnly(0, 0, 单据表格->rowCount() - 1, 2, true);
}

void SettingsWindow::fillOptionList() {
    AppState& s = appState();
    setUpGridColumns(this, 详细表格, 22, 1, {280, 80, 0},
                     {QStringLiteral("名称"), QStringLiteral("设置内容"), QStringLiteral("ID")});
    // Makes the value column a check column, matching the cells that are set with grid::Check
    // below.
    详细表格->setColumnKind(1, grid::Check);
    RecordSet& query = *s.sharedQuery;
    if (!query.open(QStringLiteral("select * from xt where BH like '9997%' order by id "), QVariantList(), s.db()))
        return;
    const int last = 详细表格->columnCount() - 1;
    while (query.nextRow()) {
        const QString caption = query.readText(QStringLiteral("MC"));
        // A row without a caption is left out of the grid, and since the save goes by grid rows,
        // its stored value stays untouched.
        if (caption.isEmpty()) continue;
        详细表格->addRow();
        const int row = 详细表格->rowCount() - 1;
        详细表格->setCell(row, 0, grid::Text, caption);
        // Only a true XX1 sets the cell; otherwise it stays as addRow left it.
        if (text::isTrue(query.readText(QStringLiteral("XX1")))) 详细表格->setCell(row, 1, grid::Check, true);
        详细表格->setCell(row, last, grid::Text, query.readText(QStringLiteral("ID")));
    }
    query.close();
}

// Changes the grid only. From row 1 upwards there is nothing but the header, so the move is
// refused there; from row 2 the library takes place 1, which the save writes as its PX.
void SettingsWindow::moveLibraryRowUp() {
    const int r = 单据表格->currentRow();
    if (r <= 1) {
        dialog::messageBox(kCannotMove, dialog::Buttons::Ok);
        return;
    }
    单据表格->exchangeRows(r, r - 1);
}

void SettingsWindow::moveLibraryRowDown() {
    const int r = 单据表格->currentRow();
    // No current row (r <= 0) must not move the header row.
    if (r <= 0 || r >= 单据表格->rowCount() - 1) {
        dialog::messageBox(kCannotMove, dialog::Buttons::Ok);
        return;
    }
    单据表格->exchangeRows(r, r + 1);
}

void SettingsWindow::chooseDrawingFolder() {
    const QString folder = shell::chooseFolder(QStringLiteral("选择备份路径"));
    // An empty result means no folder was chosen, and the path already in the box is kept.
    if (folder.isEmpty()) return;
    备份编辑框->setText(folder + QDir::separator());
}

void SettingsWindow::cancelSettings() { destroyWindow(); }

// Creates a new window for each call, so the fields start from the current settings and not from
// edits dropped earlier.
void openSettingsWindow() {
    auto* window = new SettingsWindow;
    window->load(nullptr, true);
}
