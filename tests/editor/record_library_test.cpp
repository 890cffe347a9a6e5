// 修改 and 保存 keep a record in its library: after a library was renamed
// since the start its tab lists and edits its own records; after a tab change
// that another program's lock failed no row of the previous tab is left to
// modify; and a modify saved from an editor opened for another library
// leaves the record's library as it is.
#include <optional>

#include "main_window_editor_fixture.h"
#include "support/held_lock.h"
#include "support/typing.h"

namespace editor_test {
namespace {

using testing_support::HeldLock;

// The timeout a held lock outlasts in these tests.
constexpr int kShortTimeoutMs = 250;

class RecordLibraryTest : public MainWindowEditorTest {
protected:
    void addRecords(testing_support::FixtureDb& db) override {
        db.insert("qvsj_yh", {"ID", "KID", "SC", "XH", "PP"},
                  {{1, "5", "", "甲机", "长虹"}, {2, "5", "", "乙机", "康佳"}, {3, "4", "", "总线一", ""},
                   {4, "4", "", "总线二", ""}});
    }
    QString libraryOf(const QString& id) { return read("select KID from qvsj_yh where ID = " + id); }
    // A click on the tab of the library, as the user changes tabs.
    void chooseTab(int library) {
        AdvancedTabControl* tabs = main->高级选择夹_库;
        for (int page = 0; page < tabs->count(); ++page)
            if (tabs->pageNumber(page) == library) tabs->setCurrentPage(page);
        QCoreApplication::processEvents();
        ASSERT_EQ(appState().currentLibraryId, library);
    }
    // 修改 on the current row, then 保存 with the model typed: whether the
    // editor opened, and its caption.
    std::optional<QString> modifyAndSave(const QString& model) {
        std::optional<QString> caption;
        inEditor([&] { main->超级按钮_修改->click(); }, [&] {
            caption = editor->caption();
            box(0)->setText(model);
            editor->按钮_保存->click();
            EXPECT_TRUE(editorGone());
        });
        return caption;
    }
};

TEST_F(RecordLibraryTest, AModifyAfterATabChangeSavesTheRecordIntoItsOwnLibrary) {
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "tab change under another program's lock" : "library renamed since the start");
        openMain(false);
        selectRecord("1");
        prompts.clear();
        if (locked) {
            appState().db().setBusyTimeout(kShortTimeoutMs);
            HeldLock other(dbPath, HeldLock::Kind::Write);
            prompts.answerMessage();
            chooseTab(4);
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_TRUE(prompts.messages()[0].contains("database is locked")) << prompts.messages()[0].toStdString();
            other.release();
            appState().db().setBusyTimeout(kBusyTimeoutMs);

            // Nothing of library 5 is left to modify.
            EXPECT_EQ(modifyAndSave("改到别库"), std::nullopt);
            EXPECT_EQ(libraryOf("1"), "5");
            EXPECT_EQ(read("select XH from qvsj_yh where ID = 1"), "甲机");
            main->按钮_搜索->click();
        } else {
            // As the settings save writes a new name; the tab keeps the old one.
            testing_support::execSql(dbPath, "update klb set MC = '总线数据' where ID = 4");
            chooseTab(4);
        }
        EXPECT_EQ(prompts.messages().size(), locked ? 1 : 0);
        ASSERT_EQ(gridRows().size(), 2);
        selectRecord("3");
        EXPECT_EQ(modifyAndSave("总线改"), locked ? "资料修改——总线调整" : "资料修改——总线数据");
        EXPECT_EQ(read("select XH from qvsj_yh where ID = 3"), "总线改");
        EXPECT_EQ(libraryOf("3"), "4");
        EXPECT_EQ(libraryOf("1"), "5");
    }
}

// The editor opened for another library than the record's, the way a record
// command opens it: the fields are saved, the record stays in its library.
TEST_F(RecordLibraryTest, AModifyNeverMovesTheRecordToAnotherLibrary) {
    openEditor("修改", "4", "2");
    ASSERT_TRUE(editor);
    box(0)->setText("换库型号");
    editor->按钮_保存->click();
    ASSERT_TRUE(editorGone());
    EXPECT_EQ(read("select XH from qvsj_yh where ID = 2"), "换库型号");
    EXPECT_EQ(libraryOf("2"), "5");
}

}  // namespace
}  // namespace editor_test
