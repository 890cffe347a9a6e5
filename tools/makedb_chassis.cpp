// The colour-TV chassis library (main chip, power chip and memory of each
// chassis with the models built on it) and the part-substitution library.
#include "makedb_content.h"

namespace makedb {

namespace {

// Turns two static tables into the records of libraries 5 and 6, in table order and with nothing
// drawn at random. chassisRecords spreads each chassis over its models, repeating the chip data in
// every record and adding the joined list of all models to the remark, while partRecords maps one
// table row to one record. Drawings are attached by matching chassis and model names inside the
// loop, not by an entry in the table.
struct Chassis {
    const char* brand;
    const char* chassis;
    const char* mainChip;
    const char* powerChip;
    const char* memory;
    // Either empty or closed with its own full stop, because the list of models is appended to it
    // directly.
    const char* remark;
    // A chassis with an empty list would produce no record at all, since records are made per
    // model.
    std::vector<const char*> models;
};

// CH-16 with SF2111 and SA-6 with P2171 are also spelled out in chassisRecords; renaming one of
// them only here would silently drop its drawings.
const std::vector<Chassis> kChassis = {
    {"长虹", "CH-16", "LA76931", "STR-W6753", "24C08", "超级芯片机芯，场输出LA78040，伴音功放TDA7057AQ。",
     {"SF2111", "SF2115", "SF2515"}},
    {"长虹", "CH-13", "LA76810", "STR-S6709", "24C04", "CPU为CHT0406，小信号处理LA76810。",
     {"SF2199", "SF2139", "H2158K"}},
    {"长虹", "CN-18", "TDA9383", "TDA16846", "24C08", "大屏幕机型，带倍频处理。", {"PF2939", "PF2983", "PF29118"}},
    {"康佳", "SA-6", "LA76931", "STR-W6756", "24C08", "", {"P2171", "T2168K", "P2962K"}},
    {"康佳", "SK-3", "TDA9383", "KA5Q1265RF", "24C16", "", {"P29SK077", "P29SK383"}},
    {"TCL", "S22", "TMPA8803", "KA5Q1265RF", "24C08", "东芝超级芯片机芯。", {"AT2565B", "AT2927", "NT25A11"}},
    {"TCL", "NX56", "OM8370", "STR-W6756", "24C16", "", {"NT25C41", "NT29M95", "AT29281"}},
    {"TCL", "Y12", "TDA9370", "TDA16846", "24C08", "", {"21A71S", "AT2190U"}},
    {"海信", "8823机芯", "TMPA8823", "STR-W6754", "24C08", "", {"TC2175GF", "TC2911N", "TC2108D"}},
    {"海信", "TDA9373机芯", "TDA9373", "STR-F6656", "24C16", "", {"TF2966D", "TF2913D"}},
    {"创维", "3P30", "TMPA8803", "STR-W6756", "24C08", "", {"21ND9000", "21TR9000", "21NF8800"}},
    {"创维", "4T30", "TDA9370", "KA5Q1265RF", "24C16", "", {"29TI9000", "25TI9000"}},
    {"海尔", "8829机芯", "TMPA8829", "STR-W6753", "24C08", "", {"29F9D-P", "25F9G"}},
    {"厦华", "MT机芯", "LA76818", "STR-W6753", "24C02", "", {"TR2990", "XT-2996"}},
    {"金星", "LA76931机芯", "LA76931", "STR-W6754", "24C08", "", {"D2130", "D2508"}},
    {"熊猫", "C21S", "LA76810", "STR-S6709", "24C02", "", {"C21S8", "2128A"}},
    {"乐华", "N21SX", "TDA9370", "STR-F6656", "24C08", "", {"N21SX", "N25SX"}},
};

struct Part {
    const char* model;
    const char* category;
    // One text with "、" between the models. Nothing derives the reverse direction: 2SD1887 does
    // not list BU2508AF, and a pair such as IRF840 and 2SK2645 names each other only because both
    // rows say so.
    const char* substitutes;
    const char* parameters;
    const char* maker;
    const char* remark;
};

const std::vector<Part> kParts = {
    {"2SD1887", "行输出管", "2SD1880、2SC5296", "NPN 1500V 10A 70W，内含阻尼管", "东芝", "21～25英寸彩电常用行管。"},
    {"BU2508AF", "行输出管", "2SD1878、BU2520AF", "NPN 1500V 8A 125W，内含阻尼管", "飞利浦", ""},
    {"2SC5200", "功放管", "2SC3858、2SC5242", "NPN 230V 15A 150W", "东芝", "与2SA1943配对使用。"},
    {"2SA1943", "功放管", "2SA1492、2SA1962", "PNP 230V 15A 150W", "东芝", "与2SC5200配对使用。"},
    {"2SC2482", "视放管", "2SC2611、2SC3953", "NPN 300V 0.1A 0.9W", "东芝", ""},
    {"2SK2645", "场效应管", "2SK2837、IRF840", "N沟道 600V 9A 50W", "富士", "开关电源常用。"},
    {"IRF840", "场效应管", "2SK2645、FQP8N50", "N沟道 500V 8A 125W", "国际整流器", ""},
    {"FGA25N120", "IGBT", "H20R1202、GT40T101", "1200V 25A，内含阻尼管", "仙童(Fairchild)", "电磁炉功率管，代换时注意驱动电压。"},
    {"H20R1202", "IGBT", "FGA25N120、IHW20N120R", "1200V 20A", "英飞凌", ""},
    {"2SC1815", "小功率三极管", "9014、2SC945", "NPN 50V 0.15A 0.4W", "东芝", "引脚排列与9014不同。"},
    {"2SA1015", "小功率三极管", "9015、2SA733", "PNP 50V 0.15A 0.4W", "东芝", ""},
    {"S8050", "小功率三极管", "2SC1008、SS8050", "NPN 40V 1.5A 1W", "", ""},
    {"1N4007", "整流二极管", "1N4004、RL207", "1000V 1A", "", ""},
    {"FR107", "快恢复二极管", "HER107、RU2", "1000V 1A，恢复时间500ns", "", "开关电源次级整流不能用1N4007代换。"},
    {"HER207", "快恢复二极管", "FR207、SF26", "800V 2A", "", ""},
    {"KBP307", "整流桥", "KBP310、RS307", "1000V 3A", "", ""},
    {"LA78040", "场输出集成块", "LA78041、LA7840、LA7841", "场扫描输出，泵电源型", "三洋(SANYO)", ""},
    {"TDA7057AQ", "伴音功放", "TDA7056B、TDA7266", "双声道BTL 2×8W，直流音量控制", "飞利浦", ""},
    {"STR-W6754", "电源厚膜", "STR-W6756", "准谐振 650V", "三肯(Sanken)", "W6756可代换W6754、W6753。"},
    {"HS0038", "红外接收头", "VS1838B、TSOP1838", "38kHz，5V", "威世(Vishay)", "代换时注意引脚排列。"},
    {"24C08", "存储器", "AT24C08、ST24C08", "1K字节I2C", "爱特梅尔(ATMEL)", "须写入原机数据或初始化。"},
};

}  // namespace

std::vector<Record> chassisRecords(const std::string& drawings) {
    std::vector<Record> out;
    for (const Chassis& c : kChassis) {
        // Declared inside the loop so that the models of one chassis do not run on into the next.
        std::string models;
        for (const char* m : c.models) {
            // The separator goes in front of every model but the first, which gives
            // "SF2111、SF2115、SF2515" with none left over at the end.
            if (!models.empty()) models += "、";
            models += m;
        }
        // One record per model: the chassis data are looked up by model.
        for (const char* m : c.models) {
            Record r;
            r.library = 5;
            r.set("JX", c.chassis);
            r.set("PP", c.brand);
            r.set("XH", m);
            r.set("ZXP", c.mainChip);
            r.set("KGDY", c.powerChip);
            r.set("CCQ", c.memory);
            r.set("LB", "彩电");
            // The first operand must be a std::string, as two character pointers cannot be added.
            // For CH-13 the text ends in "同机芯机型：SF2199、SF2139、H2158K。".
            r.set("BZ", std::string(c.remark) + "同机芯机型：" + models + "。");
            std::string files;
            if (std::string(c.chassis) == "CH-16" && std::string(m) == "SF2111")
                files = drawingTable(drawings, {kPowerSupply, kLineOutput});
            else if (std::string(c.chassis) == "SA-6" && std::string(m) == "P2171")
                files = drawingTable(drawings, {kFieldOutput});
            r.set("WJM", files);
            out.push_back(std::move(r));
        }
    }
    return out;
}

// Takes no drawings folder, since no part has a file table; WJM is still set, so the column is
// named in each record.
std::vector<Record> partRecords() {
    std::vector<Record> out;
    for (const Part& p : kParts) {
        Record r;
        r.library = 6;
        r.set("XH", p.model);
        r.set("LB", p.category);
        r.set("DHXH", p.substitutes);
        r.set("CS", p.parameters);
        r.set("PP", p.maker);
        r.set("BZ", p.remark);
        r.set("WJM", "");
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace makedb
