#pragma once
// Every sys.ini key the program uses, in one table: section, key and default.
// Reads and writes go to AppState.iniPath (sys.ini in the run directory);
// before the login has set that path, to sys.ini in the run directory.
// A key whose section is a library id (the search field per library) takes
// that id as its section.
#include <QString>

namespace settings {

enum class IniKey {
    SplitterLeft,        // [位置] 分割条: the splitter's left edge
    SystemData,          // [选项] 系统库: "真" shows the system data qvsj
    UserData,            // [选项] 用户库: "真" shows the user data qvsj_yh
    LibraryTab,          // [库] 名称: index of the last library tab
    DescendingOrder,     // [其它] 排序(倒序): "真" lists by ID descending
    SearchField,         // [<library id>] 搜索字段: the chosen search field
    LastDrawingFile,     // [目录] 图片: the drawing file chosen last in the editor
    CatalogNavigation,   // [型号表选择] 项目: index of the catalog's last roll-up item
    MakerWebAddress,     // [网站] 地址: the maker's web address; empty opens nothing
    MakerEmailAddress,   // [网站] 邮箱: the maker's e-mail address; empty shows nothing
    RestorePassword,     // [维护] 恢复密码: what the restore prompt asks for
};

struct IniKeyInfo {
    const char* section;  // nullptr: the caller's section (a library id)
    const char* key;
    const char* defaultValue;
};

// The table entry of a key.
const IniKeyInfo& iniKeyInfo(IniKey key);

// The value in AppState.iniPath; the table's default when absent. section is
// used only by keys whose table section is nullptr.
QString readIni(IniKey key, const QString& section = QString());
int readIniInt(IniKey key, const QString& section = QString());
bool readIniFlag(IniKey key, const QString& section = QString());
// False when the file could not be written.
bool writeIni(IniKey key, const QString& value, const QString& section = QString());
bool writeIniInt(IniKey key, int value, const QString& section = QString());
bool writeIniFlag(IniKey key, bool on, const QString& section = QString());

}  // namespace settings
