#pragma once
// Process-level services: the run directory, letting pending events run,
// pauses, and the long-work bracket (a busy cursor while a fill runs).
#include <QString>

namespace app {

// The executable's folder, without a final separator. Tests may point it at a
// temporary folder with setRunDirectory.
QString runDirectory();
void setRunDirectory(const QString& folder);
// runDirectory() + separator + name.
QString runPath(const QString& name);

// Call before the QApplication is made: shares OpenGL contexts for the HTML
// browser, and switches the browser's sandbox off only when the process runs
// as root (the browser refuses to start as root otherwise).
void prepareBeforeApplication();

// Call once the QApplication exists: Qt's own texts (the standard buttons of
// message and input boxes) in Chinese, from Qt's translations folder, and
// the default locale Chinese (China). False when the translation could not be
// loaded (the texts stay English).
bool installChineseTranslations();

void processEvents();
// Lets paint and timer events run while clicks and keys wait in the queue
// for later: the window stays drawn while long work runs, and nothing starts
// inside it.
void processEventsExceptUserInput();
void sleep(int milliseconds);

}  // namespace app

namespace ui {

// Nestable: the busy cursor shows from the first begin to the matching last end.
void beginLongWork();
void endLongWork();
int longWorkDepth();

// Runs endLongWork on every path out of a scope.
class LongWork {
public:
    LongWork() { beginLongWork(); }
    ~LongWork() { endLongWork(); }
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;
};

}  // namespace ui
