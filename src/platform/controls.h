#pragma once
// The controls the windows are built from, on Qt widgets. Each keeps the
// semantics the windows rely on (captions, item data, page numbers, pictures
// from bytes, a timer whose period 0 stops it).
#include <QByteArray>
#include <QComboBox>
#include <QIcon>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPixmap>
#include <QHash>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <optional>

class QBuffer;
class QKeyEvent;
class QMenu;

namespace keys {
// The key code that handlers receive: the Windows virtual-key code of the key
// (Enter and Return 13, Escape 27, arrows 37 to 40, letters their capital,
// digits their character, F1 112 ...); other keys give Qt's key value.
int code(const QKeyEvent* event);
}  // namespace keys

namespace control {

// Moves and sizes a control; an omitted value stays.
void move(QWidget* c, std::optional<int> left, std::optional<int> top = std::nullopt,
          std::optional<int> width = std::nullopt, std::optional<int> height = std::nullopt);
// Free text kept with a control.
QString tag(const QWidget* c);
void setTag(QWidget* c, const QString& tag);
// Sets a control's place and size in its parent.
void place(QWidget* c, int left, int top, int width, int height);

}  // namespace control

// A label with a caption.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
};

// A single-line edit box; reports every key press with its key code
// (Enter and Return both report 13).
class EditBox : public QLineEdit {
    Q_OBJECT
public:
    explicit EditBox(QWidget* parent = nullptr);
    // Every character shows as "*".
    void setMasked(bool masked);
    // Left and right inner margins in pixels (the edit-margin message).
    void setMargins(int left, int right);
signals:
    void keyPressed(int key);
protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A combo box whose items carry an integer.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);
    void addItemWithData(const QString& text, int data) { addItem(text, data); }
    void insertItemWithData(int position, const QString& text, int data) { insertItem(position, text, data); }
    int itemDataInt(int index) const;
    // The index of the item whose text equals text exactly, -1 when none.
    int findItem(const QString& text) const;
    // Opens the list (the drop-down message).
    void openList() { showPopup(); }
signals:
    // The user picked an item from the list.
    void listItemSelected(int index);
};

// A flat button with a caption.
class StyledButton : public QToolButton {
    Q_OBJECT
public:
    explicit StyledButton(QWidget* parent = nullptr);
    void setCaption(const QString& caption) { setText(caption); }
    QString caption() const { return text(); }
};

// A picture box fed with picture bytes; animated pictures play when animate is on.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    void setPicture(const QByteArray& bytes);
    QByteArray picture() const { return bytes_; }
    void setAnimate(bool on);
    bool isAnimating() const;
signals:
    void leftButtonPressed();
protected:
    void mousePressEvent(QMouseEvent* event) override;
private:
    void showPicture();
    QByteArray bytes_;
    bool animate_ = false;
    QBuffer* buffer_ = nullptr;
    QMovie* movie_ = nullptr;
};

// A canvas that draws a picture at its top left and hosts child controls.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return picture_; }
protected:
    void paintEvent(QPaintEvent* event) override;
private:
    QPixmap picture_;
};

// A plain container.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);
};

// A box showing an address that opens in the system web browser when pressed.
class HyperlinkBox : public QLabel {
    Q_OBJECT
public:
    explicit HyperlinkBox(QWidget* parent = nullptr);
    void setTarget(const QString& target);
    QString target() const { return target_; }
signals:
    void leftButtonPressed();
protected:
    void mousePressEvent(QMouseEvent* event) override;
private:
    QString target_;
};

// A timer; period 0 stops it.
class Timer : public QTimer {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    void setPeriod(int milliseconds);
    int period() const { return isActive() ? interval() : 0; }
};

// A read-only text box filled from GBK bytes; shown in the program's monospace
// font so that aligned tables line up (a Chinese glyph is two Latin cells).
class HypertextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HypertextBox(QWidget* parent = nullptr);
    void setContent(const QByteArray& gbkBytes);
    // The same for a text not yet in GBK: the bytes are made only when
    // content() asks for them, so a long text is shown without two
    // conversions. A character GBK cannot hold shows as itself.
    void setContentText(const QString& text);
    QByteArray content() const;
