/*
 * Builds two small information windows and the data they show. The constructors create the
 * controls and connect the clicks, while onCreated fills in what depends on application state: the
 * page to show, the two tables of the tips window, or the version line read from the database. The
 * texts come from plain functions that need no window, and the fill functions copy them into the
 * controls. The repair site list keeps each address only inside its row text, so a double click
 * takes the text apart again.
 */
#include "maintenance/reference_windows.h"

#include <QFile>
#include <QPixmap>

#include "app/app_state.h"
#include "app/ini_keys.h"
#include "app/program.h"
#include "data/routines.h"
#include "platform/controls.h"
#include "platform/data_table.h"
#include "platform/dialogs.h"
#include "platform/list_view.h"
#include "platform/make_control.h"
#include "platform/text.h"

namespace maintenance {

QStringList repairSiteEntries() {
    // The repair sites are found through a search for their name; the
    // makers' entries go to their own main sites.
    auto search = [](const QString& name) {
        // The name serves twice, as the visible label before the "-" and as the search term at the
        // end of the address.
        return name + QStringLiteral("-https://www.baidu.com/s?wd=") + name;
    };
    return {
        search(QStringLiteral("中国家电维修网")),
        search(QStringLiteral("中国精英家电维修网")),
        search(QStringLiteral("广东家电维修网")),
        search(QStringLiteral("温泉家电维修网")),
        search(QStringLiteral("福建家电维修网")),
        QStringLiteral("海尔集团-https://www.haier.com"),
        QStringLiteral("创维集团-https://www.skyworth.com"),
        QStringLiteral("TCL集团股份有限公司-https://www.tcl.com"),
        QStringLiteral("长虹科技-https://www.changhong.com"),
        search(QStringLiteral("新科电子股份有限公司")),
        search(QStringLiteral("熊猫电子")),
    };
}

// Read across the bands, a resistor marked 红 紫 橙 金 gives 2, 7, ×1000 and 5 percent, that is 27000
// ohms. The loop bounds below and the prepare call in fillColourCodeTable repeat the table's 15 by
// 5 size, so a new row or column has to be entered in all of them.
QList<ColourCodeCell> colourCodeCells() {
    // The table by rows; "" cells are not written.
    static const char* const kTable[15][5] = {
        {"", "第一环（点）", "第二环（点）", "第三环（点）", "第四环（点）"},
        {"", "阻值第一位数", "第二位数", "应乘倍数", "误   差"},
        {"黑", "－－", "0", "×1", ""},
        {"棕", "1", "1", "×10", ""},
        {"红", "2", "2", "×100", ""},
        {"橙", "3", "3", "×1000", ""},
        {"黄", "4", "4", "×10000", ""},
        {"绿", "5", "5", "×100000", ""},
        {"兰", "6", "6", "×1000000", ""},
        {"紫", "7", "7", "×10000000", ""},
        {"灰", "8", "8", "×100000000", ""},
        {"白", "9", "9", "×1000000000", ""},
        {"金", "－－", "－－", "×0.1", "－5％－＋5％"},
        {"银", "－－", "－－", "×0.01", "－10％－＋10％"},
        {"无色", "－－", "－－", "－－", "－20％－＋20％"},
    };
    QList<ColourCodeCell> out;
    auto add = [&](int row, int column) {
        // Callers count from 1 and the array from 0: add(3, 1) reads kTable[2][0], which is 黑.
        const QString t = QString::fromUtf8(kTable[row - 1][column - 1]);
        if (!t.isEmpty()) out.append({row, column, t});
    };
    // The band headings band by band, then the colours, then each band's column.
    for (int column = 2; column <= 5; ++column) {
        add(1, column);
        add(2, column);
    }
    // Starts at row 3 because rows 1 and 2 hold the band headings, already added above.
    for (int row = 3; row <= 15; ++row) add(row, 1);
    for (int column = 2; column <= 5; ++column)
        for (int row = 3; row <= 15; ++row) add(row, column);
    return out;
}

// Both values come from the same xt row through two separate queries. The separator is added in
// any case, so without that row the line is just the word between its spaces.
QString aboutVersionLine(Database& db) {
    const QString version = queryOneValue(db, QStringLiteral("xt"), QStringLiteral("1.41"),
                                          BoundCondition(QStringLiteral("BH='9999'")));
    const QString build = queryOneValue(db, QStringLiteral("xt"), QStringLiteral("bulid"),
                                        BoundCondition(QStringLiteral("BH='9999'")));
    return version + QStringLiteral(" Bulid  ") + build;
}

}  // namespace maintenance

