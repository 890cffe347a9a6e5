#include "browse/main_window.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>

#include "app/app_state.h"
#include "app/program.h"
#include "app/settings_list.h"
#include "browse/drawings.h"
#include "browse/main_window_logic.h"
#include "browse/result_page.h"
#include "data/routines.h"
#include "data/subtables.h"
#include "platform/app_services.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace {

// A small magnifier for the search button, drawn rather than shipped.
QIcon magnifierIcon() {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x33, 0x55, 0x88), 2));
    painter.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    painter.setPen(QPen(QColor(0x33, 0x55, 0x88), 2.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10, 10), QPointF(14, 14));
    return QIcon(picture);
}

const QString kAllFields = QStringLiteral("所有字段");
const QString kDeleteQuestion = QStringLiteral("确认真的要删除吗？");
const QString kCopyQuestion =
    QStringLiteral("系统库不能新增或编辑。复制新增的数据只能在用户库里查看，是否继续操作？");
const QString kNoRowHint = QStringLiteral("请选择要操作的数据条目！");
const QString kNotice =
    QStringLiteral("本系统资料全部是网友提供或网络摘录，在使用前请测试数据的正确性！");

QPointer<MainWindow>& loadedWindow() {
    static QPointer<MainWindow> window;
    return window;
}

// The natural size of a picture given by its bytes; 0 x 0 when it cannot be read.
QSize pictureSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return QSize(0, 0);
    QImageReader reader(&buffer);
    QSize size = reader.size();
    if (!size.isValid()) size = reader.read().size();
    return size.isValid() ? size : QSize(0, 0);
}

QByteArray builtInBanner() {
    QFile resource(QStringLiteral(":/banner.gif"));
    if (!resource.open(QIODevice::ReadOnly)) return QByteArray();
    return resource.readAll();
}

QString viewPattern(const QString& token) {
    return QStringLiteral("%,") + token + QStringLiteral(",%");
}

template <typename T>
T* named(T* control, const char* name) {
    control->setObjectName(QString::fromUtf8(name));
    return control;
}

}  // namespace

MainWindow::MainWindow() : Window(50, 50, 1096, 645) {
    buildControls();
    buildMenus();
    connectHandlers();
}

MainWindow::~MainWindow() = default;

MainWindow* MainWindow::openWindow() {
    MainWindow* window = loadedWindow();
    return window && window->isLoaded() ? window : nullptr;
}

