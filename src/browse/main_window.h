#pragma once
// The program's working window: library tabs, the search panel, the toolbar,
// the paged record grid, the detail pane right of a draggable splitter and the
// page footer, with the record commands and the two popup menus.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/commands.h"
#include "data/database.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/window.h"

class QAction;
class QCheckBox;
class QFrame;
class QMenu;
class QRadioButton;
struct RecordCommandStates;

class MainWindow : public Window {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // The loaded main window, or nullptr.
    static MainWindow* openWindow();

    // Search and tabs.
    void selectLibraryTab();
    void runSearch();
    void searchOnEnter(int key);
    void toggleRecycleBin();
    void showSystemData();
    void showUserData();
    // Shows the record table of the checked radio and searches again.
    void showRecordTable(const QString& table);
    void rememberSearchField();
    // Sets up the grid's columns for the library whose klb ID is library; 1
    // when done, 0 when it failed (its message shown).
    int loadLibraryColumns(int library, QWidget* window, Grid* grid, QStringList* outFields,
                           const QString& firstCaption, const QString& viewKey);

    // Paging.
    void loadResultPage(int offset, const BoundCondition& clause);
    void showPreviousPage();
    void showNextPage();
    // The page size in use: the footer box's number when it is a positive
    // whole number, otherwise the last valid one (which the box shows again).
    int pageSize();

    // Detail pane and record commands.
    void showRecordDetail();
    void updateRecordCommands(int x, int y, int keys);
    void addRecord();
    void editCurrentRecord();
    void copyRecord();
    void deleteRecord();
    // Rewrites one grid row from the shown table after the record editor
    // saved: mode "新增" appends a row, any other mode rewrites the current one.
    void refreshRecordRow(const QString& recordId, const QString& mode);

    // Layout.
    void layOutMainWindow();
    void moveSplitter(int newLeft);

    // The record ID of the grid's current row; "" when there is no current row.
    QString currentRecordId() const;
    // A popup menu item by its caption (items of the submenus included).
    QAction* menuItem(const QString& caption) const;

    // Controls (member name = object name).
    AdvancedTabControl* 高级选择夹_库;
    Panel* 外形框_搜索底;
    QRadioButton* 单选框_系统库;
    QRadioButton* 单选框_用户库;
    QCheckBox* 选择框_回收站;
    Label* 标签1;
    ComboBox* 组合框2;
    Label* 标签2;
    EditBox* 编辑框_搜索;
    StyledButton* 按钮_搜索;
    PictureBox* 图片框1;
    Canvas* 画板2;
    StyledButton* 超级按钮_新增;
    StyledButton* 超级按钮_修改;
    StyledButton* 超级按钮_复制;
    QFrame* 图形按钮1;
    StyledButton* 超级按钮_看图;
    Grid* 高级表格1;
    SplitterBar* 分隔条1;
    StyledEditBox* 编辑框_详细信息;
    HypertextBox* 简单超文本框1;
    Grid* 高级表格_明细;
    Panel* 外形框_页底;
    EditBox* 编辑框2;
    Label* 标签_显示;
    StyledButton* 超级按钮_上一条;
    StyledButton* 超级按钮_下一条;
    Label* 标签_提示;
    Canvas* 画板1;
    BalloonTip* 气球提示框1;
    HyperlinkBox* 超级链接框1;
    dialog::FileDialog 通用对话框1;

    QMenu* mainPopupMenu;    // "菜单"
    QMenu* detailPopupMenu;  // "显示"

protected:
    void onCreated() override;
    void onSizeChanged() override;

private:
    void setUpMainWindow();
    void buildControls();
    void buildMenus();
    void connectHandlers();
    void openRecordEditor(const QString& mode);
    void applyRecordCommandStates(const RecordCommandStates& states);
    // Takes every record row out of the grid and the detail pane and turns
    // the record commands and the page buttons off: the rows listed are not
    // of the library or record table now current.
    void clearListedRows();
    // No page is turned to until a search lists its first page again: the
    // condition and columns are not those of the rows shown.
    void stopPaging();
    void applyGridFont();
    // Lets pending window events run. False when this window was destroyed
    // (or deleted) meanwhile: the caller then stops at once, touching no
    // member, and so does every caller up to the event that started it.
    bool letEventsRun();

    // Searches started while one is running (pending window events are let
    // run during a search) are queued and run once it ends.
    void runQueued(bool tabChange);
    void selectLibraryTabNow();
    void runSearchNow();
    // The steps of one search, up to its first page.
    void searchAndList();

    bool creating_ = false;
    bool searching_ = false;
    bool tabChangeQueued_ = false;
    bool searchQueued_ = false;
    // The last search listed its first page: the page buttons turn pages of
    // its condition and columns.
    bool searchListed_ = false;
    int lastPageSize_ = 200;
    int cursorEvents_ = 0;
};
