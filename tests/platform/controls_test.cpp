#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <QToolTip>

#include "platform/controls.h"
#include "platform/text.h"
#include "support/print_qt.h"
#include "support/typing.h"

namespace {

using testing_support::commitText;

TEST(EditBox, ReportsEveryKeyWithEnterAs13AndStillTypes) {
    EditBox box;
    box.show();
    QSignalSpy keys(&box, &EditBox::keyPressed);
    QTest::keyClicks(&box, "ab");
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&box, Qt::Key_Up);
    ASSERT_EQ(keys.count(), 5);
    EXPECT_EQ(keys[0][0].toInt(), 'A');
    EXPECT_EQ(keys[2][0].toInt(), 13);
    EXPECT_EQ(keys[3][0].toInt(), 13);
    EXPECT_EQ(keys[4][0].toInt(), 38);
    EXPECT_EQ(box.text(), "ab");  // keys are handled as usual after the report
    commitText(&box, QStringLiteral("集成"));
    EXPECT_EQ(box.text(), "ab集成");
}

TEST(EditBox, MaskedEntryAndMargins) {
    EditBox box;
    box.setMasked(true);
    EXPECT_EQ(box.echoMode(), QLineEdit::Password);
    EXPECT_EQ(box.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &box), '*');
    box.setText("secret");
    EXPECT_EQ(box.text(), "secret");
    box.setMasked(false);
    EXPECT_EQ(box.echoMode(), QLineEdit::Normal);

    box.setMargins(2, 22);
    EXPECT_EQ(box.textMargins(), QMargins(2, 0, 22, 0));
}

TEST(ComboBox, FindsItemsExactlyAndCarriesData) {
    ComboBox combo;
    combo.addItemWithData(QStringLiteral("型号"), 11);
    combo.addItemWithData(QStringLiteral("Model"), 12);
    combo.insertItemWithData(0, QStringLiteral("所有字段"), 0);
    EXPECT_EQ(combo.findItem(QStringLiteral("型号")), 1);
    EXPECT_EQ(combo.findItem(QStringLiteral("Model")), 2);
    EXPECT_EQ(combo.findItem(QStringLiteral("model")), -1);
    EXPECT_EQ(combo.findItem(QStringLiteral("型")), -1);
    EXPECT_EQ(combo.findItem(QStringLiteral("型号 ")), -1);
    EXPECT_EQ(combo.findItem(QString()), -1);
    EXPECT_EQ(combo.itemDataInt(2), 12);
    EXPECT_EQ(combo.itemDataInt(9), 0);

    QSignalSpy picked(&combo, &ComboBox::listItemSelected);
    combo.setCurrentIndex(1);  // a change by code is no pick
    EXPECT_EQ(picked.count(), 0);
    emit combo.activated(2);  // what the list reports on a user's pick
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toInt(), 2);
}

TEST(Timer, PeriodZeroStops) {
    Timer timer;
    EXPECT_EQ(timer.period(), 0);
    timer.setPeriod(500);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.period(), 500);
    timer.setPeriod(0);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.period(), 0);

    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        timer.setPeriod(0);  // fires once, as the start-up timer does
    });
    timer.setPeriod(10);
    QTest::qWait(80);
    EXPECT_EQ(ticks, 1);
}

