/*
 * Builds a menu from tool buttons placed by hand, with one group open at a time. Two indexes hold
 * the state: open_ decides which buttons are placed and shown, current_ which item is checked.
 * Changes to either are followed by layOut for geometry, showState for check marks, or both.
 * Clicks and arrow keys go through choose, which updates the state before it emits. Groups and
 * items are only appended, so the indexes captured by the click handlers stay valid.
 */
#include "platform/rollup_menu.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr int kHeaderHeight = 24;
constexpr int kItemHeight = 52;
constexpr int kItemGap = 4;

// A small round mark above an item's caption, drawn rather than shipped.
QIcon itemMark(const QColor& colour) {
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(140), 1.2));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 3, 3);
    painter.setPen(QPen(Qt::white, 1.6));
    painter.drawLine(QPointF(6, 8), QPointF(14, 8));
    painter.drawLine(QPointF(6, 12), QPointF(14, 12));
    return QIcon(picture);
}

const char* kHeaderStyle =
    "QToolButton { border: 1px solid #8a9bb5; border-radius: 0px; background: qlineargradient("
    "x1:0, y1:0, x2:0, y2:1, stop:0 #f4f7fc, stop:1 #cdd8ea); font-weight: bold; }"
    "QToolButton:hover { background: #e6edf8; }";
const char* kItemStyle =
    "QToolButton { border: 1px solid transparent; border-radius: 3px; background: transparent; }"
    "QToolButton:hover { border: 1px solid #7f9db9; background: #e8f0fb; }"
    "QToolButton:checked { border: 1px solid #4a6ea9; background: #c6d7f2; }";

}  // namespace

RollupMenu::RollupMenu(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // A child widget does not paint its Window colour unless this is set, so the palette below
    // depends on it.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xEE, 0xF2, 0xF8));
    setPalette(p);
}

int RollupMenu::addGroup(const QString& caption) {
    Group group;
    group.header = new QToolButton(this);
    group.header->setText(caption);
    group.header->setStyleSheet(QString::fromLatin1(kHeaderStyle));
    // The buttons refuse the focus so that key presses reach the menu itself.
    group.header->setFocusPolicy(Qt::NoFocus);
    const int index = groups_.size();
    connect(group.header, &QToolButton::clicked, this, [this, index] { openGroupAt(index); });
    groups_.append(group);
    if (open_ < 0) open_ = index;
    // A child added to a parent already on screen stays hidden until shown. Item buttons need no
    // such call, as layOut sets their visibility.
    group.header->show();
    layOut();
    showState();
    return index;
}

int RollupMenu::addItem(int group, const QString& caption, int number) {
    if (group < 0 || group >= groups_.size()) return -1;
    static const QColor colours[] = {QColor(0x3d, 0x7d, 0xca), QColor(0x4f, 0xa0, 0x5a),
                                     QColor(0xd0, 0x8a, 0x2c), QColor(0x9a, 0x5c, 0xb8)};
    Item item;
    item.group = group;
    item.number = number;
    item.button = new QToolButton(this);
    item.button->setText(caption);
    item.button->setCheckable(true);
    item.button->setAutoRaise(true);
    item.button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The four colours repeat in order of adding, across groups: the fifth item has index 4 and
    // takes the first colour again.
    item.button->setIcon(itemMark(colours[items_.size() % 4]));
    item.button->setIconSize(QSize(20, 20));
    item.button->setStyleSheet(QString::fromLatin1(kItemStyle));
    item.button->setFocusPolicy(Qt::NoFocus);
    const int index = items_.size();
    connect(item.button, &QToolButton::clicked, this, [this, index] { choose(index); });
    items_.append(item);
    groups_[group].items.append(index);
    layOut();
    showState();
    return index;
}

QString RollupMenu::itemCaption(int item) const {
    return item >= 0 && item < items_.size() ? items_[item].button->text() : QString();
}

int RollupMenu::itemNumber(int item) const {
    return item >= 0 && item < items_.size() ? items_[item].number : 0;
}

