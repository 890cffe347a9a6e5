#include "platform/scroll_bar.h"

#include <algorithm>

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    QScrollBar::setRange(0, 0);
    setSingleStep(10);
    connect(this, &QScrollBar::valueChanged, this, &ScrollBar::positionChanged);
}

void ScrollBar::setMaximum(int maximum) {
    maximum_ = maximum;
    // QScrollBar clamps its value into the new range and reports the change.
    QScrollBar::setRange(0, std::max(0, maximum));
}

void ScrollBar::setPosition(int position) { setValue(std::clamp(position, 0, std::max(0, maximum_))); }
