#pragma once
// A small catalog in a fixture database and the program state the login
// leaves, for the catalog's tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "app/app_state.h"
#include "app/commands.h"
#include "platform/grid.h"
#include "platform/window.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"

namespace catalog_test {

// dqxh: ID, LBBM, MC, SPYM, BZ, PX, SC, PP, LB.
// Brands, live list by PX: 厦华 (PX NULL, shows its ID 3), 熊猫 (PX 0, shows
// 4), 康佳 (1), 长虹 (3); 金星 is deleted; ID 6 has no texts at all; TCL has
// a NULL SC and is in neither list.
inline QList<QVariantList> fixtureRows() {
    const QVariant null;
    return {
        {1, "1001", "长虹", "CH", "国产品牌", 3, "", "", ""},
        {2, "1001", "康佳", "KJ", null, 1, "", "", ""},
        {3, "1001", "厦华", "XH", "", null, "", "", ""},
        {4, "1001", "熊猫", "XM", "", 0, "", "", ""},
        {5, "1001", "金星", "JX", "", 7, "1", "", ""},
        {6, "1001", null, null, null, 2, "", "", ""},
        {7, "1001", "TCL", "TCL", null, 5, null, "", ""},
        {10, "1002", "彩电", "CD", "", 1, "", "", ""},
        {11, "1002", "空调", "KT", "", 2, "", "", ""},
        {12, "1002", "冰箱", "BX", "", 3, "1", "", ""},
        {20, "1003", "SF2111", "SF2111", "", 1, "", "长虹", "彩电"},
        {21, "1003", "P2171", "P2171", "SA-6机芯", 2, "", "康佳", "彩电"},
        {22, "1003", "X1", "X1", "", 3, "", "无此品牌", "无此类别"},
    };
}

inline const QStringList kColumns = {"ID", "LBBM", "MC", "SPYM", "BZ", "PX", "SC", "PP", "LB"};

class CatalogTest : public ::testing::Test {
protected:
    // Column texts of every data row of a list.
    static QStringList column(Grid* g, int c) {
        QStringList out;
        for (int r = 1; r < g->rowCount(); ++r) out << g->cellText(r, c);
        return out;
    }
    void SetUp() override {
        dbPath = run.file(QStringLiteral("qvdata.kdb"));
        testing_support::FixtureDb db(dbPath);
        db.addFixedRows();
        db.insert(QStringLiteral("dqxh"), kColumns, fixtureRows());
        initializeAppState();
        ASSERT_TRUE(appState().database->open(dbPath));
        appState().iniPath = run.file(QStringLiteral("sys.ini"));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* win = qobject_cast<Window*>(w)) win->destroyWindow();
        QApplication::processEvents();
        commands::clear();
        releaseAppState();
    }

    QString readBack(const QString& sql) { return testing_support::readBack(dbPath, sql); }
    QStringList readRows(const QString& sql) { return testing_support::readRows(dbPath, sql); }
    void exec(const QString& sql) { testing_support::execSql(dbPath, sql); }

    testing_support::TempRunDirectory run;
    QString dbPath;
};

// Types text into an edit box as an input method commits it.
inline void typeText(QLineEdit* box, const QString& text) {
    box->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

// The loaded window of type W, or nullptr.
template <class W>
W* loadedWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* win = qobject_cast<W*>(w); win && win->isLoaded()) return win;
    return nullptr;
}

// Runs act on the modal window of type W that the next step opens.
template <class W>
void whenOpened(std::function<void(W*)> act) {
    QTimer::singleShot(0, [act] {
        W* w = loadedWindow<W>();
        if (!w) {
            ADD_FAILURE() << "the expected window did not open";
            return;
        }
        act(w);
    });
}

}  // namespace catalog_test
