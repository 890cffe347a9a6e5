// The scroll bar, the text box that switches to several lines, and the label
// that reports a left click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "platform/clickable_label.h"
#include "platform/make_control.h"
#include "platform/scroll_bar.h"
#include "platform/text_box.h"

namespace {

// Delivers the text as an input method does, in one commit event without key presses. sendEvent
// returns after the event is handled, so callers can read the result at once.
void typeChinese(QWidget* w, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(w, &commit);
}

// delta is an angle in eighths of a degree, so 120 is one notch of a common wheel and a positive
// value turns away from the user. The pixel delta stays empty, which leaves the angle as the only
// distance given.
void turnWheel(QWidget* target, int delta) {
    const QPointF at(5, 5);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

TEST(ScrollBar, KeepsItsPositionInsideTheRange) {
    ScrollBar bar;
    // The spy is attached before the maximum is set, so the count of 3 below also shows that
    // raising the maximum reports no move.
    QSignalSpy moved(&bar, &ScrollBar::positionChanged);
    bar.setMaximum(50);
    struct Case { int set; int expected; };
    // Values outside the range go to the nearer end: -10 becomes 0 and 70 becomes 50. The last
    // case asks for the position already held.
    for (const Case c : {Case{30, 30}, Case{-10, 0}, Case{70, 50}, Case{50, 50}}) {
        bar.setPosition(c.set);
        EXPECT_EQ(bar.position(), c.expected) << "set " << c.set;
    }
    EXPECT_EQ(moved.count(), 3);  // 30, 0, 50; setting 50 again reports nothing
    EXPECT_EQ(moved.last().at(0).toInt(), 50);

    // A lower maximum pulls the position in and says so.
    bar.setMaximum(20);
    EXPECT_EQ(bar.position(), 20);
    EXPECT_EQ(moved.last().at(0).toInt(), 20);

    // A maximum below zero is read back as given and leaves nothing to scroll.
    bar.setMaximum(-170);
    EXPECT_EQ(bar.maximum(), -170);
    EXPECT_EQ(bar.position(), 0);
    // The range has shrunk to 0 alone, so 10 ends at 0 and not at the negative maximum.
    bar.setPosition(10);
    EXPECT_EQ(bar.position(), 0);
}

TEST(TextBox, SwitchesToSeveralLinesAndKeepsTheText) {
    TextBox box;
    box.resize(200, 22);
    box.show();
    box.setText(QStringLiteral("甲'%_\\"));
    EXPECT_FALSE(box.multiLine());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(box.editor()));

    box.setMultiLine(true);
    box.setScrollBars(TextBox::Vertical);
    // The editor is fetched again because the switch puts a widget of another class behind
    // editor().
    auto* lines = qobject_cast<QPlainTextEdit*>(box.editor());
    ASSERT_TRUE(lines);
    // Qt does not show a child that is added to an already visible parent, so an editor made
    // during the switch needs a show of its own.
    EXPECT_TRUE(lines->isVisible());
    EXPECT_EQ(lines->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(lines->geometry(), box.rect());
    EXPECT_EQ(box.text(), QStringLiteral("甲'%_\\"));

    // Set text reads back byte for byte; typed line breaks read as "\r\n".
    box.setText(QStringLiteral("一\r\n二"));
    EXPECT_EQ(box.text(), QStringLiteral("一\r\n二"));
    // The plain text editor gives its line breaks back as "\n" whatever was set, so text() cannot
    // simply pass on toPlainText().
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("一\n二"));
    // The caret goes to the end first, so that the line break and the typed character land after
    // the second line.
    lines->moveCursor(QTextCursor::End);
    QTest::keyClick(lines, Qt::Key_Return);
    typeChinese(lines, QStringLiteral("三"));
    EXPECT_EQ(box.text(), QStringLiteral("一\r\n二\r\n三"));
}

TEST(TextBox, KeepsTextsLongerThanALineEditAllows) {
    TextBox box;
    // 1 << 20 is 1048576 characters, well above the 32767 that a QLineEdit takes by default; with
    // that limit the text would be cut without notice.
    const QString longText(1 << 20, QLatin1Char('x'));
    box.setText(longText);
    EXPECT_EQ(box.text().size(), longText.size());
    EXPECT_EQ(qobject_cast<QLineEdit*>(box.editor())->text().size(), longText.size());
    // One more character must fit as well, so a limit raised just to the length of the set text
    // would not do.
    typeChinese(box.editor(), QStringLiteral("尾"));
    EXPECT_EQ(box.text().size(), longText.size() + 1);
}

TEST(TextBox, ReportsFocusAndWheelNotchesWithTheBoxThatRaisedThem) {
    QWidget window;
    QList<TextBox*> focused;
    QList<QPair<TextBox*, int>> wheels;
    // Qt does not carry connections over from one object to another, so the setup function has to
    // run on each clone for its signals to arrive here.
    control::ControlTemplate<TextBox> field(&window, QStringLiteral("编辑框1"), {80, 0, 200, 22}, [&](TextBox* b) {
        QObject::connect(b, &TextBox::gotFocus, b, [&](TextBox* source) { focused << source; });
        QObject::connect(b, &TextBox::wheelTurned, b, [&](TextBox* source, int d) { wheels << qMakePair(source, d); });
    });
    TextBox* first = field.clone(&window, QStringLiteral("a"));
    TextBox* second = field.clone(&window, QStringLiteral("b"));
    second->setMultiLine(true);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    focused.clear();  // whatever took the focus when the window came up

    second->setFocus();
    first->setFocus();
    ASSERT_EQ(focused.size(), 2);
    EXPECT_EQ(focused[0], second);
    EXPECT_EQ(focused[1], first);

    turnWheel(first->editor(), 120);                                        // one notch up
    // In a scroll area the viewport is the widget under the mouse, so the event is sent there and
    // the box still has to report it as its own.
    turnWheel(static_cast<QPlainTextEdit*>(second->editor())->viewport(), -240);  // two down
    turnWheel(first->editor(), 60);                                         // half a notch: nothing yet
    turnWheel(first->editor(), 60);                                         // now a whole one
    // Each whole notch gives one signal: 1 from 120, 2 from -240, 0 from the first 60 and 1 once
    // the second 60 completes it, 4 in all.
    ASSERT_EQ(wheels.size(), 4);
    EXPECT_EQ(wheels[0], qMakePair(first, int(TextBox::TowardsTop)));
    EXPECT_EQ(wheels[1], qMakePair(second, int(TextBox::TowardsBottom)));
    EXPECT_EQ(wheels[2], qMakePair(second, int(TextBox::TowardsBottom)));
    EXPECT_EQ(wheels[3], qMakePair(first, int(TextBox::TowardsTop)));
}

TEST(ClickableLabel, ReportsTheLeftButtonOnly) {
    ClickableLabel label;
    label.resize(72, 22);
    label.show();
    QSignalSpy pressed(&label, &ClickableLabel::leftButtonPressed);
    QTest::mousePress(&label, Qt::RightButton);
    QTest::mousePress(&label, Qt::LeftButton);
    // The right button was pressed first; had it been reported, the count would be 2.
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].value<ClickableLabel*>(), &label);
}

}  // namespace

