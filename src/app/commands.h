#pragma once
// The one registry of the main window's commands: its toolbar buttons and
// every popup-menu item that opens another window. A window's folder offers a
// registration routine; registerProgramCommands() (src/commands.cpp) calls
// each of them once at start-up. A command without a handler does nothing.
//
// Values go to the opened window through AppState (and its tag), as the
// record commands do: they write AppState.editLibraryId, editRecordId and
// editTable before running EditRecord with the mode.
#include <QString>
#include <functional>

enum class Command {
    EditRecord,          // 新增 / 修改 / 复制: argument "新增", "修改" or "复制"
    GridColumnLayout,    // "列调整"
    DetailColumnLayout,  // "显示项目调整"
    BackUpDatabase,      // "备份数据"
    RestoreDatabase,     // "恢复数据"
    CompactDatabase,     // "压缩数据库"
    Settings,            // "系统设置" (also the editor's question on a missing drawing folder)
    Upgrade,             // "系统升级"
    CatalogList,         // "电器分类设置"
    CatalogPicker,       // the editor's 选择 button: kind code "1001", "1002" or "1003"; the
                         // picked name comes back in AppState.pickedName
    RepairWebSites,      // "各大维修网站"
    ColourCode,          // "色环电阻阻值"
    About,               // "关于..."
};

namespace commands {

using Handler = std::function<void(const QString& argument)>;

// Registers (or with an empty handler removes) the command's handler.
void set(Command command, Handler handler);
// The same for a handler that takes no argument.
void set(Command command, std::function<void()> handler);
bool has(Command command);
// Runs the command's handler; false when none is registered.
bool run(Command command, const QString& argument = QString());
// Removes every handler (tests).
void clear();

}  // namespace commands
