#pragma once
// A small database with libraries, column definitions, option rows and the
// settings row, opened the way the login leaves the program state, and
// helpers for typing into the configuration windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QPointer>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/settings_list.h"
#include "support/print_qt.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"

namespace config_test {

using testing_support::FixtureDb;
using testing_support::readBack;
using testing_support::readRows;
using testing_support::ScriptedPrompts;
using testing_support::TempRunDirectory;

// Field n holds "f<n>" except 16 (font size), 17 (drawing folder), 20 and
// 22 (flags) and 23 (rows per page).
inline QString storedSettings() {
    QString out;
    for (int n = 1; n <= 24; ++n) {
        QString value = QStringLiteral("f%1").arg(n);
        if (n == 16) value = QStringLiteral("12");
        if (n == 17) value = QStringLiteral("/data/图纸/");
        if (n == 20) value = QStringLiteral("假");
        if (n == 22) value = QStringLiteral("真");
        if (n == 23) value = QStringLiteral("200");
        out += value + QStringLiteral("┞");
    }
    return out;
}

// Types text as an input method commits it (Chinese included).
inline void commitText(QWidget* w, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(w, &event);
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbPath = run.file("qvdata.kdb");
        FixtureDb db(dbPath);
        db.addFixedRows(storedSettings());
        // Libraries by PX: 4 总线调整, 3 集成电路, 6 隐藏库 (no tab), 5 电视机;
        // the overview library comes last by PX and is never listed.
        db.insert("klb", {"ID", "MC", "KMC", "XT", "PX"},
                  {{1, "总览", "-1", "1", 9},
                   {3, "集成电路", "", "1", 2},
                   {4, "总线调整", "", "1", 1},
                   {5, "电视机", "", "1", 4},
                   {6, "隐藏库", "", "0", 3}});
        db.insert("xt", {"ID", "BH", "MC", "XX1"},
                  {{3, "999701", "删除资料前提示确认", "真"},
                   {4, "999702", "", "真"},
                   {5, "999703", "启动时检查升级包", ""},
                   {6, "9996", "别的行", "真"}});
        // Library 3: grid rows (LPZ "*") 20, 22, 23, 24 by PX; detail rows
        // (LPZ "@") 21, 22. Row 30 belongs to library 5.
        db.insert("dylm", {"ID", "KID", "LM", "MC", "SZMC", "XS", "LPZ", "LK", "PX", "DYXS"},
                  {{20, "3", "XH", "型号", "型号", ",3,,XS,", "*", "100", 1, ""},
                   {21, "3", "YJ", "引脚", "引脚", ",XS,", "@", "0", 2, ""},
                   {22, "3", "LB", "类别", "分类", ",3,,XS,", "*@", "70", 3, ""},
                   {23, "3", "PP", "品牌", "品牌", ",13,", "*", "80", 5, ""},
                   {24, "3", "BZ", "备注", "备注", ",3,,3,", "*", "60", 7, "40"},
                   {30, "5", "XH", "型号", "型号", ",5,", "*", "100", 1, ""}});
        initializeAppState();
        ASSERT_TRUE(appState().database->open(dbPath));
        appState().iniPath = run.file("sys.ini");
        appState().settings = settings::load(appState().db());
    }

    void TearDown() override {
        for (const QPointer<QWidget>& w : opened)
            if (w) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        commands::clear();
        releaseAppState();
    }

    void exec(const QString& sql) { testing_support::execSql(dbPath, sql); }
    QString value(const QString& sql) { return readBack(dbPath, sql); }
    QStringList rows(const QString& sql) { return readRows(dbPath, sql); }

    // The window w opened not modal, as its command opens it modal.
    template <class W>
    W* open() {
        auto* w = new W;
        opened << w;
        w->load();
        return w;
    }

    template <class W>
    static bool isGone(const QPointer<W>& w) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }

    TempRunDirectory run;
    QString dbPath;
    QList<QPointer<QWidget>> opened;
};

}  // namespace config_test
