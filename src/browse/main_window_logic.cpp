/*
 * Computes what the main window needs for searching, paging, enabling commands and placing
 * controls, from plain values and without touching a control. The functions keep no state: callers
 * pass in the current numbers and apply the result themselves. In a page load, parsePageSize
 * supplies the size, the condition selects the rows, and the total found then feeds both
 * pageLabelText and pageButtonStates. For the layout, boundedSplitterLeft yields an edge that fits
 * the client area, and layOutMainWindowGeometry places the other controls around the edge it is
 * given.
 */
#include "browse/main_window_logic.h"

#include <algorithm>
#include <cmath>

#include "data/routines.h"
#include "platform/text.h"

// Columns A and B, text x, no recycle bin, library 5, ascending give "(A like ? or B like ?) and
// SC <> '1' and KID = ? ORDER BY ID" before normalizing, with the values %x%, %x% and 5. Values
// must be added in the order of their question marks.
BoundCondition buildSearchCondition(const QStringList& searchColumns, const QString& searchText,
                                    bool recycleBin, int libraryId, bool descending) {
    BoundCondition condition;
    if (!searchColumns.isEmpty()) {
        const QString pattern = QStringLiteral("%") + searchText + QStringLiteral("%");
        QStringList tests;
        for (const QString& column : searchColumns) {
            tests << column + QStringLiteral(" like ?");
            condition.values << pattern;
        }
        // AND binds tighter than OR, so without the parentheses a hit in the first column would
        // skip the deletion and library tests.
        condition.text = QStringLiteral("(") + tests.join(QStringLiteral(" or ")) + QStringLiteral(")");
    }
    condition.text += recycleBin ? QStringLiteral(" and SC = '1'") : QStringLiteral(" and SC <> '1'");
    if (libraryId > 1) {
        condition.text += QStringLiteral(" and KID = ?");
        condition.values << QString::number(libraryId);
    }
    condition.text += descending ? QStringLiteral(" ORDER BY ID DESC ") : QStringLiteral(" ORDER BY ID");
    normalizeWhereClause(condition);
    return condition;
}

RecordCommandStates recordCommandStates(bool overviewLibrary, bool hasCurrentRow, bool systemData) {
    RecordCommandStates states;
    // The overview library gets the default states, all off, even with a current row.
    if (overviewLibrary) return states;
    states.add = !systemData;
    states.edit = hasCurrentRow && !systemData;
    states.remove = hasCurrentRow && !systemData;
    // Copying from the system data into the user data stays possible.
    states.copy = hasCurrentRow;
    return states;
}

std::optional<int> parsePageSize(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // Turns down signs and decimal points before the conversion, which by itself would accept
    // "-5".
    for (const QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const int size = trimmed.toInt(&ok);
    // A number too large for int fails the conversion and counts as invalid, like 0.
    if (!ok || size <= 0) return std::nullopt;
    return size;
}

QString pageLabelText(qint64 total, int offset, int pageSize) {
    const double n = pageSize;
    const double page = offset / n + 1;
    // Flooring the negated quotient rounds the page count up: 401 hits at 200 a page give -2.005,
    // then -3, shown as 3. No hits give 0 pages, while the page number still reads 1.
    const double pages = std::fabs(std::floor(-(static_cast<double>(total) / n)));
    return QStringLiteral("搜索到：") + QString::number(total) + QStringLiteral("条  ") +
           text::formatNumber(page) + QStringLiteral("/") + text::formatNumber(pages) +
           QStringLiteral(" 页");
}

PageButtonStates pageButtonStates(int offset, int pageSize, qint64 total) {
    PageButtonStates states{true, true};
    if (static_cast<double>(offset) - pageSize < -text::kTolerance) states.previous = false;
    // The next page exists only if hits remain past this one: with 400 hits at 200 a page, offset
    // 200 reaches 400 and turns the button off.
    if (static_cast<double>(offset) + pageSize - static_cast<double>(total) >= -text::kTolerance)
        states.next = false;
    return states;
}

int boundedSplitterLeft(int wantedLeft, int clientWidth, int splitterWidth) {
    const int room = std::max(0, clientWidth - splitterWidth);
    // With 200 pixels beside the bar the grid gets 200 * 100 / 250 = 80 and the pane 120. This
    // branch also keeps the clamp below valid, as its lower bound must not exceed the upper one.
    if (room < kMinGridWidth + kMinDetailWidth)
        return int(qint64(room) * kMinGridWidth / (kMinGridWidth + kMinDetailWidth));
    return std::clamp(wantedLeft, kMinGridWidth, room - kMinDetailWidth);
}

MainWindowGeometry layOutMainWindowGeometry(MainWindowGeometry g, int width, int height,
                                            int splitterLeft) {
    const int W = width;
    const int H = height;
    // The splitter runs from under the toolbar (where the toolbar stood before
    // this pass) down past the grid by the toolbar's and footer's heights.
    g.splitter = QRect(splitterLeft, g.toolbar.top() + g.toolbar.height(), g.splitter.width(),
                       H - g.searchPanel.height() - g.tabs.height());
    g.tabs = QRect(0, 0, W - 4, g.tabs.height());
    g.searchPanel = QRect(g.searchPanel.left(), g.tabs.top() + g.tabs.height(), W - 4,
                          g.searchPanel.height());
    g.toolbar = QRect(g.toolbar.left(), g.searchPanel.top() + g.searchPanel.height(), W - 4,
                      g.toolbar.height());
    // With heights of 30 for the tabs, 40 for the search panel, 30 for the toolbar and 25 for the
    // footer, a 600 high window puts the grid at 100 with height 475, so the footer starts at 575
    // and ends at the window's edge.
    g.grid = QRect(0, g.toolbar.top() + g.toolbar.height(), g.splitter.left(),
                   H - g.searchPanel.height() - g.tabs.height() - g.footer.height() -
                       g.toolbar.height());
    g.banner = QRect(g.searchPanel.left() + g.searchPanel.width() - g.bannerSize.width() - 4, 2,
                     g.bannerSize.width(), g.bannerSize.height());
    // A window narrower than the bar leaves the detail pane no width at all.
    g.detailEdit = QRect(g.splitter.left() + g.splitter.width(), g.grid.top(),
                         std::max(0, W - g.grid.width() - g.splitter.width()), g.grid.height());
    g.detailView = g.detailEdit;
    g.footer = QRect(0, g.grid.top() + g.grid.height(), W, g.footer.height());
    // Lies inside the right end of the search box. Left plus width is used because QRect::right()
    // is one pixel less.
    g.searchButton = QRect(g.searchBox.left() + g.searchBox.width() - g.searchButton.width() - 2,
                           g.searchBox.top() + 1, g.searchButton.width(), g.searchBox.height() - 2);
    g.notice = QRect(g.footer.left() + g.footer.width() - g.notice.width() - 3, g.notice.top(),
                     g.notice.width(), g.notice.height());
    return g;
}
