/*
 * Converts text between UTF-16 and GBK, cuts and pads it to widths counted in GBK bytes, and turns
 * numbers into text and back. Encoding goes through one helper that can also report which
 * character a byte came from; measuring, cutting and padding build on it. Both directions share
 * one converter per thread, reset whenever it is fetched, so one conversion has to finish before
 * the next begins. Without a converter, encoding writes '?' for non-ASCII characters and decoding
 * reads the bytes as Latin-1.
 */
#include "platform/text.h"

#include <unicode/ucnv.h>

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace text {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// One GBK converter per thread, opened on first use. Unmappable characters
// are written as '?'.
UConverter* gbkConverter() {
    // Runs once per thread. A failure is kept as null, so later calls on that thread use the
    // fallbacks without trying to open again.
    thread_local std::unique_ptr<UConverter, ConverterCloser> converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* c = ucnv_open("GBK", &status);
        if (U_FAILURE(status)) {
            // ICU functions return at once when status already holds an error, so the second
            // attempt needs it cleared.
            status = U_ZERO_ERROR;
            c = ucnv_open("windows-936", &status);
        }
        if (U_FAILURE(status)) return std::unique_ptr<UConverter, ConverterCloser>();
        UErrorCode substStatus = U_ZERO_ERROR;
        ucnv_setSubstChars(c, "?", 1, &substStatus);
        return std::unique_ptr<UConverter, ConverterCloser>(c);
    }();
    // Input that ended inside a character could leave state behind and spoil the next conversion.
    // The '?' substitution survives the reset.
    if (converter) ucnv_reset(converter.get());
    return converter.get();
}

// Encodes value; offsets (when given) receive, for every output byte, the
// UTF-16 index of the character it came from.
QByteArray encode(const QString& value, std::vector<int32_t>* offsets) {
    QByteArray out;
    if (value.isEmpty()) return out;
    UConverter* c = gbkConverter();
    if (!c) {
        // No converter: count every non-ASCII character as '?'.
        for (int i = 0; i < value.size(); ++i) {
            const QChar ch = value.at(i);
            // A surrogate pair is one character: it gives one '?' and the offset of its first
            // half, so a cut there does not part the pair.
            if (ch.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
                if (offsets) offsets->push_back(i);
                out.append('?');
                ++i;
                continue;
            }
            if (offsets) offsets->push_back(i);
            out.append(ch.unicode() < 0x80 ? char(ch.unicode()) : '?');
        }
        return out;
    }
    // A GBK character takes at most two bytes per UTF-16 unit.
    out.resize(value.size() * 2 + 8);
    if (offsets) offsets->assign(out.size(), -1);
    char* target = out.data();
    const UChar* source = reinterpret_cast<const UChar*>(value.utf16());
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(c, &target, out.data() + out.size(), &source, source + value.size(),
                     offsets ? offsets->data() : nullptr, true, &status);
    const qsizetype written = target - out.data();
    out.resize(written);
    if (offsets) offsets->resize(written);
    return out;
}

}  // namespace

QStringList split(const QString& value, const QString& separator) {
    if (value.isEmpty()) return {};
    if (separator.isEmpty()) return {value};
    // Empty pieces inside the text stay: "a,,b," splits into "a", "", "b" and "", and the last is
    // then dropped.
    QStringList pieces = value.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    // Nothing follows a final separator.
    if (value.endsWith(separator)) pieces.removeLast();
    return pieces;
}

QString plainLineBreaks(QString value) {
    // One pass over the text (detail texts run to megabytes).
    if (!value.contains(QLatin1Char('\r'))) return value;
    // data() detaches the text, so copies sharing it stay unchanged. Working in place is possible
    // because each step reads one or two characters and writes one: "a\r\nb\rc" becomes "a\nb\nc".
    QChar* out = value.data();
    const QChar* in = out;
    const QChar* end = out + value.size();
    QChar* write = out;
    for (; in != end; ++in) {
        if (*in == QLatin1Char('\r')) {
            *write++ = QLatin1Char('\n');
            if (in + 1 != end && in[1] == QLatin1Char('\n')) ++in;
        } else {
            *write++ = *in;
        }
    }
    value.truncate(int(write - out));
    return value;
}

