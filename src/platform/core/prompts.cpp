#include "platform/dialogs.h"

#include <QtGlobal>

namespace dialog {

// "description|pattern|description|pattern" as Qt's "description (pattern);;..."
// with the patterns separated by blanks.
QString qtFileFilter(const QString& filter) {
    if (filter.isEmpty()) return {};
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i];
        QString pattern = i + 1 < parts.size() ? parts[i + 1] : description;
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        pattern = pattern.simplified();
        if (pattern.isEmpty()) pattern = QStringLiteral("*");
        out << (description.isEmpty() ? pattern : description) + QStringLiteral(" (") + pattern +
                   QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

// Answers every prompt with the choice that does not go on, and says so on
// the log: what a process gets before real dialogs are registered.
class NoPrompts : public Prompts {
public:
    Button messageBox(const QString& text, Buttons buttons, const QString&) override {
        qWarning("prompt without dialogs: %s", qUtf8Printable(text));
        return buttons == Buttons::YesNo ? Button::No : buttons == Buttons::OkCancel ? Button::Cancel : Button::Ok;
    }
    bool inputBox(const QString& prompt, const QString&, const QString&, QString&, int) override {
        qWarning("input box without dialogs: %s", qUtf8Printable(prompt));
        return false;
    }
    bool openFile(FileDialog&) override { return false; }
    QString chooseFolder(const QString&) override { return {}; }
    void openLink(const QString&) override {}
    bool startProgram(const QString&, const QStringList&) override { return false; }
    bool print(QWidget*) override { return false; }
};

Prompts* installed = nullptr;
Prompts* real = nullptr;

}  // namespace

Prompts& prompts() {
    static NoPrompts none;
    if (installed) return *installed;
    return real ? *real : none;
}

void install(Prompts* p) { installed = p; }

void setRealPrompts(Prompts* p) { real = p; }

}  // namespace dialog
