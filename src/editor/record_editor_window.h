#pragma once
// The record editor: one record of a library added, modified or copied. Its
// four pages hold the field rows built from the library's column definitions,
// the pin or adjustment table, the drawing files and the remarks. The mode
// comes in the window's tag ("新增", "修改" or "复制"); the record's library,
// ID and source table in AppState.editLibraryId, editRecordId and editTable.
#include <QPushButton>
#include <QString>
#include <memory>
#include <optional>

#include "editor/record_packing.h"
#include "platform/clickable_label.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/make_control.h"
#include "platform/scroll_bar.h"
#include "platform/text_box.h"
#include "platform/window.h"

class RecordEditorWindow : public Window {
    Q_OBJECT
public:
    RecordEditorWindow();
    ~RecordEditorWindow() override;

    // Creation, layout, scrolling and closing.
    void prepareRecordEditor();
    void layOutRecordEditor();
    void resetEditTable();
    void scrollFieldPanel();
    // direction 1 scrolls towards the top of the list, anything else down.
    void scrollFieldPanelByWheel(int direction);
    void closeRecordEditor();

    // Field rows.
    void buildFieldEditors(const QString& libraryId);
    void placePickButton(QWidget* source);
    void pickCatalogName();
    void setFieldBoxHeight(QWidget* source);

    // Sub-tables and drawing files.
    void growSubTableRows(Grid* grid);
    void placeFileChooserButton();
    void chooseDrawingFile();

    // Saving.
    void saveRecord();

    // Controls (member name = object name).
    AdvancedTabControl* 高级选择夹1;
    Panel* 外形框_底;
    Panel* 外形框_活动;
    ClickableLabel* 标签1;
    TextBox* 编辑框1;
    StyledButton* 超级按钮_选择;
    ScrollBar* 多功能条2;
    AdvancedTabControl* 高级选择夹2;
    Grid* 高级表格_引脚;
    Label* 标签4;
    AdvancedTabControl* 高级选择夹3;
    Grid* 高级表格_文件;
    QPushButton* 按钮1;
    dialog::FileDialog 通用对话框1;
    TextBox* 编辑框2;
    QPushButton* 按钮_保存;
    QPushButton* 按钮_关闭;

protected:
    void onCreated() override;
    void onSizeChanged() override;
    void onAboutToBeDestroyed() override;

private:
    void buildControls();
    void connectHandlers();
    // Reads the record of modes "修改" and "复制"; false when the read failed
    // (its box shown and the window destroyed).
    bool readRecord();
    // The rows of the save; false when a step ended the save.
    bool checkPackedMarks();
    bool settleDrawingFiles();
    bool writeRecord();

    // What the two sub-table grids were filled from (modes "修改" and "复制",
    // a record found); saving writes an unchanged grid's stored text back.
    std::optional<record_editor::FilledSubTable> filledPins_;
    std::optional<record_editor::FilledSubTable> filledFiles_;

    std::unique_ptr<control::ControlTemplate<ClickableLabel>> labelTemplate_;
    std::unique_ptr<control::ControlTemplate<TextBox>> boxTemplate_;
};