QString removeAllSpaces(const QString& value) {
    QString out = value;
    out.remove(QLatin1Char(' '));
    return out;
}

QByteArray toGbk(const QString& value) { return encode(value, nullptr); }

QString fromGbk(const QByteArray& bytes, bool* valid) {
    if (valid) *valid = true;
    if (bytes.isEmpty()) return {};
    UConverter* c = gbkConverter();
    if (!c) {
        if (valid) *valid = false;
        return QString::fromLatin1(bytes);
    }
    // When asked, every sequence that is no GBK character is noted on its way
    // to the replacement character.
    struct Noted {
        UConverterToUCallback next = nullptr;
        const void* nextContext = nullptr;
        bool invalid = false;
    } noted;
    auto note = [](const void* context, UConverterToUnicodeArgs* args, const char* codeUnits, int32_t length,
                   UConverterCallbackReason reason, UErrorCode* status) {
        auto* n = static_cast<Noted*>(const_cast<void*>(context));
        // The reasons up to UCNV_IRREGULAR concern bad input; those after it, such as a reset, say
        // nothing about the bytes.
        if (reason <= UCNV_IRREGULAR) n->invalid = true;
        if (n->next) n->next(n->nextContext, args, codeUnits, length, reason, status);
    };
    if (valid) {
        UErrorCode setStatus = U_ZERO_ERROR;
        ucnv_setToUCallBack(c, note, &noted, &noted.next, &noted.nextContext, &setStatus);
    }
    QString out;
    out.resize(bytes.size() + 8);
    UChar* target = reinterpret_cast<UChar*>(out.data());
    const char* source = bytes.constData();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(c, &target, target + out.size(), &source, source + bytes.size(), nullptr, true,
                   &status);
    out.resize(target - reinterpret_cast<UChar*>(out.data()));
    if (valid) {
        UErrorCode setStatus = U_ZERO_ERROR;
        // noted lives in this call while the converter outlives it, so the former callback must be
        // back in place before returning.
        ucnv_setToUCallBack(c, noted.next, noted.nextContext, nullptr, nullptr, &setStatus);
        *valid = !noted.invalid && U_SUCCESS(status);
        // Private-use characters come out of the converter without an error, so this scan is what
        // makes them count as invalid.
        for (qsizetype i = 0; *valid && i < out.size(); ++i)
            if (out.at(i).category() == QChar::Other_PrivateUse) *valid = false;
    }
    return out;
}

int gbkLength(const QString& value) {
    // ASCII takes one byte a character in GBK: no converter needed.
    bool ascii = true;
    for (const QChar c : value) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    return ascii ? int(value.size()) : int(encode(value, nullptr).size());
}

// Gives the longest start of value that fits in bytes without splitting a character. For "a中b" the
// offsets are 0, 1, 1, 2: with bytes 2 the cut is offsets[2] = 1 and "a" remains, with bytes 3 it
// is 2 and "a中" remains.
QString gbkLeft(const QString& value, int bytes) {
    if (bytes <= 0 || value.isEmpty()) return {};
    std::vector<int32_t> offsets;
    const QByteArray encoded = encode(value, &offsets);
    if (encoded.size() <= bytes) return value;
    // The character that owns byte number `bytes` does not fit whole; every
    // character before it does.
    int32_t cut = offsets[size_t(bytes)];
    // The character found by walking back is left out as well, so the result may be shorter than
    // needed but not too long.
    if (cut < 0) {
        // No offset known: walk back to the last byte that has one.
        for (int i = bytes; i >= 0 && cut < 0; --i) cut = offsets[size_t(i)];
        if (cut < 0) return {};
    }
    return value.left(cut);
}

