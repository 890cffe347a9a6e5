#pragma once
// A label that reports the left mouse button pressed on it, naming itself as
// the control that raised the event.
#include "platform/controls.h"

class ClickableLabel : public Label {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);
signals:
    void leftButtonPressed(ClickableLabel* source);
protected:
    void mousePressEvent(QMouseEvent* event) override;
};
