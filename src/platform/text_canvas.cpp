/*
 * Keeps a list of texts with their places and repaints them over the picture of the base canvas.
 * Changes to the list or the font only schedule an update; paintEvent() does the drawing.
 */
#include "platform/text_canvas.h"

#include <QPainter>

TextCanvas::TextCanvas(QWidget* parent) : Canvas(parent) {}

void TextCanvas::clear() {
    if (written_.isEmpty()) return;
    written_.clear();
    update();
}

void TextCanvas::writeText(int x, int y, const QString& text) {
    written_.append({QPoint(x, y), text});
    update();
}

void TextCanvas::setTextFont(const QFont& font) {
    textFont_ = font;
    update();
}

QFont TextCanvas::textFont() const {
    if (textFont_) return *textFont_;
    QFont f = font();
    f.setBold(true);
    return f;
}

void TextCanvas::paintEvent(QPaintEvent* event) {
    Canvas::paintEvent(event);
    if (written_.isEmpty()) return;
    QPainter painter(this);
    painter.setFont(textFont());
    painter.setPen(palette().color(QPalette::WindowText));
    for (const Written& w : written_) {
        // The corner is inclusive, hence the - 1. At width 100 a text at x 120 gets right edge
        // 120, not 99, so the rectangle never turns inside out.
        const QRect room(w.at, QPoint(std::max(w.at.x(), width() - 1), std::max(w.at.y(), height() - 1)));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, w.text);
    }
}
