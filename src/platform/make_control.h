#pragma once
// The one way windows build their controls: a control of a type, with its
// parent, object name (the control's name in the window) and design place.
//
//     按钮_确定 = control::make<StyledButton>(this, "按钮_确定", {344, 380, 75, 25});
//
// A template control (ControlTemplate) keeps the set-up that gives a control
// its handlers and looks; a clone is made with the template's size and the
// same set-up, so it reacts exactly as the template does. The set-up receives
// the control it sets up, so a handler knows which control raised its event.
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

namespace control {

template <class T>
T* make(QWidget* parent, const QString& name, const QRect& place) {
    T* c = new T(parent);
    c->setObjectName(name);
    c->setGeometry(place);
    return c;
}

template <class T>
T* make(QWidget* parent, const char* name, const QRect& place) {
    return make<T>(parent, QString::fromUtf8(name), place);
}

// A control without a design place on the form (a timer, a balloon tip, a
// hidden helper): parent and object name only.
template <class T, class Parent>
T* make(Parent* parent, const char* name) {
    T* c = new T(parent);
    c->setObjectName(QString::fromUtf8(name));
    return c;
}

template <class T>
class ControlTemplate {
public:
    using SetUp = std::function<void(T*)>;

    // Builds the template control (hidden) and runs setUp on it.
    ControlTemplate(QWidget* parent, const QString& name, const QRect& place, SetUp setUp)
        : setUp_(std::move(setUp)) {
        template_ = make<T>(parent, name, place);
        if (setUp_) setUp_(template_);
        template_->setVisible(false);
    }

    T* control() const { return template_; }

    // A new control in parent with the template's size, font and tool tip,
    // set up the way the template was; placed at 0,0 and shown with parent.
    T* clone(QWidget* parent, const QString& name) const {
        T* c = make<T>(parent, name, QRect(QPoint(0, 0), template_->size()));
        c->setFont(template_->font());
        c->setToolTip(template_->toolTip());
        if (setUp_) setUp_(c);
        c->setVisible(true);
        return c;
    }

private:
    SetUp setUp_;
    T* template_ = nullptr;
};

}  // namespace control
