/*
 * Turns a key into a section, a name and a default through one table, then reads or writes that
 * entry of the ini file. The integer and flag forms only convert text on top of readIni and
 * writeIni, so those two alone reach the file. The path is worked out again on each call, so a
 * path set at login counts from the next read or write.
 */
#include "app/ini_keys.h"

#include "app/app_state.h"
#include "platform/app_services.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace settings {

namespace {

struct Row {
    IniKey key;
    IniKeyInfo info;
};

// The one table of sys.ini keys.
const Row kIniKeys[] = {
    {IniKey::SplitterLeft, {"位置", "分割条", "600"}},
    {IniKey::SystemData, {"选项", "系统库", ""}},
    {IniKey::UserData, {"选项", "用户库", ""}},
    {IniKey::LibraryTab, {"库", "名称", ""}},
    {IniKey::DescendingOrder, {"其它", "排序(倒序)", ""}},
    {IniKey::SearchField, {nullptr, "搜索字段", "所有字段"}},
    {IniKey::LastDrawingFile, {"目录", "图片", ""}},
    {IniKey::CatalogNavigation, {"型号表选择", "项目", "0"}},
    {IniKey::MakerWebAddress, {"网站", "地址", ""}},
    {IniKey::MakerEmailAddress, {"网站", "邮箱", ""}},
    {IniKey::RestorePassword, {"维护", "恢复密码", "806"}},
};

// AppState.iniPath; before the login has set it, sys.ini in the run directory.
QString iniFile() {
    const QString& path = appState().iniPath;
    return path.isEmpty() ? app::runPath(QStringLiteral("sys.ini")) : path;
}

// A null section in the table gives way to the caller's: SearchField with section "12" is read
// under [12], while SplitterLeft stays under [位置] whatever is passed.
QString sectionOf(const IniKeyInfo& info, const QString& section) {
    return info.section ? QString::fromUtf8(info.section) : section;
}

}  // namespace

const IniKeyInfo& iniKeyInfo(IniKey key) {
    for (const Row& r : kIniKeys)
        if (r.key == key) return r.info;
    // Static because a reference to it is returned. Its section is empty but not null, so a key
    // without a row does not pick up the caller's section.
    static const IniKeyInfo none{"", "", ""};
    return none;
}

QString readIni(IniKey key, const QString& section) {
    const IniKeyInfo& info = iniKeyInfo(key);
    return ini::readValue(iniFile(), sectionOf(info, section), QString::fromUtf8(info.key),
                          QString::fromUtf8(info.defaultValue));
}

int readIniInt(IniKey key, const QString& section) { return text::toInt(readIni(key, section)); }

bool readIniFlag(IniKey key, const QString& section) { return text::isTrue(readIni(key, section)); }

bool writeIni(IniKey key, const QString& value, const QString& section) {
    const IniKeyInfo& info = iniKeyInfo(key);
    return ini::writeValue(iniFile(), sectionOf(info, section), QString::fromUtf8(info.key), value);
}

bool writeIniInt(IniKey key, int value, const QString& section) {
    return writeIni(key, QString::number(value), section);
}

bool writeIniFlag(IniKey key, bool on, const QString& section) {
    return writeIni(key, text::fromFlag(on), section);
}

}  // namespace settings
