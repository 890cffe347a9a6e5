#pragma once
// Typing into edit boxes the way an input method commits text: works for
// Chinese too, where QTest::keyClicks cannot.
#include <QApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QWidget>

namespace testing_support {

inline void commitText(QWidget* box, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

}  // namespace testing_support
