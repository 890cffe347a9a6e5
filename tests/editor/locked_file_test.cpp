// Another program holding the database file while the user saves or deletes,
// and a record removed by another program while it is modified: a short lock
// is waited out; a write that still fails says so once, keeps the editor open
// with what was typed and leaves the connection outside any transaction, so
// that every later write reaches the file.
#include <QAction>
#include <QElapsedTimer>

#include <optional>

#include "main_window_editor_fixture.h"
#include "support/held_lock.h"
#include "support/typing.h"

namespace editor_test {
namespace {

using testing_support::commitText;
using testing_support::HeldLock;

// The timeout a held lock outlasts in these tests.
constexpr int kShortTimeoutMs = 250;

class LockedFileTest : public MainWindowEditorTest {
protected:
    void addRecords(testing_support::FixtureDb& db) override {
        db.insert("qvsj_yh", {"ID", "KID", "SC", "XH", "PP"},
                  {{1, "5", "", "甲机", "长虹"},
                   {2, "5", "", "乙机", "康佳"},
                   {3, "5", "", "丙机", "海尔"},
                   {4, "5", "", "丁机", "海信"}});
    }
    Database& db() { return appState().db(); }
    int userRecords() { return read("select count(*) from qvsj_yh").toInt(); }

    // Types into the first field box (the model) and gives what it then holds.
    QString typeModel(const QString& text) {
        commitText(box(0)->editor(), text);
        return box(0)->text();
    }
};

TEST_F(LockedFileTest, ASaveMeetingALockedFileSaysSoOnceAndTheNextSaveReachesTheFile) {
    struct Case {
        const char* name;
        bool adding;  // 新增, else 修改 of the first row
        HeldLock::Kind kind;
        bool released;  // within the busy timeout
    };
    const Case cases[] = {
        {"new record, reader held", true, HeldLock::Kind::Read, false},
        {"new record, writer held", true, HeldLock::Kind::Write, false},
        {"modified record, reader held", false, HeldLock::Kind::Read, false},
        {"modified record, writer held", false, HeldLock::Kind::Write, false},
        {"new record, reader released", true, HeldLock::Kind::Read, true},
        {"modified record, writer released", false, HeldLock::Kind::Write, true},
    };
    openMain(false);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectRow(1);
        prompts.clear();
        const int recordsBefore = userRecords();
        const QString modelBefore = read("select XH from qvsj_yh where ID = 1");
        QString typed;
        StyledButton* command = c.adding ? main->超级按钮_新增 : main->超级按钮_修改;
        ASSERT_TRUE(inEditor([&] { command->click(); }, [&] {
            typed = typeModel(QStringLiteral("新型号%1").arg(++n));
            db().setBusyTimeout(c.released ? kBusyTimeoutMs : kShortTimeoutMs);
            std::optional<HeldLock> other(std::in_place, dbPath, c.kind);
            if (c.released) {
                other->releaseAfter(300);
                editor->按钮_保存->click();
                EXPECT_TRUE(editorGone());
                EXPECT_TRUE(prompts.messages().isEmpty());
                return;
            }
            prompts.answerMessage();
            QElapsedTimer clock;
            clock.start();
            editor->按钮_保存->click();
            // One box, after about one wait for the lock, not one per field.
            EXPECT_LT(clock.elapsed(), 3 * kShortTimeoutMs);
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_TRUE(prompts.messages()[0].contains("database is locked")) << prompts.messages()[0].toStdString();
            ASSERT_FALSE(editorGone());
            EXPECT_EQ(box(0)->text(), typed);
            EXPECT_EQ(editor->tag(), c.adding ? "新增" : "修改");
            EXPECT_FALSE(db().inTransaction());
            other.reset();
            // Nothing of it is in the file, which another program can read again.
            EXPECT_EQ(userRecords(), recordsBefore);
            EXPECT_EQ(read("select XH from qvsj_yh where ID = 1"), modelBefore);

            prompts.clear();
            editor->按钮_保存->click();
            EXPECT_TRUE(editorGone());
            EXPECT_TRUE(prompts.messages().isEmpty());
        }));
        EXPECT_FALSE(db().inTransaction());
        if (c.adding) {
            EXPECT_EQ(userRecords(), recordsBefore + 1);
            EXPECT_EQ(read("select XH from qvsj_yh where ID = " + appState().editRecordId), typed);
        } else {
            EXPECT_EQ(userRecords(), recordsBefore);
            EXPECT_EQ(read("select XH from qvsj_yh where ID = 1"), typed);
        }
    }
}

// 删除 from the popup menu, after a save that met a reader: a short lock is
// waited out; one held past the timeout fails the delete with one box and
// keeps the row; the next delete reaches the file.
TEST_F(LockedFileTest, DeleteAfterAFailedSaveWaitsOutAShortLockAndFailsCleanlyOnALongOne) {
    openMain(false);
    ASSERT_TRUE(inEditor([&] { main->超级按钮_新增->click(); }, [&] {
        typeModel(QStringLiteral("没存上"));
        db().setBusyTimeout(kShortTimeoutMs);
        HeldLock reader(dbPath, HeldLock::Kind::Read);
        prompts.answerMessage();
        editor->按钮_保存->click();
        EXPECT_EQ(prompts.messages().size(), 1);
    }));
    EXPECT_EQ(read("select count(*) from qvsj_yh where XH = '没存上'"), "0");

    Grid* grid = main->高级表格1;
    QAction* remove = main->menuItem(QStringLiteral("删除"));
    struct Case {
        const char* name;
        std::optional<HeldLock::Kind> lock;
        bool released;  // within the busy timeout
    };
    for (const Case& c : {Case{"no lock", std::nullopt, true}, Case{"reader held", HeldLock::Kind::Read, false},
                          Case{"writer held", HeldLock::Kind::Write, false},
                          Case{"writer released", HeldLock::Kind::Write, true}}) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        selectRow(1);
        const QString id = main->currentRecordId();
        const int rows = grid->rowCount();
        db().setBusyTimeout(c.released ? kBusyTimeoutMs : kShortTimeoutMs);
        std::optional<HeldLock> other;
        if (c.lock) other.emplace(dbPath, *c.lock);
        if (c.released) {
            if (other) other->releaseAfter(300);
            prompts.answerMessage(dialog::Button::Yes);
            remove->trigger();
            EXPECT_EQ(prompts.messages().size(), 1);
        } else {
            prompts.answerMessage(dialog::Button::Yes).answerMessage();
            remove->trigger();
            ASSERT_EQ(prompts.messages().size(), 2);
            EXPECT_TRUE(prompts.messages()[1].startsWith("  [qvsj_yh] ")) << prompts.messages()[1].toStdString();
            EXPECT_TRUE(prompts.messages()[1].contains("database is locked")) << prompts.messages()[1].toStdString();
            EXPECT_EQ(grid->rowCount(), rows);
            EXPECT_FALSE(db().inTransaction());
            other.reset();
            EXPECT_EQ(read("select SC from qvsj_yh where ID = " + id), "");
            prompts.clear();
            prompts.answerMessage(dialog::Button::Yes);
            remove->trigger();
        }
        other.reset();
        EXPECT_EQ(grid->rowCount(), rows - 1);
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(read("select SC from qvsj_yh where ID = " + id), "1");
    }
}

