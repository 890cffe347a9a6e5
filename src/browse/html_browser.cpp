#include "browse/html_browser.h"

#include <QDir>
#include <QUrl>

HtmlBrowser::HtmlBrowser(QWidget* parent) : QWebEngineView(parent) {
    // The pages shown here bring their own behaviour: no browser menu, and a
    // file dropped on the view must not replace the page.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
}

void HtmlBrowser::open(const QString& filePath) {
    setUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(filePath)));
}
