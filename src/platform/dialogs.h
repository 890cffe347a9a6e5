#pragma once
// Every prompt the program shows goes through one seam, so that tests can
// record each prompt and answer it from a queue. The seam needs no widgets:
// the real Qt dialogs are registered by the widget side (qt_dialogs.h).
#include <QString>
#include <QStringList>

class QWidget;

namespace dialog {

enum class Buttons { Ok, OkCancel, YesNo, OkInformation };
enum class Button { Ok, Cancel, Yes, No };

struct FileDialog {
    int kind = 0;              // 0 open, 1 save
    QString title;
    QString filter;            // "description|pattern", e.g. "备份文件|*.qvk"
    QString initialFolder;
    QString fileName;          // the chosen path after a successful open()
};

// The seam. The default shows the registered real dialogs; tests install a
// scripted one.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual Button messageBox(const QString& text, Buttons buttons, const QString& title) = 0;
    // mode 4 masks the entry.
    virtual bool inputBox(const QString& prompt, const QString& title, const QString& initial,
                          QString& answer, int mode) = 0;
    virtual bool openFile(FileDialog& request) = 0;
    // The chosen folder without a final separator; "" when cancelled.
    virtual QString chooseFolder(const QString& title) = 0;
    // Hands an address to the system web browser.
    virtual void openLink(const QString& target) = 0;
    // Starts another program; false when it could not be started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // Prints a widget's contents through the print dialog; false when cancelled.
    virtual bool print(QWidget* what) = 0;
};

// A filter in the form "description|pattern" (pairs may repeat, patterns
// joined by ";") in Qt's form "description (pattern)", pairs joined by ";;".
QString qtFileFilter(const QString& filter);

// The prompts in use; never null.
Prompts& prompts();
// Installs p (not owned) in place of the real dialogs; nullptr restores them.
void install(Prompts* p);
// The real dialogs (not owned): dialog::useQtDialogs() registers them. Until
// then every prompt gets the answer that does not go on.
void setRealPrompts(Prompts* p);

// Convenience calls on the seam.
inline Button messageBox(const QString& text, Buttons buttons = Buttons::Ok,
                         const QString& title = QString()) {
    return prompts().messageBox(text, buttons, title);
}
inline bool inputBox(const QString& prompt, const QString& title, const QString& initial,
                     QString& answer, int mode = 0) {
    return prompts().inputBox(prompt, title, initial, answer, mode);
}
inline bool open(FileDialog& request) { return prompts().openFile(request); }

}  // namespace dialog

namespace shell {
inline QString chooseFolder(const QString& title) { return dialog::prompts().chooseFolder(title); }
inline bool startProgram(const QString& program, const QStringList& arguments = {}) {
    return dialog::prompts().startProgram(program, arguments);
}
}  // namespace shell

// A struct with a static member instead of a namespace: the C library already
// declares a function named link, and a namespace of that name cannot coexist
// with it. Callers write link::open(target) all the same.
struct link {
    // An empty target opens nothing.
    static void open(const QString& target) {
        if (!target.isEmpty()) dialog::prompts().openLink(target);
    }
};
