// The main window's frame: its controls, their handlers, creation and layout.
#include "browse/main_window.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>

#include "app/app_state.h"
#include "app/ini_keys.h"
#include "app/program.h"
#include "app/settings_list.h"
#include "browse/drawings.h"
#include "browse/main_window_logic.h"
#include "data/definitions.h"
#include "data/routines.h"
#include "platform/app_services.h"
#include "platform/files.h"
#include "platform/make_control.h"
#include "platform/text.h"

namespace {

// Builds the main window's controls and menus in the constructor, connects the controls to their
// handlers, and fills them once the window has been created. Creation picks the record table,
// makes one tab per library and ends with a single tab selection; creating_ keeps the tab signal
// quiet until then. Layout collects the controls' current rectangles, has new ones computed from
// the client size and the stored splitter place, and applies them. The splitter place therefore
// travels through sys.ini, not through a member.
const QString kNotice =
    QStringLiteral("本系统资料全部是网友提供或网络摘录，在使用前请测试数据的正确性！");

// A QPointer turns null by itself when the window is deleted, so callers get null rather than a
// dangling address. It is set in onCreated, not in the constructor.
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
    // The reader can often tell the size from the header alone. Formats that cannot give an
    // invalid size, and only then is the whole picture decoded.
    QSize size = reader.size();
    if (!size.isValid()) size = reader.read().size();
    return size.isValid() ? size : QSize(0, 0);
}

// A resource that cannot be opened gives an empty array, which pictureSize turns into 0 x 0.
QByteArray builtInBanner() {
    QFile resource(QStringLiteral(":/banner.gif"));
    if (!resource.open(QIODevice::ReadOnly)) return QByteArray();
    return resource.readAll();
}

}  // namespace

// The order matters: connectHandlers dereferences the controls, so buildControls has to run before
// it.
MainWindow::MainWindow() : Window(50, 50, 1096, 645) {
    buildControls();
    buildMenus();
    connectHandlers();
}

MainWindow::~MainWindow() = default;

// A window that exists but is not loaded counts as not open, so callers get null for it.
MainWindow* MainWindow::openWindow() {
    MainWindow* window = loadedWindow();
    return window && window->isLoaded() ? window : nullptr;
}