using namespace maintenance;

// ---------------------------------------------------------------------------
// RepairTipsWindow: 522 x 451 with its frame.

RepairTipsWindow::RepairTipsWindow() : Window(0, 0, 514, 420) {
    选择夹1 = control::make<AdvancedTabControl>(this, "选择夹1", {0, 0, 512, 416});
    // The order of the two addPage calls fixes the page numbers: 0 is the site list and 1 the
    // colour code, as used by page() here and by setCurrentPage in onCreated.
    选择夹1->addPage(QStringLiteral("[维修网站]"));
    选择夹1->addPage(QStringLiteral("[色环电阻阻值]"));
    QWidget* sites = 选择夹1->page(0);
    QWidget* colours = 选择夹1->page(1);
    超级列表框1 = control::make<ListView>(sites, "超级列表框1", {16, 32, 480, 376});
    超级链接框1 = control::make<HyperlinkBox>(sites, "超级链接框1", {8, 16, 64, 16});
    // Stays hidden: openRepairSite only uses it to hold the target it is about to open.
    超级链接框1->setVisible(false);
    标签1 = control::make<Label>(colours, "标签1", {192, 24, 216, 24});
    表格1 = control::make<DataTable>(colours, "表格1", {8, 48, 496, 360});
    数据源1 = new DataSource(this);
    数据源1->setObjectName(QStringLiteral("数据源1"));
    // The table shows what the data source holds, so fillColourCodeTable writes its cells to 数据源1
    // and sets only the row and column sizes on 表格1.
    表格1->bind(数据源1);
    // The row number passed by the signal is ignored; openRepairSite asks the list for its current
    // row instead.
    connect(超级列表框1, &ListView::itemDoubleClicked, this, [this](int) { openRepairSite(this); });
}

void RepairTipsWindow::onCreated() {
    if (appState().tipsPage == QStringLiteral("网站")) {
        setCaption(QStringLiteral("维修网站"));
        选择夹1->setCurrentPage(0);
    } else {
        setCaption(QStringLiteral("色环电阻阻值"));
        选择夹1->setCurrentPage(1);
    }
    // Both pages are filled whichever one is shown first, so changing tabs needs no further
    // loading.
    fillRepairSiteList(this);
    fillColourCodeTable(this);
}

void fillRepairSiteList(RepairTipsWindow* w) {
    for (const QString& entry : repairSiteEntries()) w->超级列表框1->addItem(entry, 0);
}

void fillColourCodeTable(RepairTipsWindow* w) {
    // The size is set before the cells are written, since the cell positions run up to row 15 and
    // column 5.
    w->数据源1->prepare(15, 5, 2);
    w->标签1->setText(QStringLiteral("色环（点）电阻阻值表示法"));
    for (const ColourCodeCell& c : colourCodeCells()) w->数据源1->setCell(c.row, c.column, c.text);
    // The fifteen rows and five columns fit the table without scrolling.
    w->表格1->setRowHeights(23);
    // The widths add up to 492 of the table's 496 pixels, and fifteen rows of 23 make 345 of its
    // 360.
    w->表格1->setColumnWidths({70, 100, 100, 110, 112});
}

