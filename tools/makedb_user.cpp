// The user's own data set as delivered: a handful of records a technician
// entered, across the libraries, some of them already in the recycle bin.
#include "makedb_content.h"

namespace makedb {

namespace {

// Assembles one mixed set of records for libraries 2 to 6, so each record has to carry its own
// library number. Fault records go through the helper fault, which fills the text columns and
// leaves the record undeleted and without drawings; userRecords then patches the entry it has just
// appended. The other kinds are filled column by column and moved into the result. The helper
// takes eight texts of the same type, so two swapped arguments still compile and land in the wrong
// columns.
Record fault(const char* model, const char* brand, const char* category, const char* chassis, const char* symptom,
             const char* analysis, const char* repair, const char* remark) {
    Record r;
    r.library = 2;
    r.set("XH", model);
    r.set("PP", brand);
    r.set("LB", category);
    r.set("JX", chassis);
    r.set("GZXX", symptom);
    r.set("GZFX", analysis);
    r.set("WXFF", repair);
    r.set("BZ", remark);
    r.set("WJM", "");
    return r;
}

}  // namespace

std::vector<Record> userRecords(const std::string& drawings) {
    std::vector<Record> out;

    out.push_back(fault("SF2111", "长虹", "彩电", "CH-16", "开机三无，保险丝完好。",
                        "测300V正常，STR-W6753的4脚无启动电压。",
                        "启动电阻R801开路，换用两只150kΩ/1W电阻串联后正常。", "本店2009年3月维修，客户王先生。"));
    // back() is the record appended just above, so this must stay ahead of the next push_back. set
    // finds the WJM column that fault has already added and replaces its value, so the column does
    // not occur twice.
    out.back().set("WJM", drawingTable(drawings, {kPowerSupply}));

    out.push_back(fault("P2171", "康佳", "彩电", "SA-6", "水平一条亮线，伴音正常。",
                        "场输出块LA78040供电正常，输出端电压为0。",
                        "更换LA78040，并更换其供电限流电阻R404后正常。", ""));
    // Two drawings give two rows in the file table, the field output first because it is listed
    // first.
    out.back().set("WJM", drawingTable(drawings, {kFieldOutput, kPowerSupply}));

    out.push_back(fault("AT2565B", "TCL", "彩电", "S22", "图像偏绿，关机后屏幕有亮点。",
                        "测绿阴极电压偏低，绿视放管漏电。",
                        "更换绿视放管2SC2482，重调白平衡后正常。", "复修一次，注意视放板散热。"));

    out.push_back(fault("KFR-35GW", "格力", "空调", "定频", "室外风机不转，压缩机过热保护。",
                        "风机电容容量由2.5μF降到0.8μF。", "更换风机电容后运转正常。", ""));

    out.push_back(fault("SK2105", "美的", "电磁炉", "", "通电报警，显示E1。",
                        "E1为锅底温度传感器开路。", "锅底热敏电阻引线断，重新焊接后正常。", "上门维修。"));
    // fault has no argument for the recycle bin, so the flag is set on the stored record. The
    // record stays in the returned list with its fields intact.
    out.back().deleted = true;

    out.push_back(fault("XQB50-91", "海尔", "洗衣机", "", "排水慢，脱水时报E2。",
                        "排水阀内有硬币卡住。", "拆下排水阀清理异物。", ""));

    out.push_back(fault("29TI9000", "创维", "彩电", "4T30", "开机有高压声，无光栅。",
                        "行输出变压器聚焦极漏电。", "更换行输出变压器BSC29-N2202。", "旧件已交客户。"));
    out.back().deleted = true;

    out.push_back(fault("LT3212", "长虹", "液晶电视", "LS10", "有声无图，背光亮。",
                        "逻辑板12V供电保险F1开路。", "更换保险（2A自恢复）后图像正常。", ""));

    // Chips the technician added with their own measurements.
    {
        // Each of these blocks has its own r, so no column or deleted flag can carry over from one
        // record to the next.
        Record r;
        r.library = 3;
        r.set("XH", "TDA7294");
        r.set("PP", "意法(ST)");
        r.set("LB", "音频功放");
        r.set("GN", "100W音频功放，本店功放机实测数据");
        r.set("FZ", "Multiwatt15");
        r.set("DHXH", "TDA7293");
        r.set("SYJX", "自组功放");
        r.set("BZ", "±32V供电实测。");
        // The pin number is a cell of its own, so pins can be skipped: here 3 is followed by 7.
        // All cells are text, which lets "∞" stand beside figures. A "0" counts as content, and
        // packTable drops a row only when all its cells are empty.
        r.set("YJ", packTable({{"1", "STBY-GND", "待机参考地", "0", "0", "0"},
                               {"2", "IN-", "反相输入", "6.8", "12", "0"},
                               {"3", "IN+", "同相输入", "6.9", "12.5", "0"},
                               {"7", "+VS", "正电源", "3.2", "∞", "32"},
                               {"8", "-VS", "负电源", "∞", "3.2", "-32"},
                               {"14", "OUT", "输出", "5.5", "8.8", "0"}}));
        r.set("WJM", drawingTable(drawings, {kAudioAmplifier}));
        out.push_back(std::move(r));
    }
    {
        Record r;
        r.library = 3;
        r.set("XH", "KA3842");
        r.set("PP", "三星");
        r.set("LB", "开关电源");
        r.set("GN", "电流型PWM控制器");
        r.set("FZ", "DIP8");
        r.set("DHXH", "UC3842");
        r.set("SYJX", "显示器电源");
        r.set("BZ", "");
        r.set("YJ", packTable({{"1", "COMP", "误差放大输出", "6.2", "9.5", "2.3"},
                               {"2", "VFB", "反馈输入", "2.1", "2.1", "2.5"},
                               {"3", "ISENSE", "电流检测", "0.5", "0.5", "0.1"},
                               {"4", "RT/CT", "定时", "5.8", "8.4", "2.0"},
                               {"5", "GND", "地", "0", "0", "0"},
                               {"6", "OUT", "输出", "4.6", "12", "1.4"},
                               {"7", "VCC", "电源", "4.2", "∞", "15"},
                               {"8", "VREF", "基准", "1.9", "2.3", "5"}}));
        r.set("WJM", "");
        // Set before the move; afterwards r no longer stands for the record in the list.
        r.deleted = true;
        out.push_back(std::move(r));
    }
    {
        Record r;
        r.library = 3;
        r.set("XH", "LA4440");
        r.set("PP", "三洋(SANYO)");
        r.set("LB", "音频功放");
        r.set("GN", "双声道6W音频功放");
        r.set("FZ", "SIP14");
        r.set("DHXH", "LA4445");
        r.set("SYJX", "收录机、汽车功放");
        r.set("BZ", "只记了电源和输出脚。");
        // Only four pins are given, and packTable adds no rows for the others.
        r.set("YJ", packTable({{"1", "OUT1", "1通道输出", "5.5", "9", "6.5"},
                               {"5", "GND", "地", "0", "0", "0"},
                               {"13", "VCC", "电源", "3.8", "∞", "13.5"},
                               {"14", "OUT2", "2通道输出", "5.5", "9", "6.5"}}));
        r.set("WJM", "");
        out.push_back(std::move(r));
    }

    // Bus data written down from the repair bench.
    {
        // SF2515 also gets a record from busRecords. The two are independent, and nothing here
        // merges or replaces them.
        Record r;
        r.library = 4;
        r.set("XH", "SF2515");
        r.set("PP", "长虹");
        r.set("LB", "彩电");
        r.set("JX", "CH-16");
        r.set("JRFF", "音量减到0，按住静音键再按本机菜单键。");
        r.set("TCFF", "待机键退出。");
        r.set("BZ", "更换显像管后重调数据。");
        // The same four cells as in busRecords: menu, item, value, meaning. The values are typed
        // in as finished text and pass through neither hex2 nor a range check. D0 and D2 are
        // hexadecimal pages, so "6A" means 106, inside the 60 to 140 that the layout gives for
        // RCUT.
        r.set("YJ", packTable({{"D0", "RCUT", "6A", "红截止"},
                               {"D0", "GCUT", "72", "绿截止"},
                               {"D0", "BCUT", "5E", "蓝截止"},
                               {"D2", "V-SIZE", "48", "场幅"},
                               {"D2", "V-POS", "1C", "场中心"}}));
        r.set("WJM", drawingTable(drawings, {kLineOutput, kFieldOutput}));
        out.push_back(std::move(r));
    }
    {
        Record r;
        r.library = 4;
        r.set("XH", "NT25C41");
        r.set("PP", "TCL");
        r.set("LB", "彩电");
        r.set("JX", "NX56");
        r.set("JRFF", "菜单中选对比度，依次按9735。");
        r.set("TCFF", "关机退出。");
        r.set("BZ", "");
        // The GEOMETRY page is decimal, so "36" is thirty-six, within the 25 to 45 of VA. Rows may
        // come in any order; VA precedes HS here, the reverse of the layout.
        r.set("YJ", packTable({{"GEOMETRY", "VA", "36", "场幅"}, {"GEOMETRY", "HS", "31", "行中心"}}));
        r.set("WJM", "");
        out.push_back(std::move(r));
    }

    // A chassis the technician met.
    {
        Record r;
        r.library = 5;
        r.set("JX", "CH-16");
        r.set("PP", "长虹");
        r.set("XH", "SF2583");
        r.set("ZXP", "LA76931");
        // Written out by hand, not taken from the chassis table, where CH-16 has STR-W6753.
        r.set("KGDY", "STR-W6756");
        r.set("CCQ", "24C08");
        r.set("LB", "彩电");
        r.set("BZ", "与SF2111同机芯，电源厚膜用W6756。");
        r.set("WJM", drawingTable(drawings, {kPowerSupply, kLineOutput, kFieldOutput}));
        out.push_back(std::move(r));
    }
    {
        Record r;
        r.library = 5;
        r.set("JX", "S21");
        r.set("PP", "TCL");
        r.set("XH", "AT2135");
        r.set("ZXP", "TMPA8807");
        r.set("KGDY", "STR-W6754");
        r.set("CCQ", "24C08");
        r.set("LB", "彩电");
        r.set("BZ", "");
        r.set("WJM", "");
        r.deleted = true;
        out.push_back(std::move(r));
    }

    // Substitutes the technician has tried.
    {
        // Uses the same column names as partRecords, including "、" between the substitutes in
        // DHXH. Record does not check column names, so a misspelt one would simply be added as
        // another field.
        Record r;
        r.library = 6;
        r.set("XH", "2SD1651");
        r.set("LB", "行输出管");
        r.set("DHXH", "2SD1887、BU2508AF");
        r.set("CS", "NPN 1500V 5A 60W");
        r.set("PP", "三洋(SANYO)");
        r.set("BZ", "代换后行管温升正常。");
        r.set("WJM", "");
        out.push_back(std::move(r));
    }
    // Deleted and live records are returned together in the order entered; only the flag tells
    // them apart.
    return out;
}

}  // namespace makedb
