// The program-wide state: made at start, released at exit.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"

using testing_support::execSql;
using testing_support::TempRunDirectory;

namespace {

TEST(AppStateLife, InitializeMakesEmptyStateAndObjects) {
    // Left over from an earlier run of the state: initialising empties it.
    appState().settings = QStringList{"old"};
    appState().gridFields = QStringList{"XH"};
    appState().listFields = QStringList{"ID"};
    initializeAppState();
    const AppState& s = appState();
    ASSERT_TRUE(s.database);
    ASSERT_TRUE(s.sharedQuery);
    ASSERT_TRUE(s.tableCursor);
    EXPECT_FALSE(s.database->isOpen());
    EXPECT_TRUE(s.settings.isEmpty());
    EXPECT_TRUE(s.gridFields.isEmpty());
    EXPECT_TRUE(s.listFields.isEmpty());
    EXPECT_EQ(s.setting(16), QString());
    releaseAppState();
}

TEST(AppStateLife, ReleaseToleratesANeverOpenedConnection) {
    initializeAppState();
    appState().editTable = "qvsj_yh";
    appState().settings = QStringList{"a", "b"};
    releaseAppState();
    EXPECT_FALSE(appState().database);
    EXPECT_FALSE(appState().sharedQuery);
    EXPECT_FALSE(appState().tableCursor);
    EXPECT_TRUE(appState().settings.isEmpty());
    EXPECT_TRUE(appState().editTable.isEmpty());
    releaseAppState();  // again, and before anything was made
}

TEST(AppStateLife, ReleaseClosesAnOpenConnection) {
    TempRunDirectory run;
    const QString path = run.file("qvdata.kdb");
    execSql(path, "create table t (ID integer primary key);");
    initializeAppState();
    ASSERT_TRUE(appState().db().open(path));
    ASSERT_TRUE(appState().sharedQuery->open("select * from t", QVariantList(), appState().db()));
    releaseAppState();
    EXPECT_FALSE(appState().database);
    // The file is free again: another connection can take an exclusive lock.
    Database other;
    ASSERT_TRUE(other.open(path));
    EXPECT_TRUE(other.execute("begin exclusive"));
    EXPECT_TRUE(other.execute("commit"));
}

}  // namespace