signals:
    void rightButtonPressed(int x, int y);
protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
private:
    // Gives the characters of a line their letter spacing, once per line.
    void spaceLine(const QTextBlock& block);
    qreal spacingOf(char32_t character, const QString& text);
    void showText(const QString& text);
    mutable QByteArray content_;
    // Set by setContentText until content() has made its bytes.
    mutable QString contentText_;
    mutable bool contentPending_ = false;
    qreal cell_ = 0;
    QHash<char32_t, qreal> spacing_;
};

// An editable text box that keeps its text (the detail text is built in it).
class StyledEditBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit StyledEditBox(QWidget* parent = nullptr);
    // The text exactly as set ("\r\n" line ends included) until the user edits it.
    QString text() const { return text_; }
    // A hidden box takes a long text into its document when it is shown:
    // laying out a document of some megabytes takes a noticeable time, and
    // nobody sees a hidden box.
    void setText(const QString& t);
signals:
    void rightButtonPressed(int x, int y);
protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
private:
    void takeTextIntoDocument();
    QString text_;
    bool setting_ = false;
    bool documentBehind_ = false;
};

// A vertical bar the user drags sideways; reports the new left edge.
class SplitterBar : public QWidget {
    Q_OBJECT
public:
    explicit SplitterBar(QWidget* parent = nullptr);
signals:
    void dragged(int newLeft);
protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
private:
    int grabX_ = -1;
};

// A tab control: a strip of page captions along its top and one holder per
// page. Pages carry an integer number and can be locked (a locked page cannot
// be opened). A page's controls are children of page(i); their places count
// from the tab control's top left, as on the form, so a control placed below
// tabStripHeight() sits on the page under the strip. Only the current page's
// holder shows. A tab control with no pages holds its controls itself.
class AdvancedTabControl : public QWidget {
    Q_OBJECT
public:
    explicit AdvancedTabControl(QWidget* parent = nullptr);
    int addPage(const QString& caption);
    void setPageCaption(int page, const QString& caption);
    QString pageCaption(int page) const;
    void setPageNumber(int page, int number);
    // 0 for a page that has no number.
    int pageNumber(int page) const;
    int currentPage() const;
    void setCurrentPage(int page);
    void setPageLocked(int page, bool locked);
    // 0 when the page can be opened.
    int isPageLocked(int page) const;
    int pageCount() const;
    int count() const { return pageCount(); }
    // The holder of a page's controls; the control itself for a tab control
    // without pages or an index that names no page.
    QWidget* page(int page);
    // Height of the row of page captions (0 without pages).
    int tabStripHeight() const;
    QTabBar* strip() const { return bar_; }
    // Hides or shows the strip of page captions (for pages that another
    // control switches). Without the strip a page fills the whole control
    // and tabStripHeight() is 0.
    void setStripShown(bool shown);
    bool isStripShown() const { return stripShown_; }
signals:
    void pageChanged(int page);
protected:
    void resizeEvent(QResizeEvent* event) override;
private:
    void layOutPages();
    void showCurrentPage();
    QTabBar* bar_;
    QList<QWidget*> pages_;
    bool stripShown_ = true;
};

// The balloon tip: a tool tip shown at a screen position.
class BalloonTip : public QObject {
    Q_OBJECT
public:
    explicit BalloonTip(QWidget* owner);
    void show(int x, int y, const QString& text, int timeout = -1);
    QString lastText() const { return lastText_; }
private:
    QWidget* owner_;
    QString lastText_;
};

namespace menu {
// Pops a menu up at the mouse pointer without blocking.
void popup(QWidget* window, QMenu* m);
}  // namespace menu

namespace mouse {
int x();
int y();
}  // namespace mouse

namespace pictures {
// A magnifier drawn in a square of size pixels: the search buttons that are
// too narrow for their caption.
QIcon magnifier(int size = 16);
}  // namespace pictures

namespace fonts {
// The monospace font whose Chinese glyphs are two Latin cells wide.
QFont monospace(int pointSize = 10);
}  // namespace fonts
