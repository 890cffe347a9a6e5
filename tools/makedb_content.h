#pragma once
// Content of the delivered database: the records of every library, built from
// the tables in the makedb_*.cpp files. Everything here is deterministic: the
// same build always gives the same rows in the same order.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace makedb {

// One column value of a record. A column that a record does not name stays
// NULL in the database, as it would after the program's own insert.
struct Field {
    std::string column;
    std::string value;
};

struct Record {
    int library = 0;
    bool deleted = false;
    std::vector<Field> fields;

    void set(const std::string& column, const std::string& value) {
        for (Field& f : fields) {
            if (f.column == column) {
                f.value = value;
                return;
            }
        }
        fields.push_back({column, value});
    }
};

// A small table packed into one text: "┲" before each row, "┱" before each
// cell. Rows whose cells are all empty are left out, as the editor does.
inline std::string packTable(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        std::string joined;
        for (const auto& cell : row) joined += cell;
        if (joined.empty()) continue;
        out += "┲";
        for (const auto& cell : row) {
            out += "┱";
            out += cell;
        }
    }
    return out;
}

// A drawing shipped with the program: its caption and its file name in the
// drawings folder.
struct Drawing {
    const char* caption;
    const char* file;
};

inline constexpr Drawing kPowerSupply{"开关电源电路图", "power_supply.jpg"};
inline constexpr Drawing kAudioAmplifier{"TDA7294功放电路图", "tda7294_amp.bmp"};
inline constexpr Drawing kLineOutput{"行输出电路图", "line_output.gif"};
inline constexpr Drawing kFieldOutput{"场输出电路图", "field_output.jpg"};

// The file table of a record: drawing name and full path in the drawings
// folder handed to the tool.
inline std::string drawingTable(const std::string& folder, const std::vector<Drawing>& drawings) {
    std::vector<std::vector<std::string>> rows;
    for (const Drawing& d : drawings) rows.push_back({d.caption, folder + "/" + d.file});
    return packTable(rows);
}

// A fixed-seed generator (splitmix64), so generated details repeat exactly.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // An integer in [lo, hi].
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    template <class T>
    const T& pick(const std::vector<T>& items) { return items[next() % items.size()]; }

private:
    std::uint64_t state_;
};

// Decimal text with one decimal place ("12.5"); whole numbers keep ".0" off.
std::string decimal1(double value);
// Two upper-case hexadecimal digits.
std::string hex2(int value);

std::vector<Record> faultRecords(const std::string& drawings);     // library 2
std::vector<Record> chipRecords(const std::string& drawings);      // library 3
std::vector<Record> busRecords(const std::string& drawings);       // library 4
std::vector<Record> chassisRecords(const std::string& drawings);   // library 5
std::vector<Record> partRecords();                                 // library 6
std::vector<Record> userRecords(const std::string& drawings);      // the user's data

}  // namespace makedb
