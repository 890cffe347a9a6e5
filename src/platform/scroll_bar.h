#pragma once
// A vertical scroll bar whose range runs from 0 to a maximum. The position
// always stays inside the range: setting it beyond either end leaves it at
// that end. A maximum below 0 is kept as given (maximum() reads it back) and
// leaves nothing to scroll: the position stays 0.
#include <QScrollBar>

class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(QWidget* parent = nullptr);

    int maximum() const { return maximum_; }
    void setMaximum(int maximum);
    int position() const { return value(); }
    // Clamped to 0 .. maximum (0 when the maximum is below 0).
    void setPosition(int position);

signals:
    // The position changed, by code or by the user.
    void positionChanged(int position);

private:
    int maximum_ = 0;
};
