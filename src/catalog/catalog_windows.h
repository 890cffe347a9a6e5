#pragma once
// The appliance catalog's windows: the list of one kind's entries with the
// roll-up menu of kinds, the editor of one entry, and the picker the record
// editor's 选择 button opens.
#include <QPoint>
#include <QPointer>
#include <QString>

#include "platform/controls.h"
#include "platform/grid.h"
#include "platform/rollup_menu.h"
#include "platform/window.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QMenu;
class QPushButton;

// Registers the catalog list and the picker with the main window's commands.
void registerCatalogCommands();

// Makes the first item whose text contains text (letter case counts) the
// current item; no item containing it leaves the current item unchanged.
void selectMatchingComboItem(ComboBox* combo, const QString& text);

class CatalogListWindow : public Window {
    Q_OBJECT
public:
    CatalogListWindow();
    ~CatalogListWindow() override;

    // The loaded list window, or nullptr.
    static CatalogListWindow* openWindow();

    void loadCatalogList();
    void chooseCatalogKind(int item);
    void addCatalogEntry();
    void editCatalogEntry();
    void deleteCatalogEntry();
    void printCatalogList();
    void popUpMoveMenu();
    void moveCatalogEntryUp();
    void moveCatalogEntryDown();

    // The kind the list shows as decimal text ("1001", ...; "0" when none).
    QString currentKind() const;
    QMenu* moveMenu() const { return MovePopupMenu; }

    RollupMenu* 卷帘式菜单1;
    Canvas* 画板2;
    StyledButton* 超级按钮_新增;
    StyledButton* 超级按钮_修改;
    StyledButton* 超级按钮_复制;
    QFrame* 图形按钮1;
    StyledButton* 超级按钮_看图;
    Panel* 外形框2;
    Label* 标签4;
    EditBox* 编辑框_搜索;
    StyledButton* 按钮_搜索;
    QCheckBox* 选择框1;
    Grid* 高级表格1;

protected:
    void onCreated() override;

private:
    void setUpCatalogListWindow();
    void openEditor(const QString& mode, const QString& entryId);
    // Exchanges rows upper and upper + 1; current is the row the cursor is on.
    void exchangeRows(int upper, int current, int partner);
    QMenu* MovePopupMenu = nullptr;
};

class CatalogEditorWindow : public Window {
    Q_OBJECT
public:
    CatalogEditorWindow();
    ~CatalogEditorWindow() override;

    void updateMnemonic();
    void searchBrandItem();
    void searchCategoryItem();
    void focusBrandCombo(int key);
    void focusCategoryCombo(int key);
    void saveCatalogEntry();
    void cancelCatalogEditor();

    AdvancedTabControl* 高级选择夹1;
    Label* 标签4;
    EditBox* 名称编辑框;
    Label* 标签1;
    EditBox* 助记符编辑框;
    Label* 标签3;
    EditBox* 备注编辑框;
    Label* 标签2;
    EditBox* 编辑框_品牌号;
    ComboBox* 品牌组合框;
    Label* 标签7;
    EditBox* 编辑框_类别号;
    ComboBox* 类别组合框;
    StyledButton* 超级按钮_保存;
    StyledButton* 超级按钮4;

protected:
    void onCreated() override;
    void onAboutToBeDestroyed() override;

private:
    void setUpCatalogEditor();
    void refreshCatalogListOnClose();
};

class CatalogPickerWindow : public Window {
    Q_OBJECT
public:
    CatalogPickerWindow();
    ~CatalogPickerWindow() override;

    void searchPickList();
    void acceptPick();
    void addCatalogEntryFromPicker();

    QPushButton* 按钮_选择;
    QPushButton* 按钮_新增;
    QGroupBox* 分组框1;
    Label* 标签3;
    EditBox* 名称编辑框;
    QPushButton* 按钮_查找;
    Grid* 高级表格1;

protected:
    void onCreated() override;

private:
    void setUpPickerWindow();
};

// Opens the list modally (the main popup's "电器分类设置").
void openCatalogList();
// Opens the picker modally on kind; the name comes back in AppState.pickedName.
void openCatalogPicker(const QString& kind);
// Opens the editor modally in mode ("新增" or "修改") with AppState's entry id and kind.
void openCatalogEditor(const QString& mode);
