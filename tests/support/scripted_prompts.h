#pragma once
// A stand-in for every prompt of the program. Each prompt is recorded; each
// is answered from a queue of expected answers. A prompt that finds no answer
// waiting fails the running test and is answered with Cancel/No/nothing, so
// it never blocks.
#include <QStringList>
#include <deque>
#include <vector>

#include "platform/dialogs.h"

namespace testing_support {

struct Prompt {
    QString kind;  // "message", "input", "file", "folder", "link", "program", "print"
    QString text;  // message or prompt text, link target, program path, file title
    dialog::Buttons buttons = dialog::Buttons::Ok;
    QString title;
    int mode = 0;
    dialog::FileDialog file;  // the request of a file prompt
    QStringList arguments;
};

struct Answer {
    QString kind;
    dialog::Button button = dialog::Button::Ok;  // message
    bool accepted = true;                         // input, file, program, print
    QString value;                                // input text, file path, folder
};

class ScriptedPrompts : public dialog::Prompts {
public:
    ScriptedPrompts();   // installs itself
    ~ScriptedPrompts() override;  // uninstalls and fails on unused answers

    // Queue answers in the order the prompts will come.
    ScriptedPrompts& answerMessage(dialog::Button button = dialog::Button::Ok);
    ScriptedPrompts& answerInput(bool ok, const QString& text = QString());
    ScriptedPrompts& answerFile(const QString& path);  // "" cancels
    ScriptedPrompts& answerFolder(const QString& folder);
    ScriptedPrompts& allowLink();
    ScriptedPrompts& allowProgram(bool starts = true);
    ScriptedPrompts& allowPrint(bool printed = true);

    const std::vector<Prompt>& prompts() const { return seen_; }
    // The texts of every message box shown so far.
    QStringList messages() const;
    void clear() { seen_.clear(); }
    size_t pendingAnswers() const { return answers_.size(); }

    dialog::Button messageBox(const QString& text, dialog::Buttons buttons, const QString& title) override;
    bool inputBox(const QString& prompt, const QString& title, const QString& initial, QString& answer,
                  int mode) override;
    bool openFile(dialog::FileDialog& request) override;
    QString chooseFolder(const QString& title) override;
    void openLink(const QString& target) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool print(QWidget* what) override;

private:
    bool take(const QString& kind, Answer& out, const QString& what);
    std::deque<Answer> answers_;
    std::vector<Prompt> seen_;
};

}  // namespace testing_support
