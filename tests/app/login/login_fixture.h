#pragma once
// Shared pieces of the login tests: small fixture databases and a trivial
// main window that records that it was made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "app/program.h"
#include "platform/window.h"
#include "support/fixture_db.h"
#include "support/typing.h"

namespace login_test {

// One ygsj row: an id and its MM (nullopt stores NULL).
struct Account {
    int id;
    std::optional<QString> password;
};

// Writes a database made from the schema with the version row, the settings
// row holding settingsText (no settings row for nullopt) and one ygsj row per
// account. Without the ygsj table the "is a password set" lookup fails.
inline void makeDatabase(const QString& path, const QList<Account>& accounts,
                         const std::optional<QString>& settingsText, bool withAccountTable = true) {
    testing_support::FixtureDb db(path);
    if (!withAccountTable) db.exec(QStringLiteral("drop table ygsj"));
    db.insert(QStringLiteral("xt"), {"BH", "bulid"}, {{"9999", "090510"}});
    if (settingsText) db.insert(QStringLiteral("xt"), {"BH", "XX1"}, {{"9998", *settingsText}});
    QList<QVariantList> rows;
    for (const Account& a : accounts) rows << QVariantList{a.id, a.password ? QVariant(*a.password) : QVariant()};
    if (!rows.isEmpty()) db.insert(QStringLiteral("ygsj"), {"ID", "MM"}, rows);
}

// A settings text of 24 fields, each followed by the separator; field n
// holds "f<n>" except field 16 (grid font size) and 23 (rows per page).
inline QString settingsText() {
    QString out;
    for (int n = 1; n <= 24; ++n) {
        const QString value = n == 16 ? QStringLiteral("12") : n == 23 ? QStringLiteral("200")
                                                                         : QStringLiteral("f%1").arg(n);
        out += value + QStringLiteral("┞");
    }
    return out;
}

inline QByteArray fileDigest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The window the login opens in place of the real main window.
class StandInMainWindow : public Window {
public:
    StandInMainWindow() : Window(0, 0, 200, 100) {}
};

// Registers a main-window factory and an end-of-program hook for one test and
// removes both again, destroying what was made.
class Hooks {
public:
    Hooks() {
        setMainWindowFactory([this] {
            auto* w = new StandInMainWindow;
            made.append(w);
            return w;
        });
        setEndProgramHook([this](int code) { endCodes.append(code); });
    }
    ~Hooks() {
        setMainWindowFactory({});
        setEndProgramHook({});
        for (const QPointer<Window>& w : made)
            if (w) w->destroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Hooks(const Hooks&) = delete;
    Hooks& operator=(const Hooks&) = delete;

    QList<QPointer<Window>> made;
    QList<int> endCodes;
};

using testing_support::commitText;

}  // namespace login_test
