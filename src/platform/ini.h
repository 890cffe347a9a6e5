#pragma once
// sys.ini reading and writing: UTF-8 text, [section] lines and key=value lines.
// Sections and keys are taken exactly as given (Chinese and parentheses
// included). Reading a missing file, section or key gives the default;
// writing a key keeps every other line of the file as it was. Blanks around a
// key or a value are not part of it; lines starting with ";" or "#" are notes.
// A value or key that cannot live on one line (a line break, a "=" in the key)
// is not written and the write reports false.
#include <QString>

namespace ini {

QString readValue(const QString& path, const QString& section, const QString& key,
                  const QString& defaultValue = QString());
bool writeValue(const QString& path, const QString& section, const QString& key,
                const QString& value);

}  // namespace ini
