#pragma once
// Text helpers shared by every window: the program-wide split rule, GBK byte
// counting (a Chinese character counts two bytes, ASCII one), numbers read
// from text and the stored form of a true flag.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace text {

// The stored form of a true flag. Readers test for exactly this text.
inline const QString kTrue = QStringLiteral("真");
// The text written for a false flag; anything but kTrue reads as false.
inline const QString kFalse = QStringLiteral("假");

inline QString fromFlag(bool on) { return on ? kTrue : kFalse; }
inline bool isTrue(const QString& value) { return value == kTrue; }

// Pieces between separators in order: an empty piece before a leading
// separator and between two adjacent ones, no piece after a final separator,
// no piece at all for the empty text.
QStringList split(const QString& value, const QString& separator);

// "\r\n" and lone "\r" line breaks, as the program writes them, as "\n".
QString plainLineBreaks(QString value);

// Removes every half-width space.
QString removeAllSpaces(const QString& value);

// GBK encoding through ICU. Characters that GBK cannot hold become '?'.
QByteArray toGbk(const QString& value);
// Bytes that are no GBK come out as replacement characters; valid (when
// given) says whether the bytes are GBK text: every byte belongs to a GBK
// character, and none to the user-defined areas (which decode to private-use
// characters that no text of ours carries).
QString fromGbk(const QByteArray& bytes, bool* valid = nullptr);

// Length of the text in GBK bytes.
int gbkLength(const QString& value);
// The longest prefix of whole characters whose GBK length is at most bytes.
QString gbkLeft(const QString& value, int bytes);
// Pads with spaces (or cuts on whole characters) to exactly `bytes` GBK bytes
// where possible; a double-byte character that would straddle the end is cut.
QString gbkFit(const QString& value, int bytes);

// A number read from text: leading and trailing blanks ignored, empty or
// non-numeric text reads 0. A leading numeric prefix ("12px") reads its number.
double toNumber(const QString& value);
// A real truncated toward zero to an integer (clamped to the int range).
int truncate(double value);
// toNumber then truncate.
inline int toInt(const QString& value) { return truncate(toNumber(value)); }

// Comparisons of numbers read from text use this tolerance.
inline constexpr double kTolerance = 1e-7;
inline bool greaterThanZero(double value) { return value > kTolerance; }

// Decimal text of a number without trailing zeros ("1", "2.5").
QString formatNumber(double value);

}  // namespace text
