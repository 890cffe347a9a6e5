#pragma once
// A roll-up navigation menu: a column of group headers; the open group shows
// its items below its header, the headers of the groups after it roll down to
// the bottom. Items count from 0 across all groups in the order they were
// added, and each carries a number.
//
// Only a choice by the user (a click on an item, or Up/Down/Enter while the
// menu has the focus) raises itemChosen; setting the current item from code
// does not.
#include <QList>
#include <QString>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

class RollupMenu : public QWidget {
    Q_OBJECT
public:
    explicit RollupMenu(QWidget* parent = nullptr);

    // A new group (closed unless it is the first); its index.
    int addGroup(const QString& caption);
    // A new item at the end of group; its index, -1 when group names none.
    int addItem(int group, const QString& caption, int number);

    int groupCount() const { return groups_.size(); }
    int itemCount() const { return items_.size(); }
    QString itemCaption(int item) const;
    // The number the item carries; 0 for an index that names no item.
    int itemNumber(int item) const;
    int itemGroup(int item) const;

    // The current item; -1 when none.
    int currentItem() const { return current_; }
    // An index that names no item leaves no item current. Opens the item's group.
    void setCurrentItem(int item);
    // The number of the current item; 0 when none is current.
    int currentItemNumber() const { return itemNumber(current_); }

    int openGroup() const { return open_; }
    void openGroupAt(int group);

    // The button that shows an item (tests and styling).
    QToolButton* itemButton(int item) const;
    QToolButton* groupButton(int group) const;

signals:
    void itemChosen(int item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Item {
        int group = 0;
        int number = 0;
        QToolButton* button = nullptr;
    };
    struct Group {
        QToolButton* header = nullptr;
        QList<int> items;
    };
    void choose(int item);
    void layOut();
    void showState();

    QList<Group> groups_;
    QList<Item> items_;
    int current_ = -1;
    int open_ = -1;
};
