#include "platform/ini.h"

#include "platform/files.h"

#include <QFile>
#include <QList>

namespace ini {

namespace {

// One line of the file: its bytes without the line end, and how it ended.
struct Line {
    QByteArray bytes;     // without "\n" and without a "\r" before it
    QByteArray ending;    // "\r\n", "\n" or "" for a last line without end
};

QList<Line> splitLines(const QByteArray& content) {
    QList<Line> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype nl = content.indexOf('\n', start);
        if (nl < 0) {
            lines.append({content.mid(start), QByteArray()});
            break;
        }
        QByteArray bytes = content.mid(start, nl - start);
        QByteArray ending = "\n";
        if (bytes.endsWith('\r')) {
            bytes.chop(1);
            ending = "\r\n";
        }
        lines.append({bytes, ending});
        start = nl + 1;
    }
    return lines;
}

QString decode(const QByteArray& bytes, bool first) {
    QByteArray b = bytes;
    if (first && b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);  // UTF-8 byte order mark
    return QString::fromUtf8(b);
}

// "[name]" gives true and the name taken exactly between the brackets.
bool sectionName(const QString& line, QString& name) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) return false;
    name = t.mid(1, t.size() - 2);
    return true;
}

bool isComment(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// "key=value" gives true with the key and the value, blanks around each removed.
bool keyValue(const QString& line, QString& key, QString& value) {
    if (isComment(line)) return false;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return !key.isEmpty();
}

struct Found {
    qsizetype keyLine = -1;        // the line holding the key
    qsizetype sectionEnd = -1;     // last non-blank line of the first matching section
    bool sectionSeen = false;
    QString value;
};

Found find(const QList<Line>& lines, const QString& section, const QString& key) {
    Found f;
    bool inSection = false;
    bool inFirstSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = decode(lines[i].bytes, i == 0);
        QString name;
        if (sectionName(text, name)) {
            inSection = name == section;
            inFirstSection = inSection && !f.sectionSeen;
            if (inFirstSection) {
                f.sectionSeen = true;
                f.sectionEnd = i;
            }
            continue;
        }
        if (!inSection) continue;
        if (inFirstSection && !text.trimmed().isEmpty()) f.sectionEnd = i;
        QString k, v;
        if (keyValue(text, k, v) && k == key) {
            f.keyLine = i;
            f.value = v;
            return f;
        }
    }
    return f;
}

bool readLines(const QString& path, QList<Line>& lines, bool& exists) {
    QFile file(path);
    exists = file.exists();
    if (!exists) return true;
    if (!file.open(QIODevice::ReadOnly)) return false;
    lines = splitLines(file.readAll());
    return file.error() == QFileDevice::NoError;
}

bool hasLineBreak(const QString& s) {
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

}  // namespace

QString readValue(const QString& path, const QString& section, const QString& key,
                  const QString& defaultValue) {
    QList<Line> lines;
    bool exists = false;
    if (path.isEmpty() || !readLines(path, lines, exists) || !exists) return defaultValue;
    const Found f = find(lines, section, key);
    return f.keyLine >= 0 ? f.value : defaultValue;
}

bool writeValue(const QString& path, const QString& section, const QString& key,
                const QString& value) {
    // A line break would split the entry and a "=" in the key would move the
    // value: neither can be stored in a line of the file.
    if (path.isEmpty() || key.trimmed().isEmpty() || key.contains(QLatin1Char('=')) ||
        hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;

    QList<Line> lines;
    bool exists = false;
    if (!readLines(path, lines, exists)) return false;

    // New lines end like the file's first line; a new file uses "\n".
    QByteArray eol = "\n";
    for (const Line& l : lines)
        if (!l.ending.isEmpty()) {
            eol = l.ending;
            break;
        }

    const QByteArray entry = key.toUtf8() + '=' + value.toUtf8();
    const Found f = find(lines, section, key);
    if (f.keyLine >= 0) {
        lines[f.keyLine].bytes = entry;
    } else {
        const qsizetype at = f.sectionSeen ? f.sectionEnd + 1 : lines.size();
        // Only a line that gets a line after it needs an end of its own.
        if (at == lines.size() && !lines.isEmpty() && lines.last().ending.isEmpty())
            lines.last().ending = eol;
        if (f.sectionSeen) {
            lines.insert(at, {entry, eol});
        } else {
            lines.append({'[' + section.toUtf8() + ']', eol});
            lines.append({entry, eol});
        }
    }

    QByteArray content;
    for (const Line& l : lines) content += l.bytes + l.ending;

    return file::write(path, content);
}

}  // namespace ini
