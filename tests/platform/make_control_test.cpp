/*
 * Builds controls with control::make and control::ControlTemplate and checks what each one
 * receives: parent, object name, geometry and signal handlers. The window is never shown, so
 * visibility is asked relative to it.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include "platform/controls.h"
#include "platform/make_control.h"

namespace {

TEST(MakeControl, GivesParentNameAndPlace) {
    QWidget window;
    auto* button = control::make<StyledButton>(&window, "按钮_确定", {344, 380, 75, 25});
    EXPECT_EQ(button->parentWidget(), &window);
    EXPECT_EQ(button->objectName(), QStringLiteral("按钮_确定"));
    EXPECT_EQ(button->geometry(), QRect(344, 380, 75, 25));
    EXPECT_EQ(window.findChild<StyledButton*>(QStringLiteral("按钮_确定")), button);
}

TEST(MakeControl, ACloneKeepsTheTemplatesSizeAndHandlers) {
    QWidget window;
    QWidget panel(&window);
    QStringList raised;
    // The callback wires one box at a time and captures that box, which lets each clone report
    // under its own name.
    control::ControlTemplate<EditBox> field(&window, QStringLiteral("编辑框_模板"), {10, 20, 120, 21},
                                            [&raised](EditBox* box) {
                                                QObject::connect(box, &QLineEdit::textChanged, box,
                                                                 [&raised, box](const QString& t) {
                                                                     raised << box->objectName() + "=" + t;
                                                                 });
                                            });
    // isVisibleTo tells whether the control would show if the window did; the template itself must
    // stay hidden.
    EXPECT_FALSE(field.control()->isVisibleTo(&window));

    EditBox* first = field.clone(&panel, QStringLiteral("编辑框1"));
    EditBox* second = field.clone(&panel, QStringLiteral("编辑框2"));
    EXPECT_EQ(first->parentWidget(), &panel);
    EXPECT_EQ(first->size(), QSize(120, 21));
    // A clone takes the template's size but not its place at 10, 20; the caller positions it.
    EXPECT_EQ(first->pos(), QPoint(0, 0));
    EXPECT_TRUE(first->isVisibleTo(&window));

    // Each clone reports itself as the control that raised the event.
    second->setText(QStringLiteral("b"));
    first->setText(QStringLiteral("a"));
    EXPECT_EQ(raised, (QStringList{"编辑框2=b", "编辑框1=a"}));
}

}  // namespace
