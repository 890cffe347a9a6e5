/*
 * Moves a window so that its middle falls on that of a visible owner or active window, or else of
 * the primary screen's available area.
 */
#include "maintenance/placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace maintenance {

void centreWindow(QWidget* window, QWidget* owner) {
    QWidget* over = owner ? owner->window() : QApplication::activeWindow();
    QRect area;
    if (over && over != window && over->isVisible()) {
        area = over->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    // Over an area centred at x 960, a window 400 wide gets x 760.
    window->move(area.center().x() - window->width() / 2, area.center().y() - window->height() / 2);
}

}  // namespace maintenance
