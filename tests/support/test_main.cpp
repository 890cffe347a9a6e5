// One QApplication per test binary, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/app_services.h"
#include "platform/qt_dialogs.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app::prepareBeforeApplication();
    QApplication application(argc, argv);
    dialog::useQtDialogs();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
