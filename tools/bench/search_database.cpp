/*
 * Makes and caches SQLite databases of generated records in which each search term is planted in a
 * counted number of records, so that a search's result can be checked against a known figure. A
 * cached file is used again when the text in its bench_form table matches the wanted form;
 * otherwise a new one is written beside it, checked and renamed into place. Generation writes the
 * delivered rows first, then the records, the planted counts and last the form. The order of
 * terms() and of searchedColumns() is shared by several steps here and must stay in line with
 * them.
 */
#include "search_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>

#include "makedb_rows.h"
#include "schema/schema_sql.h"

namespace bench {

namespace {

// Bumped whenever the generated contents or the delivered rows they start
// from change, so that an older cached file is made again (a changed schema
// does that too).
constexpr int kFormat = 4;

// These phrase lists must stay free of the words in terms(), or a search would find more records
// than were counted, and free of the Chinese comma, which marks the place where a term is
// inserted. Any change to a list alters the contents, so kFormat has to go up with it.
const std::vector<std::string> kBrands = {
    "长城", "康佳", "海信", "创维", "TCL", "海尔", "厦华", "熊猫", "金星", "牡丹", "乐华",
    "高路华", "福日", "黄河", "索尼", "松下", "东芝", "夏普", "日立", "飞利浦", "三星", "先锋"};

const std::vector<std::string> kCategories = {"彩色电视机", "液晶电视机", "等离子电视机", "背投电视机",
                                              "纯平电视机", "数字高清电视机"};

const std::vector<std::string> kModelPrefixes = {"TA", "LA", "TDA", "STV", "M", "KA", "AN", "UPC",
                                                 "HA", "TMPA", "CH", "LC", "SP", "HD"};

const std::vector<std::string> kChassisPrefixes = {"CN-", "SA", "LS", "N", "A3", "TM", "S", "PT",
                                                   "NC-", "MST", "GS", "DT"};

const std::vector<std::string> kSymptoms = {
    "开机三无", "无图像有伴音", "图像无彩色", "伴音失真", "行不同步", "场幅压缩", "屏幕中间一条水平亮线",
    "开机后自动关机", "遥控失灵", "指示灯闪烁不开机", "图像暗淡", "有光栅无图像", "黑屏", "花屏",
    "图像扭曲", "雪花噪点多", "搜不到台", "自动搜台不存台", "声音小且有杂音", "开机烧保险",
    "待机后不能二次开机", "字符抖动", "屏幕偏色", "枕形失真", "图像上下卷动", "开机有吱吱声",
    "背光亮但无图像", "面板按键失灵", "无信号提示", "冷机正常热机后无图"};

const std::vector<std::string> kCauses = {
    "电源开关管击穿", "行输出管损坏", "滤波电容失效", "场块损坏", "高频头接触不良", "存储器数据出错",
    "晶振不起振", "光电耦合器损坏", "稳压二极管漏电", "限流电阻开路", "行推动变压器虚焊",
    "视放管老化", "偏转线圈局部短路", "保险电阻烧断", "主板铜箔断裂", "电位器接触不良",
    "逆程电容容量变小", "伴音功放块损坏", "超级芯片局部损坏", "背光升压电路故障", "屏线插座氧化",
    "复位电路异常", "总线数据被改动", "消磁电阻损坏", "整流桥堆一臂开路"};

const std::vector<std::string> kRepairs = {
    "更换同型号开关管", "补焊行输出变压器引脚", "更换电源滤波电容", "重新写入存储器数据",
    "更换晶振后试机", "调整行幅电位器", "代换光电耦合器", "测量主电压正常后", "断开行负载后测量",
    "清洗高频头触点", "进入工厂模式调整总线数据", "加装稳压二极管", "更换场输出集成块",
    "拆下主板检查铜箔", "在路测量各脚电压", "用示波器观察行激励波形", "更换逆程电容",
    "检查消磁电路", "替换伴音功放块", "重新焊接屏线插座", "检查复位电路各元件", "更换保险电阻",
    "测量待机电压", "代换同规格整流桥", "检查背光升压管"};

const std::vector<std::string> kRemarks = {
    "此故障较常见", "同机芯机型均可参考", "维修时注意安全", "热地部分需用隔离变压器",
    "用户反映使用三年后出现", "更换后试机正常", "建议同时检查周边元件", "原件难购可用代换件",
    "雷雨季节多发", "进入维修模式方法见说明书", "注意开机瞬间电流", "多台同类机出现此故障"};

// Draws all random text from one generator, so each draw shifts the ones after it: a further call
// anywhere changes every later record.
class TextMaker {
public:
    explicit TextMaker(std::uint64_t seed) : random_(seed) {}

