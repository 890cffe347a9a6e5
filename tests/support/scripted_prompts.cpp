/*
 * Plays the user for code that raises prompts. A test queues answers, then runs the program code;
 * each prompt is logged in seen_ and asks take() for the front answer, whose kind must match. When
 * take() refuses, the prompt returns a fallback value, so the program code carries on and the test
 * is marked as failed. Both containers belong to the object, so its log can be read as long as it
 * lives.
 */
#include "scripted_prompts.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {
Prompt makePrompt(const QString& kind, const QString& text, dialog::Buttons buttons = dialog::Buttons::Ok,
                  const QString& title = QString(), int mode = 0) {
    Prompt p;
    p.kind = kind;
    p.text = text;
    p.buttons = buttons;
    p.title = title;
    p.mode = mode;
    return p;
}
Answer makeAnswer(const QString& kind, dialog::Button button, bool accepted, const QString& value) {
    Answer a;
    a.kind = kind;
    a.button = button;
    a.accepted = accepted;
    a.value = value;
    return a;
}
}  // namespace

ScriptedPrompts::ScriptedPrompts() { dialog::install(this); }

// Installs null, not whichever handler was there before, so the lifetimes of two instances should
// not overlap.
ScriptedPrompts::~ScriptedPrompts() {
    dialog::install(nullptr);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answer(s) were never asked for";
}

ScriptedPrompts& ScriptedPrompts::answerMessage(dialog::Button button) {
    answers_.push_back(makeAnswer("message", button, true, QString()));
    return *this;
}
ScriptedPrompts& ScriptedPrompts::answerInput(bool ok, const QString& text) {
    answers_.push_back(makeAnswer("input", dialog::Button::Ok, ok, text));
    return *this;
}
ScriptedPrompts& ScriptedPrompts::answerFile(const QString& path) {
    // An empty path is stored as not accepted, which makes openFile() return false and leave the
    // request's fileName alone.
    answers_.push_back(makeAnswer("file", dialog::Button::Ok, !path.isEmpty(), path));
    return *this;
}
ScriptedPrompts& ScriptedPrompts::answerFolder(const QString& folder) {
    answers_.push_back(makeAnswer("folder", dialog::Button::Ok, true, folder));
    return *this;
}
ScriptedPrompts& ScriptedPrompts::allowLink() {
    answers_.push_back(makeAnswer("link", dialog::Button::Ok, true, QString()));
    return *this;
}
ScriptedPrompts& ScriptedPrompts::allowProgram(bool starts) {
    answers_.push_back(makeAnswer("program", dialog::Button::Ok, starts, QString()));
    return *this;
}
ScriptedPrompts& ScriptedPrompts::allowPrint(bool printed) {
    answers_.push_back(makeAnswer("print", dialog::Button::Ok, printed, QString()));
    return *this;
}

QStringList ScriptedPrompts::messages() const {
    QStringList out;
    for (const auto& p : seen_)
        if (p.kind == "message") out << p.text;
    return out;
}

// On failure out is untouched and the queue keeps its front entry. With "input" queued, an
// unexpected "message" prompt fails the test, and a following "input" prompt still gets its
// answer.
bool ScriptedPrompts::take(const QString& kind, Answer& out, const QString& what) {
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected " << kind.toStdString() << " prompt: " << what.toStdString();
        return false;
    }
    if (answers_.front().kind != kind) {
        ADD_FAILURE() << "expected a " << answers_.front().kind.toStdString() << " prompt, got a "
                      << kind.toStdString() << " prompt: " << what.toStdString();
        return false;
    }
    // The entry is copied before the pop, which destroys it.
    out = answers_.front();
    answers_.pop_front();
    return true;
}

dialog::Button ScriptedPrompts::messageBox(const QString& text, dialog::Buttons buttons, const QString& title) {
    // Logging comes before take(), so a prompt without a matching answer still shows up in
    // prompts() and messages().
    seen_.push_back(makePrompt("message", text, buttons, title));
    Answer a;
    if (!take("message", a, text))
        return buttons == dialog::Buttons::YesNo ? dialog::Button::No
               : buttons == dialog::Buttons::OkCancel ? dialog::Button::Cancel
                                                       : dialog::Button::Ok;
    return a.button;
}

bool ScriptedPrompts::inputBox(const QString& prompt, const QString& title, const QString& initial,
                               QString& answer, int mode) {
    Prompt p = makePrompt("input", prompt, dialog::Buttons::OkCancel, title, mode);
    // The proposed text has no field of its own in Prompt, so it is kept as the first argument.
    p.arguments << initial;
    seen_.push_back(p);
    Answer a;
    if (!take("input", a, prompt)) return false;
    // A cancelled input leaves the caller's variable as it was, even if the queued answer carries
    // text.
    if (a.accepted) answer = a.value;
    return a.accepted;
}

bool ScriptedPrompts::openFile(dialog::FileDialog& request) {
    Prompt p = makePrompt("file", request.title);
    // The request is copied before fileName is filled in, so the log shows what the program asked
    // for and not the answer.
    p.file = request;
    seen_.push_back(p);
    Answer a;
    if (!take("file", a, request.title) || !a.accepted) return false;
    request.fileName = a.value;
    return true;
}

QString ScriptedPrompts::chooseFolder(const QString& title) {
    seen_.push_back(makePrompt("folder", title));
    Answer a;
    if (!take("folder", a, title)) return QString();
    return a.value;
}

void ScriptedPrompts::openLink(const QString& target) {
    seen_.push_back(makePrompt("link", target));
    Answer a;
    take("link", a, target);
}

bool ScriptedPrompts::startProgram(const QString& program, const QStringList& arguments) {
    Prompt p = makePrompt("program", program);
    p.arguments = arguments;
    seen_.push_back(p);
    Answer a;
    // take() has to come first: it removes the answer from the queue, and a.accepted is true by
    // default, so it means something only after take() succeeds.
    return take("program", a, program) && a.accepted;
}

bool ScriptedPrompts::print(QWidget*) {
    seen_.push_back(makePrompt("print", QString()));
    Answer a;
    return take("print", a, "print") && a.accepted;
}

}  // namespace testing_support
