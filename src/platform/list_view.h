#pragma once
// A list of text entries, each with a picture number; reports a double-click
// on an entry with its index (from 0).
#include <QListWidget>
#include <QString>

class ListView : public QListWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    // Appends an entry; picture is the number of the picture shown beside it
    // (0 the list's usual mark).
    void addItem(const QString& text, int picture = 0);
    // The entry's text; "" for an index that names no entry.
    QString itemText(int index) const;
    // The current entry, -1 when none.
    int currentIndex() const { return currentRow(); }
    void setCurrentIndex(int index) { setCurrentRow(index); }
    int itemCount() const { return count(); }
signals:
    void itemDoubleClicked(int index);
};
