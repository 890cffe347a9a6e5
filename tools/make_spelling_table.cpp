// Builds the table of first spelling letters behind the catalog's mnemonics.
//
//   qm_make_spelling_table <Unihan_Readings.txt.bz2> <UnicodeData.txt> <output.cpp>
//
// For every code point from U+3000 to U+FAFF the table holds the upper-case
// first letter of the character's customary Mandarin reading (Unihan field
// kMandarin, its first value), or a blank when the character has none. A
// compatibility ideograph without a reading of its own takes the reading of
// the character it decomposes to (UnicodeData.txt). A few characters that
// GBK holds and Unihan gives no Mandarin reading (the zero sign, units of
// measure written as one character) take the letter of their spoken name.
#include <bzlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kFirst = 0x3000;
constexpr unsigned kLast = 0xFAFF;

bool readBzip2(const char* path, std::string& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    int error = BZ_OK;
    BZFILE* bz = BZ2_bzReadOpen(&error, f, 0, 0, nullptr, 0);
    if (error != BZ_OK) {
        std::fclose(f);
        return false;
    }
    char buffer[1 << 16];
    while (error == BZ_OK) {
        const int n = BZ2_bzRead(&error, bz, buffer, sizeof buffer);
        if (n > 0) out.append(buffer, n);
    }
    const bool ok = error == BZ_STREAM_END;
    BZ2_bzReadClose(&error, bz);
    std::fclose(f);
    return ok;
}

// The first code point of a UTF-8 text.
unsigned firstCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (b(0) < 0x80) return b(0);
    if ((b(0) & 0xE0) == 0xC0 && s.size() >= 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if ((b(0) & 0xF0) == 0xE0 && s.size() >= 3)
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return 0;
}

// The base letter of the first letter of a pinyin syllable, upper case; 0
// when it is not one.
char baseLetter(unsigned cp) {
    if (cp >= 'a' && cp <= 'z') return static_cast<char>(cp - 'a' + 'A');
    if (cp >= 'A' && cp <= 'Z') return static_cast<char>(cp);
    static const std::map<unsigned, char> marked = {
        {0x00E0, 'A'}, {0x00E1, 'A'}, {0x0101, 'A'}, {0x01CE, 'A'},
        {0x00E8, 'E'}, {0x00E9, 'E'}, {0x0113, 'E'}, {0x011B, 'E'}, {0x00EA, 'E'}, {0x1EBF, 'E'}, {0x1EC1, 'E'},
        {0x00EC, 'I'}, {0x00ED, 'I'}, {0x012B, 'I'}, {0x01D0, 'I'},
        {0x00F2, 'O'}, {0x00F3, 'O'}, {0x014D, 'O'}, {0x01D2, 'O'},
        {0x00F9, 'U'}, {0x00FA, 'U'}, {0x016B, 'U'}, {0x01D4, 'U'}, {0x00FC, 'U'},
        {0x01D6, 'U'}, {0x01D8, 'U'}, {0x01DA, 'U'}, {0x01DC, 'U'},
        {0x0144, 'N'}, {0x0148, 'N'}, {0x01F9, 'N'}, {0x1E3F, 'M'},
    };
    const auto it = marked.find(cp);
    return it == marked.end() ? 0 : it->second;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: qm_make_spelling_table <Unihan_Readings.txt.bz2> <UnicodeData.txt> <output.cpp>\n";
        return 2;
    }
    std::string readings;
    if (!readBzip2(argv[1], readings)) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<char> letters(kLast - kFirst + 1, ' ');
    int read = 0;
    std::istringstream lines(readings);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 3 || line[0] != 'U' || line[1] != '+') continue;
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos || line.compare(tab1 + 1, tab2 - tab1 - 1, "kMandarin") != 0) continue;
        const unsigned cp = std::strtoul(line.c_str() + 2, nullptr, 16);
        if (cp < kFirst || cp > kLast) continue;
        const char letter = baseLetter(firstCodePoint(line.substr(tab2 + 1)));
        if (!letter) {
            std::cerr << "unexpected reading: " << line << "\n";
            return 1;
        }
        letters[cp - kFirst] = letter;
        ++read;
    }
    if (read < 20000) {
        std::cerr << "too few readings in " << argv[1] << " (" << read << ")\n";
        return 1;
    }

    // Compatibility ideographs: the reading of their canonical character.
    std::ifstream data(argv[2]);
    if (!data) {
        std::cerr << "cannot read " << argv[2] << "\n";
        return 1;
    }
    for (std::string line; std::getline(data, line);) {
        std::vector<std::string> fields;
        std::stringstream s(line);
        for (std::string f; std::getline(s, f, ';');) fields.push_back(f);
        if (fields.size() < 6 || fields[5].empty() || fields[5][0] == '<') continue;
        const unsigned cp = std::strtoul(fields[0].c_str(), nullptr, 16);
        const unsigned to = std::strtoul(fields[5].c_str(), nullptr, 16);
        if (fields[5].find(' ') != std::string::npos) continue;
        if (cp < kFirst || cp > kLast || to < kFirst || to > kLast) continue;
        if (letters[cp - kFirst] == ' ') letters[cp - kFirst] = letters[to - kFirst];
    }

    // Characters GBK holds that carry no Mandarin reading in the data: the
    // zero sign, and units of measure written as one character, which take
    // the letter of the unit's spoken name.
    const std::pair<unsigned, char> units[] = {
        {0x3007, 'L'},  // 〇 零
        {0x5159, 'S'},  // 兙 十克 decagram
        {0x5161, 'B'},  // 兡 百克 hectogram
        {0x55E7, 'J'},  // 嗧 加仑 gallon
        {0x74E7, 'S'},  // 瓧 十瓦 (decagram)
        {0x74F0, 'F'},  // 瓰 分瓦 (decigram)
        {0x74F1, 'H'},  // 瓱 毫瓦 (milligram)
        {0x7505, 'L'},  // 甅 厘瓦 (centigram)
    };
    for (const auto& [cp, letter] : units)
        if (letters[cp - kFirst] == ' ') letters[cp - kFirst] = letter;

    std::ofstream out(argv[3], std::ios::binary);
    out << "// Generated by qm_make_spelling_table from the Unihan readings; do not edit.\n"
           "namespace spelling_table {\n"
           "extern const unsigned kFirst = 0x"
        << std::hex << kFirst << ";\nextern const unsigned kLast = 0x" << kLast << std::dec
        << ";\n"
           "// One letter per code point from kFirst; a blank: no reading.\n"
           "extern const char kLetters[] =\n";
    constexpr size_t kPerLine = 96;
    for (size_t i = 0; i < letters.size(); i += kPerLine) {
        out << "    \"";
        for (size_t j = i; j < i + kPerLine && j < letters.size(); ++j) out << letters[j];
        out << "\"\n";
    }
    out << "    ;\n}  // namespace spelling_table\n";
    return out.good() ? 0 : 1;
}
