/*
 * Implements the Qt widget subclasses the windows are built from, along with helpers for key
 * codes, geometry, tags, icons and fonts. Handlers that emit a signal before calling the Qt base
 * handler watch the control through a QPointer, because a connected slot may delete it. Picture
 * and text controls keep their own copy of what they were given and rebuild the Qt side from that
 * copy. In the tab control the strip's current index decides which page shows, and the page
 * holders follow it.
 */
#include "platform/controls.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QFontMetricsF>
#include <QProxyStyle>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QToolTip>

#include "platform/text.h"
#include "platform/window.h"

namespace keys {

// Qt's values for letters and digits already equal the codes wanted, so those ranges pass through;
// the rest are mapped one by one.
int code(const QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;   // 65 .. 90
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;   // 48 .. 57
    // Relies on Qt numbering the function keys consecutively: F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    // Qt reports Shift+Tab as Backtab, so both must map to 9.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return key;
    }
}

}  // namespace keys

namespace control {

// An omitted value is filled from the control's present geometry, so passing only a width leaves
// the position and height as they are. A null control is ignored.
void move(QWidget* c, std::optional<int> left, std::optional<int> top, std::optional<int> width,
          std::optional<int> height) {
    if (!c) return;
    c->move(left.value_or(c->x()), top.value_or(c->y()));
    c->resize(width.value_or(c->width()), height.value_or(c->height()));
}

namespace {
// The dynamic property that holds the tag of a control that is not a Window; tag() and setTag()
// must agree on it.
constexpr const char* kTagProperty = "qm_tag";
}

// A Window keeps its own tag, other widgets keep it in the property. A null or never tagged
// control gives an empty string.
QString tag(const QWidget* c) {
    if (!c) return {};
    if (const auto* w = qobject_cast<const Window*>(c)) return w->tag();
    return c->property(kTagProperty).toString();
}

// Chooses the storage by the same Window test as tag(); if the two differed, a tag would be
// written in one place and read from another.
void setTag(QWidget* c, const QString& tag) {
    if (!c) return;
    if (auto* w = qobject_cast<Window*>(c)) {
        w->setTag(tag);
        return;
    }
    c->setProperty(kTagProperty, tag);
}

void place(QWidget* c, int left, int top, int width, int height) {
    if (!c) return;
    c->move(left, top);
    c->resize(width, height);
}

}  // namespace control

// Plain text keeps Qt from detecting markup, so a caption containing "<b>" shows exactly as
// written.
Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

