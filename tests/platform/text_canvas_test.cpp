// The canvas that texts are written on and cleared from, and the tab control
// whose page strip can be hidden.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "platform/controls.h"
#include "platform/text_canvas.h"

namespace {

// Pixels of region that differ from the colour of the canvas's top left pixel.
int inkIn(const QImage& image, const QRect& region) {
    const QRgb background = image.pixel(0, 0);
    int ink = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (image.pixel(x, y) != background) ++ink;
    return ink;
}

}  // namespace

TEST(TextCanvas, WritesTextAtItsTopLeftCornerAndClearsIt) {
    TextCanvas canvas;
    canvas.resize(460, 27);
    QPixmap background(460, 27);
    background.fill(QColor(0xE8, 0xF0, 0xF8));
    canvas.setPicture(background);
    const QImage blank = canvas.grab().toImage();

    canvas::writeText(&canvas, 28, 7, QStringLiteral("  其它设置"));
    ASSERT_EQ(canvas.written().size(), 1);
    EXPECT_EQ(canvas.written()[0].at, QPoint(28, 7));
    EXPECT_EQ(canvas.written()[0].text, QStringLiteral("  其它设置"));
    const QImage written = canvas.grab().toImage();
    // The glyphs start right of x 28 (after two blanks) and below y 7; nothing
    // is drawn left of or above that corner.
    EXPECT_GT(inkIn(written, QRect(28, 7, 200, 20)), 20);
    EXPECT_EQ(inkIn(written, QRect(0, 0, 28, 27)), 0);
    EXPECT_EQ(inkIn(written, QRect(0, 0, 460, 7)), 0);

    canvas::clear(&canvas);
    EXPECT_TRUE(canvas.written().isEmpty());
    EXPECT_EQ(canvas.grab().toImage(), blank);

    // Clearing then writing shows only the new text.
    canvas::writeText(&canvas, 28, 7, QStringLiteral("  登录设置"));
    canvas::clear(&canvas);
    canvas::writeText(&canvas, 28, 7, QStringLiteral("  单据设置"));
    ASSERT_EQ(canvas.written().size(), 1);
    EXPECT_EQ(canvas.written()[0].text, QStringLiteral("  单据设置"));
}

TEST(AdvancedTabControl, WithoutItsStripAPageFillsTheControl) {
    QWidget window;
    window.resize(600, 400);
    auto* tabs = new AdvancedTabControl(&window);
    tabs->setGeometry(132, 35, 460, 325);
    tabs->addPage(QStringLiteral("其它设置"));
    tabs->addPage(QStringLiteral("登录设置"));
    auto* onSecond = new QWidget(tabs->page(1));
    onSecond->setGeometry(72, 48, 140, 20);
    tabs->setStripShown(false);
    window.show();
    EXPECT_FALSE(tabs->strip()->isVisible());
    EXPECT_EQ(tabs->tabStripHeight(), 0);
    tabs->resize(460, 326);  // a new layout keeps the strip hidden
    EXPECT_FALSE(tabs->strip()->isVisible());
    tabs->setCurrentPage(1);
    EXPECT_TRUE(onSecond->isVisible());
    EXPECT_EQ(onSecond->mapTo(tabs, QPoint(0, 0)), QPoint(72, 48));
    tabs->setStripShown(true);
    EXPECT_TRUE(tabs->strip()->isVisible());
    EXPECT_GT(tabs->tabStripHeight(), 10);
}
