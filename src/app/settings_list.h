#pragma once
// The settings list kept in xt.XX1 of the row whose BH is '9998': 24 fields,
// each followed by "┞".
#include <QString>
#include <QStringList>
#include <optional>

class Database;

namespace settings {

inline const QString kSeparator = QStringLiteral("┞");
inline constexpr int kFieldCount = 24;
inline constexpr int kPaddingFields = 30;

inline constexpr int kGridFontSize = 16;
inline constexpr int kDrawingFolder = 17;
inline constexpr int kRowsPerPage = 23;

// Reads the settings text, splits it at "┞" and appends 30 empty fields.
QStringList load(Database& db);
// The stored text of the 24 values (values[0] is field 1); the fixed fields
// 7-11, 13-15, 18, 19 and 24 are written with their fixed texts whatever
// values holds there.
QString compose(const QStringList& values);
// Writes the text of compose(values). On success returns the list that
// replaces the settings (the split of the written text when it gives more
// than 23 fields); nullopt when the update failed (its box shown) or the
// split gives 23 fields or fewer, in which case the settings stay unchanged.
std::optional<QStringList> write(Database& db, const QStringList& values, bool* updated = nullptr);

}  // namespace settings
