#include <QApplication>
#include <QFont>
#include <QTimer>
#include <cstdio>

#include "app/program.h"
#include "browse/main_window.h"
#include "commands.h"
#include "platform/app_services.h"
#include "platform/qt_dialogs.h"

namespace {

// For the start-up test only (QUILLMARK_EXIT_WHEN_SHOWN set): once the main
// window is on screen, says so on standard output and closes it, which ends
// the program the ordinary way.
void exitOnceTheMainWindowShows(QApplication& application) {
    auto* poll = new QTimer(&application);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        MainWindow* window = MainWindow::openWindow();
        if (!window || !window->isVisible()) return;
        poll->stop();
        std::printf("main window shown\n");
        std::fflush(stdout);
        window->close();
    });
    poll->start(100);
}

}  // namespace

int main(int argc, char** argv) {
    app::prepareBeforeApplication();
    QApplication application(argc, argv);
    // The windows' places and sizes are laid out for a 12-pixel text.
    QFont font = QApplication::font();
    font.setPixelSize(12);
    QApplication::setFont(font);
    app::installChineseTranslations();
    dialog::useQtDialogs();
    registerProgramCommands();
    if (qEnvironmentVariableIsSet("QUILLMARK_EXIT_WHEN_SHOWN")) exitOnceTheMainWindowShows(application);
    return runProgram();
}
