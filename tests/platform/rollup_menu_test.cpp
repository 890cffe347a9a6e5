/*
 * Drives a RollupMenu by code, mouse and keyboard and checks its current item, its open group and
 * its signal. Items have one running index across the groups, and each also carries a number
 * chosen by the caller; the signal reports the index. Clicks and arrow keys raise itemChosen,
 * whereas setCurrentItem changes the same state silently.
 */
#include "platform/rollup_menu.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// The catalog's menu shape plus a second group, so rolling is visible.
struct Menu {
    RollupMenu menu;
    Menu() {
        menu.resize(86, 356);
        const int nav = menu.addGroup(QStringLiteral("导航"));
        menu.addItem(nav, QStringLiteral("品 牌"), 1001);
        menu.addItem(nav, QStringLiteral("类 别"), 1002);
        menu.addItem(nav, QStringLiteral("型 号"), 1003);
        const int other = menu.addGroup(QStringLiteral("其它"));
        menu.addItem(other, QStringLiteral("备用"), 7);
        // Must be shown, since isVisible is false for any child of a hidden window.
        menu.show();
    }
};

TEST(RollupMenu, ItemsCountAcrossGroupsAndCarryTheirNumbers) {
    Menu m;
    ASSERT_EQ(m.menu.itemCount(), 4);
    EXPECT_EQ(m.menu.itemNumber(0), 1001);
    EXPECT_EQ(m.menu.itemNumber(2), 1003);
    EXPECT_EQ(m.menu.itemNumber(3), 7);
    EXPECT_EQ(m.menu.itemGroup(3), 1);
    // Indexes run from 0 to 3, so 4 and -1 lie just outside; both give 0, the same as when no item
    // is current.
    EXPECT_EQ(m.menu.itemNumber(4), 0);
    EXPECT_EQ(m.menu.itemNumber(-1), 0);
    // There is no group 5, so the item is refused with -1 instead of an index.
    EXPECT_EQ(m.menu.addItem(5, QStringLiteral("x"), 1), -1);
    EXPECT_EQ(m.menu.currentItem(), -1);
    EXPECT_EQ(m.menu.currentItemNumber(), 0);
}

TEST(RollupMenu, SettingFromCodeRaisesNothingAndOutOfRangeLeavesNoneCurrent) {
    Menu m;
    QSignalSpy chosen(&m.menu, &RollupMenu::itemChosen);
    m.menu.setCurrentItem(2);
    EXPECT_EQ(m.menu.currentItemNumber(), 1003);
    EXPECT_TRUE(m.menu.itemButton(2)->isChecked());
    EXPECT_FALSE(m.menu.itemButton(0)->isChecked());
    for (int bad : {-1, 4, 99}) {
        m.menu.setCurrentItem(bad);
        EXPECT_EQ(m.menu.currentItem(), -1) << bad;
        EXPECT_EQ(m.menu.currentItemNumber(), 0) << bad;
    }
    EXPECT_EQ(chosen.count(), 0);
}

TEST(RollupMenu, AClickChoosesAndReportsTheIndex) {
    Menu m;
    QSignalSpy chosen(&m.menu, &RollupMenu::itemChosen);
    QTest::mouseClick(m.menu.itemButton(1), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    // The signal carries the index 1, not the item's number 1002.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_EQ(m.menu.currentItemNumber(), 1002);
    EXPECT_TRUE(m.menu.itemButton(1)->isChecked());
}

TEST(RollupMenu, ArrowKeysMoveWithinTheOpenGroupAndStopAtItsEnds) {
    Menu m;
    QSignalSpy chosen(&m.menu, &RollupMenu::itemChosen);
    m.menu.setCurrentItem(0);
    QTest::keyClick(&m.menu, Qt::Key_Down);
    QTest::keyClick(&m.menu, Qt::Key_Down);
    QTest::keyClick(&m.menu, Qt::Key_Down);  // at the group's last item: stays
    EXPECT_EQ(m.menu.currentItem(), 2);
    QTest::keyClick(&m.menu, Qt::Key_Up);
    EXPECT_EQ(m.menu.currentItem(), 1);
    // Down moves 0 to 1 to 2, the third Down is stopped and raises nothing, and Up raises the
    // third signal. The initial setCurrentItem does not count.
    EXPECT_EQ(chosen.count(), 3);
}

TEST(RollupMenu, OpeningAGroupRollsTheOthersAway) {
    Menu m;
    EXPECT_EQ(m.menu.openGroup(), 0);
    EXPECT_TRUE(m.menu.itemButton(0)->isVisible());
    EXPECT_FALSE(m.menu.itemButton(3)->isVisible());
    // The second group's header lies at the bottom while the first is open.
    EXPECT_EQ(m.menu.groupButton(1)->geometry().bottom(), m.menu.height() - 1);

    QTest::mouseClick(m.menu.groupButton(1), Qt::LeftButton);
    EXPECT_EQ(m.menu.openGroup(), 1);
    EXPECT_FALSE(m.menu.itemButton(0)->isVisible());
    EXPECT_TRUE(m.menu.itemButton(3)->isVisible());
    EXPECT_LT(m.menu.groupButton(1)->geometry().top(), m.menu.itemButton(3)->geometry().top());

    // Making an item of a closed group current opens that group.
    m.menu.setCurrentItem(1);
    EXPECT_EQ(m.menu.openGroup(), 0);
    EXPECT_TRUE(m.menu.itemButton(1)->isVisible());
}

}  // namespace
