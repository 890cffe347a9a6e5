#include <QApplication>

#include "app/program.h"
#include "browse/main_window.h"
#include "platform/app_services.h"

int main(int argc, char** argv) {
    app::prepareBeforeApplication();
    QApplication application(argc, argv);
    setMainWindowFactory([] { return new MainWindow; });
    return runProgram();
}
