#pragma once
// The benchmark's databases, made from the program's own schema (tables,
// indexes and the statistics the delivered file carries) and the delivered
// database's rows besides its records (login, settings, libraries, column
// definitions, catalog), so that the program opens one as its qvdata.kdb:
// user records with the eight text columns of the repair-case library, in one
// of two distributions: every record in that library, or the records spread
// evenly over ten libraries (the delivered ones and hidden ones added).
// Search terms are planted at known rates, and the number planted in each
// library is stored beside the records, so that a search's count can be
// checked against it.
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

enum class Distribution { OneLibrary, TenLibraries };

// The library every search of the benchmark runs in: the delivered
// repair-case library "故障检修", whose grid and search columns are the
// generated ones.
inline constexpr int kSearchedLibrary = 2;

struct Term {
    const char* name;  // the case name's part: "2char_1pct"
    const char* text;  // the search text; "" matches every record
    int every;         // planted in about one record out of `every`; 1: all
};

// The terms, each planted at its own rate; the empty text lists everything.
const std::vector<Term>& terms();

// The eight searched columns of the record table, in grid order: the
// searched library's grid columns.
const std::vector<std::string>& searchedColumns();

// Makes the database at path unless a complete one of this form (same
// schema, distribution and record count) is already there. Written beside
// path and moved into place when whole. false (with a message on stderr)
// when it cannot be made.
bool ensureSearchDatabase(const std::string& path, Distribution distribution, int records);

// How many live records of library the term was planted in (every record of
// the library for the empty text); -1 when the database does not say.
long long plantedHits(const std::string& path, int library, const Term& term);

}  // namespace bench
