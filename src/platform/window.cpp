#include "platform/window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

Window::Window(int left, int top, int width, int height) : QWidget(nullptr) {
    move(left, top);
    resize(width, height);
}

Window::~Window() {
    // Deleted with its owner while a modal load waits: let that load return.
    if (modalLoop_) modalLoop_->quit();
}

void Window::setVisible(bool visible) {
    if (changingFlags_) {
        QWidget::setVisible(visible);
        return;
    }
    if (destroying_ && visible) return;
    if (!created_) {
        // Not loaded yet, or inside the created handler: load decides.
        shownAtLoad_ = visible;
        if (!visible) QWidget::setVisible(false);
        return;
    }
    QWidget::setVisible(visible);
}

void Window::load(QWidget* owner, bool modal) {
    if (destroying_) return;
    if (loaded_) {
        // Already loaded: bring it forward when it shows.
        if (isVisible()) {
            raise();
            activateWindow();
        }
        return;
    }
    if (owner) {
        changingFlags_ = true;
        setParent(owner, windowFlags() | Qt::Window);
        changingFlags_ = false;
    }
    if (modal) setWindowModality(Qt::ApplicationModal);
    placeOnScreen(owner);

    QPointer<Window> self(this);
    loaded_ = true;
    onCreated();
    if (!self) return;
    created_ = true;
    if (destroying_) return;  // destroyed by its own created handler
    if (shownAtLoad_) {
        QWidget::setVisible(true);
        placeOnScreen(owner);  // its own frame is known now
    }
    if (!modal) return;

    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    if (!self) return;
    modalLoop_ = nullptr;
    if (destroying_) deleteLater();
}

void Window::destroyWindow() {
    if (destroying_) return;
    destroying_ = true;
    QPointer<Window> self(this);
    onAboutToBeDestroyed();
    if (!self) return;
    loaded_ = false;
    QWidget::setVisible(false);
    // A modal load deletes the window once its loop has ended, so that the
    // code after the load still finds the object.
    if (modalLoop_)
        modalLoop_->quit();
    else
        deleteLater();
}

bool Window::showNow() {
    if (destroying_) return false;
    shownAtLoad_ = true;
    QWidget::setVisible(true);
    QPointer<Window> self(this);
    // The window system maps and exposes the window; input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!self || destroying_) return false;
    repaint();
    return true;
}

void Window::placeOnScreen(QWidget* owner) {
    QWidget* top = owner ? owner->window() : nullptr;
    const bool ownerShown = top && top->isVisible();
    QScreen* screen = ownerShown ? top->screen() : QGuiApplication::screenAt(pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();

    // A window not shown yet has no frame; the owner's frame is the best
    // guess of the one it will get. Once shown, its own frame counts.
    auto marginsOf = [](const QWidget* w) {
        const QRect inner = w->geometry();
        const QRect outer = w->frameGeometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    QMargins frame;
    if (isVisible())
        frame = marginsOf(this);
    else if (ownerShown && !(windowFlags() & Qt::FramelessWindowHint))
        frame = marginsOf(top);
    QRect outer(pos(), size().grownBy(frame));
    if (centredOverOwner_ && !isVisible())
        outer.moveCenter(ownerShown ? top->frameGeometry().center() : area.center());
    if (outer.right() > area.right()) outer.moveRight(area.right());
    if (outer.bottom() > area.bottom()) outer.moveBottom(area.bottom());
    if (outer.left() < area.left()) outer.moveLeft(area.left());
    if (outer.top() < area.top()) outer.moveTop(area.top());
    move(outer.topLeft());
}

void Window::setBorderStyle(int style) {
    const bool wasVisible = isVisible();
    changingFlags_ = true;
    setWindowFlag(Qt::FramelessWindowHint, style == 0);
    if (wasVisible) QWidget::setVisible(true);
    changingFlags_ = false;
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (created_ && !destroying_) onSizeChanged();
}

void Window::closeEvent(QCloseEvent* event) {
    destroyWindow();
    event->accept();
}
