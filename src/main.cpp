#include <QApplication>
#include <QFont>

#include "app/program.h"
#include "commands.h"
#include "platform/app_services.h"
#include "platform/qt_dialogs.h"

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
    return runProgram();
}