// A record removed by another program, before 修改 was chosen or while the
// editor is open: the update changes no row, and that is no save.
TEST_F(LockedFileTest, ModifyingARecordRemovedByAnotherProgramIsRefused) {
    openMain(false);
    for (const bool whileOpen : {false, true}) {
        SCOPED_TRACE(whileOpen ? "removed while open" : "removed before");
        prompts.clear();
        selectRow(whileOpen ? 3 : 2);
        const QString id = main->currentRecordId();
        const auto removeRecord = [&] { testing_support::execSql(dbPath, "delete from qvsj_yh where ID = " + id); };
        if (!whileOpen) removeRecord();
        const int records = whileOpen ? userRecords() - 1 : userRecords();
        ASSERT_TRUE(inEditor([&] { main->超级按钮_修改->click(); }, [&] {
            if (whileOpen) removeRecord();
            const QString typed = typeModel(QStringLiteral("改过"));
            prompts.answerMessage();
            editor->按钮_保存->click();
            EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("这条记录已不存在，没有保存！")});
            ASSERT_FALSE(editorGone());
            EXPECT_EQ(box(0)->text(), typed);
            EXPECT_EQ(editor->tag(), "修改");
            EXPECT_FALSE(db().inTransaction());
        }));
        EXPECT_EQ(userRecords(), records);
        EXPECT_EQ(read("select count(*) from qvsj_yh where XH like '%改过%'"), "0");
    }
}

}  // namespace
}  // namespace editor_test