// Controls made inside a panel or canvas take coordinates relative to it. The rectangles given
// here are starting values; layOutMainWindow replaces many of them.
void MainWindow::buildControls() {
    高级选择夹_库 = control::make<AdvancedTabControl>(this, "高级选择夹_库", {8, 1, 296, 25});
    // Page 0 exists from the start with a blank caption, because setUpMainWindow writes the
    // overview library's name onto it instead of adding a page.
    高级选择夹_库->addPage(QString());

    外形框_搜索底 = control::make<Panel>(this, "外形框_搜索底", {2, 26, 837, 70});
    单选框_系统库 = control::make<QRadioButton>(外形框_搜索底, "单选框_系统库", {21, 12, 93, 20});
    单选框_系统库->setText(QStringLiteral("系统数据"));
    单选框_用户库 = control::make<QRadioButton>(外形框_搜索底, "单选框_用户库", {125, 12, 93, 20});
    单选框_用户库->setText(QStringLiteral("用户数据"));
    选择框_回收站 = control::make<QCheckBox>(外形框_搜索底, "选择框_回收站", {312, 12, 93, 20});
    选择框_回收站->setText(QStringLiteral("回收站"));
    标签1 = control::make<Label>(外形框_搜索底, "标签1", {16, 38, 66, 20});
    标签1->setText(QStringLiteral("搜索范围："));
    组合框2 = control::make<ComboBox>(外形框_搜索底, "组合框2", {66, 38, 110, 20});
    标签2 = control::make<Label>(外形框_搜索底, "标签2", {192, 38, 66, 20});
    标签2->setText(QStringLiteral("搜索内容："));
    编辑框_搜索 = control::make<EditBox>(外形框_搜索底, "编辑框_搜索", {242, 36, 294, 24});
    // The search box spans x 242 to 536 and this button 517 to 535. Being made after the box, it
    // is stacked above it and receives the clicks there.
    按钮_搜索 = control::make<StyledButton>(外形框_搜索底, "按钮_搜索", {517, 37, 18, 24});
    按钮_搜索->setCaption(QStringLiteral("立即搜索"));
    // The button is laid inside the search box's right end: too narrow for
    // its caption, so it shows a magnifier and keeps the caption as its tip.
    按钮_搜索->setIcon(pictures::magnifier());
    按钮_搜索->setToolButtonStyle(Qt::ToolButtonIconOnly);
    按钮_搜索->setToolTip(按钮_搜索->caption());
    按钮_搜索->setAutoRaise(true);
    图片框1 = control::make<PictureBox>(外形框_搜索底, "图片框1", {776, 8, 56, 24});

    画板2 = control::make<Canvas>(this, "画板2", {2, 96, 734, 25});
    超级按钮_新增 = control::make<StyledButton>(画板2, "超级按钮_新增", {9, 1, 48, 22});
    超级按钮_新增->setCaption(QStringLiteral("新增  "));
    超级按钮_修改 = control::make<StyledButton>(画板2, "超级按钮_修改", {68, 1, 48, 22});
    超级按钮_修改->setCaption(QStringLiteral("修改  "));
    超级按钮_复制 = control::make<StyledButton>(画板2, "超级按钮_复制", {128, 1, 48, 22});
    超级按钮_复制->setCaption(QStringLiteral("复制  "));
    图形按钮1 = control::make<QFrame>(画板2, "图形按钮1", {182, 1, 1, 24});
    图形按钮1->setFrameShape(QFrame::VLine);
    图形按钮1->setFrameShadow(QFrame::Sunken);
    超级按钮_看图 = control::make<StyledButton>(画板2, "超级按钮_看图", {200, 1, 48, 22});
    超级按钮_看图->setCaption(QStringLiteral("看图  "));

    高级表格1 = control::make<Grid>(this, "高级表格1", {0, 121, 344, 256});
    // The record list is for reading; records change in the editor only.
    高级表格1->setNewRowsReadOnly(true);
    分隔条1 = control::make<SplitterBar>(this, "分隔条1", {696, 120, 12, 80});
    编辑框_详细信息 = control::make<StyledEditBox>(this, "编辑框_详细信息", {864, 176, 64, 56});
    // The hypertext box lies over it and shows its text; hidden, it never
    // lays out a long detail text that nobody would see.
    编辑框_详细信息->setVisible(false);
    简单超文本框1 = control::make<HypertextBox>(this, "简单超文本框1", {776, 176, 72, 56});
    // Wrapped lines would break the aligned pin tables.
    简单超文本框1->setLineWrapMode(QPlainTextEdit::NoWrap);
    高级表格_明细 = control::make<Grid>(this, "高级表格_明细", {776, 248, 80, 56});
    高级表格_明细->setVisible(false);

    外形框_页底 = control::make<Panel>(this, "外形框_页底", {64, 520, 1000, 28});
    编辑框2 = control::make<EditBox>(外形框_页底, "编辑框2", {34, 4, 29, 20});
    // A placeholder until creation, when settings field 23 replaces it.
    编辑框2->setText(QStringLiteral("200"));
    标签_显示 = control::make<Label>(外形框_页底, "标签_显示", {85, 4, 234, 20});
    超级按钮_上一条 = control::make<StyledButton>(外形框_页底, "超级按钮_上一条", {336, 4, 60, 20});
    超级按钮_上一条->setCaption(QStringLiteral("上一页"));
    超级按钮_下一条 = control::make<StyledButton>(外形框_页底, "超级按钮_下一条", {392, 4, 60, 20});
    超级按钮_下一条->setCaption(QStringLiteral("下一页"));
    标签_提示 = control::make<Label>(外形框_页底, "标签_提示", {584, 8, 408, 16});

    // Stays hidden: its size is what carries the banner's natural size from setUpMainWindow to the
    // layout.
    画板1 = control::make<Canvas>(this, "画板1", {512, 232, 56, 32});
    画板1->setVisible(false);
    气球提示框1 = control::make<BalloonTip>(this, "气球提示框1");
    超级链接框1 = control::make<HyperlinkBox>(this, "超级链接框1");
    // The hidden link box only holds the address; a click on the banner picture opens this target.
    超级链接框1->setTarget(makerWebAddress());
    超级链接框1->setVisible(false);
}

