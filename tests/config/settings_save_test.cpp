// Saving the settings: the password rules (each checked by a real login
// afterwards), the settings text, the refusals that keep the stored data
// readable, the libraries' names and order, the option rows, and one
// transaction that a failed statement or another program's lock undoes whole.
#include <QDir>
#include <QTableWidget>
#include <QTest>

#include "browse/main_window.h"
#include "config/settings_window.h"
#include "config_fixture.h"
#include "data/login_account.h"
#include "data/routines.h"
#include "platform/text.h"
#include "support/held_lock.h"

using namespace config_test;
using testing_support::HeldLock;

namespace {

// Drives a real settings window against the test database: each test opens the window, puts values
// into its controls, queues answers for the message boxes it expects, then saves by button or by
// saveSettings(). Afterwards it reads the tables, the settings list in appState() and the
// collected messages. The answers have to be queued before the save, because the messages appear
// while the save is still running. Refusals are checked by comparing storedState() from before and
// after, accepted saves by the stored values and by the window being gone.
class SettingsSaveTest : public ConfigTest {
protected:
    SettingsWindow* openSettings() { return window = open<SettingsWindow>(); }

    // Each box is cleared first, so an empty argument means an empty box and nothing is committed
    // into it. Blanks count as typed text and go through commitText, which lets a case tell ""
    // from " ".
    void typePasswords(const QString& oldPassword, const QString& newPassword, const QString& confirmation) {
        const std::pair<EditBox*, QString> boxes[] = {
            {window->旧密码编辑框, oldPassword}, {window->新密码编辑框, newPassword}, {window->密码确认编辑框, confirmation}};
        for (const auto& [box, typed] : boxes) {
            box->clear();
            if (!typed.isEmpty()) commitText(box, typed);
        }
    }

    // Asks the same lookup that finds an account by its password, so a hashed and a plain stored
    // password are both judged by whether they let the user in. An empty password matches an
    // account that has none.
    bool logsIn(const QString& password) { return !findLoginAccount(appState().db(), password).isEmpty(); }
    QString storedSettingsText() { return value("select XX1 from xt where BH = '9998'"); }
    QString storedPassword() { return value("select MM from ygsj where ID = 1"); }

    // Everything a refused save must leave as it was.
    QStringList storedState() {
        // The rows are ordered by ID, so two snapshots differ when a value changed and not because
        // the database returned rows in another order.
        return rows("select ID, MC, PX from klb order by ID") + rows("select ID, XX1 from xt order by ID") +
               rows("select ID, MM from ygsj order by ID");
    }

