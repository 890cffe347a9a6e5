#pragma once
class QWidget;

namespace maintenance {
// Puts a window that is about to open in the middle of owner, else of the
// active window, else of the screen.
void centreWindow(QWidget* window, QWidget* owner = nullptr);
}  // namespace maintenance