void MainWindow::connectHandlers() {
    connect(高级选择夹_库, &AdvancedTabControl::pageChanged, this, [this](int) {
        // Creation selects the current page itself and then searches once.
        if (!creating_) selectLibraryTab();
    });
    connect(按钮_搜索, &QToolButton::clicked, this, [this] { runSearch(); });
    connect(编辑框_搜索, &EditBox::keyPressed, this, [this](int key) { searchOnEnter(key); });
    // clicked comes from user action, not from setChecked, so code can set the check box and the
    // radio buttons without starting these handlers.
    connect(选择框_回收站, &QCheckBox::clicked, this, [this] { toggleRecycleBin(); });
    connect(单选框_系统库, &QRadioButton::clicked, this, [this] { showSystemData(); });
    connect(单选框_用户库, &QRadioButton::clicked, this, [this] { showUserData(); });
    connect(组合框2, &ComboBox::listItemSelected, this, [this](int) { rememberSearchField(); });

    connect(超级按钮_上一条, &QToolButton::clicked, this, [this] { showPreviousPage(); });
    connect(超级按钮_下一条, &QToolButton::clicked, this, [this] { showNextPage(); });

    connect(高级表格1, &Grid::cursorMoved, this, [this](int, int) {
        // Raised before the detail is shown, so whatever showRecordDetail runs already sees the
        // new count.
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
    // The routine takes the ID from the grid's last column and the table from
    // AppState.recordTable, so that table must be the one the grid's rows came from.
    connect(超级按钮_看图, &QToolButton::clicked, this, [this] { viewRecordDrawings(this, 高级表格1); });
    connect(图片框1, &PictureBox::leftButtonPressed, this, [this] { link::open(超级链接框1->target()); });

    connect(分隔条1, &SplitterBar::dragged, this, [this](int newLeft) { moveSplitter(newLeft); });
}

void MainWindow::onCreated() {
    loadedWindow() = this;
    // Setting up lets events run, and one of them may delete this window. The guard keeps
    // creating_ from being written into freed memory.
    QPointer<MainWindow> self(this);
    creating_ = true;
    setUpMainWindow();
    if (self) creating_ = false;
}

// Handles pending events and tells whether the window survived them. On false the caller must
// return at once without touching a member.
bool MainWindow::letEventsRun() {
    QPointer<MainWindow> self(this);
    app::processEvents();
    return self && self->isLoaded();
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
        // The bytes are replaced as well as the shown picture, because they are measured below;
        // otherwise the box would get the built-in banner's size.
        banner = file::read(logo);
        图片框1->setPicture(banner);
    }

    编辑框2->setText(s.setting(settings::kRowsPerPage));
    // Text that does not parse as a page size leaves lastPageSize_ at its previous value.
    if (const auto size = parsePageSize(编辑框2->text())) lastPageSize_ = *size;
    applyGridFont();

    const QSize bannerSize = pictureSize(banner);
    control::move(画板1, std::nullopt, std::nullopt, bannerSize.width(), bannerSize.height());
    // Aligns the banner to the panel's right end. With the panel at x 2 and 837 wide, a banner 100
    // wide goes to 2 + 837 - 100 - 2 = 737 and ends at 837.
    control::place(图片框1, 外形框_搜索底->x() + 外形框_搜索底->width() - 画板1->width() - 2, 2,
                   画板1->width(), 画板1->height());
    图片框1->setAnimate(true);
    if (!letEventsRun()) return;

    标签_提示->setText(kNotice);
    // The 22 is wider than the 18-pixel button over the box's right end, which keeps typed text
    // from running under it.
    编辑框_搜索->setMargins(2, 22);
    编辑框_详细信息->setText(QString());

    // setChecked does not run the radio buttons' click handlers, so the table name is set here
    // alongside the button. Both must be settled before the tab selection at the end.
    if (settings::readIniFlag(settings::IniKey::SystemData)) {
        s.recordTable = QStringLiteral("qvsj");
        单选框_系统库->setChecked(true);
    } else {
        单选框_用户库->setChecked(true);
        s.recordTable = QStringLiteral("qvsj_yh");
    }

    // One tab per shown library; the overview library always takes the first.
    const std::optional<QList<Library>> libraries =
        loadLibraries(s.db(), BoundCondition(QStringLiteral("XT ='1' order by PX")));
    // Null means the query failed, unlike an empty list. The window then stays open with its blank
    // first tab, and no tab is selected.
    if (!libraries) {
        reportDatabaseError(s.db(), QStringLiteral("klb"));
        return;
    }
    for (const Library& library : *libraries) {
        const QString caption = QStringLiteral(" ") + library.name + QStringLiteral(" ");
        // With libraries A, overview, B in PX order, A becomes page 1, the overview goes to page 0
        // and B becomes page 2.
        int page = 0;
        if (library.isOverview())
            高级选择夹_库->setPageCaption(0, caption);
        else
            page = 高级选择夹_库->addPage(caption);
        // The library id is kept with the page because tab positions follow PX, not the ids.
        高级选择夹_库->setPageNumber(page, library.id);
    }

    高级选择夹_库->setCurrentPage(settings::readIniInt(settings::IniKey::LibraryTab));
    // Called explicitly since pageChanged is ignored while creating_ is set.
    selectLibraryTab();
}

// Covers the rows and columns the grid has at the moment of the call.
void MainWindow::applyGridFont() {
    const int size = text::toInt(appState().setting(settings::kGridFontSize));
    高级表格1->setFontSize(0, 0, 高级表格1->rowCount(), 高级表格1->columnCount(), size);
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
    // Read as input only: the search box's rectangle is not applied back below, while the button's
    // is.
    g.searchBox = 编辑框_搜索->geometry();
    g.searchButton = 按钮_搜索->geometry();
    g.notice = 标签_提示->geometry();
    // Until setUpMainWindow has measured the banner, this is the 56 x 32 the canvas was built
    // with.
    g.bannerSize = 画板1->size();

    // A stored place off the window is only kept inside it here, not
    // rewritten: a wider window later shows the place itself.
    const int splitterLeft = boundedSplitterLeft(settings::readIniInt(settings::IniKey::SplitterLeft),
                                                 clientWidth(), 分隔条1->width());
    g = layOutMainWindowGeometry(g, clientWidth(), clientHeight(), splitterLeft);

    auto apply = [](QWidget* c, const QRect& r) {
        // Width and height are passed rather than right and bottom, because QRect::right() is left
        // + width - 1: for left 0 and width 344 it gives 343.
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
    // Dragged past an edge, the bar stops where both panes stay usable, and
    // that place is what is stored.
    const int left = boundedSplitterLeft(newLeft, clientWidth(), 分隔条1->width());
    control::move(分隔条1, left);
    // Must come before the layout, which reads the splitter's place back from sys.ini; the other
    // way round, the layout would work from the old place.
    settings::writeIniInt(settings::IniKey::SplitterLeft, left);
    layOutMainWindow();
}
