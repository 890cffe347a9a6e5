#pragma once
// The program state the maintenance commands run in: a run directory with a
// database open on the main connection, sys.ini beside it, every prompt
// scripted and the end of the program caught.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <optional>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/program.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"

namespace maintenance_test {

class MaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbPath = run.file("qvdata.kdb");
        initializeAppState();
        appState().iniPath = run.file("sys.ini");
        setEndProgramHook([this](int code) { endedWith = code; });
    }

    void TearDown() override {
        setEndProgramHook({});
        commands::clear();
        releaseAppState();
    }

    // The delivered database as the one in use.
    void useDeliveredDatabase() {
        run.copyDeliveredDatabase();
        ASSERT_TRUE(appState().database->open(dbPath));
    }

    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    testing_support::TempRunDirectory run;
    QString dbPath;
    std::optional<int> endedWith;
};

}  // namespace maintenance_test
