// The bus-adjustment library: how to enter and leave the factory menu of a
// chassis, and the adjustment table (menu, item, value, meaning) of each model.
#include "makedb_content.h"

namespace makedb {

namespace {

// Expands static tables into the library 4 records: a chassis entry lists its models and points at
// a menu layout, and each model gets one record with every item of that layout filled in. The
// values are not stored. busRecords draws each from its item's range with one fixed-seed generator
// that runs through the whole pass, so the order of chassis, models, pages and items decides the
// numbers too, and an entry inserted in the middle shifts the draws of everything after it.
struct Item {
    const char* name;
    const char* meaning;
    // Both ends can be drawn, and they are decimal even for hexadecimal items: 60 to 140 shows as
    // 3C to 8C. A high of low - 1 would make Rng::range divide by zero.
    int low;   // range of the value
    int high;
    bool hex;  // the menu shows the value in hexadecimal
};

// Menu layouts used by the chassis below: the menu pages and their items.
struct Page {
    const char* menu;
    std::vector<Item> items;
};

// Several chassis point at this one layout, so a changed range or an added item reaches the models
// of all of them.
const std::vector<Page> kSanyoPages = {
    {"D0", {{"RCUT", "红截止", 60, 140, true}, {"GCUT", "绿截止", 60, 140, true}, {"BCUT", "蓝截止", 60, 140, true}}},
    {"D1", {{"RDRV", "红激励", 40, 90, true}, {"BDRV", "蓝激励", 40, 90, true}, {"SUB-BRI", "副亮度", 20, 60, true}}},
    {"D2", {{"H-PHASE", "行中心", 10, 30, true}, {"V-SIZE", "场幅", 50, 90, true}, {"V-POS", "场中心", 20, 40, true},
            {"V-LIN", "场线性", 8, 24, true}, {"V-SC", "场S校正", 4, 16, true}}},
    {"D3", {{"AGC", "高放AGC", 20, 50, true}, {"OSD-H", "字符水平位置", 10, 40, true}}},
};

const std::vector<Page> kPhilipsPages = {
    {"WHITE BALANCE", {{"WP-R", "白平衡红", 20, 45, false}, {"WP-G", "白平衡绿", 20, 45, false},
                       {"WP-B", "白平衡蓝", 20, 45, false}, {"BLR", "红暗平衡", 5, 15, false}}},
    {"GEOMETRY", {{"HS", "行中心", 20, 45, false}, {"VA", "场幅", 25, 45, false}, {"VS", "场中心", 20, 40, false},
                  {"SC", "场S校正", 10, 30, false}, {"EW", "枕形校正", 20, 40, false}}},
    {"ADJUST", {{"AGC", "高放AGC", 15, 35, false}, {"CL", "阴极电流", 5, 12, false}}},
    {"OPTION", {{"OP1", "选项1", 0, 255, true}, {"OP2", "选项2", 0, 255, true}}},
};

const std::vector<Page> kToshibaPages = {
    {"FACTORY 1", {{"RCUT", "红截止", 60, 120, false}, {"GCUT", "绿截止", 60, 120, false},
                   {"BCUT", "蓝截止", 60, 120, false}, {"GDRV", "绿激励", 50, 80, false}, {"BDRV", "蓝激励", 50, 80, false}}},
    {"FACTORY 2", {{"H-POS", "行中心", 5, 25, false}, {"V-HIGH", "场幅", 20, 50, false}, {"V-POS", "场中心", 20, 40, false},
                   {"V-LIN", "场线性", 8, 20, false}}},
    {"FACTORY 3", {{"RF-AGC", "高放AGC", 25, 50, false}, {"SUB-CON", "副对比度", 5, 15, false},
                   {"SUB-COL", "副色度", 5, 15, false}}},
};

// ADC ADJUST runs from 0 to 0 and so comes out as "0", yet it still uses up one draw; removing it
// would shift the values that follow.
const std::vector<Page> kMstarPages = {
    {"白平衡", {{"R GAIN", "红增益", 110, 140, false}, {"G GAIN", "绿增益", 110, 140, false},
                {"B GAIN", "蓝增益", 110, 140, false}, {"R OFFSET", "红偏置", 120, 135, false}}},
    {"ADC校正", {{"ADC ADJUST", "自动校正", 0, 0, false}}},
    {"非线性", {{"BRIGHTNESS 50", "亮度中点", 100, 140, false}, {"CONTRAST 50", "对比度中点", 100, 140, false}}},
    {"工厂设置", {{"BURN MODE", "老化模式", 0, 1, false}, {"POWER MODE", "开机状态", 0, 2, false}}},
};

// The chassis library has a different struct of this name, also inside makedb; the unnamed
// namespaces keep the two types apart in one program.
struct Chassis {
    const char* brand;
    const char* chassis;
    const char* category;
    // Not owned and dereferenced without a check, so it must point at a layout that lives as long
    // as the table.
    const std::vector<Page>* pages;
    const char* enter;
    const char* leave;
    const char* remark;
    std::vector<const char*> models;
};

// These model lists are separate from those of the chassis library: SF2583 stands under CH-16 here
// but not there.
const std::vector<Chassis> kChassis = {
    {"长虹", "CH-16", "彩电", &kSanyoPages,
     "将音量减到0，按住遥控器“静音”键的同时按本机“菜单”键，屏幕显示“S”字样即进入维修状态。",
     "按遥控器“待机”键或关机退出。", "维修状态下按“菜单”键翻页，“节目+/-”选项，“音量+/-”调整。",
     {"SF2111", "SF2115", "SF2515", "SF2583"}},
    {"长虹", "CH-13", "彩电", &kSanyoPages,
     "按遥控器“菜单”键选择图像菜单中的“对比度”，调到0，再按“屏显”键3次，出现“D”字样进入工厂菜单。",
     "按“待机”键退出。", "", {"SF2199", "SF2139", "H2158K"}},
    {"长虹", "CN-18", "彩电", &kPhilipsPages,
     "在正常收看状态下，依次按遥控器“菜单”“2”“5”“8”“0”，进入工厂菜单。",
     "按遥控器“菜单”键返回，关机后数据生效。", "OPTION项目不要随意改动。", {"PF2939", "PF2983", "PF29118"}},
    {"康佳", "SA-6", "彩电", &kSanyoPages,
     "按遥控器“回看”键，再按“静音”键，接着按“菜单”键，屏幕左上角出现“FAC”即进入。",
     "再次按“回看”键退出。", "", {"P2171", "T2168K", "P2962K"}},
    {"康佳", "SK-3", "彩电", &kPhilipsPages,
     "按住本机“音量-”键不放，再按遥控器“工厂”键进入（无此键的遥控器按“显示”键5秒）。",
     "按“待机”键退出。", "", {"P29SK077", "P29SK383"}},
    {"TCL", "S22", "彩电", &kToshibaPages,
     "按遥控器“屏显”键，屏幕显示节目号时依次按“9”“7”“3”“5”，进入工厂模式。",
     "按“屏显”键退出。", "FACTORY 1～3用“菜单”键切换。", {"AT2565B", "AT2927", "NT25A11"}},
    {"TCL", "NX56", "彩电", &kPhilipsPages,
     "按遥控器“菜单”键，在“对比度”项目上依次按“9”“7”“3”“5”进入。",
     "关机退出。", "", {"NT25C41", "NT29M95", "AT29281"}},
    {"海信", "8823机芯", "彩电", &kToshibaPages,
     "按遥控器“菜单”键，选择“图像”中的“亮度”，依次按“0”“5”“3”“2”进入总线调整。",
     "按“菜单”键退出。", "", {"TC2175GF", "TC2911N"}},
    {"海信", "TDA9373机芯", "彩电", &kPhilipsPages,
     "按本机“菜单”键不放，同时按遥控器“图像”键，出现“M”字样即进入维修模式。",
     "关机退出。", "", {"TF2966D", "TF2913D"}},
    {"创维", "3P30", "彩电", &kToshibaPages,
     "进入主菜单“图像”中的“对比度”，依次按遥控器“1”“1”“4”“7”进入工厂模式。",
     "按“待机”键退出。", "", {"21ND9000", "21TR9000"}},
    {"创维", "4T30", "彩电", &kPhilipsPages,
     "按遥控器“菜单”键进入图像菜单，选“色温”，依次按“8”“8”“9”“3”进入。",
     "关机退出。", "", {"29TI9000", "25TI9000"}},
    {"海尔", "8829机芯", "彩电", &kToshibaPages,
     "将音量调到0，按住遥控器“静音”键3秒，再按本机“节目-”键进入。",
     "按“待机”键退出。", "", {"29F9D-P", "25F9G"}},
    {"长虹", "LS10", "液晶电视", &kMstarPages,
     "按遥控器“菜单”键，选择“声音”中的“平衡”，依次按“0”“8”“1”“6”进入工厂菜单。",
     "按“菜单”键退出，或关机退出。", "ADC校正须输入标准信号。", {"LT3212", "LT3788"}},
    {"创维", "8M10", "液晶电视", &kMstarPages,
     "按遥控器“信源”键，在信源菜单中依次按“2”“5”“8”“0”进入工厂菜单。",
     "按“返回”键退出。", "", {"32L88IW", "37L88IW"}},
};

}  // namespace

std::vector<Record> busRecords(const std::string& drawings) {
    // Local to the call, so a second call starts from the same seed and returns the same values.
    Rng rng(0xB05u);
    std::vector<Record> out;
    for (const Chassis& c : kChassis) {
        for (const char* model : c.models) {
            std::vector<std::vector<std::string>> rows;
            for (const Page& page : *c.pages) {
                for (const Item& item : page.items) {
                    // The generator is not restarted between models, so SF2111 and SF2115 share a
                    // layout but get their own draws.
                    const int value = rng.range(item.low, item.high);
                    // A drawn 106 is written as "6A" for a hexadecimal item and as "106" for a
                    // decimal one.
                    rows.push_back({page.menu, item.name, item.hex ? hex2(value) : std::to_string(value), item.meaning});
                }
            }
            Record r;
            r.library = 4;
            r.set("XH", model);
            r.set("PP", c.brand);
            r.set("LB", c.category);
            r.set("JX", c.chassis);
            r.set("JRFF", c.enter);
            r.set("TCFF", c.leave);
            r.set("BZ", c.remark);
            r.set("YJ", packTable(rows));
            // The std::string makes this a comparison of text; two const char* would be compared
            // by address.
            r.set("WJM", std::string(model) == "SF2111" ? drawingTable(drawings, {kLineOutput}) : "");
            out.push_back(std::move(r));
        }
    }
    return out;
}

}  // namespace makedb
