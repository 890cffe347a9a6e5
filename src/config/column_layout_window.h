#pragma once
// The column layout window: the shown captions, widths, visibility and order
// of one library's column definitions, either for the main grid (the rows
// marked "*", the library's own view token) or for the detail pane (the rows
// marked "@", the token "XS"). The mode comes in through AppState's
// columnViewKey and columnLibraryId; "确定" writes every listed row in one
// batch, "取消" and the close box discard the edits.
#include <QString>

#include "platform/controls.h"
#include "platform/grid.h"
#include "platform/window.h"

class ColumnLayoutWindow : public Window {
    Q_OBJECT
public:
    ColumnLayoutWindow();

    // Handlers.
    // Created: resolves the library, sets the marker and loads the grid.
    void prepareColumnLayout();
    void loadColumnLayoutGrid();
    // "显示切换" and a double-click on the grid.
    void toggleColumnShown();
    // "修改名称" / "修改列宽": an input box for the current row's cell.
    void renameColumnCaption();
    void editColumnWidth();
    // "向上" / "向下".
    void moveColumnUp();
    void moveColumnDown();
    // "确定".
    void saveColumnLayout();

    Grid* 高级表格1;
    StyledButton* 超级按钮_向上;
    StyledButton* 超级按钮_向下;
    StyledButton* 超级按钮_切换;
    StyledButton* 超级按钮_修改名称;
    StyledButton* 超级按钮_修改列宽;
    StyledButton* 超级按钮_确定;
    StyledButton* 超级按钮_取消;

protected:
    void onCreated() override;

private:
    bool hasCurrentDataRow() const;
    void editCell(int column);
};

// The view-token list of a row after a save: with shown, marker is appended
// when missing; without, every occurrence of it is removed (left to right,
// without overlap). Other tokens stay as they are.
QString updatedViewTokens(const QString& tokens, const QString& marker, bool shown);

// Opens the window for the current library's grid columns ("列调整") or for
// its detail-pane lines ("显示项目调整").
void openGridColumnLayout();
void openDetailColumnLayout();
