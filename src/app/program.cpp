#include "app/program.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <utility>

#include "app/app_state.h"
#include "app/ini_keys.h"
#include "app/login_window.h"
#include "platform/app_services.h"
#include "platform/files.h"
#include "platform/window.h"

namespace {

std::function<Window*()> g_mainWindowFactory;
std::function<void(int)> g_endProgramHook;

// True from the start of runProgram until the state has been released, so the
// release runs once whether the loop ends or the process exits another way.
bool g_releasePending = false;

void releaseOnce() {
    if (!g_releasePending) return;
    g_releasePending = false;
    releaseAppState();
}

void releaseAtExit() { releaseOnce(); }

QList<QPointer<Window>> topLevelWindows() {
    QList<QPointer<Window>> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* win = qobject_cast<Window*>(w)) out << win;
    return out;
}

bool anyWindowLoaded() {
    for (const QPointer<Window>& w : topLevelWindows())
        if (w && w->isLoaded()) return true;
    return false;
}

// Stops the message loop once no window of the program is left: every time a
// top-level window hides, closes or is deleted, a check runs after the
// current event. The deletion counts because the windows a window owns go
// with it without hiding or closing on their own.
class LastWindowWatch : public QObject {
public:
    void scheduleCheck() {
        if (checkPending_) return;
        checkPending_ = true;
        QTimer::singleShot(0, this, [this] {
            checkPending_ = false;
            if (!anyWindowLoaded()) QCoreApplication::exit(0);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Hide || type == QEvent::Close || type == QEvent::DeferredDelete) {
            if (auto* w = qobject_cast<Window*>(watched); w && w->isWindow()) scheduleCheck();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool checkPending_ = false;
};

// Destroys what the loop left behind, so that the windows' own handlers run
// before the state they use is released.
void destroyRemainingWindows() {
    const QList<QPointer<Window>> windows = topLevelWindows();
    for (const QPointer<Window>& w : windows)
        if (w && w->isLoaded()) w->destroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<Window>& w : windows)
        if (w) delete w.data();
}

}  // namespace

void setMainWindowFactory(std::function<Window*()> factory) { g_mainWindowFactory = std::move(factory); }

std::function<Window*()> mainWindowFactory() { return g_mainWindowFactory; }

void setEndProgramHook(std::function<void(int)> hook) { g_endProgramHook = std::move(hook); }

void endProgram(int code) {
    if (g_endProgramHook) {
        g_endProgramHook(code);
        return;
    }
    QCoreApplication::exit(code);
}

int runProgram() {
    // A message box without a title of its own carries the program's name,
    // spelt as the main window's caption is, not as the executable is. Only
    // the name is set: a display name would be appended to every window's
    // caption on X11 and Windows.
    QCoreApplication::setApplicationName(QStringLiteral("Quillmark"));
    initializeAppState();
    g_releasePending = true;
    static const bool registered = std::atexit(releaseAtExit) == 0;
    (void)registered;

    const bool quitOnLastClosed = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    LastWindowWatch watch;
    qApp->installEventFilter(&watch);

    // A backup or restore that was killed leaves its temporary copy behind.
    file::removeStaleTemporaryCopies(app::runDirectory());
    auto* login = new LoginWindow;
    login->load(nullptr, false);
    // The login may already be gone; the check also covers that.
    watch.scheduleCheck();
    const int code = QApplication::exec();

    qApp->removeEventFilter(&watch);
    destroyRemainingWindows();
    QApplication::setQuitOnLastWindowClosed(quitOnLastClosed);
    releaseOnce();
    return code;
}

QString makerWebAddress() {
    return settings::readIni(settings::IniKey::MakerWebAddress);
}