void openRepairSite(RepairTipsWindow* w) {
    const int index = w->超级列表框1->currentIndex();
    // A negative index means that no row is current, so there is nothing to open.
    if (index < 0) return;
    const QStringList pieces = text::split(w->超级列表框1->itemText(index), QStringLiteral("-"));
    if (pieces.size() < 2) return;
    w->超级链接框1->setTarget(pieces[1]);
    link::open(w->超级链接框1->target());
}

void openRepairTipsWindow() {
    auto* w = new RepairTipsWindow;
    w->setCentredOverOwner(true);
    w->load(nullptr, true);
}

// ---------------------------------------------------------------------------
// AboutWindow: 477 x 239 with its frame.

namespace {

QPixmap aboutPicture() {
    QPixmap picture;
    picture.load(QStringLiteral(":/maintenance/about.png"));
    return picture;
}

// Places a control of the canvas by its place in the window.
template <class T>
T* onCanvas(Canvas* canvas, const char* name, int left, int top, int width, int height) {
    // Child positions count from the canvas's own corner. With the canvas at (-2, 8), a label
    // meant for (152, 48) in the window is placed at (154, 40).
    return control::make<T>(canvas, name, {left - canvas->x(), top - canvas->y(), width, height});
}

}  // namespace

AboutWindow::AboutWindow() : Window(0, 0, 471, 210) {
    setCaption(QStringLiteral("关于..."));
    画板1 = control::make<Canvas>(this, "画板1", {-2, 8, 475, 168});
    画板1->setPicture(aboutPicture());
    标签4 = onCanvas<Label>(画板1, "标签4", 152, 48, 40, 16);
    标签4->setText(QStringLiteral("版本："));
    标签9 = onCanvas<Label>(画板1, "标签9", 194, 48, 176, 16);
    标签6 = onCanvas<Label>(画板1, "标签6", 152, 96, 40, 16);
    标签6->setText(QStringLiteral("网址："));
    超级链接框1 = onCanvas<HyperlinkBox>(画板1, "超级链接框1", 184, 96, 146, 16);
    标签7 = onCanvas<Label>(画板1, "标签7", 152, 120, 40, 16);
    标签7->setText(QStringLiteral("信箱："));
    超级链接框2 = onCanvas<HyperlinkBox>(画板1, "超级链接框2", 184, 120, 104, 16);
    透明标签1 = onCanvas<Label>(画板1, "透明标签1", 370, 144, 96, 16);
    透明标签1->setText(QStringLiteral("更新：2009.8.19"));
    标签8 = control::make<Label>(this, "标签8", {96, 178, 288, 16});
    标签8->setText(QStringLiteral("本资料库仅供家电维修人员参考使用"));
    标签8->setAlignment(Qt::AlignCenter);

    const QString web = makerWebAddress();
    超级链接框1->setTarget(web);
    超级链接框1->setText(web);
    const QString mail = settings::readIni(settings::IniKey::MakerEmailAddress);
    // Without a configured address the target stays empty instead of becoming a bare "mailto:".
    超级链接框2->setTarget(mail.isEmpty() ? QString() : QStringLiteral("mailto:") + mail);
    超级链接框2->setText(mail);
    for (HyperlinkBox* box : {超级链接框1, 超级链接框2}) {
        // A long address widens its box up to the picture's edge rather than
        // being cut off.
        const int wanted = box->fontMetrics().horizontalAdvance(box->text()) + 4;
        // The box never gets narrower than it was made. The web box starts at x 186 on a canvas
        // 475 wide, so it can grow from 146 to at most 475 - 186 - 8 = 281 pixels.
        box->resize(qBound(box->width(), wanted, 画板1->width() - box->x() - 8), box->height());
        // The pointer is captured by value because the loop variable is gone by the time of a
        // click; the target is read at the click.
        connect(box, &HyperlinkBox::leftButtonPressed, this, [box] { link::open(box->target()); });
    }
}

void AboutWindow::onCreated() { 标签9->setText(aboutVersionLine(appState().db())); }

void openAboutWindow() {
    auto* w = new AboutWindow;
    w->setCentredOverOwner(true);
    w->load(nullptr, true);
}