namespace {

TEST(AdvancedTabControl, AHolderWithoutPagesInsideAPageShowsWithThatPage) {
    QWidget window;
    window.resize(700, 500);
    auto* tabs = new AdvancedTabControl(&window);
    tabs->setGeometry(8, 8, 680, 424);
    tabs->addPage(QStringLiteral(" 基础数据 "));
    tabs->addPage(QStringLiteral(" 引脚信息 "));
    auto* holder = control::make<AdvancedTabControl>(tabs->page(1), "高级选择夹2", {8, 32, 664, 272});
    auto* inner = control::make<Label>(holder, "标签4", {475, 200, 165, 20});
    window.show();
    EXPECT_EQ(holder->page(0), holder);  // no pages: it holds its controls itself
    EXPECT_EQ(holder->tabStripHeight(), 0);
    // The sums give (491, 240). They hold no extra term for a tab strip, so a page's origin is
    // that of its tab control, and the holder's own 32 keeps it below the strip.
    EXPECT_EQ(inner->mapTo(&window, QPoint(0, 0)), QPoint(8 + 8 + 475, 8 + 32 + 200));
    // Page 0 is the current one at first, so the holder on page 1 and the label in it stay hidden
    // even though the window is shown.
    EXPECT_FALSE(inner->isVisible());
    tabs->setCurrentPage(1);
    EXPECT_TRUE(inner->isVisible());
    tabs->setPageLocked(1, true);
    EXPECT_EQ(tabs->isPageLocked(1), 1);
    tabs->setPageCaption(1, QStringLiteral(" 调整数据 "));
    EXPECT_EQ(tabs->pageCaption(1), QStringLiteral(" 调整数据 "));
}

}  // namespace