namespace {

// Masked entries show "*" for every character, whatever the style's habit.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // The hint's result is a character code; other hints go on to the proxied style.
        if (hint == QStyle::SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One style serves all masked boxes. setStyle does not take ownership, so the application object
// owns it; the QPointer turns null when it is deleted, and the next call then makes a new one.
QStyle* starPasswordStyle() {
    static QPointer<StarPasswordStyle> style;
    if (!style) {
        style = new StarPasswordStyle;
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {}

// Unmasking leaves the star style installed, which has no visible effect because the character is
// asked for only when the echo mode hides the text.
void EditBox::setMasked(bool masked) {
    if (masked) setStyle(starPasswordStyle());
    setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void EditBox::setMargins(int left, int right) { setTextMargins(left, 0, right, 0); }

// The signal goes out before the line edit handles the key, so slots see the text as it was before
// this key press.
void EditBox::keyPressEvent(QKeyEvent* event) {
    QPointer<EditBox> self(this);
    emit keyPressed(keys::code(event));
    if (self) QLineEdit::keyPressEvent(event);
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    // activated fires only for a choice by the user, also when the current item is picked again,
    // and not when code changes the index.
    connect(this, &QComboBox::activated, this, &ComboBox::listItemSelected);
}

// Gives 0 for an index out of range or an item whose data is no integer.
int ComboBox::itemDataInt(int index) const { return itemData(index).toInt(); }

int ComboBox::findItem(const QString& text) const {
    return findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

StyledButton::StyledButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

// Empty bytes clear the box.
void PictureBox::setPicture(const QByteArray& bytes) {
    bytes_ = bytes;
    showPicture();
}

void PictureBox::setAnimate(bool on) {
    // Returns early only when both the flag and the movie's presence match the request, so a
    // playing movie is not restarted. Asking again for animation where no movie exists does try
    // the bytes once more.
    if (on == animate_ && (movie_ != nullptr) == on) return;
    animate_ = on;
    showPicture();
}

// Rebuilds the display from bytes_ and animate_. The old movie is stopped, detached from the label
// and deleted before its buffer, since it reads from that buffer.
void PictureBox::showPicture() {
    if (movie_) {
        movie_->stop();
        QLabel::setMovie(nullptr);
        delete movie_;
        movie_ = nullptr;
    }
    delete buffer_;
    buffer_ = nullptr;

    if (animate_ && !bytes_.isEmpty()) {
        // The movie reads its frames from the buffer while it plays, so the buffer is a member
        // that lives as long as the movie.
        buffer_ = new QBuffer(this);
        buffer_->setData(bytes_);
        buffer_->open(QIODevice::ReadOnly);
        movie_ = new QMovie(buffer_, QByteArray(), this);
        if (movie_->isValid()) {
            QLabel::setMovie(movie_);
            movie_->start();
            return;
        }
        // Bytes that cannot be played as a movie fall through to the still picture below.
        delete movie_;
        movie_ = nullptr;
        delete buffer_;
        buffer_ = nullptr;
    }
    // Stays null for empty or undecodable bytes, so the label goes blank instead of keeping the
    // previous picture.
    QPixmap still;
    if (!bytes_.isEmpty()) still.loadFromData(bytes_);
    setPixmap(still);
}

bool PictureBox::isAnimating() const { return movie_ && movie_->state() == QMovie::Running; }

void PictureBox::mousePressEvent(QMouseEvent* event) {
    QPointer<PictureBox> self(this);
    if (event->button() == Qt::LeftButton) emit leftButtonPressed();
    if (self) QLabel::mousePressEvent(event);
}

Canvas::Canvas(QWidget* parent) : QWidget(parent) {}

void Canvas::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent*) {
    // Without a picture only the widget's background and child controls show.
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

Panel::Panel(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

// The link look comes from the font and palette rather than from rich text, so the target shows
// character for character.
HyperlinkBox::HyperlinkBox(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(p);
}

void HyperlinkBox::setTarget(const QString& target) {
    target_ = target;
    setText(target);
}

void HyperlinkBox::mousePressEvent(QMouseEvent* event) {
    QPointer<HyperlinkBox> self(this);
    if (event->button() == Qt::LeftButton) emit leftButtonPressed();
    if (self) QLabel::mousePressEvent(event);
}

Timer::Timer(QObject* parent) : QTimer(parent) {}

// A QTimer started with 0 would fire on every pass of the event loop, so zero and negative periods
// stop it. A positive period starts the count afresh even when the timer is already running.
void Timer::setPeriod(int milliseconds) {
    if (milliseconds <= 0)
        stop();
    else
        start(milliseconds);
}

HypertextBox::HypertextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setFont(fonts::monospace());
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

// setContent and the letter spacing of its lines: hypertext_box.cpp.

void HypertextBox::contextMenuEvent(QContextMenuEvent* event) {
    // Accepted without calling the base class, so Qt's standard edit menu does not open. The
    // position is local to the box, not the screen.
    event->accept();
    emit rightButtonPressed(event->pos().x(), event->pos().y());
}

StyledEditBox::StyledEditBox(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Only edits that did not come from setText are copied back. toPlainText() returns "\n"
        // line ends, so without the guard setting "a\r\nb" would leave "a\nb" in text_.
        if (!setting_) text_ = toPlainText();
    });
}

namespace {

// Texts at least this long wait for a hidden box to be shown.
constexpr qsizetype kLongText = 100000;

}  // namespace

// text() is right at once, while the document may lag. A hidden box given 99999 characters fills
// its document now; with 100000 it waits for showEvent, and until then the document still holds
// the earlier text.
void StyledEditBox::setText(const QString& t) {
    text_ = t;
    if (!isVisible() && t.size() >= kLongText) {
        documentBehind_ = true;
        return;
    }
    takeTextIntoDocument();
}

// Clears the waiting mark too, so a short text set after a long one is not loaded a second time on
// show. setting_ must enclose setPlainText, which emits textChanged before it returns.
void StyledEditBox::takeTextIntoDocument() {
    documentBehind_ = false;
    setting_ = true;
    setPlainText(text_);
    setting_ = false;
}

void StyledEditBox::showEvent(QShowEvent* event) {
    // Done before the base handler so that the box first appears with its current text.
    if (documentBehind_) takeTextIntoDocument();
    QPlainTextEdit::showEvent(event);
}

void StyledEditBox::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    emit rightButtonPressed(event->pos().x(), event->pos().y());
}

SplitterBar::SplitterBar(QWidget* parent) : QWidget(parent) { setCursor(Qt::SplitHCursor); }

void SplitterBar::mousePressEvent(QMouseEvent* event) {
    // Remembers where inside the bar it was grabbed; a value of 0 or more means that a drag is
    // under way.
    if (event->button() == Qt::LeftButton) grabX_ = int(event->position().x());
    QWidget::mousePressEvent(event);
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
    if (grabX_ >= 0 && (event->buttons() & Qt::LeftButton)) {
        // The pointer is converted to parent coordinates and the grab offset taken off. A bar at
        // 200 grabbed at 3, with the pointer now at 13 inside it, reports 213 - 3 = 210. The bar
        // does not move itself; that is left to whoever receives the signal.
        const QPoint inParent = mapToParent(event->position().toPoint());
        emit dragged(inParent.x() - grabX_);
    }
    QWidget::mouseMoveEvent(event);
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button does not end the drag.
    if (event->button() == Qt::LeftButton) grabX_ = -1;
    QWidget::mouseReleaseEvent(event);
}

void SplitterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

namespace {
// A page's holder: transparent over the strip, a framed pane below it.
class TabPage : public QWidget {
public:
    TabPage(QWidget* parent, const QTabBar* strip) : QWidget(parent), strip_(strip) {}
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The holder spans the whole control, strip included, so the frame starts below the strip,
        // or at 0 when the strip is hidden.
        const int top = strip_->isVisible() ? strip_->height() : 0;
        painter.setPen(palette().color(QPalette::Mid));
        // drawRect's outline reaches one pixel beyond the given size. In a 100 by 80 holder under
        // a strip of 24, the height 55 puts the bottom line at 79, the last row.
        painter.drawRect(QRect(0, top, width() - 1, height() - top - 1));
    }
private:
    const QTabBar* strip_;
};
}  // namespace

AdvancedTabControl::AdvancedTabControl(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    // The holders are switched before the signal, so slots already find the new page showing.
    connect(bar_, &QTabBar::currentChanged, this, [this](int page) {
        showCurrentPage();
        emit pageChanged(page);
    });
    layOutPages();
}

int AdvancedTabControl::addPage(const QString& caption) {
    auto* holder = new TabPage(this, bar_);
    holder->setObjectName(QStringLiteral("page%1").arg(pages_.size()));
    // Must come before addTab: adding the first tab makes it current, which runs showCurrentPage
    // and emits pageChanged(0) before addTab returns.
    pages_ << holder;
    const int index = bar_->addTab(caption);
    layOutPages();
    // Adding a later tab leaves the current one in place and sends no signal, so this call is what
    // hides the new holder.
    showCurrentPage();
    return index;
}

void AdvancedTabControl::setPageCaption(int page, const QString& caption) { bar_->setTabText(page, caption); }
QString AdvancedTabControl::pageCaption(int page) const { return bar_->tabText(page); }
void AdvancedTabControl::setPageNumber(int page, int number) { bar_->setTabData(page, number); }
int AdvancedTabControl::pageNumber(int page) const { return bar_->tabData(page).toInt(); }
int AdvancedTabControl::currentPage() const { return bar_->currentIndex(); }
void AdvancedTabControl::setCurrentPage(int page) { bar_->setCurrentIndex(page); }
void AdvancedTabControl::setPageLocked(int page, bool locked) { bar_->setTabEnabled(page, !locked); }
// An index that names no page counts as locked, because isTabEnabled is false for it.
int AdvancedTabControl::isPageLocked(int page) const { return bar_->isTabEnabled(page) ? 0 : 1; }
int AdvancedTabControl::pageCount() const { return bar_->count(); }

QWidget* AdvancedTabControl::page(int page) {
    return page >= 0 && page < pages_.size() ? pages_[page] : this;
}

// Taken from the size hint rather than the strip's actual height, so it is right even before the
// strip has been laid out.
int AdvancedTabControl::tabStripHeight() const {
    return pages_.isEmpty() || !stripShown_ ? 0 : bar_->sizeHint().height();
}

void AdvancedTabControl::setStripShown(bool shown) {
    stripShown_ = shown;
    layOutPages();
    // The holders keep their size when the strip comes or goes, so Qt may not repaint them by
    // itself; the frame's top edge has to be redrawn.
    for (QWidget* holder : pages_) holder->update();
}

void AdvancedTabControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutPages();
}

// Holders fill the whole control so that child positions count from its top left. The strip
// therefore has to be raised above them to stay visible and clickable, and its height is capped
// for a control shorter than the strip.
void AdvancedTabControl::layOutPages() {
    bar_->setVisible(!pages_.isEmpty() && stripShown_);
    const int strip = std::min(tabStripHeight(), height());
    bar_->setGeometry(0, 0, width(), strip);
    for (QWidget* holder : pages_) holder->setGeometry(0, 0, width(), height());
    bar_->raise();
}

void AdvancedTabControl::showCurrentPage() {
    const int current = bar_->currentIndex();
    for (int i = 0; i < pages_.size(); ++i) pages_[i]->setVisible(i == current);
    bar_->raise();
}

BalloonTip::BalloonTip(QWidget* owner) : QObject(owner), owner_(owner) {}

// x and y are screen coordinates. Any negative timeout becomes -1, which lets Qt choose the
// duration from the text's length.
void BalloonTip::show(int x, int y, const QString& text, int timeout) {
    lastText_ = text;
    QToolTip::showText(QPoint(x, y), text, owner_, QRect(), timeout < 0 ? -1 : timeout);
}

namespace menu {

void popup(QWidget*, QMenu* m) {
    // popup returns at once, unlike exec, so the menu must outlive this call. A null menu is
    // ignored.
    if (m) m->popup(QCursor::pos());
}

}  // namespace menu

namespace mouse {
int x() { return QCursor::pos().x(); }
int y() { return QCursor::pos().y(); }
}  // namespace mouse

namespace pictures {

QIcon magnifier(int size) {
    // The shape is laid out on a 16 pixel grid and scaled by k. At size 32, k is 2: the lens is 17
    // pixels wide starting at 4, and the handle runs from 20 to 28.
    const qreal k = size / 16.0;
    QPixmap picture(size, size);
    // A new pixmap's contents are undefined until filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x33, 0x55, 0x88), 2 * k));
    painter.drawEllipse(QRectF(2 * k, 2 * k, 8.5 * k, 8.5 * k));
    painter.setPen(QPen(QColor(0x33, 0x55, 0x88), 2.6 * k, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10 * k, 10 * k), QPointF(14 * k, 14 * k));
    return QIcon(picture);
}

}  // namespace pictures

namespace fonts {

QFont monospace(int pointSize) {
    QFont f(QStringLiteral("WenQuanYi Micro Hei Mono"), pointSize);
    // The hint and fixed pitch steer Qt to another monospaced font when the named family is not
    // installed.
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    return f;
}

}  // namespace fonts
