/*
 * Stacks a line edit and a plain-text edit in one widget and shows the one that matches
 * multiLine_. text_ is the master copy: setText() writes it into the current editor, and
 * takeEdit() brings the user's changes back before textEdited() goes out. Switching modes reloads
 * the new editor from text_. An event filter on the editors turns their focus and wheel events
 * into signals of the box.
 */
#include "platform/text_box.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>
#include <limits>

#include "platform/text.h"

namespace {
// One notch of a mouse wheel, in eighths of a degree.
constexpr int kNotch = 120;
}  // namespace

TextBox::TextBox(QWidget* parent)
    : QWidget(parent), line_(new QLineEdit(this)), lines_(new QPlainTextEdit(this)) {
    line_->setMaxLength(std::numeric_limits<int>::max());
    lines_->setTabChangesFocus(true);
    lines_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The viewport needs the filter too: a scroll area gets its wheel events there, not on the
    // edit itself.
    for (QObject* o : {static_cast<QObject*>(line_), static_cast<QObject*>(lines_),
                       static_cast<QObject*>(lines_->viewport())})
        o->installEventFilter(this);
    connect(line_, &QLineEdit::textEdited, this, [this] { takeEdit(); });
    connect(lines_, &QPlainTextEdit::textChanged, this, [this] {
        // Unlike QLineEdit::textEdited, textChanged also fires for setPlainText(). Without this
        // test setText() would overwrite text_ with converted line breaks and report an edit.
        if (!setting_) takeEdit();
    });
    setScrollBars(NoScrollBars);
    showEditor();
}

QString TextBox::text() const { return text_; }

void TextBox::setText(const QString& text) {
    text_ = text;
    setting_ = true;
    if (multiLine_)
        lines_->setPlainText(text::plainLineBreaks(text));
    else
        line_->setText(text);
    setting_ = false;
}

void TextBox::takeEdit() {
    if (multiLine_) {
        text_ = lines_->toPlainText();
        text_.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    } else {
        text_ = line_->text();
    }
    emit textEdited();
}

void TextBox::setMultiLine(bool on) {
    if (on == multiLine_) return;
    // Asked before multiLine_ changes, because editor() picks the widget by that flag.
    const bool hadFocus = editor()->hasFocus();
    multiLine_ = on;
    setText(text_);
    showEditor();
    if (hadFocus) editor()->setFocus();
}

void TextBox::setScrollBars(int bars) {
    scrollBars_ = bars;
    lines_->setVerticalScrollBarPolicy((bars & Vertical) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    lines_->setHorizontalScrollBarPolicy((bars & Horizontal) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Without a horizontal bar long lines wrap, as a multi-line box does.
    lines_->setLineWrapMode((bars & Horizontal) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

QWidget* TextBox::editor() const {
    return multiLine_ ? static_cast<QWidget*>(lines_) : static_cast<QWidget*>(line_);
}

void TextBox::showEditor() {
    line_->setVisible(!multiLine_);
    lines_->setVisible(multiLine_);
    setFocusProxy(editor());
    setFocusPolicy(editor()->focusPolicy());
    line_->setGeometry(rect());
    lines_->setGeometry(rect());
}

void TextBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    line_->setGeometry(rect());
    lines_->setGeometry(rect());
}

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == line_ || watched == lines_)) {
        emit gotFocus(this);
    } else if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int dy = wheel->angleDelta().y();
        // Whole notches are reported; a touchpad's small steps add up.
        wheelRest_ += dy;
        // A slot may delete the box, so the loop checks self before it touches a member again.
        QPointer<TextBox> self(this);
        while (self && std::abs(wheelRest_) >= kNotch) {
            const int direction = wheelRest_ > 0 ? TowardsTop : TowardsBottom;
            // Taken off before the signal, so a nested wheel event sees the right rest. From 0, a
            // delta of 300 gives two reports and leaves 60.
            wheelRest_ += wheelRest_ > 0 ? -kNotch : kNotch;
            emit wheelTurned(this, direction);
        }
        return true;  // the wheel scrolls what holds the box, not the box
    }
    return QWidget::eventFilter(watched, event);
}