void MainWindow::buildControls() {
    高级选择夹_库 = named(new AdvancedTabControl(this), "高级选择夹_库");
    control::place(高级选择夹_库, 8, 1, 296, 25);
    高级选择夹_库->addPage(QString());

    外形框_搜索底 = named(new Panel(this), "外形框_搜索底");
    control::place(外形框_搜索底, 2, 26, 837, 70);
    单选框_系统库 = named(new QRadioButton(QStringLiteral("系统数据"), 外形框_搜索底), "单选框_系统库");
    control::place(单选框_系统库, 21, 12, 93, 20);
    单选框_用户库 = named(new QRadioButton(QStringLiteral("用户数据"), 外形框_搜索底), "单选框_用户库");
    control::place(单选框_用户库, 125, 12, 93, 20);
    选择框_回收站 = named(new QCheckBox(QStringLiteral("回收站"), 外形框_搜索底), "选择框_回收站");
    control::place(选择框_回收站, 312, 12, 93, 20);
    标签1 = named(new Label(外形框_搜索底), "标签1");
    标签1->setText(QStringLiteral("搜索范围："));
    control::place(标签1, 16, 38, 66, 20);
    组合框2 = named(new ComboBox(外形框_搜索底), "组合框2");
    control::place(组合框2, 66, 38, 110, 20);
    标签2 = named(new Label(外形框_搜索底), "标签2");
    标签2->setText(QStringLiteral("搜索内容："));
    control::place(标签2, 192, 38, 66, 20);
    编辑框_搜索 = named(new EditBox(外形框_搜索底), "编辑框_搜索");
    control::place(编辑框_搜索, 242, 36, 294, 24);
    按钮_搜索 = named(new StyledButton(外形框_搜索底), "按钮_搜索");
    按钮_搜索->setCaption(QStringLiteral("立即搜索"));
    // The button is laid inside the search box's right end: too narrow for
    // its caption, so it shows a magnifier and keeps the caption as its tip.
    按钮_搜索->setIcon(magnifierIcon());
    按钮_搜索->setToolButtonStyle(Qt::ToolButtonIconOnly);
    按钮_搜索->setToolTip(按钮_搜索->caption());
    按钮_搜索->setAutoRaise(true);
    control::place(按钮_搜索, 517, 37, 18, 24);
    图片框1 = named(new PictureBox(外形框_搜索底), "图片框1");
    control::place(图片框1, 776, 8, 56, 24);

    画板2 = named(new Canvas(this), "画板2");
    control::place(画板2, 2, 96, 734, 25);
    超级按钮_新增 = named(new StyledButton(画板2), "超级按钮_新增");
    超级按钮_新增->setCaption(QStringLiteral("新增  "));
    control::place(超级按钮_新增, 9, 1, 48, 22);
    超级按钮_修改 = named(new StyledButton(画板2), "超级按钮_修改");
    超级按钮_修改->setCaption(QStringLiteral("修改  "));
    control::place(超级按钮_修改, 68, 1, 48, 22);
    超级按钮_复制 = named(new StyledButton(画板2), "超级按钮_复制");
    超级按钮_复制->setCaption(QStringLiteral("复制  "));
    control::place(超级按钮_复制, 128, 1, 48, 22);
    图形按钮1 = named(new QFrame(画板2), "图形按钮1");
    图形按钮1->setFrameShape(QFrame::VLine);
    图形按钮1->setFrameShadow(QFrame::Sunken);
    control::place(图形按钮1, 182, 1, 1, 24);
    超级按钮_看图 = named(new StyledButton(画板2), "超级按钮_看图");
    超级按钮_看图->setCaption(QStringLiteral("看图  "));
    control::place(超级按钮_看图, 200, 1, 48, 22);

    高级表格1 = named(new Grid(this), "高级表格1");
    control::place(高级表格1, 0, 121, 344, 256);
    // The record list is for reading; records change in the editor only.
    高级表格1->setNewRowsReadOnly(true);
    分隔条1 = named(new SplitterBar(this), "分隔条1");
    control::place(分隔条1, 696, 120, 12, 80);
    编辑框_详细信息 = named(new StyledEditBox(this), "编辑框_详细信息");
    control::place(编辑框_详细信息, 864, 176, 64, 56);
    简单超文本框1 = named(new HypertextBox(this), "简单超文本框1");
    // Wrapped lines would break the aligned pin tables.
    简单超文本框1->setLineWrapMode(QPlainTextEdit::NoWrap);
    control::place(简单超文本框1, 776, 176, 72, 56);
    高级表格_明细 = named(new Grid(this), "高级表格_明细");
    control::place(高级表格_明细, 776, 248, 80, 56);
    高级表格_明细->setVisible(false);

    外形框_页底 = named(new Panel(this), "外形框_页底");
    control::place(外形框_页底, 64, 520, 1000, 28);
    编辑框2 = named(new EditBox(外形框_页底), "编辑框2");
    编辑框2->setText(QStringLiteral("200"));
    control::place(编辑框2, 34, 4, 29, 20);
    标签_显示 = named(new Label(外形框_页底), "标签_显示");
    control::place(标签_显示, 85, 4, 234, 20);
    超级按钮_上一条 = named(new StyledButton(外形框_页底), "超级按钮_上一条");
    超级按钮_上一条->setCaption(QStringLiteral("上一页"));
    control::place(超级按钮_上一条, 336, 4, 60, 20);
    超级按钮_下一条 = named(new StyledButton(外形框_页底), "超级按钮_下一条");
    超级按钮_下一条->setCaption(QStringLiteral("下一页"));
    control::place(超级按钮_下一条, 392, 4, 60, 20);
    标签_提示 = named(new Label(外形框_页底), "标签_提示");
    control::place(标签_提示, 584, 8, 408, 16);

    画板1 = named(new Canvas(this), "画板1");
    control::place(画板1, 512, 232, 56, 32);
    画板1->setVisible(false);
    气球提示框1 = named(new BalloonTip(this), "气球提示框1");
    超级链接框1 = named(new HyperlinkBox(this), "超级链接框1");
    超级链接框1->setTarget(makerWebAddress());
    超级链接框1->setVisible(false);
}