    // A QPointer turns null when the window is deleted, so a test can hold it across a save that
    // closes the window.
    QPointer<SettingsWindow> window;
};

// Runs ten combinations of stored and typed passwords through the OK button. Together they fix
// that blanks are ignored when new password and confirmation are compared, but count in the old
// password and in what gets stored: "n p" confirmed by "np" is accepted and then only "n p" logs
// in, while the old password "ab c" is refused for "abc".
TEST_F(SettingsSaveTest, PasswordCasesEachCheckedByALoginAfterwards) {
    const QString hashedOld = hashLoginPassword(QStringLiteral("abc"));
    struct Case {
        const char* name;
        QString stored;  // MM of ygsj row 1 before the save
        QString oldPassword, newPassword, confirmation;
        QString refusal;           // "" when the save goes through
        QStringList logIn, notLogIn;
        // True when some account still has a non-empty MM after the case. It is false just for the
        // case that gives the right old password and leaves the new one empty, which removes the
        // password.
        bool passwordAsked;        // at the next start
    };
    // The first two rows show that typing nothing, or nothing but blanks, leaves the password
    // alone even where the three boxes hold different numbers of blanks. Once the right old
    // password is given, an empty new one clears the password and three blanks become a password
    // of three blanks.
    const Case cases[] = {
        {"nothing typed", hashedOld, "", "", "", "", {"abc"}, {""}, true},
        {"only blanks typed", hashedOld, "  ", " ", "   ", "", {"abc"}, {"", " "}, true},
        {"right old, new and confirmation empty", hashedOld, "abc", "", "", "", {""}, {"abc"}, false},
        {"right old, blanks as the new password", hashedOld, "abc", "   ", "", "", {"   "}, {"", "abc"}, true},
        {"blank inside the new password only", hashedOld, "abc", "n p", "np", "", {"n p"}, {"np", "abc"}, true},
        {"old typed with a blank the stored lacks", hashedOld, "ab c", "x", "x", "旧密码错误", {"abc"}, {"x"}, true},
        {"wrong old", hashedOld, "abd", "x", "x", "旧密码错误", {"abc"}, {"x"}, true},
        {"confirmation differs", hashedOld, "abc", "x1", "x2", "确认密码错误", {"abc"}, {"x1", "x2"}, true},
        {"first password while none is set", "", "", "新密", "新密", "", {"新密"}, {""}, true},
        {"an older file's plain password", "secret", "secret", "pw", "pw", "", {"pw"}, {"secret"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 1 is reset for every case, since an accepted case before it has replaced or cleared
        // the password.
        exec(QStringLiteral("update ygsj set MM = '%1' where ID = 1").arg(c.stored));
        ScriptedPrompts prompts;
        openSettings();
        window->单位名称编辑框->clear();
        commitText(window->单位名称编辑框, QStringLiteral("X"));
        typePasswords(c.oldPassword, c.newPassword, c.confirmation);
        // Taken after the typing and right before the click, so any difference found later comes
        // from the save itself.
        const QStringList before = storedState();
        prompts.answerMessage();
        QPointer<SettingsWindow> w = window;
        window->确定按钮1->click();
        ASSERT_EQ(prompts.messages().size(), 1);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(prompts.messages()[0], "保存完毕");
            EXPECT_TRUE(isGone(w));
            EXPECT_TRUE(storedSettingsText().startsWith("X┞"));
        } else {
            EXPECT_EQ(prompts.messages()[0], c.refusal);
            ASSERT_FALSE(isGone(w));
            EXPECT_EQ(storedState(), before);
            // A refused save leaves the window open with the typed text in place, so the user can
            // correct it. The window is then cancelled to let the next case open a new one.
            EXPECT_EQ(window->新密码编辑框->text(), c.newPassword);
            window->cancelSettings();
        }
        for (const QString& p : c.logIn) EXPECT_TRUE(logsIn(p)) << p.toStdString();
        for (const QString& p : c.notLogIn) EXPECT_FALSE(logsIn(p)) << p.toStdString();
        // Checked in the table, not by a login: the query returns an ID as soon as one account has
        // a password.
        EXPECT_EQ(!value("select ID from ygsj where MM <> ''").isEmpty(), c.passwordAsked);
        // A changed password is never stored in clear.
        if (c.refusal.isEmpty() && !c.newPassword.isEmpty()) {
            EXPECT_TRUE(isPasswordHash(storedPassword()));
        }
    }
}

// Pins the whole stored text. Fields 7 to 11, 13, 14, 18, 19 and 24 are literal texts that look
// like expressions and are written unchanged, while f2 to f6, f12 and c are carried over from the
// old settings. Blanks around the unit name stay, and field 24 keeps its leading blank.
TEST_F(SettingsSaveTest, SettingsTextHoldsTheFieldsAndTheFixedTextsByteForByte) {
    ScriptedPrompts prompts;
    openSettings();
    window->单位名称编辑框->clear();
    commitText(window->单位名称编辑框, QStringLiteral(" 维修部 "));
    window->字号组合框->setEditText(QStringLiteral("13"));
    window->页显编辑框->setText(QStringLiteral("50"));
    window->单据严管单选框->setChecked(true);
    window->单据可以修改选择框->setChecked(false);
    prompts.answerFolder(QStringLiteral("/srv/图纸"));
    // The chosen folder gets a separator appended, which is why the expected text has sep between
    // the path and the next field mark.
    window->chooseDrawingFolder();
    prompts.answerMessage();
    window->saveSettings();

    const QString sep = QDir::separator();
    // The two radios and the check box give fields 20 to 22: strict ticked is 真, so the lenient
    // one is 假, and the unticked check box is 假. The text ends with a field mark, yet splitting it
    // yields 24 fields and no empty 25th.
    const QString expected =
        QStringLiteral(" 维修部 ┞f2┞f3┞f4┞f5┞f6┞机号天数编辑框.内容┞回访时限编辑框.内容┞回访问题1编辑框.内容┞"
                       "回访问题2编辑框.内容┞回访问题3编辑框.内容┞f12┞到文本 (模糊查询选择框.选中)┞"
                       "到文本 (输入发件日期选择框.选中)┞c┞13┞/srv/图纸") +
        sep +
        QStringLiteral("┞到文本 (起用来电选择框.选中)┞电话线路类型列表框.取项目文本 (电话线路类型列表框.现行选中项)┞"
                       "真┞假┞假┞50┞ 到文本 (受理员不选择框.选中)┞");
    EXPECT_EQ(storedSettingsText(), expected);
    // The list in use is the split of the written text: 24 fields, no padding.
    EXPECT_EQ(appState().settings, text::split(expected, QStringLiteral("┞")));
    EXPECT_EQ(appState().settings.size(), 24);
    EXPECT_EQ(prompts.messages(), QStringList({"保存完毕"}));

    // The next opening shows what was saved.
    openSettings();
    EXPECT_EQ(window->单位名称编辑框->text(), " 维修部 ");
    EXPECT_EQ(window->字号组合框->currentText(), "13");
    EXPECT_TRUE(window->单据严管单选框->isChecked());
    EXPECT_FALSE(window->单据可以修改选择框->isChecked());
}

// A ┞ inside a value would split it in two and shift every later field by one. The save therefore
// has to stop before its first write, even when a valid password change and a renamed library are
// waiting in the same window.
TEST_F(SettingsSaveTest, RefusesAFieldSeparatorTypedIntoAFieldNamingTheField) {
    struct Case {
        const char* field;
        std::function<void(SettingsWindow*)> type;
    };
    const Case cases[] = {
        {"单位名称", [](SettingsWindow* w) { commitText(w->单位名称编辑框, QStringLiteral("维┞修")); }},
        {"每页显示数", [](SettingsWindow* w) { w->页显编辑框->setText(QStringLiteral("20┞")); }},
        {"表格字号", [](SettingsWindow* w) { w->字号组合框->setEditText(QStringLiteral("┞12")); }},
        {"存放图纸路径", [](SettingsWindow* w) { w->备份编辑框->setText(QStringLiteral("/a┞b/")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ScriptedPrompts prompts;
        openSettings();
        typePasswords("", "pw", "pw");  // a password change waits for the texts too
        window->单据表格->setCell(1, 3, grid::Text, QStringLiteral("改名"));
        c.type(window);
        // Row 2 of the navigation list shows page 1. Starting away from page 0 makes the later
        // check prove that the refusal itself brought the page with the field to the front.
        window->高级表格1->setCurrentCell(2, 0);
        const QStringList before = storedState();
        const QStringList settingsBefore = appState().settings;
        prompts.answerMessage();
        QPointer<SettingsWindow> w = window;
        window->saveSettings();
        EXPECT_EQ(prompts.messages(),
                  QStringList({QString::fromUtf8(c.field) + QStringLiteral("中不能有“┞”这个符号！")}));
        ASSERT_FALSE(isGone(w));
        EXPECT_EQ(storedState(), before);
        EXPECT_EQ(appState().settings, settingsBefore);
        // The account had no password, so an empty one still logging in shows that "pw" was not
        // stored ahead of the refusal.
        EXPECT_TRUE(logsIn(""));
        // The page with the field is shown.
        EXPECT_EQ(window->高级选择夹1->currentPage(), 0);
        window->cancelSettings();
    }
}

// The blank rule applies to names changed in the window. Row 3 holds the library with ID 6, whose
// stored name already has a blank, and row 4 the one with ID 5, which is renamed here. The refusal
// must name and select row 4, not stop at row 3.
TEST_F(SettingsSaveTest, RefusesANewLibraryNameWithABlank) {
    exec("update klb set MC = '老 库' where ID = 6");
    ScriptedPrompts prompts;
    openSettings();
    window->单据表格->setCell(4, 3, grid::Text, QStringLiteral("彩 电"));
    const QStringList before = storedState();
    prompts.answerMessage();
    QPointer<SettingsWindow> w = window;
    window->saveSettings();
    EXPECT_EQ(prompts.messages(), QStringList({QStringLiteral("库名称“彩 电”中不能有空格！")}));
    ASSERT_FALSE(isGone(w));
    EXPECT_EQ(storedState(), before);
    EXPECT_EQ(window->高级选择夹1->currentPage(), 2);
    EXPECT_EQ(window->单据表格->currentRow(), 4);

    // Without the blank the save goes through; a name that already held a
    // blank and was left alone stands.
    window->单据表格->setCell(4, 3, grid::Text, QStringLiteral("彩电"));
    prompts.answerMessage();
    window->saveSettings();
    EXPECT_EQ(prompts.messages().last(), "保存完毕");
    EXPECT_TRUE(isGone(w));
    EXPECT_EQ(value("select MC from klb where ID = 5"), "彩电");
    EXPECT_EQ(value("select MC from klb where ID = 6"), "老 库");
}

// The main window finds a library by its name: a name that another library
// has, or will have after the save, would find that library instead.
TEST_F(SettingsSaveTest, RefusesANewLibraryNameThatAnotherLibraryHas) {
    // Rows: 1 总线调整 (ID 4), 2 集成电路 (3), 3 隐藏库 (6), 4 电视机 (5).
    struct Case {
        const char* what;
        QList<std::pair<int, QString>> names;  // row, new name
        QString refused;                       // the name refused
        int row;                               // the row shown
    };
    const Case cases[] = {
        {"a listed library's name", {{4, "集成电路"}}, "集成电路", 4},
        {"the overview library's name", {{1, "总览"}}, "总览", 1},
        {"one new name for two rows", {{2, "芯片"}, {3, "芯片"}}, "芯片", 2},
        {"a name another row gives up, taken while it keeps it", {{1, "电视机"}}, "电视机", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrompts prompts;
        openSettings();
        for (const auto& [row, name] : c.names) window->单据表格->setCell(row, 3, grid::Text, name);
        commitText(window->单位名称编辑框, QStringLiteral("X"));
        const QStringList before = storedState();
        const QString settingsBefore = storedSettingsText();
        prompts.answerMessage();
        QPointer<SettingsWindow> w = window;
        window->确定按钮1->click();
        EXPECT_EQ(prompts.messages(), QStringList({"库名称“" + c.refused + "”已被别的库使用！"}));
        ASSERT_FALSE(isGone(w));
        EXPECT_EQ(storedState(), before);
        EXPECT_EQ(storedSettingsText(), settingsBefore);
        EXPECT_EQ(window->高级选择夹1->currentPage(), 2);
        EXPECT_EQ(window->单据表格->currentRow(), c.row);
        window->cancelSettings();
    }

    // Two libraries exchanging their names is no clash.
    ScriptedPrompts prompts;
    openSettings();
    window->单据表格->setCell(2, 3, grid::Text, QStringLiteral("电视机"));
    window->单据表格->setCell(4, 3, grid::Text, QStringLiteral("集成电路"));
    prompts.answerMessage();
    window->确定按钮1->click();
    EXPECT_EQ(prompts.messages(), QStringList({"保存完毕"}));
    EXPECT_EQ(rows("select ID, MC from klb where ID in (3, 5) order by ID"), QStringList({"3|电视机", "5|集成电路"}));
}

// The rows start as IDs 4, 3, 6, 5. Moving row 4 up twice gives 4, 5, 3, 6, so the later edits of
// rows 3 and 1 hit IDs 3 and 4. Each row's position becomes its PX, and a cleared name is stored
// as empty instead of being skipped.
TEST_F(SettingsSaveTest, WritesLibraryNamesAndOrderAsTheRowsStand) {
    ScriptedPrompts prompts;
    openSettings();
    Grid* list = window->单据表格;
    // 电视机 two rows up, 集成电路 renamed, 总线调整 cleared.
    list->setCurrentCell(4, 3);
    window->moveLibraryRowUp();
    window->moveLibraryRowUp();
    list->setCell(3, 3, grid::Text, QStringLiteral("芯片"));
    list->setCell(1, 3, grid::Text, QString());
    prompts.answerMessage();
    window->确定按钮1->click();
    EXPECT_EQ(prompts.messages(), QStringList({"保存完毕"}));
    // PX 1..n in the new order; the overview keeps its place and name.
    EXPECT_EQ(rows("select ID, MC, PX from klb order by PX"),
              QStringList({"4||1", "5|电视机|2", "3|芯片|3", "6|隐藏库|4", "1|总览|9"}));
}

// An open cell editor holds text the grid does not have yet, and click() does not move the focus
// away from it. The save has to take over the pending text itself, or the old name would be
// written back.
TEST_F(SettingsSaveTest, AnEditStillOpenInTheLibraryListIsSaved) {
    ScriptedPrompts prompts;
    openSettings();
    // Brings the library page to the front before the editor is opened on its table.
    window->高级表格1->setCurrentCell(3, 0);
    QTableWidget* table = window->单据表格->table();
    table->setCurrentCell(0, 3);  // the table's row 0 is the grid's row 1
    table->editItem(table->item(0, 3));
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("总线"));
    prompts.answerMessage();
    window->确定按钮1->click();
    EXPECT_EQ(value("select MC from klb where ID = 4"), "总线");
}

// Swaps both ticks: row 1 is ID 3, stored as ticked, and row 2 is ID 5, stored as unticked. A tick
// is stored as 真; for an unticked row the test asks for some other text that is not empty.
TEST_F(SettingsSaveTest, WritesTheListedOptionRowsOnly) {
    ScriptedPrompts prompts;
    openSettings();
    window->详细表格->setCell(1, 1, grid::Check, false);
    window->详细表格->setCell(2, 1, grid::Check, true);
    prompts.answerMessage();
    window->saveSettings();
    EXPECT_EQ(value("select XX1 from xt where ID = 5"), "真");
    const QString unticked = value("select XX1 from xt where ID = 3");
    EXPECT_FALSE(unticked.isEmpty());
    EXPECT_NE(unticked, "真");
    // Not listed, so never written: the empty caption and the other code.
    EXPECT_EQ(value("select XX1 from xt where ID = 4"), "真");
    EXPECT_EQ(value("select XX1 from xt where ID = 6"), "真");
}

// Whichever statement fails, the save reports it, writes nothing further,
// keeps nothing it wrote before and says so; the window stays open.
TEST_F(SettingsSaveTest, AFailedStatementStopsTheSaveAndNothingIsWritten) {
    struct Case {
        const char* what;
        QString fault;    // SQL that makes one statement fail
        QString context;  // of the one failure box
        QString error;
    };
    const Case cases[] = {
        {"the password", "create trigger fault before update on ygsj begin select raise(abort, 'ygsj locked'); end",
         "ygsj", "ygsj locked"},
        {"the account row missing", "update ygsj set ID = 2", "ygsj", "no ygsj row has ID 1"},
        {"the settings text",
         "create trigger fault before update on xt when old.BH = '9998' begin select raise(abort, 'settings locked'); end",
         "xt", "settings locked"},
        {"the third library",
         "create trigger fault before update on klb when old.ID = 6 begin select raise(abort, 'library locked'); end",
         "klb", "library locked"},
        {"the last option row",
         "create trigger fault before update on xt when old.ID = 5 begin select raise(abort, 'option locked'); end",
         "xt", "option locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(c.fault);
        ScriptedPrompts prompts;
        openSettings();
        const QStringList settingsBefore = appState().settings;
        typePasswords("", "pw", "pw");
        commitText(window->单位名称编辑框, QStringLiteral("X"));
        for (int r = 1; r <= 4; ++r) window->单据表格->setCell(r, 3, grid::Text, QStringLiteral("库%1").arg(r));
        window->详细表格->setCell(1, 1, grid::Check, false);
        window->详细表格->setCell(2, 1, grid::Check, true);
        const QStringList before = storedState();
        prompts.answerMessage().answerMessage();
        QPointer<SettingsWindow> w = window;
        window->确定按钮1->click();
        EXPECT_EQ(prompts.messages(),
                  QStringList({databaseErrorText(c.context, "数据更新出错啦！", c.error), "设置没有保存！"}));
        ASSERT_FALSE(isGone(w));
        EXPECT_EQ(storedState(), before);
        EXPECT_EQ(storedSettingsText(), storedSettings());
        EXPECT_EQ(appState().settings, settingsBefore);
        EXPECT_FALSE(appState().db().inTransaction());
        window->cancelSettings();
        exec("drop trigger if exists fault; update ygsj set ID = 1");
    }
}

// A database file that cannot be written: one failure, not ten, and the
// window stays open instead of closing as saved.
TEST_F(SettingsSaveTest, AReadOnlyDatabaseFileGivesOneFailureAndKeepsTheWindowOpen) {
    ASSERT_TRUE(appState().database->open(dbPath, false));
    ScriptedPrompts prompts;
    openSettings();
    typePasswords("", "pw", "pw");
    commitText(window->单位名称编辑框, QStringLiteral("X"));
    prompts.answerMessage().answerMessage();
    QPointer<SettingsWindow> w = window;
    window->确定按钮1->click();
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_TRUE(prompts.messages()[0].contains("数据更新出错啦！"));
    EXPECT_EQ(prompts.messages()[1], "设置没有保存！");
    EXPECT_FALSE(isGone(w));
    EXPECT_EQ(storedSettingsText(), storedSettings());
}

// Another program holding the file past the busy timeout, a reader when the
// save commits or a writer when it begins: one failure, nothing written, the
// window open; once the lock is gone the same window saves.
TEST_F(SettingsSaveTest, ALockHeldByAnotherProgramFailsTheSaveWholeUntilItIsGone) {
    for (const HeldLock::Kind kind : {HeldLock::Kind::Read, HeldLock::Kind::Write}) {
        SCOPED_TRACE(kind == HeldLock::Kind::Read ? "reader" : "writer");
        exec("update klb set MC = '总线调整' where ID = 4");
        ScriptedPrompts prompts;
        openSettings();
        appState().db().setBusyTimeout(100);
        // A writer keeps even the password lookup out (its own refusal).
        const bool reader = kind == HeldLock::Kind::Read;
        if (reader) typePasswords("", "pw", "pw");
        commitText(window->单位名称编辑框, QStringLiteral("X"));
        window->单据表格->setCell(1, 3, grid::Text, QStringLiteral("总线"));
        const QStringList before = storedState();
        QPointer<SettingsWindow> w = window;
        {
            HeldLock other(dbPath, kind);
            prompts.answerMessage().answerMessage();
            window->确定按钮1->click();
            ASSERT_EQ(prompts.messages().size(), 2);
            EXPECT_TRUE(prompts.messages()[0].contains("locked")) << prompts.messages()[0].toStdString();
            EXPECT_EQ(prompts.messages()[1], "设置没有保存！");
            EXPECT_FALSE(isGone(w));
            EXPECT_FALSE(appState().db().inTransaction());
        }
        EXPECT_EQ(storedState(), before);
        EXPECT_EQ(storedSettingsText(), storedSettings());

        prompts.answerMessage();
        window->确定按钮1->click();
        EXPECT_EQ(prompts.messages().last(), "保存完毕");
        EXPECT_TRUE(isGone(w));
        EXPECT_EQ(logsIn("pw"), reader);
        EXPECT_EQ(value("select MC from klb where ID = 4"), "总线");
        EXPECT_TRUE(storedSettingsText().startsWith("f1X┞"));
        exec(QStringLiteral("update ygsj set MM = '' where ID = 1; update xt set XX1 = '%1' where BH = '9998'")
                 .arg(storedSettings()));
        appState().settings = settings::load(appState().db());
    }
}

// Neither box is checked for being a number when saving. setting() counts fields from 1 and the
// split list from 0, so font size is 16 or 15 and rows per page 23 or 22.
TEST_F(SettingsSaveTest, RowsPerPageAndFontSizeThatAreNoNumbersAreStoredAsTyped) {
    ScriptedPrompts prompts;
    openSettings();
    window->页显编辑框->setText(QStringLiteral("12.5"));
    window->字号组合框->setEditText(QStringLiteral("大"));
    prompts.answerMessage();
    window->saveSettings();
    EXPECT_EQ(appState().setting(16), "大");
    EXPECT_EQ(appState().setting(23), "12.5");
    const QStringList stored = text::split(storedSettingsText(), QStringLiteral("┞"));
    EXPECT_EQ(stored.value(15), "大");
    EXPECT_EQ(stored.value(22), "12.5");

    // The main window opened on these settings keeps its last valid page
    // size and its grid font, and shows no fraction.
    auto* main = new MainWindow;
    opened << main;
    // Read before load() applies the settings, to have the grid's own font size for the comparison
    // afterwards.
    const int defaultFont = main->高级表格1->cellFontSize(0, 0);
    main->load();
    QCoreApplication::processEvents();
    EXPECT_EQ(main->pageSize(), 200);
    EXPECT_EQ(main->编辑框2->text(), "200");
    EXPECT_EQ(main->高级表格1->cellFontSize(0, 0), defaultFont);
}

}  // namespace
