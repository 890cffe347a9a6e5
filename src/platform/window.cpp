#include "platform/window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QResizeEvent>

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

    QPointer<Window> self(this);
    loaded_ = true;
    onCreated();
    if (!self) return;
    created_ = true;
    if (destroying_) return;  // destroyed by its own created handler
    if (shownAtLoad_) QWidget::setVisible(true);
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
