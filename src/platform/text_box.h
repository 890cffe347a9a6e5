#pragma once
// An edit box that can be switched between one line and several lines with
// scroll bars (the multiLine and scrollBars properties of an edit box), and
// that reports getting the focus and the mouse wheel turned over it, each
// with the box that raised the event.
//
// The text reads back exactly as it was set until the user edits it; after
// an edit, line breaks read as "\r\n", the program's line ends. Any length
// of text is kept whole (no 32767-character limit of a single-line box).
#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

class TextBox : public QWidget {
    Q_OBJECT
public:
    // Scroll bars of a multi-line box.
    enum ScrollBars { NoScrollBars = 0, Horizontal = 1, Vertical = 2, Both = 3 };
    // Wheel directions: towards the top of the text, and towards its end.
    enum WheelDirection { TowardsTop = 1, TowardsBottom = 2 };

    explicit TextBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool on);
    int scrollBars() const { return scrollBars_; }
    void setScrollBars(int bars);

    // The widget that takes the typing (a line edit or a plain-text edit).
    QWidget* editor() const;

signals:
    void gotFocus(TextBox* source);
    // One report per wheel notch; direction is WheelDirection.
    void wheelTurned(TextBox* source, int direction);
    void textEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showEditor();
    void takeEdit();
    QLineEdit* line_;
    QPlainTextEdit* lines_;
    QString text_;
    bool multiLine_ = false;
    int scrollBars_ = NoScrollBars;
    bool setting_ = false;
    int wheelRest_ = 0;
};
