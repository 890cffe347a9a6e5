#include <QApplication>

#include "app/program.h"
#include "browse/main_window.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    setMainWindowFactory([] { return new MainWindow; });
    return runProgram();
}
