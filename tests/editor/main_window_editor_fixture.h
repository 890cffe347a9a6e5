#pragma once
// The main window over the editor's small record database, with the record
// commands registered, so that a test opens the editor the way the user does
// (a toolbar button or a popup menu item) and drives it while it is modal.
#include <QApplication>
#include <QTimer>

#include <functional>

#include "app/ini_keys.h"
#include "browse/main_window.h"
#include "editor/editor_commands.h"
#include "editor_fixture.h"

namespace editor_test {

class MainWindowEditorTest : public EditorTest {
protected:
    void setUpDatabase(testing_support::FixtureDb& db) override {
        db.addFixedRows();
        addRecords(db);
    }
    // The test's records.
    virtual void addRecords(testing_support::FixtureDb&) {}

    void SetUp() override {
        EditorTest::SetUp();
        setDrawingFolder(run.path() + "/");
        appState().settings[15] = "10";
        appState().settings[22] = "200";
        registerEditorCommands();
    }
    void TearDown() override {
        closeMain();
        EditorTest::TearDown();
    }
    void closeMain() {
        if (main) {
            main->destroyWindow();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        delete main.data();
    }

    // The main window showing library's records of the user or system data.
    void openMain(bool systemData, int library = 5) {
        closeMain();
        settings::writeIniFlag(settings::IniKey::SystemData, systemData);
        main = new MainWindow;
        main->load();
        QCoreApplication::processEvents();
        AdvancedTabControl* tabs = main->高级选择夹_库;
        for (int page = 0; page < tabs->count(); ++page)
            if (tabs->pageNumber(page) == library) tabs->setCurrentPage(page);
        QCoreApplication::processEvents();
        if (appState().currentLibraryId != library) main->selectLibraryTab();
        ASSERT_EQ(appState().currentLibraryId, library);
    }
    QStringList gridRow(int row) const {
        QStringList out;
        for (int c = 0; c < main->高级表格1->columnCount(); ++c) out << main->高级表格1->cellText(row, c);
        return out;
    }
    QList<QStringList> gridRows() const {
        QList<QStringList> out;
        for (int r = 1; r < main->高级表格1->rowCount(); ++r) out << gridRow(r);
        return out;
    }
    // Makes row the main grid's current row, as a click on it does.
    void selectRow(int row) {
        main->高级表格1->setCurrentCell(row, 1);
        QCoreApplication::processEvents();
    }
    // Selects the main grid's row of a record (its ID in the last column).
    void selectRecord(const QString& id) {
        Grid* grid = main->高级表格1;
        for (int r = 1; r < grid->rowCount(); ++r)
            if (grid->cellText(r, grid->columnCount() - 1) == id) return selectRow(r);
        ADD_FAILURE() << "no grid row for record " << id.toStdString();
    }

    // Runs command (a click on a main window control that opens the modal
    // editor), then body while the editor is open, with `editor` pointing at
    // it. An editor that body leaves open is closed with its 关闭 button, so
    // that the command returns. False when no editor opened.
    bool inEditor(const std::function<void()>& command, const std::function<void()>& body) {
        closeEditor();
        bool opened = false;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* open = qobject_cast<RecordEditorWindow*>(w);
                if (open && open->isLoaded()) editor = open;
            }
            if (!editor) {
                timer.start(0);  // not open yet
                return;
            }
            opened = true;
            body();
            if (editor && editor->isLoaded()) editor->按钮_关闭->click();
        });
        timer.start(0);
        command();
        timer.stop();
        return opened;
    }

    QPointer<MainWindow> main;
};

}  // namespace editor_test