int RollupMenu::itemGroup(int item) const {
    return item >= 0 && item < items_.size() ? items_[item].group : -1;
}

void RollupMenu::setCurrentItem(int item) {
    current_ = item >= 0 && item < items_.size() ? item : -1;
    // Clearing the current item leaves the open group as it is.
    if (current_ >= 0 && items_[current_].group != open_) {
        open_ = items_[current_].group;
        layOut();
    }
    // Needed even when the item has not changed: a click on the current item makes Qt uncheck its
    // button, and this checks it again.
    showState();
}

void RollupMenu::openGroupAt(int group) {
    // A click on the open group's header does nothing, so one group stays open. Opening another
    // group keeps the current item, whose button may then be hidden.
    if (group < 0 || group >= groups_.size() || group == open_) return;
    open_ = group;
    layOut();
    showState();
}

QToolButton* RollupMenu::itemButton(int item) const {
    return item >= 0 && item < items_.size() ? items_[item].button : nullptr;
}

QToolButton* RollupMenu::groupButton(int group) const {
    return group >= 0 && group < groups_.size() ? groups_[group].header : nullptr;
}

// The state is updated before the signal, so a handler that asks for the current item gets the new
// one. The focus moves to the menu so the arrow keys carry on from a click.
void RollupMenu::choose(int item) {
    setCurrentItem(item);
    setFocus();
    emit itemChosen(item);
}

void RollupMenu::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void RollupMenu::keyPressEvent(QKeyEvent* event) {
    if (open_ < 0 || groups_[open_].items.isEmpty()) return QWidget::keyPressEvent(event);
    const QList<int>& items = groups_[open_].items;
    // -1 when nothing is current or the current item belongs to another group. Up then starts at
    // the open group's last item and Down at its first.
    const int at = items.indexOf(current_);
    switch (event->key()) {
    case Qt::Key_Up:
        // On the first item Up does nothing but is still consumed, so it does not reach the
        // parent; Down on the last item is treated alike.
        if (at > 0) choose(items[at - 1]);
        else if (at < 0) choose(items.last());
        return;
    case Qt::Key_Down:
        if (at >= 0 && at + 1 < items.size()) choose(items[at + 1]);
        else if (at < 0) choose(items.first());
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The open group's header and items from the top; the headers of the groups
// after it stacked at the bottom.
void RollupMenu::layOut() {
    const int w = width();
    int top = 0;
    for (int g = 0; g < groups_.size() && g <= open_; ++g) {
        groups_[g].header->setGeometry(0, top, w, kHeaderHeight);
        top += kHeaderHeight;
    }
    int bottom = height();
    // Goes from the last group upwards, so bottom ends as the top edge of the lowest headers, the
    // limit for the items. With three groups, the first open and a height of 400, it ends at 352.
    for (int g = groups_.size() - 1; g > open_; --g) {
        bottom -= kHeaderHeight;
        groups_[g].header->setGeometry(0, bottom, w, kHeaderHeight);
    }
    top += kItemGap;
    for (int i = 0; i < items_.size(); ++i) {
        QToolButton* b = items_[i].button;
        if (items_[i].group != open_) {
            b->hide();
            continue;
        }
        // The margin is 4 pixels on each side; max keeps the width from going negative in a very
        // narrow menu.
        b->setGeometry(4, top, std::max(0, w - 8), kItemHeight);
        // An item that would run under the bottom headers is not shown.
        b->setVisible(top + kItemHeight <= bottom);
        // Continuing that example, items start at 28 and step by 56. The fifth ends at 304 and is
        // shown; the sixth would end at 360, past 352, and is hidden.
        top += kItemHeight + kItemGap;
    }
}

void RollupMenu::showState() {
    // Sets all buttons, since they are not in an exclusive group and Qt would leave the earlier
    // choice checked.
    for (int i = 0; i < items_.size(); ++i) items_[i].button->setChecked(i == current_);
}