void MainWindow::buildMenus() {
    mainPopupMenu = new QMenu(QStringLiteral("菜单"), this);
    mainPopupMenu->setObjectName(QStringLiteral("MainPopupMenu"));
    auto item = [this](QMenu* menu, const QString& caption, auto handler) {
        QAction* action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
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
    item(help, QStringLiteral("访问Velmora"), [this] { link::open(超级链接框1->target()); });
    item(help, QStringLiteral("关于..."), command(Command::About));

    detailPopupMenu = new QMenu(QStringLiteral("显示"), this);
    detailPopupMenu->setObjectName(QStringLiteral("DetailPopupMenu"));
    item(detailPopupMenu, QStringLiteral("显示项目调整"), command(Command::DetailColumnLayout));
}

void MainWindow::connectHandlers() {
    connect(高级选择夹_库, &AdvancedTabControl::pageChanged, this, [this](int) {
        // Creation selects the current page itself and then searches once.
        if (!creating_) selectLibraryTab();
    });
    connect(按钮_搜索, &QToolButton::clicked, this, [this] { runSearch(); });
    connect(编辑框_搜索, &EditBox::keyPressed, this, [this](int key) { searchOnEnter(key); });
    connect(选择框_回收站, &QCheckBox::clicked, this, [this] { toggleRecycleBin(); });
    connect(单选框_系统库, &QRadioButton::clicked, this, [this] { showSystemData(); });
    connect(单选框_用户库, &QRadioButton::clicked, this, [this] { showUserData(); });
    connect(组合框2, &ComboBox::listItemSelected, this, [this](int) { rememberSearchField(); });

    connect(超级按钮_上一条, &QToolButton::clicked, this, [this] { showPreviousPage(); });
    connect(超级按钮_下一条, &QToolButton::clicked, this, [this] { showNextPage(); });

    connect(高级表格1, &Grid::cursorMoved, this, [this](int, int) {
        ++cursorEvents_;
        showRecordDetail();
    });
    connect(高级表格1, &Grid::rightButtonPressed, this,
            [this](int x, int y, int keys) { updateRecordCommands(x, y, keys); });
    connect(编辑框_详细信息, &StyledEditBox::rightButtonPressed, this,
            [this](int, int) { menu::popup(this, detailPopupMenu); });
    connect(简单超文本框1, &HypertextBox::rightButtonPressed, this,
            [this](int, int) { menu::popup(this, detailPopupMenu); });

    connect(超级按钮_新增, &QToolButton::clicked, this, [this] { addRecord(); });
    connect(超级按钮_修改, &QToolButton::clicked, this, [this] { editCurrentRecord(); });
    connect(超级按钮_复制, &QToolButton::clicked, this, [this] { copyRecord(); });
    connect(超级按钮_看图, &QToolButton::clicked, this, [this] { viewRecordDrawings(this, 高级表格1); });
    connect(图片框1, &PictureBox::leftButtonPressed, this, [this] { link::open(超级链接框1->target()); });

    connect(分隔条1, &SplitterBar::dragged, this, [this](int newLeft) { moveSplitter(newLeft); });
}

void MainWindow::onCreated() {
    loadedWindow() = this;
    creating_ = true;
    setUpMainWindow();
    creating_ = false;
}

void MainWindow::onSizeChanged() { layOutMainWindow(); }

void MainWindow::setUpMainWindow() {
    AppState& s = appState();

    // The banner: the built-in animated picture, or the logo file when present.
    QByteArray banner = builtInBanner();
    图片框1->setPicture(banner);
    setCaption(QStringLiteral("Quillmark"));
    const QString logo = app::runDirectory() + QStringLiteral("/images/logo_qv.gif");
    if (file::exists(logo)) {
        banner = file::read(logo);
        图片框1->setPicture(banner);
    }

    编辑框2->setText(s.setting(settings::kRowsPerPage));
    if (const auto size = parsePageSize(编辑框2->text())) lastPageSize_ = *size;
    applyGridFont();

    const QSize bannerSize = pictureSize(banner);
    control::move(画板1, std::nullopt, std::nullopt, bannerSize.width(), bannerSize.height());
    control::place(图片框1, 外形框_搜索底->x() + 外形框_搜索底->width() - 画板1->width() - 2, 2,
                   画板1->width(), 画板1->height());
    图片框1->setAnimate(true);
    app::processEvents();

    标签_提示->setText(kNotice);
    编辑框_搜索->setMargins(2, 22);
    编辑框_详细信息->setText(QString());

    if (text::isTrue(ini::readValue(s.iniPath, QStringLiteral("选项"), QStringLiteral("系统库")))) {
        s.recordTable = QStringLiteral("qvsj");
        单选框_系统库->setChecked(true);
    } else {
        单选框_用户库->setChecked(true);
        s.recordTable = QStringLiteral("qvsj_yh");
    }

    // One tab per shown library; the overview library always takes the first.
    RecordSet& libraries = *s.sharedQuery;
    if (!libraries.open(QStringLiteral("select * from klb where XT ='1' order by PX"), QVariantList(),
                        s.db())) {
        reportDatabaseError(s.db(), QStringLiteral("klb"));
        return;
    }
    while (libraries.nextRow()) {
        const QString caption = QStringLiteral(" ") + libraries.readText(QStringLiteral("MC")) +
                                QStringLiteral(" ");
        const int id = libraries.readInt(QStringLiteral("ID"));
        int page = 0;
        if (libraries.readText(QStringLiteral("KMC")) == QStringLiteral("-1"))
            高级选择夹_库->setPageCaption(0, caption);
        else
            page = 高级选择夹_库->addPage(caption);
        高级选择夹_库->setPageNumber(page, id);
    }
    libraries.close();

    高级选择夹_库->setCurrentPage(
        text::toInt(ini::readValue(s.iniPath, QStringLiteral("库"), QStringLiteral("名称"))));
    selectLibraryTab();
}

void MainWindow::applyGridFont() {
    const int size = text::toInt(appState().setting(settings::kGridFontSize));
    高级表格1->setFontSize(0, 0, 高级表格1->rowCount(), 高级表格1->columnCount(), size);
}

// ---------------------------------------------------------------------------
// Search

void MainWindow::selectLibraryTab() {
    if (searching_) {
        tabChangeQueued_ = true;
        return;
    }
    runQueued(true);
}

void MainWindow::runSearch() {
    if (searching_) {
        searchQueued_ = true;
        return;
    }
    runQueued(false);
}

void MainWindow::runQueued(bool tabChange) {
    searching_ = true;
    for (;;) {
        if (tabChange)
            selectLibraryTabNow();
        else
            runSearchNow();
        // A tab change searches too, so it supersedes a queued plain search.
        if (tabChangeQueued_)
            tabChange = true;
        else if (searchQueued_)
            tabChange = false;
        else
            break;
        tabChangeQueued_ = false;
        searchQueued_ = false;
    }
    searching_ = false;
}

void MainWindow::selectLibraryTabNow() {
    AppState& s = appState();
    s.currentLibraryId = 高级选择夹_库->pageNumber(高级选择夹_库->currentPage());
    const QString id = QString::number(s.currentLibraryId);

    fillComboFromTable(s.db(), *s.sharedQuery, QStringLiteral("dylm"), 组合框2, QStringLiteral("SZMC"),
                       BoundCondition(QStringLiteral("KID = ? and XS like ?"), {id, viewPattern(id)}));
    组合框2->insertItemWithData(0, kAllFields, 0);
    app::processEvents();
    组合框2->setCurrentIndex(0);

    // A remembered field that names no item any more leaves "所有字段" current.
    const QString remembered = ini::readValue(s.iniPath, id, QStringLiteral("搜索字段"), kAllFields);
    const int index = 组合框2->findItem(remembered);
    if (index >= 0) 组合框2->setCurrentIndex(index);

    ini::writeValue(s.iniPath, QStringLiteral("库"), QStringLiteral("名称"),
                    QString::number(高级选择夹_库->currentPage()));
    runSearchNow();
}

void MainWindow::runSearchNow() {
    AppState& s = appState();
    s.searchClause = BoundCondition();
    const QString id = QString::number(s.currentLibraryId);

    BoundCondition columnsQuery(QStringLiteral("select * from dylm where KID = ? and XS like ?"),
                                {id, viewPattern(id)});
    const int index = 组合框2->currentIndex();
    if (index > 0) {
        columnsQuery.text += QStringLiteral(" and ID = ?");
        columnsQuery.values << QString::number(组合框2->itemDataInt(index));
    }
    QStringList columns;
    {
        RecordSet searchable;
        if (!searchable.open(columnsQuery.text, columnsQuery.values, s.db())) {
            reportDatabaseError(s.db(), QStringLiteral("dylm"));
            return;
        }
        while (searchable.nextRow()) columns << searchable.readText(QStringLiteral("LM"));
        searchable.close();
    }

    const bool descending = text::isTrue(
        ini::readValue(s.iniPath, QStringLiteral("其它"), QStringLiteral("排序(倒序)")));
    s.searchClause = buildSearchCondition(columns, 编辑框_搜索->text(), 选择框_回收站->isChecked(),
                                          s.currentLibraryId, descending);

    if (!loadLibraryColumns(高级选择夹_库->pageCaption(高级选择夹_库->currentPage()), this, 高级表格1,
                            &s.listFields, QStringLiteral("NO"), id))
        return;
    const BoundCondition clause = s.searchClause;
    loadResultPage(0, clause);
    applyGridFont();
    updateRecordCommands(0, 0, 0);
}

int MainWindow::loadLibraryColumns(const QString& libraryName, QWidget* window, Grid* grid,
                                   QStringList* outFields, const QString& firstCaption,
                                   const QString& viewKey) {
    AppState& s = appState();
    const QString libraryId =
        queryOneValue(s.db(), QStringLiteral("klb"), QStringLiteral("ID"),
                      BoundCondition(QStringLiteral("MC = ?"), {text::removeAllSpaces(libraryName)}));
    if (!text::greaterThanZero(text::toNumber(libraryId))) {
        dialog::messageBox(QStringLiteral("数据库查询失败！"));
        return 0;
    }

    RecordSet& definitions = *s.sharedQuery;
    if (!definitions.open(
            QStringLiteral("select * from dylm where KID = ? and XS like ? order by PX"),
            QVariantList{libraryId, viewPattern(viewKey)}, s.db())) {
        reportDatabaseError(s.db(), QStringLiteral("dylm"));
        return 0;
    }
    QStringList captions;
    QList<int> widths;
    QStringList fields;
    if (!firstCaption.isNull()) {
        captions << firstCaption;
        widths << 50;
        fields << QStringLiteral("ID");
    }
    while (definitions.nextRow()) {
        captions << definitions.readText(QStringLiteral("SZMC"));
        widths << text::toInt(definitions.readText(QStringLiteral("LK")));
        fields << definitions.readText(QStringLiteral("LM"));
    }
    definitions.close();
    captions << QStringLiteral("ID");
    widths << 0;
    fields << QStringLiteral("ID");

    s.gridFields = fields;
    if (outFields) *outFields = s.gridFields;
    setUpGridColumns(window, grid, 22, 1, widths, captions, false);
    app::processEvents();
    return 1;
}

void MainWindow::searchOnEnter(int key) {
    if (key == 13) runSearch();
}

void MainWindow::toggleRecycleBin() { runSearch(); }

void MainWindow::showSystemData() {
    AppState& s = appState();
    ini::writeValue(s.iniPath, QStringLiteral("选项"), QStringLiteral("系统库"),
                    text::fromFlag(单选框_系统库->isChecked()));
    ini::writeValue(s.iniPath, QStringLiteral("选项"), QStringLiteral("用户库"),
                    text::fromFlag(单选框_用户库->isChecked()));
    s.recordTable = QStringLiteral("qvsj");
    runSearch();
}

void MainWindow::showUserData() {
    AppState& s = appState();
    ini::writeValue(s.iniPath, QStringLiteral("选项"), QStringLiteral("用户库"),
                    text::fromFlag(单选框_用户库->isChecked()));
    ini::writeValue(s.iniPath, QStringLiteral("选项"), QStringLiteral("系统库"),
                    text::fromFlag(单选框_系统库->isChecked()));
    s.recordTable = QStringLiteral("qvsj_yh");
    runSearch();
}

void MainWindow::rememberSearchField() {
    AppState& s = appState();
    ini::writeValue(s.iniPath, QString::number(s.currentLibraryId), QStringLiteral("搜索字段"),
                    组合框2->currentText());
}

// ---------------------------------------------------------------------------
// Paging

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

// ---------------------------------------------------------------------------
// Detail pane and record commands

QString MainWindow::currentRecordId() const {
    const int row = 高级表格1->currentRow();
    if (row <= 0 || row >= 高级表格1->rowCount() || 高级表格1->columnCount() < 1) return QString();
    return 高级表格1->cellText(row, 高级表格1->columnCount() - 1);
}

void MainWindow::showRecordDetail() {
    const QString id = currentRecordId();
    if (id.isEmpty()) return;
    AppState& s = appState();
    ui::LongWork longWork;

    RecordSet record;
    if (!record.open(QStringLiteral("select * from ") + s.recordTable + QStringLiteral(" where ID = ?"),
                     QVariantList{id}, s.db())) {
        reportDatabaseError(s.db(), s.recordTable);
        return;
    }
    if (record.rowCount() > 0) {
        record.nextRow();
        编辑框_详细信息->setText(QString());
        const QString libraryId = QString::number(s.currentLibraryId);
        RecordSet definitions;
        if (!definitions.open(
                QStringLiteral("select * from dylm where KID = ? and XS like ? order by PX"),
                QVariantList{libraryId, viewPattern(QStringLiteral("XS"))}, s.db())) {
            reportDatabaseError(s.db(), QStringLiteral("dylm"));
            return;
        }
        QString detail;
        while (definitions.nextRow()) {
            const QString column = definitions.readText(QStringLiteral("LM"));
            QString value = record.readText(column);
            QString separator = QStringLiteral(":");
            if (value.contains(packed::kRowMark)) {
                value = renderPackedSubTable(s.db(), this, 高级表格_明细, value, libraryId, column);
                separator = QStringLiteral(":\r\n");
            }
            detail += definitions.readText(QStringLiteral("SZMC")) + separator + value +
                      QStringLiteral("\r\n");
        }
        definitions.close();
        编辑框_详细信息->setText(detail);
        简单超文本框1->setContent(text::toGbk(detail));
    }
    record.close();
}

void MainWindow::updateRecordCommands(int x, int y, int /*keys*/) {
    AppState& s = appState();
    const QString kmc =
        queryOneValue(s.db(), QStringLiteral("klb"), QStringLiteral("KMC"),
                      BoundCondition(QStringLiteral("ID = ?"), {QString::number(s.currentLibraryId)}));
    const RecordCommandStates states = recordCommandStates(
        kmc == QStringLiteral("-1"), 高级表格1->currentRow() > 0, 单选框_系统库->isChecked());

    超级按钮_新增->setEnabled(states.add);
    menuItem(QStringLiteral("新增"))->setEnabled(states.add);
    超级按钮_修改->setEnabled(states.edit);
    menuItem(QStringLiteral("修改"))->setEnabled(states.edit);
    超级按钮_复制->setEnabled(states.copy);
    menuItem(QStringLiteral("复制新增"))->setEnabled(states.copy);
    menuItem(QStringLiteral("删除"))->setEnabled(states.remove);

    if (x != 0 && y != 0) menu::popup(this, mainPopupMenu);
}

void MainWindow::openRecordEditor(const QString& mode) {
    commands::run(Command::EditRecord, mode);
}

void MainWindow::addRecord() {
    AppState& s = appState();
    s.editLibraryId = QString::number(s.currentLibraryId);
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
    s.editTable = s.recordTable;
    openRecordEditor(QStringLiteral("复制"));
}

void MainWindow::deleteRecord() {
    const QString id = currentRecordId();
    if (id.isEmpty()) return;
    if (dialog::messageBox(kDeleteQuestion, dialog::Buttons::YesNo) != dialog::Button::Yes) return;
    AppState& s = appState();
    if (!s.db().execute(QStringLiteral("update ") + s.recordTable +
                            QStringLiteral(" set SC = '1' where ID = ?"),
                        QVariantList{id})) {
        reportDatabaseError(s.db(), s.recordTable);
        return;
    }
    高级表格1->deleteRow(高级表格1->currentRow());
}

QAction* MainWindow::menuItem(const QString& caption) const {
    for (QMenu* top : {mainPopupMenu, detailPopupMenu}) {
        QList<QMenu*> menus{top};
        while (!menus.isEmpty()) {
            QMenu* menu = menus.takeFirst();
            for (QAction* action : menu->actions()) {
                if (action->menu()) menus << action->menu();
                if (!action->isSeparator() && action->text() == caption) return action;
            }
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Layout

void MainWindow::layOutMainWindow() {
    MainWindowGeometry g;
    g.splitter = 分隔条1->geometry();
    g.tabs = 高级选择夹_库->geometry();
    g.searchPanel = 外形框_搜索底->geometry();
    g.toolbar = 画板2->geometry();
    g.grid = 高级表格1->geometry();
    g.banner = 图片框1->geometry();
    g.detailEdit = 编辑框_详细信息->geometry();
    g.detailView = 简单超文本框1->geometry();
    g.footer = 外形框_页底->geometry();
    g.searchBox = 编辑框_搜索->geometry();
    g.searchButton = 按钮_搜索->geometry();
    g.notice = 标签_提示->geometry();
    g.bannerSize = 画板1->size();

    const int splitterLeft = text::toInt(ini::readValue(
        appState().iniPath, QStringLiteral("位置"), QStringLiteral("分割条"), QStringLiteral("600")));
    g = layOutMainWindowGeometry(g, clientWidth(), clientHeight(), splitterLeft);

    auto apply = [](QWidget* c, const QRect& r) {
        control::place(c, r.left(), r.top(), r.width(), r.height());
    };
    apply(分隔条1, g.splitter);
    apply(高级选择夹_库, g.tabs);
    apply(外形框_搜索底, g.searchPanel);
    apply(画板2, g.toolbar);
    apply(高级表格1, g.grid);
    apply(图片框1, g.banner);
    apply(编辑框_详细信息, g.detailEdit);
    apply(简单超文本框1, g.detailView);
    apply(外形框_页底, g.footer);
    apply(按钮_搜索, g.searchButton);
    apply(标签_提示, g.notice);
}

void MainWindow::moveSplitter(int newLeft) {
    control::move(分隔条1, newLeft);
    ini::writeValue(appState().iniPath, QStringLiteral("位置"), QStringLiteral("分割条"),
                    QString::number(newLeft));
    layOutMainWindow();
}
