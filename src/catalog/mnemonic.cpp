#include "catalog/mnemonic.h"

#include <QList>

namespace spelling_table {
extern const unsigned kFirst;
extern const unsigned kLast;
extern const char kLetters[];
}  // namespace spelling_table

namespace {

// Where the trade reads a character otherwise than its most customary
// reading: 长虹 长城 (C, not Z), 厦华 (X, not S), 行输出 行管 (H, not X),
// 空调 调谐器 (T, not D), 枕校 校正 (J, not X), 苏泊尔 (B, not P).
struct TradeReading {
    char16_t character;
    char letter;
};
constexpr TradeReading kTradeReadings[] = {
    {u'长', 'C'}, {u'厦', 'X'}, {u'行', 'H'}, {u'调', 'T'}, {u'校', 'J'}, {u'泊', 'B'},
};

constexpr char32_t kFullWidthOffset = 0xFEE0;  // '!' U+0021 -> '！' U+FF01
constexpr char32_t kIdeographicSpace = 0x3000;

bool hasFullWidthForm(char32_t c) { return c >= 0x21 && c <= 0x7E; }
bool isFullWidthAscii(char32_t c) { return c >= 0xFF01 && c <= 0xFF5E; }

char32_t fullWidth(char32_t c) {
    if (c == u' ') return kIdeographicSpace;
    return hasFullWidthForm(c) ? c + kFullWidthOffset : c;
}

char32_t halfWidth(char32_t c) {
    if (c == kIdeographicSpace) return u' ';
    return isFullWidthAscii(c) ? c - kFullWidthOffset : c;
}

template <class F>
QString mapCharacters(const QString& value, F f) {
    QString out;
    out.reserve(value.size());
    for (char32_t c : value.toUcs4()) {
        const char32_t m = f(c);
        if (QChar::requiresSurrogates(m)) {
            out += QChar(QChar::highSurrogate(m));
            out += QChar(QChar::lowSurrogate(m));
        } else {
            out += QChar(static_cast<char16_t>(m));
        }
    }
    return out;
}

}  // namespace

namespace mnemonic {

QString toFullWidth(const QString& value) { return mapCharacters(value, fullWidth); }
QString toHalfWidth(const QString& value) { return mapCharacters(value, halfWidth); }

QChar spellingLetter(char32_t character) {
    for (const TradeReading& t : kTradeReadings)
        if (t.character == character) return QLatin1Char(t.letter);
    if (character < spelling_table::kFirst || character > spelling_table::kLast) return {};
    const char letter = spelling_table::kLetters[character - spelling_table::kFirst];
    return letter == ' ' ? QChar() : QChar(QLatin1Char(letter));
}

}  // namespace mnemonic

// Walks the name character by character: a character with a half-width form
// gives that form, "α" and "β" stay, any other gives its first spelling
// letter or nothing.
QString buildMnemonic(const QString& name) {
    QString result;
    result.reserve(name.size());
    const QList<uint> characters = name.toUcs4();
    for (uint c : characters) {
        const char32_t full = fullWidth(c);
        const char32_t half = halfWidth(full);
        if (half != full) {
            result += QChar(static_cast<char16_t>(half));
        } else if (full == U'α' || full == U'β') {
            result += QChar(static_cast<char16_t>(full));
        } else {
            const QChar letter = mnemonic::spellingLetter(full);
            if (!letter.isNull()) result += letter;
        }
    }
    return result;
}
