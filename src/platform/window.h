#pragma once
// Windows of the program. A window is built in code by its subclass, gets its
// created handler inside load(), its size-changed handler on every resize and
// its about-to-be-destroyed handler once, when it is destroyed (by code or by
// the user closing it).
#include <QPointer>
#include <QString>
#include <QWidget>

class QEventLoop;

class Window : public QWidget {
    Q_OBJECT
public:
    // The form size and place; the subclass builds its controls in its
    // constructor with the places and sizes of its form.
    Window(int left, int top, int width, int height);
    ~Window() override;

    // Shows the window (unless it was made invisible before), running
    // onCreated() inside. Modal: returns once the window is destroyed; not
    // modal: returns at once. An owner keeps the window above it. After a
    // modal load returns the object still exists until control goes back to
    // the event loop, unless its owner was deleted meanwhile.
    void load(QWidget* owner = nullptr, bool modal = false);
    // Runs onAboutToBeDestroyed(), hides the window, ends a modal load and
    // deletes the object later. Safe to call twice.
    void destroyWindow();
    bool isLoaded() const { return loaded_; }

    int clientWidth() const { return width(); }
    int clientHeight() const { return height(); }

    void setCaption(const QString& caption) { setWindowTitle(caption); }
    QString caption() const { return windowTitle(); }
    // 0: no border and no caption bar.
    void setBorderStyle(int style);

    // Inside the created handler: shows the window at once and paints it, so
    // that it is on screen before the handler goes on (a splash before a
    // pause). Only window-system events run meanwhile, no user input. False
    // when the window was destroyed meanwhile.
    bool showNow();

    // Before load: the window opens centred over its owner (over the screen
    // without a visible owner) instead of at its form place. Whichever place
    // it opens at, load keeps the window, frame included, inside the screen's
    // available area (a window larger than the area keeps its top left corner,
    // and so its caption bar and toolbar, on screen).
    void setCentredOverOwner(bool centred) { centredOverOwner_ = centred; }

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Before load (and inside the created handler) this only records whether
    // load shows the window; afterwards it shows or hides it as usual.
    void setVisible(bool visible) override;

protected:
    virtual void onCreated() {}
    virtual void onSizeChanged() {}
    virtual void onAboutToBeDestroyed() {}

    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void placeOnScreen(QWidget* owner);

    bool loaded_ = false;
    bool centredOverOwner_ = false;
    bool destroying_ = false;
    QString tag_;
    bool created_ = false;          // onCreated() has run
    bool shownAtLoad_ = true;       // false once hidden by code before load
    bool changingFlags_ = false;    // Qt hides the window while its flags change
    QEventLoop* modalLoop_ = nullptr;
};

namespace window {
// True while w exists and is loaded.
inline bool isLoaded(const QPointer<Window>& w) { return w && w->isLoaded(); }
template <class W>
inline bool isLoaded(const QPointer<W>& w) { return w && w->isLoaded(); }
}  // namespace window
