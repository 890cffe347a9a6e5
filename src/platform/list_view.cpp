/*
 * Fills a single-selection list and turns Qt's item-based double-click into one that carries the
 * row, looked up at the moment of the click.
 */
#include "platform/list_view.h"

#include <QApplication>
#include <QStyle>

ListView::ListView(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit itemDoubleClicked(row(item)); });
}

void ListView::addItem(const QString& text, int picture) {
    auto* item = new QListWidgetItem(text, this);
    item->setData(Qt::UserRole, picture);
    if (picture == 0) item->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
}

QString ListView::itemText(int index) const {
    // item() gives null for an index outside the list.
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}
