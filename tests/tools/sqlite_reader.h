#pragma once
// Read-only access to an SQLite file for the checks of the delivered database:
// every row of a query as texts (NULL kept apart from the empty text).
#include <sqlite3.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools_test {

using Cell = std::optional<std::string>;
using Row = std::vector<Cell>;

class SqliteReader {
public:
    explicit SqliteReader(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw std::runtime_error("cannot open " + path + ": " + message);
        }
    }
    ~SqliteReader() { sqlite3_close(db_); }
    SqliteReader(const SqliteReader&) = delete;
    SqliteReader& operator=(const SqliteReader&) = delete;

    // Every row of the statement; values are bound as texts.
    std::vector<Row> rows(const std::string& sql, const std::vector<std::string>& values = {}) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        for (std::size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(stmt, static_cast<int>(i) + 1, values[i].c_str(), -1, SQLITE_TRANSIENT);
        std::vector<Row> out;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                    row.emplace_back(std::nullopt);
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
                }
            }
            out.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        return out;
    }

    // The first column of the first row; "" when there is none or it is NULL.
    std::string value(const std::string& sql, const std::vector<std::string>& values = {}) const {
        const auto r = rows(sql, values);
        return r.empty() || r.front().empty() || !r.front().front() ? std::string() : *r.front().front();
    }

    long long count(const std::string& sql, const std::vector<std::string>& values = {}) const {
        return std::stoll(value(sql, values));
    }

private:
    sqlite3* db_ = nullptr;
};

// Rows of a packed table ("┲" before each row, "┱" before each cell), read
// the way the program reads them: the piece before the first row mark and the
// piece before the first cell mark of a row must be empty.
struct PackedRows {
    bool wellFormed = true;
    std::vector<std::vector<std::string>> rows;
};

inline std::vector<std::string> splitAt(const std::string& text, const std::string& mark) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, from)) {
        pieces.push_back(text.substr(from, at - from));
        from = at + mark.size();
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

inline PackedRows readPacked(const std::string& text) {
    PackedRows out;
    if (text.empty()) return out;
    const auto rows = splitAt(text, "┲");
    if (!rows.front().empty()) out.wellFormed = false;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        auto cells = splitAt(rows[r], "┱");
        if (!cells.front().empty()) out.wellFormed = false;
        cells.erase(cells.begin());
        out.rows.push_back(cells);
    }
    return out;
}

}  // namespace tools_test