TEST(AdvancedTabControl, PagesCarryNumbersAndReportChanges) {
    AdvancedTabControl tabs;
    QSignalSpy changed(&tabs, &AdvancedTabControl::pageChanged);
    tabs.addPage(QString());
    const int second = tabs.addPage(QStringLiteral(" 集成电路 "));
    EXPECT_EQ(second, 1);
    tabs.setPageCaption(0, QStringLiteral(" 总览 "));
    tabs.setPageNumber(0, 1);
    tabs.setPageNumber(1, 3);
    EXPECT_EQ(tabs.pageCaption(0), " 总览 ");
    EXPECT_EQ(tabs.pageNumber(1), 3);
    EXPECT_EQ(tabs.pageNumber(7), 0);
    changed.clear();
    tabs.setCurrentPage(1);
    EXPECT_EQ(tabs.currentPage(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 1);
    tabs.setPageLocked(0, true);
    EXPECT_EQ(tabs.isPageLocked(0), 1);
    EXPECT_EQ(tabs.isPageLocked(1), 0);
    EXPECT_EQ(tabs.pageCount(), 2);
}

TEST(AdvancedTabControl, PagesHoldTheirControlsBelowTheStrip) {
    QWidget window;
    window.resize(700, 500);
    auto* tabs = new AdvancedTabControl(&window);
    tabs->setGeometry(8, 8, 680, 424);
    EXPECT_EQ(tabs->tabStripHeight(), 0);
    EXPECT_EQ(tabs->page(0), tabs);  // no pages: the control holds its controls itself
    tabs->addPage(QStringLiteral(" 基础数据 "));
    tabs->addPage(QStringLiteral(" 引脚信息 "));
    auto* onFirst = new QWidget(tabs->page(0));
    auto* onSecond = new QWidget(tabs->page(1));
    onSecond->setGeometry(8, 32, 100, 20);
    window.show();
    EXPECT_GT(tabs->tabStripHeight(), 10);
    EXPECT_LT(tabs->tabStripHeight(), 32);
    EXPECT_EQ(tabs->page(1)->geometry(), QRect(0, 0, 680, 424));
    EXPECT_TRUE(onFirst->isVisible());
    EXPECT_FALSE(onSecond->isVisible());
    tabs->setCurrentPage(1);
    EXPECT_FALSE(onFirst->isVisible());
    EXPECT_TRUE(onSecond->isVisible());
    // Places count from the tab control's top left.
    EXPECT_EQ(onSecond->mapTo(tabs, QPoint(0, 0)), QPoint(8, 32));
    tabs->setPageLocked(0, true);
    EXPECT_FALSE(tabs->strip()->isTabEnabled(0));
}

// A 1 x 1 GIF with two frames that loops without end.
QByteArray twoFrameGif() {
    const QByteArray frame =
        QByteArray::fromHex("21f9040005000000" "2c000000000100010000" "0202440100");
    return QByteArray("GIF89a") + QByteArray::fromHex("01000100800000" "000000ffffff") +
           QByteArray::fromHex("21ff0b") + QByteArray("NETSCAPE2.0") + QByteArray::fromHex("0301000000") +
           frame + frame + QByteArray(";");
}

TEST(PictureBox, PlaysAnAnimatedPictureOnlyWhenAnimateIsOn) {
    PictureBox box;
    const QByteArray gif = twoFrameGif();
    box.setPicture(gif);
    EXPECT_EQ(box.picture(), gif);
    EXPECT_FALSE(box.isAnimating());
    EXPECT_FALSE(box.pixmap().isNull());  // a still picture
    box.setAnimate(true);
    EXPECT_TRUE(box.isAnimating());
    ASSERT_NE(box.movie(), nullptr);
    EXPECT_EQ(box.movie()->frameCount(), 2);
    box.setPicture(gif);  // a new picture keeps playing
    EXPECT_TRUE(box.isAnimating());
    box.setAnimate(false);
    EXPECT_FALSE(box.isAnimating());
    EXPECT_EQ(box.movie(), nullptr);

    box.setPicture("not a picture");
    box.setAnimate(true);
    EXPECT_FALSE(box.isAnimating());

    QSignalSpy pressed(&box, &PictureBox::leftButtonPressed);
    QTest::mousePress(&box, Qt::RightButton);
    QTest::mousePress(&box, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
}

TEST(HyperlinkBox, LeftPressIsReported) {
    HyperlinkBox link;
    link.setTarget(QStringLiteral("http://example.invalid/"));
    EXPECT_EQ(link.target(), "http://example.invalid/");
    EXPECT_EQ(link.text(), link.target());
    QSignalSpy pressed(&link, &HyperlinkBox::leftButtonPressed);
    QTest::mousePress(&link, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
}

TEST(HypertextBox, ShowsGbkBytesReadOnlyInTheMonospaceFont) {
    HypertextBox box;
    const QString shown = QStringLiteral("型号:TDA7294\r\n引脚:\r\n");
    box.setContent(text::toGbk(shown));
    EXPECT_EQ(box.content(), text::toGbk(shown));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("型号:TDA7294\n引脚:\n"));
    EXPECT_TRUE(box.isReadOnly());
    // The font the box really draws with (not merely asks for) is the
    // installed fixed-pitch Chinese font.
    const QFontInfo drawn(box.font());
    EXPECT_EQ(drawn.family(), "WenQuanYi Micro Hei Mono");
    const QFontMetrics metrics(box.font());
    EXPECT_EQ(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
}

// A text handed over as text shows as the same bytes would, and gives the
// same bytes back.
TEST(HypertextBox, ATextShowsAsItsGbkBytesWould) {
    const QString shown = QStringLiteral("型号:TDA7294\r\n引脚:\r\n  1  VCC  ∞\r\n");
    HypertextBox fromBytes, fromText;
    fromBytes.setContent(text::toGbk(shown));
    fromText.setContentText(shown);
    EXPECT_EQ(fromText.toPlainText(), fromBytes.toPlainText());
    EXPECT_EQ(fromText.content(), text::toGbk(shown));
    EXPECT_EQ(fromText.content(), fromBytes.content());  // asked twice
    fromText.setContent(QByteArray("abc"));
    EXPECT_EQ(fromText.content(), QByteArray("abc"));
    EXPECT_EQ(fromText.toPlainText(), QStringLiteral("abc"));
}

// Cells of one width in GBK bytes: Chinese, ASCII, and signs the font draws narrow.
QStringList alignedCells() {
    return {QStringLiteral("正电源（信号级）"), QStringLiteral("abcdefghijklmnop"), QStringLiteral("∞±空脚    ab")};
}

// Where the last character of a line starts on screen.
int xBeforeLastCharacter(HypertextBox& box, int line) {
    QTextCursor cursor(box.document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::Left);
    return box.cursorRect(cursor).x();
}

// Columns padded by GBK byte counts must line up on screen: the text after a
// padded cell starts at the same x whether the cell held Chinese, ASCII or a
// double-byte sign drawn narrow by the font.
TEST(HypertextBox, DoubleByteCharactersTakeTwoLatinCells) {
    HypertextBox box;
    box.resize(600, 200);
    const QStringList cells = alignedCells();
    QString shown;
    for (const QString& c : cells) shown += text::gbkFit(c, 16) + QStringLiteral("X\r\n");
    box.setContent(text::toGbk(shown));
    box.show();
    QList<int> xs;
    for (int line = 0; line < cells.size(); ++line) {
        xs << xBeforeLastCharacter(box, line);
    }
    EXPECT_NEAR(xs[0], xs[1], 1);
    EXPECT_NEAR(xs[1], xs[2], 1);
}

// Lines far down a long content get their spacing when they come into
// view, and then line up as the first lines do.
TEST(HypertextBox, LinesShownLaterLineUpToo) {
    HypertextBox box;
    box.resize(600, 200);
    const QStringList cells = alignedCells();
    QString shown;
    for (int line = 0; line < 3000; ++line) shown += text::gbkFit(cells[line % 3], 16) + QStringLiteral("X\r\n");
    box.setContent(text::toGbk(shown));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.moveCursor(QTextCursor::End);
    box.ensureCursorVisible();
    box.grab();  // paints the lines now in view
    const int last = box.document()->blockCount() - 2;  // the final line break leaves an empty block
    QList<int> xs;
    for (int line = last - 2; line <= last; ++line) {
        xs << xBeforeLastCharacter(box, line);
    }
    EXPECT_NEAR(xs[0], xs[1], 1);
    EXPECT_NEAR(xs[1], xs[2], 1);
}

// A long text set into a hidden box is its text at once and reaches its
// document when the box is shown.
TEST(StyledEditBox, AHiddenBoxTakesALongTextWhenShown) {
    QWidget window;
    StyledEditBox box(&window);
    box.setVisible(false);
    QString longText;
    for (int line = 0; line < 2000; ++line) longText += QString(60, QLatin1Char('a')) + QStringLiteral("\r\n型号:A\r\n");
    box.setText(longText);
    EXPECT_EQ(box.text(), longText);
    window.show();
    box.setVisible(true);
    EXPECT_EQ(box.toPlainText(), QString(longText).remove(QLatin1Char('\r')));
    EXPECT_EQ(box.text(), longText);  // still the text as set
    box.setText(QStringLiteral("短"));  // a shown box takes every text at once
    EXPECT_EQ(box.toPlainText(), QStringLiteral("短"));
}

TEST(StyledEditBox, KeepsTheTextAsSet) {
    StyledEditBox box;
    box.setText(QString());
    box.setText(box.text() + QStringLiteral("型号:A\r\n"));
    box.setText(box.text() + QStringLiteral("品牌:B\r\n"));
    EXPECT_EQ(box.text(), QStringLiteral("型号:A\r\n品牌:B\r\n"));
    box.moveCursor(QTextCursor::End);
    box.insertPlainText(QStringLiteral("备注"));  // as the user types
    EXPECT_EQ(box.text(), box.toPlainText());
    EXPECT_TRUE(box.text().endsWith(QStringLiteral("备注")));
}

TEST(SplitterBar, ReportsTheNewLeftEdgeWhileDragged) {
    QWidget parent;
    parent.resize(800, 400);
    SplitterBar bar(&parent);
    bar.setGeometry(600, 100, 12, 80);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy dragged(&bar, &SplitterBar::dragged);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(-45, 10), bar.mapToGlobal(QPointF(-45, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &move);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(-45, 10));
    ASSERT_EQ(dragged.count(), 1);
    EXPECT_EQ(dragged[0][0].toInt(), 550);
}

TEST(Controls, TagsPlacesBalloonAndMenu) {
    QWidget parent;
    Label label(&parent);
    control::setTag(&label, QStringLiteral("17"));
    EXPECT_EQ(control::tag(&label), "17");
    EXPECT_EQ(control::tag(nullptr), "");
    control::place(&label, 12, 22, 72, 22);
    control::move(&label, std::nullopt, 49);
    EXPECT_EQ(label.geometry(), QRect(12, 49, 72, 22));
    control::move(&label, 84, std::nullopt, 486);
    EXPECT_EQ(label.geometry(), QRect(84, 49, 486, 22));

    parent.show();
    BalloonTip tip(&parent);
    tip.show(mouse::x(), mouse::y(), QStringLiteral("请选择要操作的数据条目！"), -1);
    // On screen with the text, not merely remembered.
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "请选择要操作的数据条目！");
    QToolTip::hideText();

    QMenu m;
    m.addAction(QStringLiteral("显示项目调整"));
    menu::popup(&parent, &m);  // returns without waiting for a choice
    EXPECT_TRUE(m.isVisible());
    m.close();
}

}  // namespace