// The result is exactly bytes wide in GBK: "a中b" fitted to 2 gives "a" and one blank.
QString gbkFit(const QString& value, int bytes) {
    if (bytes <= 0) return {};
    QString out = gbkLeft(value, bytes);
    const int have = gbkLength(out);
    if (have < bytes) out.append(QString(bytes - have, QLatin1Char(' ')));
    return out;
}

// Reads the number at the start of the text and ignores what follows: "12abc" gives 12, "-.5x"
// gives -0.5, and "abc" gives 0.
double toNumber(const QString& value) {
    const QString t = value.trimmed();
    const int n = int(t.size());
    int i = 0;
    QByteArray digits;
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) {
        digits.append(char(t.at(i).unicode()));
        ++i;
    }
    auto isDigit = [&](int k) { return k < n && t.at(k) >= QLatin1Char('0') && t.at(k) <= QLatin1Char('9'); };
    int mantissaDigits = 0;
    while (isDigit(i)) {
        digits.append(char(t.at(i).unicode()));
        ++i;
        ++mantissaDigits;
    }
    if (i < n && t.at(i) == QLatin1Char('.')) {
        digits.append('.');
        ++i;
        while (isDigit(i)) {
            digits.append(char(t.at(i).unicode()));
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return 0.0;
    // An exponent counts only when at least one digit follows it.
    if (i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        int k = i + 1;
        // Collected apart from digits, so an unfinished exponent is dropped whole: "3e+" gives 3.
        QByteArray exponent = "e";
        if (k < n && (t.at(k) == QLatin1Char('+') || t.at(k) == QLatin1Char('-'))) {
            exponent.append(char(t.at(k).unicode()));
            ++k;
        }
        if (isDigit(k)) {
            while (isDigit(k)) {
                exponent.append(char(t.at(k).unicode()));
                ++k;
            }
            digits.append(exponent);
        }
    }
    const char* first = digits.constData();
    const char* last = first + digits.size();
    // std::from_chars accepts a leading minus but no plus.
    if (*first == '+') ++first;
    double result = 0.0;
    const auto [end, error] = std::from_chars(first, last, result);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too small or too large to hold: the nearest value the type can give.
        const qsizetype e = digits.indexOf('e');
        // from_chars leaves result untouched when the number is out of range, so the text itself
        // has to show which way it went: "1e-999" gives 0, "1e999" the largest double and "-1e999"
        // its negative.
        const bool negativeExponent = e >= 0 && e + 1 < digits.size() && digits.at(e + 1) == '-';
        bool integerPartZero = true;
        for (const char* p = first; p < last && *p != '.' && *p != 'e'; ++p)
            if (*p >= '1' && *p <= '9') integerPartZero = false;
        if (negativeExponent || (e < 0 && integerPartZero)) return 0.0;
        return *first == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    if (error != std::errc() || std::isnan(result)) return 0.0;
    return result;
}

int truncate(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    // Converting a double outside the range of int is undefined behaviour, so the limits are
    // applied before the cast: 3e9 gives 2147483647, while -2.7 simply becomes -2.
    if (t >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(t);
}

QString formatNumber(double value) {
    if (std::isnan(value) || std::isinf(value)) return QStringLiteral("0");
    // Fifteen significant digits hide binary noise (0.1 + 0.2 gives "0.3");
    // the result is then written out in plain decimal.
    const double rounded = QString::number(value, 'g', 15).toDouble();
    // Negative zero compares equal to 0.0 too, so "-0" does not appear.
    if (rounded == 0.0) return QStringLiteral("0");
    QString out = QString::number(rounded, 'f', QLocale::FloatingPointShortest);
    // Zeros are cut only behind a decimal point; "100" has to keep its own.
    if (out.contains(QLatin1Char('.'))) {
        while (out.endsWith(QLatin1Char('0'))) out.chop(1);
        if (out.endsWith(QLatin1Char('.'))) out.chop(1);
    }
    return out;
}

}  // namespace text
