#pragma once
// A canvas that texts can be written on over its picture, and cleared again:
// a title strip whose text changes with the page shown below it.
#include <QFont>
#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

#include "platform/controls.h"

class TextCanvas : public Canvas {
    Q_OBJECT
public:
    explicit TextCanvas(QWidget* parent = nullptr);

    struct Written {
        QPoint at;  // top left corner of the text
        QString text;
    };

    // Erases every text written so far; the picture stays.
    void clear();
    // Writes text with its top left corner at x, y (pixels) in the text font.
    void writeText(int x, int y, const QString& text);
    // What is written, in the order written.
    QList<Written> written() const { return written_; }

    // The font texts are written in (the canvas's own font, bold, unless set).
    void setTextFont(const QFont& font);
    QFont textFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Written> written_;
    std::optional<QFont> textFont_;
};

// The canvas operations as the windows name them.
namespace canvas {
inline void clear(TextCanvas* c) { c->clear(); }
inline void writeText(TextCanvas* c, int x, int y, const QString& text) { c->writeText(x, y, text); }
}  // namespace canvas
