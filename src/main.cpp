#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/program.h"
#include "commands.h"
#include "platform/app_services.h"

int main(int argc, char** argv) {
    app::prepareBeforeApplication();
    QApplication application(argc, argv);
    // The windows' places and sizes are laid out for a 12-pixel text.
    QFont font = QApplication::font();
    font.setPixelSize(12);
    QApplication::setFont(font);
    // Qt's own dialogs (message box buttons, print and preview dialogs) in Chinese.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    registerProgramCommands();
    return runProgram();
}