    // A number from 0 to n - 1; n must not be 0, so pick() needs a list with at least one entry.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(random_() % n); }
    const std::string& pick(const std::vector<std::string>& list) { return list[below(list.size())]; }

    // Distinct phrases of list, between least and most of them, joined by Chinese commas, closed by a full stop.
    std::string sentence(const std::vector<std::string>& list, std::size_t least, std::size_t most) {
        // Both ends are included: for 2 and 5 this is 2 + below(4), which gives 2 to 5.
        const std::size_t count = least + below(most - least + 1);
        std::string text;
        std::vector<std::size_t> taken;
        // A phrase drawn twice is drawn again, so the list must hold at least count phrases or the
        // loop would not end.
        while (taken.size() < count) {
            const std::size_t k = below(list.size());
            if (std::find(taken.begin(), taken.end(), k) != taken.end()) continue;
            if (!taken.empty()) text += "，";
            text += list[k];
            taken.push_back(k);
        }
        return text + "。";
    }

    std::string number(std::size_t digits) {
        std::string text;
        for (std::size_t i = 0; i < digits; ++i) text += static_cast<char>('0' + below(10));
        return text;
    }

    std::string model() {
        static const std::array<const char*, 5> suffixes = {"", "A", "BN", "P", "型"};
        // Three to five digits, for example LA, 0472 and BN giving LA0472BN; a leading zero can
        // occur.
        return pick(kModelPrefixes) + number(3 + below(3)) + suffixes[below(suffixes.size())];
    }
    std::string chassis() { return pick(kChassisPrefixes) + number(2 + below(2)) + "机芯"; }

private:
    std::mt19937_64 random_;
};

// Owns the handle. Declare it before the statements that use it, so that they are finalized first
// and the close takes effect at once.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
    bool exec(const char* sql) {
        char* error = nullptr;
        // sqlite3_exec runs every statement in the text, so one call can carry the whole schema.
        // Its message is allocated by SQLite and has to be freed with sqlite3_free.
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
        std::fprintf(stderr, "bench database: %s\n  in: %.200s\n", error ? error : "?", sql);
        sqlite3_free(error);
        return false;
    }
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// A well-mixed 64-bit hash, so that which records hold a term does not
// follow their library or their place in the table.
std::uint64_t mix(std::uint64_t x) {
    // Overflow simply wraps in unsigned arithmetic. Each step can be undone, so two different
    // inputs never give the same hash.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Decides from the record and the term alone, without the random generator. Multiplying by 131
// gives each pair its own key while there are at most 131 terms: record 1 with term 2 gives 133.
// With every at 100 about one record in a hundred is chosen, not exactly one, which is why
// generate() counts the hits.
bool planted(int id, std::size_t term, int every) {
    return every <= 1 || mix(std::uint64_t(id) * 131 + term) % std::uint64_t(every) == 0;
}

// With ten libraries, record 9 goes to library 11 and record 10 to library 2.
int libraryOf(int id, Distribution distribution) {
    // Ten libraries, 2 to 11, taking turns, so that each holds a tenth of
    // the records spread over the whole table.
    return distribution == Distribution::OneLibrary ? kSearchedLibrary : 2 + id % 10;
}

// The key that a cached file is compared by, such as "ten 100000 4 " followed by the whole schema
// text. A difference in any part makes the file count as out of date.
std::string describe(Distribution distribution, int records) {
    return std::string(distribution == Distribution::OneLibrary ? "one" : "ten") + " " + std::to_string(records) +
           " " + std::to_string(kFormat) + " " + kSchemaSql;
}

// True when path holds a complete database of this form.
bool isComplete(const std::string& path, const std::string& form) {
    if (!std::filesystem::exists(path)) return false;
    Connection c;
    if (sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
    Statement s;
    // Fails when the table is not there, which is how a file that was never finished, or is some
    // other database, is turned down.
    if (sqlite3_prepare_v2(c.db, "select form from bench_form", -1, &s.stmt, nullptr) != SQLITE_OK) return false;
    if (sqlite3_step(s.stmt) != SQLITE_ROW) return false;
    const unsigned char* text = sqlite3_column_text(s.stmt, 0);
    return text && form == reinterpret_cast<const char*>(text);
}

// The delivered database's rows besides its records; for ten libraries, the
// libraries it lacks, hidden like its own part-substitution library.
bool writeDeliveredRows(Connection& c, Distribution distribution) {
    try {
        makedb::Writer w(c.db);
        makedb::writeSystemRows(w);
        makedb::writeLibraries(w);
        makedb::writeCatalog(w);
        if (distribution == Distribution::TenLibraries) {
            // Read only after writeLibraries() has run, so that it holds the delivered libraries
            // and the loop below adds just the others.
            std::set<long long> present;
            Statement ids;
            if (sqlite3_prepare_v2(c.db, "select ID from klb", -1, &ids.stmt, nullptr) != SQLITE_OK)
                makedb::Writer::fail(sqlite3_errmsg(c.db));
            while (sqlite3_step(ids.stmt) == SQLITE_ROW) present.insert(sqlite3_column_int64(ids.stmt, 0));
            // The same range that libraryOf() hands out, so every record's library has its row in
            // klb. A missing library 7 gets the name 库7 and the sort value 7.
            for (long long k = 2; k <= 11; ++k) {
                if (present.count(k)) continue;
                w.insert("klb", {{"ID", k},
                                 {"MC", "库" + std::to_string(k)},
                                 {"KMC", std::string("0")},
                                 {"XT", std::string("0")},
                                 {"PX", std::to_string(k)}});
            }
        }
    } catch (const std::exception& e) {
        // Exceptions stop here; the callers work with a plain false.
        std::fprintf(stderr, "bench database: %s\n", e.what());
        return false;
    }
    return true;
}

// True when the searched library's grid and search columns, as its column
// definitions name them, are the generated ones in grid order.
bool searchedLibraryShowsTheGeneratedColumns(Connection& c) {
    Statement s;
    const std::string library = std::to_string(kSearchedLibrary);
    if (sqlite3_prepare_v2(c.db, "select LM from dylm where KID = ? and XS like ? order by PX", -1, &s.stmt,
                           nullptr) != SQLITE_OK)
        return false;
    // The commas make the number match as a whole entry: for library 2 the pattern %,2,% finds
    // ",2,5," but not ",12,".
    const std::string token = "%," + library + ",%";
    sqlite3_bind_text(s.stmt, 1, library.data(), int(library.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.stmt, 2, token.data(), int(token.size()), SQLITE_TRANSIENT);
    std::vector<std::string> named;
    while (sqlite3_step(s.stmt) == SQLITE_ROW) {
        const unsigned char* column = sqlite3_column_text(s.stmt, 0);
        named.emplace_back(column ? reinterpret_cast<const char*>(column) : "");
    }
    // Names, number and order must all agree. A NULL name was stored as an empty text above, so it
    // makes the comparison fail too.
    if (named == searchedColumns()) return true;
    std::fprintf(stderr, "bench database: the column definitions of library %d do not name the generated columns\n",
                 kSearchedLibrary);
    return false;
}

bool generate(const std::string& path, Distribution distribution, int records) {
    // Clears away what an interrupted run may have left, since the tables are to be created in an
    // empty file.
    std::filesystem::remove(path);
    Connection c;
    if (sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench database: cannot create %s\n", path.c_str());
        return false;
    }
    if (!c.exec("pragma journal_mode = off; pragma synchronous = off") || !c.exec(kSchemaSql) || !c.exec("begin") ||
        !writeDeliveredRows(c, distribution) || !searchedLibraryShowsTheGeneratedColumns(c))
        return false;

    Statement insert;
    if (sqlite3_prepare_v2(c.db,
                           "insert into qvsj_yh (ID, KID, SC, XH, PP, LB, YJ, WJM, BZ, JX, GZXX, GZFX, WXFF)"
                           " values (?, ?, '', ?, ?, ?, '', '', ?, ?, ?, ?, ?)",
                           -1, &insert.stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench database: %s\n", sqlite3_errmsg(c.db));
        return false;
    }

    const std::vector<Term>& list = terms();
    // counts[library][term]
    std::vector<std::vector<long long>> counts(12, std::vector<long long>(list.size(), 0));
    // The fixed seed repeats the same series of draws in each run.
    TextMaker make(20240517);
    // Bound positions of the searched columns, in searchedColumns() order.
    const std::array<int, 8> position = {3, 4, 5, 7, 8, 9, 10, 6};
    std::array<std::string, 8> cells;
    const std::string comma = "，";
    for (int id = 1; id <= records; ++id) {
        cells[0] = make.model();
        cells[1] = make.pick(kBrands);
        cells[2] = make.pick(kCategories);
        cells[3] = make.chassis();
        cells[4] = make.sentence(kSymptoms, 1, 3);
        cells[5] = make.sentence(kCauses, 1, 3);
        cells[6] = make.sentence(kRepairs, 2, 5);
        cells[7] = make.sentence(kRemarks, 1, 2);
        const int library = libraryOf(id, distribution);
        for (std::size_t t = 0; t < list.size(); ++t) {
            const std::string word = list[t].text;
            if (!planted(id, t, list[t].every)) continue;
            // Counted before the test for an empty word: the empty term changes no text, yet it
            // matches every record and needs its hits.
            ++counts[std::size_t(library)][t];
            if (word.empty()) continue;
            // Inside a sentence after its first phrase; at the start or the
            // end of a one-phrase text.
            std::string& cell = cells[make.below(cells.size())];
            // The model, brand, category and chassis texts have no comma of their own, so a term
            // is joined to one of their ends.
            const std::size_t at = cell.find(comma);
            // "开机三无，黑屏。" with 长虹 becomes "开机三无，长虹，黑屏。". A second term in the same cell goes in
            // front of the first, again right after a comma, so no planted word is split.
            if (at != std::string::npos) cell.insert(at + comma.size(), word + comma);
            else cell = make.below(2) ? cell + word : word + cell;
        }
        const std::string kid = std::to_string(library);
        sqlite3_bind_int(insert.stmt, 1, id);
        sqlite3_bind_text(insert.stmt, 2, kid.data(), int(kid.size()), SQLITE_TRANSIENT);
        for (std::size_t k = 0; k < cells.size(); ++k)
            sqlite3_bind_text(insert.stmt, position[k], cells[k].data(), int(cells[k].size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert.stmt) != SQLITE_DONE) {
            std::fprintf(stderr, "bench database: %s\n", sqlite3_errmsg(c.db));
            return false;
        }
        // A statement that has been stepped must be reset before it takes new values.
        sqlite3_reset(insert.stmt);
    }

    if (!c.exec("create table bench_planted (KID integer, term text, hits integer)")) return false;
    Statement put;
    if (sqlite3_prepare_v2(c.db, "insert into bench_planted values (?, ?, ?)", -1, &put.stmt, nullptr) != SQLITE_OK)
        return false;
    // Zero counts are stored as well, so that plantedHits() can tell "no hits" from a missing row.
    for (int library = 1; library <= 11; ++library) {
        for (std::size_t t = 0; t < list.size(); ++t) {
            sqlite3_bind_int(put.stmt, 1, library);
            sqlite3_bind_text(put.stmt, 2, list[t].text, -1, SQLITE_STATIC);
            sqlite3_bind_int64(put.stmt, 3, counts[std::size_t(library)][t]);
            if (sqlite3_step(put.stmt) != SQLITE_DONE) return false;
            sqlite3_reset(put.stmt);
        }
    }
    Statement form;
    const std::string text = describe(distribution, records);
    if (!c.exec("create table bench_form (form text)") ||
        sqlite3_prepare_v2(c.db, "insert into bench_form values (?)", -1, &form.stmt, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(form.stmt, 1, text.data(), int(text.size()), SQLITE_STATIC);
    // The last row written before the commit: its presence tells isComplete() that everything
    // before it succeeded.
    if (sqlite3_step(form.stmt) != SQLITE_DONE) return false;
    return c.exec("commit");
}

}  // namespace

// The last value says in how many records one holds the term: 10000 stands for 0.01 percent, 2 for
// half. A term's place in the list enters the hash in planted(), so a new order changes which
// records are chosen.
const std::vector<Term>& terms() {
    // None of these words, nor any two of them side by side, occurs in the
    // generated texts, so a term matches exactly the records it was planted in.
    static const std::vector<Term> list = {
        {"2char_0.01pct", "铱星", 10000}, {"2char_1pct", "长虹", 100}, {"2char_50pct", "进口", 2},
        {"3char_0.01pct", "聚丙烯", 10000}, {"3char_1pct", "钽电容", 100}, {"3char_50pct", "贴片式", 2},
        {"empty_100pct", "", 1},
    };
    return list;
}

// The order is that of cells and position in generate() and of the library's column definitions; a
// change here has to be made in all of them.
const std::vector<std::string>& searchedColumns() {
    static const std::vector<std::string> columns = {"XH", "PP", "LB", "JX", "GZXX", "GZFX", "WXFF", "BZ"};
    return columns;
}

bool ensureSearchDatabase(const std::string& path, Distribution distribution, int records) {
    const std::string form = describe(distribution, records);
    if (isComplete(path, form)) return true;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string partial = path + ".part";
    std::fprintf(stderr, "Generating %d records into %s ...\n", records, path.c_str());
    // The finished file is opened afresh and its form read back before it may take the final name.
    if (!generate(partial, distribution, records) || !isComplete(partial, form)) {
        std::filesystem::remove(partial);
        return false;
    }
    // Until this point an older file stays at path untouched; the rename then replaces it.
    std::filesystem::rename(partial, path);
    return true;
}

// Returns -1 when the file cannot be read or has no row for the term, which differs from a true
// count of 0.
long long plantedHits(const std::string& path, int library, const Term& term) {
    Connection c;
    if (sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
    Statement s;
    // The overview library holds every record.
    const char* sql = library <= 1 ? "select sum(hits) from bench_planted where term = ?"
                                   : "select hits from bench_planted where term = ? and KID = ?";
    if (sqlite3_prepare_v2(c.db, sql, -1, &s.stmt, nullptr) != SQLITE_OK) return -1;
    sqlite3_bind_text(s.stmt, 1, term.text, -1, SQLITE_STATIC);
    // The summing statement has just one parameter, so the library is bound only for the other
    // one.
    if (library > 1) sqlite3_bind_int(s.stmt, 2, library);
    // A sum always yields a row, NULL when nothing matched. An unknown term therefore gives 0 for
    // library 1 but -1 for a single library.
    if (sqlite3_step(s.stmt) != SQLITE_ROW) return -1;
    return sqlite3_column_int64(s.stmt, 0);
}

}  // namespace bench
