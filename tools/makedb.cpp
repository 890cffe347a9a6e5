// Builds the delivered database qvdata.kdb from the project's own source: the
// schema, the fixed rows the program relies on, the libraries and their column
// definitions, the system and user records and the appliance catalog.
//
// Usage: qm_makedb <output file> <drawings folder>
//   The drawings folder is the absolute path under which the sample drawings
//   are installed; records store their drawings as <folder>/<file name>.
//
// The output is the same on every run. An existing output file is never
// overwritten.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "makedb_content.h"
#include "makedb_rows.h"
#include "schema/schema_sql.h"

namespace makedb {

// Rounds to one decimal and drops a trailing ".0", so 12.0 gives "12" and 3.14 gives "3.1". The
// test compares the last two characters, so 10.0 loses only its ".0" and becomes "10".
std::string decimal1(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

// Keeps the low eight bits and writes them as two upper-case hex digits with a leading zero: 10
// gives "0A", 300 (0x12C) gives "2C" and -1 gives "FF". The mask bounds the text to two digits,
// which is what lets the small buffer hold it.
std::string hex2(int value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", value & 0xFF);
    return buf;
}

namespace {

// ---------------------------------------------------------------------------
// Records

// Checks a packed table: every row carries exactly `cells` cells.
bool wellFormed(const std::string& packed, std::size_t cells) {
    // An empty text means that the record has no table, which is allowed.
    if (packed.empty()) return true;
    // A row starts with "┲" and each of its cells with "┱", so for two cells "┲┱1┱GND" passes.
    // "┲┱1" fails with one cell, and "┲1┱GND┱x" fails because text stands before the first cell
    // mark. Each mark takes several bytes in UTF-8, so the offsets below use size() and not 1.
    const std::string row = "┲", cell = "┱";
    // Rejects text before the first row and establishes what the loop relies on: at always points
    // to a row mark.
    if (packed.compare(0, row.size(), row) != 0) return false;
    std::size_t at = 0;
    while (at < packed.size()) {
        // The search starts behind the current mark; otherwise it would find that same mark and
        // the loop would not advance. The last row has no successor and runs to the end of the
        // text.
        std::size_t end = packed.find(row, at + row.size());
        if (end == std::string::npos) end = packed.size();
        const std::string body = packed.substr(at + row.size(), end - at - row.size());
        std::size_t count = 0;
        // Counts marks rather than contents, so an empty cell counts as well: "┲┱┱" has two cells.
        for (std::size_t p = body.find(cell); p != std::string::npos; p = body.find(cell, p + cell.size())) ++count;
        if (count != cells || body.compare(0, cell.size(), cell) != 0) return false;
        at = end;
    }
    return true;
}

// Checks and inserts records in the given order. The first bad field throws, which ends the whole
// build, so no database is delivered with part of the records.
void writeRecords(Writer& w, const std::string& table, const std::vector<Record>& records) {
    const std::vector<std::string> columns = recordColumns();
    const std::set<std::string> known(columns.begin(), columns.end());
    for (const Record& r : records) {
        // KID and SC come from the record's own members; the rest comes from its field list.
        std::vector<std::pair<std::string, Value>> values = {
            {"KID", std::to_string(r.library)},
            {"SC", std::string(r.deleted ? "1" : "")},
        };
        for (const Field& f : r.fields) {
            // Catches a misspelt column with a clear message before SQL is built from it.
            if (!known.count(f.column)) Writer::fail("record column " + f.column + " is not defined");
            // The layout of YJ depends on the library: six cells per row for the pin tables of
            // library 3, four for the adjustment tables of library 4. WJM has two cells per row in
            // every library. Changing a layout means changing the count here together with the
            // record texts.
            if (f.column == "YJ" && r.library == 3 && !wellFormed(f.value, 6)) Writer::fail("pin table: " + f.value);
            if (f.column == "YJ" && r.library == 4 && !wellFormed(f.value, 4)) Writer::fail("adjustment table: " + f.value);
            if (f.column == "WJM" && !wellFormed(f.value, 2)) Writer::fail("file table: " + f.value);
            // Only fields the record names are written; its other columns keep the schema's
            // default.
            values.emplace_back(f.column, f.value);
        }
        w.insert(table, values);
    }
}

// ---------------------------------------------------------------------------
// Schema

void createSchema(Writer& w) {
    // The tables must exist before the check below. SQLite resolves column names when it compiles
    // a SELECT, so an unknown one fails even with LIMIT 0 and on an empty table. A mismatch
    // between definitions and schema thus stops the build before any row is written.
    w.exec(kSchemaSql);
    // Every column the definitions name must be a column of both record tables.
    for (const char* table : {"qvsj", "qvsj_yh"})
        for (const std::string& c : recordColumns()) w.exec("SELECT " + c + " FROM " + table + " LIMIT 0");
}

// Runs all steps in one transaction, schema first because the inserts need the tables. If a step
// throws, COMMIT is never reached; main closes the connection, which rolls the work back, and
// removes the file. A single transaction also spares SQLite a separate commit for each row.
void build(sqlite3* db, const std::string& drawings) {
    Writer w(db);
    w.exec("BEGIN");
    createSchema(w);
    writeSystemRows(w);
    writeLibraries(w);

    // The parts are joined in the listed order, which becomes the insertion order in qvsj. All of
    // them pass through the same checks in writeRecords.
    std::vector<Record> system;
    for (auto part : {faultRecords(drawings), chipRecords(drawings), busRecords(drawings),
                      chassisRecords(drawings), partRecords()})
        system.insert(system.end(), part.begin(), part.end());
    writeRecords(w, "qvsj", system);
    // User records go to a table of their own, which createSchema has checked for the same
    // columns.
    writeRecords(w, "qvsj_yh", userRecords(drawings));
    writeCatalog(w);
    w.exec("COMMIT");
}

}  // namespace
}  // namespace makedb

// Returns 0 on success, 1 when the database could not be made and 2 for a wrong number of
// arguments.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qm_makedb <output file> <drawings folder>\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    // Trailing separators are cut because records append "/" and a file name: "/opt/d//" becomes
    // "/opt/d". A single "/" stays, since the loop stops at one character.
    std::string drawings = argv[2];
    while (drawings.size() > 1 && (drawings.back() == '/' || drawings.back() == '\\')) drawings.pop_back();

    std::error_code ec;
    // If the check itself fails, ec is set and the path is treated as taken. The later error paths
    // remove the output file, so the program must get past this point only with a path that held
    // no file.
    if (std::filesystem::exists(output, ec) || ec) {
        std::cerr << "qm_makedb: " << output.string() << " already exists; not overwritten\n";
        return 1;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(output.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::cerr << "qm_makedb: cannot create " << output.string() << ": " << (db ? sqlite3_errmsg(db) : "") << "\n";
        // SQLite usually hands back a handle even when opening fails, and it has to be closed as
        // well. Closing a null handle does nothing.
        sqlite3_close(db);
        std::filesystem::remove(output, ec);
        return 1;
    }
    try {
        makedb::build(db, drawings);
    } catch (const std::exception& e) {
        std::cerr << "qm_makedb: " << e.what() << "\n";
        // Close before removing: some systems, Windows among them, do not delete a file that is
        // still open.
        sqlite3_close(db);
        std::filesystem::remove(output, ec);
        return 1;
    }
    // sqlite3_close reports failure when statements are still open. The result counts as failed
    // then, and the file is removed like after any other error.
    if (sqlite3_close(db) != SQLITE_OK) {
        std::cerr << "qm_makedb: closing the database failed\n";
        std::filesystem::remove(output, ec);
        return 1;
    }
    return 0;
}
