#pragma once
// The embedded HTML browser: shows a local page file in a Chromium view.
#include <QString>
#include <QWebEngineView>

class HtmlBrowser : public QWebEngineView {
    Q_OBJECT
public:
    explicit HtmlBrowser(QWidget* parent = nullptr);

    // Shows the local page file at filePath (a native path).
    void open(const QString& filePath);
};

namespace html {
inline void open(HtmlBrowser* browser, const QString& filePath) { browser->open(filePath); }
}  // namespace html
