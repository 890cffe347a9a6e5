#pragma once
// The benchmark's database: a few libraries in klb and 1,000,000 records of
// one library in qvsj_yh, each with eight searched text columns of repair
// notes. A rare word is planted in exactly one record out of a hundred, in one
// of the eight columns, and every record's category holds a common word.
#include <string>
#include <vector>

namespace bench {

inline constexpr int kRecordCount = 1'000'000;
// Every record belongs to this library.
inline constexpr const char* kLibraryId = "5";
// Planted in the records whose ID leaves 37 when divided by 100.
inline constexpr const char* kRareWord = "钽电容";
inline constexpr int kRareHits = kRecordCount / 100;
// Part of every record's category, so it matches every record.
inline constexpr const char* kCommonWord = "电视机";

// The eight searched columns, in grid order.
const std::vector<std::string>& searchedColumns();

// Makes the database at path unless a complete one is already there. The
// file is written beside path first and moved into place when it is whole,
// so an interrupted run leaves no half-made database behind. Returns false
// (with a message on stderr) when it cannot be made.
bool ensureSearchDatabase(const std::string& path);

}  // namespace bench
