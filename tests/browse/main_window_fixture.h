#pragma once
// A small record database and a main window opened on it, set up the way the
// login leaves the program state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QTabBar>
#include <QTest>
#include <memory>

#include "app/app_state.h"
#include "browse/main_window.h"
#include "platform/ini.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"

namespace browse_test {

// Libraries: 1 the overview (last by PX, still the first tab), 3 "集成电路",
// 5 "电视机", 7 "彩 电" (a name with a blank), 6 hidden.
inline void makeRecordDatabase(const QString& path) {
    testing_support::FixtureDb(path)
        .insert("klb", {"ID", "MC", "KMC", "XT", "PX"},
                {{1, "总览", "-1", "1", 9},
                 {3, "集成电路", "", "1", 1},
                 {5, "电视机", "", "1", 2},
                 {6, "隐藏库", "", "0", 3},
                 {7, "彩 电", "", "1", 4}})
        .insert("dylm", {"ID", "KID", "LM", "MC", "SZMC", "XS", "LPZ", "LK", "PX", "DYXS"},
                {{1, "1", "KID", "库", "所属库", ",1,", "*", "60", 1, ""},
                 {2, "1", "XH", "型号", "型号", ",1,", "*", "100", 2, ""},
                 {10, "5", "XH", "型号", "型号", ",5,,XS,", "*", "100", 1, ""},
                 {11, "5", "PP", "品牌", "品牌", ",5,,XS,", "*", "80", 2, ""},
                 {12, "5", "BZ", "备注", "备注", ",XS,", "*@", "0", 3, ""},
                 {20, "3", "XH", "型号", "型号", ",3,,XS,", "*", "100", 1, ""},
                 {21, "3", "YJ", "引脚", "引脚", ",XS,", "@", "0", 2, ""},
                 {22, "3", "LB", "类别", "", ",3,,XS,", "*@", "70", 3, ""}});
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbPath = run.file("qvdata.kdb");
        makeRecordDatabase(dbPath);
        initializeAppState();
        ASSERT_TRUE(appState().database->open(dbPath));
        appState().iniPath = run.file("sys.ini");
        QStringList settings;
        for (int i = 0; i < 54; ++i) settings << QString();
        settings[15] = QStringLiteral("10");   // grid font size
        settings[22] = QStringLiteral("200");  // rows per page
        appState().settings = settings;
    }

    void TearDown() override {
        closeWindow();
        commands::clear();
        releaseAppState();
    }

    // Runs sql on the test's database file, outside the program's connection.
    void exec(const QString& sql) { testing_support::execSql(dbPath, sql); }
    QString readBack(const QString& sql) { return testing_support::readBack(dbPath, sql); }

    // count records of library 5 in qvsj_yh, model names "M<first>" on.
    void addTelevisions(int count, int first = 1, const char* table = "qvsj_yh") {
        QString sql = QStringLiteral("begin;");
        for (int i = first; i < first + count; ++i)
            sql += QStringLiteral("insert into %1 (KID, SC, XH, PP) values ('5', '', 'M%2', 'P%2');")
                       .arg(QString::fromLatin1(table))
                       .arg(i);
        sql += QStringLiteral("commit;");
        exec(sql);
    }

    void writeIni(const QString& section, const QString& key, const QString& value) {
        ini::writeValue(run.file("sys.ini"), section, key, value);
    }
    QString readIni(const QString& section, const QString& key) {
        return ini::readValue(run.file("sys.ini"), section, key);
    }

    MainWindow* openWindow() {
        window = new MainWindow;
        window->load();
        QCoreApplication::processEvents();
        return window;
    }

    void closeWindow() {
        if (window) {
            window->destroyWindow();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (window) delete window.data();
    }

    // The tab whose page number is the library id.
    void selectLibrary(int libraryId) {
        AdvancedTabControl* tabs = window->高级选择夹_库;
        for (int page = 0; page < tabs->count(); ++page) {
            if (tabs->pageNumber(page) == libraryId) {
                if (tabs->currentPage() != page) {
                    tabs->setCurrentPage(page);
                    QCoreApplication::processEvents();
                }
                // Whether a page change made by code is reported is the tab
                // control's business; select explicitly when it was not.
                if (appState().currentLibraryId != libraryId) window->selectLibraryTab();
                return;
            }
        }
        ADD_FAILURE() << "no tab for library " << libraryId;
    }

    // A click on the caption of the library's tab, as the user changes tabs.
    void clickTab(int libraryId) {
        AdvancedTabControl* tabs = window->高级选择夹_库;
        for (int page = 0; page < tabs->count(); ++page) {
            if (tabs->pageNumber(page) != libraryId) continue;
            QTabBar* strip = tabs->strip();
            QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(page).center());
            QCoreApplication::processEvents();
            ASSERT_EQ(tabs->currentPage(), page);
            return;
        }
        ADD_FAILURE() << "no tab for library " << libraryId;
    }

    testing_support::TempRunDirectory run;
    testing_support::ScriptedPrompts prompts;
    QString dbPath;
    QPointer<MainWindow> window;
};

}  // namespace browse_test
