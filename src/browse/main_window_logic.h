#pragma once
// The main window's arithmetic and rules, apart from its controls: the search
// condition, the record command states, the page size, the hit-and-page label,
// the page buttons and the layout of the window's controls.
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/database.h"

// The condition-and-order tail of the main list, already turned into a WHERE
// clause: one LIKE test per searched column joined by OR (in column order),
// the deletion test, the library test for library ids above 1 and the order.
// Values: "%" + searchText + "%" once per column, then the library id as text.
BoundCondition buildSearchCondition(const QStringList& searchColumns, const QString& searchText,
                                    bool recycleBin, int libraryId, bool descending);

// Which record commands are enabled.
struct RecordCommandStates {
    bool add = false;     // "新增" button and item
    bool edit = false;    // "修改" button and item
    bool copy = false;    // "复制" button and "复制新增" item
    bool remove = false;  // "删除" item
    bool operator==(const RecordCommandStates&) const = default;
};
RecordCommandStates recordCommandStates(bool overviewLibrary, bool hasCurrentRow, bool systemData);

// The page size typed into the footer box: a positive whole number, or
// nothing for any other text (empty, zero, negative, letters, fractions).
std::optional<int> parsePageSize(const QString& text);

// "搜索到：" total "条  " page "/" pages " 页".
QString pageLabelText(qint64 total, int offset, int pageSize);

struct PageButtonStates {
    bool previous = false;
    bool next = false;
    bool operator==(const PageButtonStates&) const = default;
};
PageButtonStates pageButtonStates(int offset, int pageSize, qint64 total);

// The places of the controls that the layout moves. Children of the search
// panel (banner, search box, search button) and of the footer (notice) are in
// their panel's coordinates.
struct MainWindowGeometry {
    QRect splitter;     // 分隔条1
    QRect tabs;         // 高级选择夹_库
    QRect searchPanel;  // 外形框_搜索底
    QRect toolbar;      // 画板2
    QRect grid;         // 高级表格1
    QRect banner;       // 图片框1
    QRect detailEdit;   // 编辑框_详细信息
    QRect detailView;   // 简单超文本框1
    QRect footer;       // 外形框_页底
    QRect searchBox;    // 编辑框_搜索 (read only)
    QRect searchButton; // 按钮_搜索
    QRect notice;       // 标签_提示
    QSize bannerSize;   // 画板1's size (read only)
    bool operator==(const MainWindowGeometry&) const = default;
};

// The narrowest the record grid (its NO column and a little of the next) and
// the detail pane (a few words a line) get beside the splitter.
constexpr int kMinGridWidth = 100;
constexpr int kMinDetailWidth = 150;

// The splitter's left edge for a wanted left edge in a client area of the
// given width: the grid left of the bar and the detail pane right of it keep
// their minimum widths. A client area too narrow for both shares what is left
// beside the bar between them in proportion to their minimums.
int boundedSplitterLeft(int wantedLeft, int clientWidth, int splitterWidth);

// One layout pass for a client area of width x height with the splitter's
// left edge at splitterLeft. The steps run in a fixed order and each reads
// the places that the steps before it set.
MainWindowGeometry layOutMainWindowGeometry(MainWindowGeometry g, int width, int height,
                                            int splitterLeft);
