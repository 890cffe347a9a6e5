/*
 * Checks how the rows of a grid become printed pages. A printout built from a grid and a title
 * offers the captions and data rows it took, splits them by page rectangle and resolution, and
 * paints one page or a whole document. The page count holds only for the rectangle and resolution
 * it was asked with, so painting a single page uses the same pair.
 */
#include "platform/grid_printout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "platform/grid.h"
#include "support/scripted_prompts.h"

namespace {

// A list of 120 rows with a hidden key column, as the windows' lists have.
void fill(Grid& g) {
    g.setColumnCount(3);
    g.setRowCount(1);
    g.setColumnWidth(0, 60);
    g.setColumnWidth(1, 200);
    // Width 0 hides the column, which keeps its ID texts out of the printout.
    g.setColumnWidth(2, 0);
    g.setCell(0, 0, QStringLiteral("No"));
    g.setCell(0, 1, QStringLiteral("名称"));
    g.setCell(0, 2, QStringLiteral("ID"));
    for (int i = 1; i <= 120; ++i) {
        g.addRow();
        g.setCell(i, 0, QString::number(i));
        g.setCell(i, 1, QStringLiteral("长虹 %1").arg(i));
        g.setCell(i, 2, QString::number(1000 + i));
    }
}

TEST(GridPrintout, TakesEveryRowOfTheShownColumns) {
    Grid g;
    fill(g);
    GridPrintout p(g, QStringLiteral("电器信息"));
    EXPECT_EQ(p.captions(), QStringList({"No", "名称"}));
    ASSERT_EQ(p.dataRowCount(), 120);
    // Data rows count from 0 without the captions, so 119 is the last of the 120.
    EXPECT_EQ(p.dataRow(119), QStringList({"120", "长虹 120"}));
}

TEST(GridPrintout, SpreadsTheRowsOverPagesAndPaintsThem) {
    Grid g;
    fill(g);
    GridPrintout p(g, QStringLiteral("电器信息"));
    const QRect page(0, 0, 794, 1123);  // A4 at 96 dpi
    const int pages = p.pageCount(page, 96);
    EXPECT_GE(pages, 3);
    EXPECT_LE(pages, 4);

    QImage last(page.size(), QImage::Format_RGB32);
    last.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&last);
        p.paintPage(painter, page, 96, pages - 1);
    }
    int dark = 0;
    for (int y = 0; y < last.height(); y += 2)
        for (int x = 0; x < last.width(); x += 2) dark += qGray(last.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);

    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("list.pdf")));
    pdf.setResolution(300);
    p.paintPages(pdf);
    QFile file(dir.filePath(QStringLiteral("list.pdf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The character after "Page" keeps the "/Type /Pages" tree node out of the count.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
              p.pageCount(QRect(0, 0, pdf.width(), pdf.height()), 300));
}

TEST(GridPrintout, AnEmptyListIsOnePageOfHeader) {
    Grid g;
    g.setColumnCount(2);
    g.setRowCount(1);
    GridPrintout p(g, QString());
    // The one row is the caption row, so there are no data rows, yet a page still comes out.
    EXPECT_EQ(p.pageCount(QRect(0, 0, 794, 1123), 96), 1);
}

TEST(GridPrintout, TheGridPrintsAPrintoutThroughThePrompt) {
    testing_support::ScriptedPrompts prompts;
    Grid g;
    fill(g);
    prompts.allowPrint(true);
    EXPECT_TRUE(g.print());
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].kind, "print");
}

}  // namespace
