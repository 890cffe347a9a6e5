/*
 * Emits the press signal first, then runs the base handling only if the label outlived the
 * connected slots.
 */
#include "platform/clickable_label.h"

#include <QMouseEvent>
#include <QPointer>

ClickableLabel::ClickableLabel(QWidget* parent) : Label(parent) {}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    QPointer<ClickableLabel> self(this);
    if (event->button() == Qt::LeftButton) emit leftButtonPressed(this);
    if (self) Label::mousePressEvent(event);
}
