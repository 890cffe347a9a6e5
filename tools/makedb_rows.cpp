#include "makedb_rows.h"

#include <set>

namespace makedb {

namespace {

// ---------------------------------------------------------------------------
// Libraries and their column definitions

struct Library {
    long long id;
    const char* name;
    const char* kmc;  // "-1" marks the overview library
    const char* shown;
    const char* order;
};

// The overview library takes the first tab whatever its order; the others
// follow by PX (integer affinity: 10 after 9).
const std::vector<Library> kLibraries = {
    {1, "资料总览", "-1", "1", "6"},
    {2, "故障检修", "0", "1", "2"},
    {3, "集成电路", "0", "1", "9"},
    {4, "总线调整", "0", "1", "10"},
    {5, "彩电机芯", "0", "1", "3"},
    {6, "元件代换", "0", "0", "5"},
};

struct Definition {
    int library;
    const char* column;   // LM
    const char* builtIn;  // MC
    const char* shown;    // SZMC
    const char* tokens;   // XS
    const char* marks;    // LPZ
    const char* width;    // LK
    const char* order;    // PX
    const char* height;   // DYXS
};

// XS: the library's own id lists a column in the grid, the search and the
// editor; XS lists it in the detail pane. LPZ: "*" grid and editor, "@" detail.
const std::vector<Definition> kDefinitions = {
    // Overview: the records of every library, with the library's name.
    {1, "KID", "所属库", "所属库", ",1,,XS,", "*@", "70", "1", "20"},
    {1, "XH", "型号", "型号", ",1,,XS,", "*@", "120", "2", "20"},
    {1, "PP", "品牌", "品牌", ",1,,XS,", "*@", "70", "3", "20"},
    {1, "LB", "类别", "类别", ",1,,XS,", "*@", "80", "4", "20"},
    {1, "JX", "机芯", "机芯", ",XS,", "*@", "80", "5", "20"},
    {1, "BZ", "备注", "备注", ",1,,XS,", "*@", "260", "6", "60"},
    // Repair cases.
    {2, "XH", "型号", "型号", ",2,,XS,", "*@", "110", "1", "20"},
    {2, "PP", "品牌", "品牌", ",2,,XS,", "*@", "60", "2", "20"},
    {2, "LB", "类别", "类别", ",2,,XS,", "*@", "70", "3", "20"},
    {2, "JX", "机芯", "机芯", ",2,,XS,", "*@", "80", "4", "20"},
    {2, "GZXX", "故障现象", "故障现象", ",2,,XS,", "*@", "220", "5", "40"},
    {2, "GZFX", "故障分析", "故障分析", ",2,,XS,", "*@", "260", "6", "60"},
    {2, "WXFF", "维修方法", "维修方法", ",2,,XS,", "*@", "300", "9", "60"},
    {2, "BZ", "备注", "备注", ",2,", "*@", "150", "10", "60"},
    {2, "WJM", "图纸", "图纸", ",XS,", "@", "0", "11", ""},
    // Integrated circuits: the pin table shows in the detail pane.
    {3, "XH", "型号", "型号", ",3,,XS,", "*@", "100", "1", "20"},
    {3, "LB", "类别", "类别", ",3,,XS,", "*@", "80", "2", "20"},
    {3, "GN", "功能", "功能", ",3,,XS,", "*@", "220", "3", "40"},
    {3, "PP", "品牌", "生产厂家", ",3,,XS,", "*@", "100", "4", "20"},
    {3, "FZ", "封装", "封装", ",3,,XS,", "*@", "80", "5", "20"},
    {3, "DHXH", "代换型号", "代换型号", ",3,,XS,", "*@", "140", "6", "20"},
    {3, "SYJX", "适用机型", "适用机型", ",3,,XS,", "*@", "160", "7", "40"},
    {3, "BZ", "备注", "备注", ",3,,XS,", "*@", "160", "8", "60"},
    {3, "YJ", "引脚数据", "引脚数据", ",XS,", "@", "", "9", ""},
    {3, "WJM", "图纸", "图纸", ",XS,", "@", "0", "10", ""},
    // Bus adjustment: the adjustment table shows in the detail pane.
    {4, "XH", "型号", "机型", ",4,,XS,", "*@", "110", "1", "20"},
    {4, "PP", "品牌", "品牌", ",4,,XS,", "*@", "60", "2", "20"},
    {4, "LB", "类别", "类别", ",4,", "*@", "70", "3", "20"},
    {4, "JX", "机芯", "机芯", ",4,,XS,", "*@", "90", "4", "20"},
    {4, "JRFF", "进入方法", "进入方法", ",4,,XS,", "*@", "300", "5", "60"},
    {4, "TCFF", "退出方法", "退出方法", ",4,,XS,", "*@", "160", "6", "40"},
    {4, "BZ", "备注", "备注", ",4,,XS,", "*@", "160", "7", "60"},
    {4, "YJ", "调整数据", "调整数据", ",XS,", "@", "0", "8", ""},
    // Colour-TV chassis.
    {5, "JX", "机芯", "机芯", ",5,,XS,", "*@", "90", "1", "20"},
    {5, "PP", "品牌", "品牌", ",5,,XS,", "*@", "60", "2", "20"},
    {5, "XH", "型号", "适用机型", ",5,,XS,", "*@", "110", "3", "20"},
    {5, "ZXP", "主芯片", "主芯片", ",5,,XS,", "*@", "100", "4", "20"},
    {5, "KGDY", "开关电源", "电源芯片", ",5,,XS,", "*@", "100", "5", "20"},
    {5, "CCQ", "存储器", "存储器", ",5,,XS,", "*@", "80", "6", "20"},
    {5, "LB", "类别", "类别", ",5,", "*", "0", "7", "20"},
    {5, "BZ", "备注", "备注", ",5,,XS,", "*@", "300", "8", "60"},
    {5, "WJM", "图纸", "图纸", ",XS,", "@", "0", "9", ""},
    // Part substitution (not shown as a tab).
    {6, "XH", "型号", "型号", ",6,,XS,", "*@", "100", "1", "20"},
    {6, "LB", "类别", "类别", ",6,,XS,", "*@", "90", "2", "20"},
    {6, "DHXH", "代换型号", "代换型号", ",6,,XS,", "*@", "200", "3", "40"},
    {6, "CS", "主要参数", "主要参数", ",6,,XS,", "*@", "200", "4", "40"},
    {6, "PP", "品牌", "品牌", ",6,,XS,", "*@", "90", "5", "20"},
    {6, "BZ", "备注", "备注", ",6,,XS,", "*@", "160", "6", "60"},
};

// The columns every record table has before the defined ones.
const std::vector<std::string> kBaseColumns = {"KID", "SC", "XH", "PP", "LB", "YJ", "WJM", "BZ"};

// ---------------------------------------------------------------------------
// Settings and system rows

// The settings text: 24 fields, each followed by "┞".
std::string settingsText() {
    const std::vector<std::string> fields = {
        "宏达家电维修服务部",                                               // 1 unit name
        "江苏省南京市玄武区中山路118号",                                    // 2 address
        "王建国",                                                         // 3 person in charge
        "025-84561234",                                                   // 4 phone
        "025-84561235",                                                   // 5 fax
        "个体",                                                           // 6 nature of the unit
        "机号天数编辑框.内容",                                              // 7
        "回访时限编辑框.内容",                                              // 8
        "回访问题1编辑框.内容",                                             // 9
        "回访问题2编辑框.内容",                                             // 10
        "回访问题3编辑框.内容",                                             // 11
        "保修期内免费维修，人为损坏及进水除外；更换的元件保修三个月。",           // 12 service terms
        "到文本 (模糊查询选择框.选中)",                                      // 13
        "到文本 (输入发件日期选择框.选中)",                                  // 14
        "c",                                                              // 15
        "12",                                                             // 16 grid font size
        "",                                                               // 17 drawing folder: not set
        "到文本 (起用来电选择框.选中)",                                      // 18
        "电话线路类型列表框.取项目文本 (电话线路类型列表框.现行选中项)",          // 19
        "真",                                                             // 20 strict mode
        "假",                                                             // 21 loose mode
        "真",                                                             // 22 records modifiable
        "200",                                                            // 23 rows per page
        " 到文本 (受理员不选择框.选中)",                                     // 24
    };
    std::string text;
    for (const std::string& f : fields) text += f + "┞";
    return text;
}

// ---------------------------------------------------------------------------
// Appliance catalog

struct CatalogEntry {
    const char* name;
    const char* mnemonic;
    const char* remark;
    const char* brand;     // models only
    const char* category;  // models only
    int order;             // 0: never moved, PX stays unset
    bool deleted;
};

const std::vector<CatalogEntry> kBrands = {
    {"长虹", "CH", "国产品牌", "", "", 1, false},   {"康佳", "KJ", "国产品牌", "", "", 2, false},
    {"TCL", "TCL", "国产品牌", "", "", 3, false},  {"海信", "HX", "国产品牌", "", "", 4, false},
    {"创维", "CW", "国产品牌", "", "", 5, false},   {"海尔", "HE", "国产品牌", "", "", 6, false},
    {"厦华", "XH", "", "", "", 7, false},          {"金星", "JX", "", "", "", 8, false},
    {"熊猫", "XM", "", "", "", 9, false},          {"乐华", "LH", "", "", "", 10, false},
    {"格力", "GL", "空调", "", "", 11, false},      {"美的", "MD", "", "", "", 12, false},
    {"志高", "ZG", "空调", "", "", 0, false},       {"奥克斯", "AKS", "空调", "", "", 0, false},
    {"容声", "RS", "冰箱", "", "", 0, false},       {"新飞", "XF", "冰箱", "", "", 0, false},
    {"小天鹅", "XTE", "洗衣机", "", "", 0, false},  {"荣事达", "RSD", "", "", "", 0, false},
    {"格兰仕", "GLS", "微波炉", "", "", 0, false},  {"苏泊尔", "SBE", "", "", "", 0, false},
    {"九阳", "JY", "", "", "", 0, false},          {"步步高", "BBG", "", "", "", 0, false},
    {"新科", "XK", "", "", "", 0, false},          {"三星", "SX", "合资品牌", "", "", 0, false},
    {"飞利浦", "FLP", "合资品牌", "", "", 0, false}, {"索尼", "SN", "进口品牌", "", "", 0, false},
    {"松下", "SX", "进口品牌", "", "", 0, false},   {"东芝", "DZ", "进口品牌", "", "", 0, false},
    {"夏普", "XP", "进口品牌", "", "", 0, false},   {"LG", "LG", "进口品牌", "", "", 0, false},
};

const std::vector<CatalogEntry> kCategories = {
    {"彩电", "CD", "显像管电视", "", "", 1, false},  {"液晶电视", "YJDS", "", "", "", 2, false},
    {"空调", "KT", "", "", "", 3, false},           {"冰箱", "BX", "", "", "", 4, false},
    {"洗衣机", "XYJ", "", "", "", 5, false},        {"微波炉", "WBL", "", "", "", 6, false},
    {"电磁炉", "DCL", "", "", "", 7, false},        {"DVD", "DVD", "影碟机", "", "", 8, false},
    {"显示器", "XSQ", "", "", "", 9, false},        {"热水器", "RSQ", "", "", "", 10, false},
    {"音响", "YX", "", "", "", 0, false},           {"电饭煲", "DFB", "", "", "", 0, false},
};

const std::vector<CatalogEntry> kModelsInCatalog = {
    {"SF2111", "SF2111", "CH-16机芯", "长虹", "彩电", 0, false},
    {"SF2515", "SF2515", "CH-16机芯", "长虹", "彩电", 0, false},
    {"PF2939", "PF2939", "CN-18机芯", "长虹", "彩电", 0, false},
    {"SF2199", "SF2199", "CH-13机芯", "长虹", "彩电", 0, false},
    {"H2158K", "H2158K", "", "长虹", "彩电", 0, true},
    {"LT3212", "LT3212", "", "长虹", "液晶电视", 0, false},
    {"P2171", "P2171", "SA-6机芯", "康佳", "彩电", 3, false},
    {"T2168K", "T2168K", "", "康佳", "彩电", 1, false},
    {"P29SK077", "P29SK077", "", "康佳", "彩电", 2, false},
    {"王牌AT2565B", "WPAT2565B", "S22机芯", "TCL", "彩电", 0, false},
    {"NT25C41", "NT25C41", "NX56机芯", "TCL", "彩电", 0, false},
    {"L32E09", "L32E09", "", "TCL", "液晶电视", 0, false},
    {"TC2175GF", "TC2175GF", "", "海信", "彩电", 0, false},
    {"TLM3201", "TLM3201", "", "海信", "液晶电视", 0, false},
    {"21ND9000", "21ND9000", "3P30机芯", "创维", "彩电", 0, false},
    {"29TI9000", "29TI9000", "4T30机芯", "创维", "彩电", 0, false},
    {"29F9D-P", "29F9D-P", "", "海尔", "彩电", 0, false},
    {"KFR-35GW", "KFR-35GW", "", "格力", "空调", 0, false},
    {"KFR-26GW/DY-X", "KFR-26GW/DY-X", "", "美的", "空调", 0, false},
    {"KFR-35GW/01", "KFR-35GW/01", "变频", "海尔", "空调", 0, false},
    {"BCD-215KS", "BCD-215KS", "", "海尔", "冰箱", 0, false},
    {"BCD-206TM", "BCD-206TM", "", "美的", "冰箱", 0, false},
    {"TB53-1028G", "TB53-1028G", "", "小天鹅", "洗衣机", 0, false},
    {"XQB50-91", "XQB50-91", "", "海尔", "洗衣机", 0, false},
    {"WP800", "WP800", "", "格兰仕", "微波炉", 0, false},
    {"SK2105", "SK2105", "", "美的", "电磁炉", 0, false},
    {"DV-985", "DV-985", "", "步步高", "DVD", 0, false},
    {"753DF", "753DF", "", "三星", "显示器", 0, false},
};

}  // namespace

std::vector<std::string> recordColumns() {
    std::vector<std::string> columns = kBaseColumns;
    std::set<std::string> seen(columns.begin(), columns.end());
    for (const Definition& d : kDefinitions)
        if (seen.insert(d.column).second) columns.push_back(d.column);
    return columns;
}

void writeSystemRows(Writer& w) {
    w.insert("ygsj", {{"ID", 1LL}, {"MM", std::string()}});

    // The version row comes first: readers take the first row of xt.
    w.insert("xt", {{"BH", std::string("9999")},
                    {"MC", std::string("版本信息")},
                    {"XX1", std::string()},
                    {"BB", std::string("1.41")},
                    {"Build", std::string("0510")},
                    {"RQ", std::string("2009-05-10")},
                    {"bulid", std::string("090510")}});
    w.insert("xt", {{"BH", std::string("9998")}, {"MC", std::string("单位设置")}, {"XX1", settingsText()}});
    struct Option {
        const char* code;
        const char* caption;
        const char* value;
    };
    const std::vector<Option> options = {
        {"999701", "删除资料前提示确认", "真"},
        {"999702", "显示网友提供资料的提示", "真"},
        {"999703", "启动时检查升级包", ""},
        {"999704", "", ""},
        {"999705", "打印时包含引脚数据", ""},
    };
    for (const Option& o : options)
        w.insert("xt", {{"BH", std::string(o.code)}, {"MC", std::string(o.caption)}, {"XX1", std::string(o.value)}});
}

void writeLibraries(Writer& w) {
    for (const Library& l : kLibraries)
        w.insert("klb", {{"ID", l.id},
                         {"MC", std::string(l.name)},
                         {"KMC", std::string(l.kmc)},
                         {"XT", std::string(l.shown)},
                         {"PX", std::string(l.order)}});
    for (const Definition& d : kDefinitions)
        w.insert("dylm", {{"KID", std::to_string(d.library)},
                          {"LM", std::string(d.column)},
                          {"MC", std::string(d.builtIn)},
                          {"SZMC", std::string(d.shown)},
                          {"XS", std::string(d.tokens)},
                          {"LPZ", std::string(d.marks)},
                          {"LK", std::string(d.width)},
                          {"PX", std::string(d.order)},
                          {"DYXS", std::string(d.height)}});
}

void writeCatalog(Writer& w) {
    auto write = [&](const char* kind, const std::vector<CatalogEntry>& entries) {
        for (const CatalogEntry& e : entries) {
            std::vector<std::pair<std::string, Value>> values = {
                {"LBBM", std::string(kind)},     {"MC", std::string(e.name)},     {"SPYM", std::string(e.mnemonic)},
                {"BZ", std::string(e.remark)},   {"SC", std::string(e.deleted ? "1" : "")},
                {"PP", std::string(e.brand)},    {"LB", std::string(e.category)},
            };
            if (e.order > 0) values.emplace_back("PX", std::to_string(e.order));
            w.insert("dqxh", values);
        }
    };
    write("1001", kBrands);
    write("1002", kCategories);
    write("1003", kModelsInCatalog);
}

}  // namespace makedb
