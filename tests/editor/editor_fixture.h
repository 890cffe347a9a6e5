#pragma once
// A small record database and the record editor opened on it the way the
// main window's record commands open it (mode in the tag, the record's
// library, ID and table in AppState).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QPointer>

#include "app/app_state.h"
#include "app/commands.h"
#include "editor/record_editor_window.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"

namespace editor_test {

using testing_support::readBack;
using testing_support::readRows;

// Libraries 3 "集成电路" (pins), 4 "总线调整" (adjustments), 5 "电视机".
// Editor fields: library 3 XH, LB (by PX 1, 3); library 4 XH; library 5
// XH, PP, LB, MC by PX, a KID, a BZ and a detail-only definition that
// make no row.
inline void addLibraries(testing_support::FixtureDb& db) {
    db.insert("klb", {"ID", "MC", "KMC", "XT", "PX"},
              {{1, "总览", "-1", "1", 9}, {3, "集成电路", "", "1", 1}, {4, "总线调整", "", "1", 2}, {5, "电视机", "", "1", 3}});
    db.insert("dylm", {"ID", "KID", "LM", "MC", "SZMC", "XS", "LPZ", "LK", "PX", "DYXS"},
              {
                  {20, "3", "XH", "型号", "型号", ",3,,XS,", "*", "100", 1, ""},
                  {21, "3", "YJ", "引脚", "引脚", ",XS,", "@", "0", 2, ""},
                  {22, "3", "LB", "类别", "类别", ",3,,XS,", "*@", "70", 3, ""},
                  {30, "4", "XH", "型号", "机型", ",4,", "*", "100", 1, ""},
                  {50, "5", "KID", "库", "所属库", ",5,", "*", "60", 1, ""},
                  {51, "5", "XH", "型号", "型号", ",5,,XS,", "*", "100", 2, ""},
                  {52, "5", "PP", "品牌", "品牌", ",5,,XS,", "*", "80", 3, ""},
                  {53, "5", "LB", "类别", "类别", ",5,", "*", "80", 4, ""},
                  {54, "5", "GN", "功能", "功能", ",5,", "*", "80", 5, ""},
                  {55, "5", "BZ", "备注", "备注", ",5,,XS,", "*@", "0", 6, ""},
                  {56, "5", "GZXX", "故障", "故障", ",XS,", "@", "0", 7, ""},
              });
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbPath = run.file("qvdata.kdb");
        testing_support::FixtureDb db(dbPath);
        addLibraries(db);
        setUpDatabase(db);
        initializeAppState();
        ASSERT_TRUE(appState().database->open(dbPath));
        appState().iniPath = run.file("sys.ini");
        QStringList settings;
        for (int i = 0; i < 54; ++i) settings << QString();
        appState().settings = settings;
        appState().recordTable = QStringLiteral("qvsj_yh");
    }
    // Further rows of a test's own.
    virtual void setUpDatabase(testing_support::FixtureDb&) {}

    void TearDown() override {
        closeEditor();
        commands::clear();
        releaseAppState();
    }

    // Opens the editor as a record command does, not modal so that the test
    // can drive it.
    RecordEditorWindow* openEditor(const QString& mode, const QString& libraryId,
                                   const QString& recordId = QString(), const QString& table = QString()) {
        closeEditor();
        AppState& s = appState();
        s.editLibraryId = libraryId;
        s.editRecordId = recordId;
        if (!table.isNull()) s.editTable = table;
        editor = new RecordEditorWindow;
        editor->setTag(mode);
        editor->load(nullptr, false);
        QCoreApplication::processEvents();
        return editor;
    }

    void closeEditor() {
        if (editor) {
            editor->destroyWindow();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (editor) delete editor.data();
    }

    // Whether the editor has been destroyed (by itself).
    bool editorGone() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !editor || !editor->isLoaded();
    }

    TextBox* box(int i) const { return qobject_cast<TextBox*>(appState().fieldEditors.at(i).data()); }
    ClickableLabel* label(int i) const { return qobject_cast<ClickableLabel*>(appState().fieldLabels.at(i).data()); }
    QStringList fieldCaptions() const {
        QStringList out;
        for (const auto& l : appState().fieldLabels) out << qobject_cast<QLabel*>(l.data())->text();
        return out;
    }
    static QStringList headerOf(const Grid* grid) {
        QStringList out;
        for (int c = 0; c < grid->columnCount(); ++c) out << grid->cellText(0, c);
        return out;
    }

    void setDrawingFolder(const QString& folder) { appState().settings[16] = folder; }
    QString read(const QString& sql) const { return readBack(dbPath, sql); }

    testing_support::TempRunDirectory run;
    testing_support::ScriptedPrompts prompts;
    QString dbPath;
    QPointer<RecordEditorWindow> editor;
};

inline void typeChinese(QWidget* w, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(w, &commit);
}

}  // namespace editor_test
