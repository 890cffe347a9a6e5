#pragma once
// Small helpers the configuration windows share.
#include <QString>

class QWidget;

namespace config_window {

// Puts a window that opens without an owner in the middle of the screen.
void centreOnScreen(QWidget* window);
// The path separator appended to a chosen folder.
QString separator();

}  // namespace config_window
