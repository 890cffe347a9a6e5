#include "platform/app_services.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

namespace app {

namespace {

QString& overriddenRunDirectory() {
    static QString folder;
    return folder;
}

// Drops final separators, keeping a root folder whole.
QString withoutFinalSeparator(QString folder) {
    folder = QDir::fromNativeSeparators(folder);
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return QDir::toNativeSeparators(folder);
}

}  // namespace

QString runDirectory() {
    if (!overriddenRunDirectory().isEmpty()) return overriddenRunDirectory();
    if (!QCoreApplication::instance()) return QDir::toNativeSeparators(QDir::currentPath());
    return withoutFinalSeparator(QCoreApplication::applicationDirPath());
}

void setRunDirectory(const QString& folder) {
    overriddenRunDirectory() = folder.isEmpty() ? QString() : withoutFinalSeparator(folder);
}

QString runPath(const QString& name) {
    QString folder = QDir::fromNativeSeparators(runDirectory());
    QString rest = QDir::fromNativeSeparators(name);
    while (rest.startsWith(QLatin1Char('/'))) rest.remove(0, 1);
    if (!folder.endsWith(QLatin1Char('/'))) folder.append(QLatin1Char('/'));
    return QDir::toNativeSeparators(folder + rest);
}

void prepareBeforeApplication() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The HTML browser's sandbox refuses to run as root; only then is it off.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

bool installChineseTranslations() {
    if (!QCoreApplication::instance()) return false;
    // The program speaks Chinese whatever the system's language: Qt's own
    // texts that come from the locale (the file types a file dialog lists)
    // follow it too.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(loaded)) {
        delete loaded;
        return false;
    }
    translator = loaded;
    return true;
}

void processEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void processEventsExceptUserInput() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void sleep(int milliseconds) {
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace app

namespace ui {

namespace {
int depth = 0;

bool haveGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
}  // namespace

void beginLongWork() {
    if (++depth == 1 && haveGuiApplication()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void endLongWork() {
    if (depth <= 0) return;  // an unmatched end changes nothing
    if (--depth == 0 && haveGuiApplication()) QGuiApplication::restoreOverrideCursor();
}

int longWorkDepth() { return depth; }

}  // namespace ui
