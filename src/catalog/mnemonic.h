#pragma once
// Mnemonics of catalog names: the first spelling letter of each Chinese
// character (upper case), Latin letters, digits and marks in their half-width
// form, "α" and "β" kept. "长虹" gives "CH", "康佳T2988" "KJT2988", "长虹ＴＶ-29"
// "CHTV-29". A character without a spelling adds nothing.
#include <QString>

QString buildMnemonic(const QString& name);

namespace mnemonic {

// The full-width form of every character that has one (ASCII letters, digits,
// marks and the blank); other characters unchanged.
QString toFullWidth(const QString& value);
// The half-width form of every full-width ASCII character and the ideographic
// blank; other characters unchanged.
QString toHalfWidth(const QString& value);
// The first letter of a character's spelling, upper case, as the appliance
// trade writes it; a null QChar when the character has none.
QChar spellingLetter(char32_t character);

}  // namespace mnemonic
