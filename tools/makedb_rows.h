#pragma once
// The rows of the delivered database besides its records: the login row, the
// version, settings and option rows of xt, the libraries with their column
// definitions, and the appliance catalog. The search benchmark's databases
// start from the same rows.
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace makedb {

// A bound value of an inserted row.
struct Null {};
using Value = std::variant<Null, std::string, long long>;

// Statements on one connection; any failure throws std::runtime_error.
class Writer {
public:
    explicit Writer(sqlite3* db) : db_(db) {}

    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            fail(sql + ": " + text);
        }
    }

    // Inserts one row; column names are this tool's own texts, every value is bound.
    void insert(const std::string& table, const std::vector<std::pair<std::string, Value>>& values) {
        std::string sql = "INSERT INTO " + table + " (";
        std::string marks;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i) {
                sql += ", ";
                marks += ", ";
            }
            sql += values[i].first;
            marks += "?";
        }
        sql += ") VALUES (" + marks + ")";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) fail(sql + ": " + sqlite3_errmsg(db_));
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            const Value& v = values[i].second;
            if (const auto* s = std::get_if<std::string>(&v))
                sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else if (const auto* n = std::get_if<long long>(&v))
                sqlite3_bind_int64(stmt, at, *n);
            else
                sqlite3_bind_null(stmt, at);
        }
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) fail(sql + ": " + sqlite3_errmsg(db_));
    }

    [[noreturn]] static void fail(const std::string& what) { throw std::runtime_error(what); }

private:
    sqlite3* db_;
};

// The columns of the record tables that the records and the definitions use:
// those every record table has before the defined ones, then each column a
// definition names, in definition order.
std::vector<std::string> recordColumns();

// The login row and the rows of xt, the version row first.
void writeSystemRows(Writer& w);
// klb and dylm.
void writeLibraries(Writer& w);
// dqxh: brands, categories and models.
void writeCatalog(Writer& w);

}  // namespace makedb
