#pragma once
// Shared pieces of the login tests: small fixture databases, a trivial main
// window that records that it was made, and typing into edit boxes.
#include <sqlite3.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QInputMethodEvent>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "app/program.h"
#include "platform/window.h"

namespace login_test {

// One ygsj row: an id and its MM (nullopt stores NULL).
struct Account {
    int id;
    std::optional<QString> password;
};

// Writes a database with ygsj and xt; the settings row holds settingsText.
// Without the ygsj table the "is a password set" lookup fails.
inline void makeDatabase(const QString& path, const QList<Account>& accounts,
                         const QString& settingsText, bool withAccountTable = true) {
    QFile::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    auto exec = [db](const char* sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
    };
    if (withAccountTable) exec("create table ygsj(ID INTEGER PRIMARY KEY, MM TEXT)");
    exec("create table xt(ID INTEGER PRIMARY KEY, BH TEXT, MC TEXT, XX1 TEXT, BB TEXT, Build TEXT,"
         " RQ TEXT, bulid TEXT)");
    exec("insert into xt(BH, bulid) values('9999', '090510')");

    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "insert into xt(BH, XX1) values('9998', ?)", -1, &st, nullptr),
              SQLITE_OK);
    const QByteArray settings = settingsText.toUtf8();
    sqlite3_bind_text(st, 1, settings.constData(), settings.size(), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);

    for (const Account& a : accounts) {
        ASSERT_EQ(sqlite3_prepare_v2(db, "insert into ygsj(ID, MM) values(?, ?)", -1, &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int(st, 1, a.id);
        const QByteArray mm = a.password.value_or(QString()).toUtf8();
        if (a.password)
            sqlite3_bind_text(st, 2, mm.constData(), mm.size(), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(st, 2);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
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

// Types text as an input method commits it (works for Chinese too).
inline void commitText(QWidget* w, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(w, &event);
}

}  // namespace login_test
