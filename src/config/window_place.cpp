/*
 * Centres a widget in the primary screen's available area and returns the platform's directory
 * separator as text.
 */
#include "config/window_place.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace config_window {

void centreOnScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the window keeps its position.
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window->move(area.center().x() - window->width() / 2, area.center().y() - window->height() / 2);
}

QString separator() { return QString(QDir::separator()); }

}  // namespace config_window
