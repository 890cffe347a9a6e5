// After a save the main window's grid shows the saved record: a new record as
// a new last row, a modified one in the current row; a copy taken from the
// system data leaves the system list alone. The record commands open the
// editor through the command registry.
#include "main_window_editor_fixture.h"
#include "support/typing.h"

namespace editor_test {
namespace {

class RefreshRowTest : public MainWindowEditorTest {
protected:
    void addRecords(testing_support::FixtureDb& db) override {
        db.insert("qvsj_yh", {"ID", "KID", "SC", "XH", "PP"}, {{1, "5", "", "甲机", "长虹"}, {2, "5", "", "乙机", "康佳"}});
        // The system data also hold a record with the ID the next user record gets.
        db.insert("qvsj", {"ID", "KID", "SC", "XH", "PP"}, {{30, "5", "", "系统机", "海信"}, {3, "5", "", "系统三", "TCL"}});
    }
    int column(const QString& name) const { return int(appState().gridFields.indexOf(name)); }
};

TEST_F(RefreshRowTest, ANewRecordBecomesTheLastRow) {
    openMain(false);
    Grid* grid = main->高级表格1;
    ASSERT_EQ(grid->rowCount(), 3);
    openEditor("新增", "5");
    box(0)->setText("丙机");
    box(1)->setText("海尔");
    editor->按钮_保存->click();
    ASSERT_TRUE(editorGone());
    ASSERT_EQ(grid->rowCount(), 4);
    // The save leaves the new record's ID here, so the test need not guess it.
    const QString id = appState().editRecordId;
    EXPECT_EQ(grid->cellText(3, 0), id);
    // The ID stands in both the first and the last column, and the new row must fill both.
    EXPECT_EQ(grid->cellText(3, grid->columnCount() - 1), id);
    EXPECT_EQ(grid->cellText(3, column("XH")), "丙机");
    EXPECT_EQ(grid->cellText(3, column("PP")), "海尔");
    EXPECT_EQ(grid->cellText(3, column("KID")), "5");  // raw, not the library name
}

TEST_F(RefreshRowTest, AModifiedRecordOverwritesTheCurrentRow) {
    openMain(false);
    Grid* grid = main->高级表格1;
    grid->setCurrentCell(2, 1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->编辑框_详细信息->text().contains("乙机"));
    const QStringList first = gridRow(1);
    openEditor("修改", "5", main->currentRecordId(), QString());
    box(0)->setText("乙机改");
    editor->按钮_保存->click();
    ASSERT_TRUE(editorGone());
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cellText(2, column("XH")), "乙机改");
    EXPECT_EQ(gridRow(1), first);
    // The detail pane shows the saved record, not what it was before.
    EXPECT_TRUE(main->编辑框_详细信息->text().contains("乙机改"));
}

// 复制 from the toolbar: the copy is saved as a new user record and the source
// stays as it was; the main grid shows the new record only while it shows the
// user data. A copy taken while the system data are shown leaves that list
// alone, even though the system data hold a record with the copy's ID.
TEST_F(RefreshRowTest, ACopyIsANewUserRecordShownOnlyWithTheUserData) {
    struct Case {
        const char* name;
        bool systemData;
        QString source;
        QString table;
    };
    for (const Case& c : {Case{"system data", true, "30", "qvsj"}, Case{"user data", false, "1", "qvsj_yh"}}) {
        SCOPED_TRACE(c.name);
        openMain(c.systemData);
        EXPECT_EQ(appState().recordTable, c.table);
        const QList<QStringList> before = gridRows();
        const QString sourceRecord = "select KID, SC, XH, PP, BZ from " + c.table + " where ID = " + c.source;
        const QStringList source = readRows(dbPath, sourceRecord);
        ASSERT_EQ(source.size(), 1);
        const int userRecords = read("select count(*) from qvsj_yh").toInt();
        selectRecord(c.source);
        if (c.systemData) prompts.answerMessage(dialog::Button::Yes);
        QString typed;
        ASSERT_TRUE(inEditor([&] { main->超级按钮_复制->click(); }, [&] {
            EXPECT_EQ(editor->caption(), "资料新增——电视机");
            testing_support::commitText(box(0)->editor(), QStringLiteral("副本"));
            typed = box(0)->text();
            editor->按钮_保存->click();
            EXPECT_TRUE(editorGone());
        }));
        const QString id = appState().editRecordId;
        EXPECT_NE(id, c.source);
        EXPECT_EQ(readRows(dbPath, sourceRecord), source);
        EXPECT_EQ(read("select count(*) from qvsj_yh").toInt(), userRecords + 1);
        QStringList copied = source.first().split('|');
        copied[2] = typed;
        EXPECT_EQ(readRows(dbPath, "select KID, SC, XH, PP, BZ from qvsj_yh where ID = " + id),
                  QStringList{copied.join('|')});
        Grid* grid = main->高级表格1;
        if (c.systemData) {
            ASSERT_EQ(read("select count(*) from qvsj where ID = " + id), "1");
            EXPECT_EQ(gridRows(), before);
        } else {
            ASSERT_EQ(grid->rowCount(), before.size() + 2);
            EXPECT_EQ(gridRows().mid(0, before.size()), before);
            EXPECT_EQ(grid->cellText(grid->rowCount() - 1, grid->columnCount() - 1), id);
            EXPECT_EQ(grid->cellText(grid->rowCount() - 1, column("XH")), typed);
        }
        EXPECT_EQ(read("select count(*) from qvsj"), "2");
    }
}

TEST_F(RefreshRowTest, TheAddButtonOpensTheEditorModally) {
    openMain(false);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* opened = qobject_cast<RecordEditorWindow*>(w);
            if (!opened || !opened->isLoaded()) continue;
            seen = true;
            EXPECT_EQ(opened->caption(), "资料新增——电视机");
            EXPECT_TRUE(opened->isModal() || opened->windowModality() != Qt::NonModal);
            box(0)->setText("按钮新增");
            opened->按钮_保存->click();
        }
    });
    main->超级按钮_新增->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(main->高级表格1->rowCount(), 4);
    EXPECT_EQ(read("select count(*) from qvsj_yh where XH = '按钮新增'"), "1");
    EXPECT_EQ(appState().editTable, "");
}

}  // namespace
}  // namespace editor_test
