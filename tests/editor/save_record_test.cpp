// Saving a record: the drawing-folder check and the copies, the packed
// sub-tables, the one transaction around insert and update, refusing cells
// with packed marks, and texts stored exactly as typed.
#include <QDir>
#include <QFile>

#include "editor/record_packing.h"
#include "editor_fixture.h"
#include "platform/file_find.h"
#include "platform/files.h"

namespace editor_test {
namespace {

using dialog::Button;

// Drives the save button of the record editor and checks the messages, the files in the drawing
// folder and the stored row. A save first refuses cells holding the packed marks, then checks the
// drawing folder, then offers to copy each drawing that lies outside it, and last writes the
// record; a stop at any step leaves the editor open and the row unwritten. The tests queue dialog
// answers in that same order before the click. Two groups without the fixture test the packing and
// folder path functions on their own.
const QString kFolderQuestion = QStringLiteral(
    "没有正确设置图纸存放位置，会造成不必要的图纸丢失，请在〔系统设置〕里正确设置！\r\n\r\n   是否现在设置？");
// The question ends in a colon because the target folder is appended, so tests compare with
// kCopyQuestion + folder.
const QString kCopyQuestion = QStringLiteral("选择的图纸不在设置的存放位置！\r\n\r\n   是否现在复制到：");

class SaveRecordTest : public EditorTest {
protected:
    void setUpDatabase(testing_support::FixtureDb& db) override {
        // Record 9 is marked deleted by SC = "1". A successful save empties SC, so finding "1"
        // later proves that nothing was written. Record 7 has one packed pin row.
        db.insert("qvsj_yh", {"ID", "KID", "SC", "XH", "PP", "LB", "GN", "YJ", "WJM", "BZ"},
                  {{7, "3", "", "LA4440", "", "功放", "", "┲┱1┱VCC┱┱┱┱", "", "旧"},
                   {9, "5", "1", "29寸", "长虹", "彩电", "", "┲┱留着┱不动", "", ""}});
    }
    void SetUp() override {
        EditorTest::SetUp();
        folder = run.file("图纸") + "/";
        outside = run.file("外面") + "/";
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(outside));
        setDrawingFolder(folder);
    }
    // Column 1 takes the name and column 2 the path. Rows are added until the index exists;
    // callers start at 1, below the heading row.
    void addDrawing(Grid* files, int row, const QString& name, const QString& path) {
        while (files->rowCount() <= row) files->addRow();
        files->setCell(row, 1, name);
        files->setCell(row, 2, path);
    }
    QString makeFile(const QString& path, const QByteArray& bytes = "picture") {
        EXPECT_TRUE(file::write(path, bytes));
        return path;
    }
    // The fixture has two user records, so a count of 2 means that no row was added.
    int count(const QString& table) { return read("select count(*) from " + table).toInt(); }

    QString folder;
    QString outside;
};

TEST(PackSubTable, StoresNonEmptyRowsWholeAndSkipsEmptyOnes) {
    Grid grid;
    grid.setColumnCount(7);
    grid.setRowCount(3);
    grid.setCell(1, 1, "1");
    grid.setCell(1, 2, "VCC");
    // A row opens with ┲, and each cell from column 1 on is preceded by ┱. Seven columns thus give
    // six ┱, four of them for the empty cells after VCC.
    EXPECT_EQ(record_editor::packSubTable(&grid), QStringLiteral("┲┱1┱VCC┱┱┱┱"));

    grid.setCell(1, 0, "column 0 is never stored");
    grid.setCell(2, 6, "5V");
    // Empty cells before a text keep their marks, so 5V follows six ┱ and can be put back into
    // column 6.
    EXPECT_EQ(record_editor::packSubTable(&grid), QStringLiteral("┲┱1┱VCC┱┱┱┱┲┱┱┱┱┱┱5V"));

    Grid empty;
    empty.setColumnCount(3);
    empty.setRowCount(4);
    empty.setCell(2, 0, "x");
    // Text in column 0 alone does not make a row count as filled.
    EXPECT_EQ(record_editor::packSubTable(&empty), "");
    empty.setCell(3, 1, " ");  // a blank is a text
    EXPECT_EQ(record_editor::packSubTable(&empty), QStringLiteral("┲┱ ┱"));
}

TEST(DrawingFolder, DropsOnlyARealTrailingSeparator) {
    using namespace record_editor;
    // The lookup path loses one trailing separator, but a lone "/" is kept, since cutting it would
    // leave no path at all.
    EXPECT_EQ(drawingFolderLookupPath("/data/图纸/"), "/data/图纸");
    EXPECT_EQ(drawingFolderLookupPath("/data/图纸"), "/data/图纸");  // the last letter stays
    EXPECT_EQ(drawingFolderLookupPath("/"), "/");
    EXPECT_EQ(drawingFolderLookupPath(""), "");
    // The counterpart adds the separator if it is absent and never doubles it.
    EXPECT_EQ(drawingFolderText("/data/图纸"), "/data/图纸/");
    EXPECT_EQ(drawingFolderText("/data/图纸/"), "/data/图纸/");
    EXPECT_EQ(drawingFileName("/外面/主板.jpg"), "主板.jpg");
    EXPECT_EQ(drawingFileName("a.jpg"), "a.jpg");
    struct Case { QString path; bool outside; };
    // The path is compared with the folder text including its separator, so "/图纸a.jpg" is outside
    // although it begins with the same name. Subfolders count as inside, and blank paths are never
    // outside, so they raise no question.
    for (const Case& c : {Case{"/图纸/a.jpg", false}, Case{"/图纸/sub/a.jpg", false}, Case{"/图纸a.jpg", true},
                          Case{"/图纸/A.jpg", false}, Case{"/Tu/a.jpg", true}, Case{"   ", false}, Case{"", false},
                          Case{"a.jpg", true}})
        EXPECT_EQ(liesOutsideFolder(c.path, "/图纸/"), c.outside) << c.path.toStdString();
    EXPECT_TRUE(liesOutsideFolder("/tu/a.jpg", "/Tu/"));  // letter case counts
}

TEST_F(SaveRecordTest, ANewRecordIsInsertedWithEveryColumnBound) {
    openEditor("新增", "3");
    // Quote, percent, underscore and backslash have a meaning in SQL text or patterns; bound as a
    // value they must come back unchanged.
    box(0)->setText("it's 100%_\\ 型号");
    box(1)->setText("功放");
    editor->高级表格_引脚->setCell(1, 1, "1");
    editor->高级表格_引脚->setCell(1, 2, "VCC");
    // The added row stays empty and must leave no trace in YJ.
    editor->高级表格_引脚->addRow();
    editor->编辑框2->setText("备注'\"");
    editor->按钮_保存->click();
    EXPECT_TRUE(editorGone());
    EXPECT_EQ(appState().editTable, "");
    // The highest fixture ID is 9, so this finds just the new record.
    const QStringList rows = readRows(dbPath, "select KID, SC, XH, LB, YJ, WJM, BZ from qvsj_yh where ID > 9");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], QStringLiteral("3||it's 100%_\\ 型号|功放|┲┱1┱VCC┱┱┱┱||备注'\""));
    EXPECT_EQ(appState().editRecordId, read("select max(ID) from qvsj_yh"));
}

TEST_F(SaveRecordTest, ModifyUpdatesTheRowAndRevivesADeletedOne) {
    openEditor("修改", "5", "9", "qvsj_yh");
    // Box 3 is the GN field of library 5, as the query below shows.
    box(3)->setText("遥控");
    editor->按钮_保存->click();
    EXPECT_TRUE(editorGone());
    // The pin page is locked for library 5: YJ stays as it was.
    EXPECT_EQ(readRows(dbPath, "select SC, XH, PP, GN, YJ from qvsj_yh where ID = 9"),
              QStringList{QStringLiteral("|29寸|长虹|遥控|┲┱留着┱不动")});
    // Still two records: the deleted one was brought back in place, not written as a new one.
    EXPECT_EQ(count("qvsj_yh"), 2);
}

TEST_F(SaveRecordTest, AnEmptiedGridClearsItsColumn) {
    openEditor("修改", "3", "7", "qvsj_yh");
    // Clearing both filled cells leaves the row empty, so packing skips it and the whole column
    // becomes an empty text.
    editor->高级表格_引脚->setCell(1, 1, "");
    editor->高级表格_引脚->setCell(1, 2, "");
    editor->按钮_保存->click();
    EXPECT_TRUE(editorGone());
    // The column must hold an empty text, not NULL; the query gives 1 for the former alone.
    EXPECT_EQ(read("select YJ is not null and YJ = '' from qvsj_yh where ID = 7"), "1");
}

TEST_F(SaveRecordTest, TextsOfAnyLengthRoundTripWhole) {
    // 1 << 20 is 1,048,576 letters, and the five characters after them show that the end is not
    // cut off: 1,048,581 in all.
    const QString remark = QString(1 << 20, QLatin1Char('m')) + QStringLiteral("尾'%_\\");
    const QString model = QString(200000, QLatin1Char('x')) + QStringLiteral("'");
    openEditor("新增", "5");
    box(0)->setText(model);
    editor->编辑框2->setText(remark);
    editor->按钮_保存->click();
    ASSERT_TRUE(editorGone());
    const QString id = appState().editRecordId;
    // SQLite counts characters and QString counts UTF-16 units; the two agree here because no
    // character in the remark needs two units.
    EXPECT_EQ(read("select length(BZ) from qvsj_yh where ID = " + id).toInt(), remark.size());

    openEditor("修改", "5", id, "");
    EXPECT_EQ(box(0)->text(), model);
    EXPECT_EQ(editor->编辑框2->text(), remark);
}

TEST_F(SaveRecordTest, AFailedUpdateLeavesNoRowBehind) {
    openEditor("新增", "5");
    box(0)->setText("新机");
    // A new record is saved as a bare insert followed by an update with the values. The trigger
    // refuses the update alone, so the failure comes when the new row already exists inside the
    // transaction.
    testing_support::execSql(dbPath,
                             "create trigger refuse before update on qvsj_yh begin select raise(abort, 'refused'); end;");
    prompts.answerMessage();
    editor->按钮_保存->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0],
              QStringLiteral("  [qvsj_yh] 文本中不能 ' 这个符号！\r\n\r\n\r\n详细提示：\r\n\r\nrefused"));
    EXPECT_FALSE(editorGone());
    EXPECT_EQ(count("qvsj_yh"), 2);  // the bare insert was rolled back
    // The editor must still be in its 新增 state with no record ID. If it kept the ID of the
    // rolled-back row, the next save would update a record that does not exist.
    EXPECT_EQ(editor->tag(), "新增");
    EXPECT_EQ(appState().editRecordId, "");

    // Once the fault is gone the next save makes exactly one record.
    testing_support::execSql(dbPath, "drop trigger refuse");
    // No answer is queued for this click, since a successful save shows no message.
    editor->按钮_保存->click();
    EXPECT_TRUE(editorGone());
    EXPECT_EQ(count("qvsj_yh"), 3);
    EXPECT_EQ(read("select XH from qvsj_yh where ID = " + appState().editRecordId), "新机");
}

TEST_F(SaveRecordTest, AFailedInsertReportsTheTableAlone) {
    openEditor("新增", "5");
    testing_support::execSql(dbPath,
                             "create trigger refuse before insert on qvsj_yh begin select raise(abort, 'full'); end;");
    prompts.answerMessage();
    editor->按钮_保存->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    // The hint about the ' sign belongs to a failed update; a failed insert names the table and
    // the database's reason without it.
    EXPECT_EQ(prompts.messages()[0], QStringLiteral("  [qvsj_yh] \r\n\r\n\r\n详细提示：\r\n\r\nfull"));
    EXPECT_FALSE(editorGone());
    EXPECT_EQ(count("qvsj_yh"), 2);
}

TEST_F(SaveRecordTest, ADefinitionNamingNoColumnFailsTheSaveSafely) {
    // Placed unquoted in the update, this column name would read as two valid assignments and
    // change GN as well. It has to be taken as one name, which no column has, so the update fails.
    testing_support::execSql(dbPath, "update dylm set LM = 'GN = 1, XH' where ID = 54");
    openEditor("修改", "5", "9", "qvsj_yh");
    prompts.answerMessage();
    editor->按钮_保存->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("  [qvsj_yh] 文本中不能 ' 这个符号！")));
    EXPECT_EQ(read("select SC from qvsj_yh where ID = 9"), "1");
}

TEST_F(SaveRecordTest, CellsHoldingPackedMarksAreRefused) {
    for (const QString& mark : {QStringLiteral("┲"), QStringLiteral("┱")}) {
        openEditor("修改", "3", "7", "qvsj_yh");
        // A mark inside a cell could not be told from a separator when the text is split again, so
        // the save is refused and not altered silently.
        editor->高级表格_引脚->setCell(1, 3, QStringLiteral("电源") + mark + "地");
        prompts.answerMessage();
        editor->按钮_保存->click();
        ASSERT_EQ(prompts.messages().size(), 1);
        const QString message = prompts.messages()[0];
        EXPECT_TRUE(message.contains(QStringLiteral("┲ 或 ┱"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("第 1 行“引脚功能”"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("引脚信息"))) << message.toStdString();
        EXPECT_FALSE(editorGone());
        // The editor turns to the page with the offending grid, so the cell named in the message
        // is in view.
        EXPECT_EQ(editor->高级选择夹1->currentPage(), 1);
        EXPECT_EQ(read("select YJ from qvsj_yh where ID = 7"), QStringLiteral("┲┱1┱VCC┱┱┱┱"));
        // Messages add up across passes; without clearing them the size check would fail for the
        // second mark.
        prompts.clear();
    }
    // The same in a drawing name, before any question about the folder.
    setDrawingFolder("");
    openEditor("修改", "3", "7", "qvsj_yh");
    addDrawing(editor->高级表格_文件, 1, QStringLiteral("图┲1"), "/x.jpg");
    // One answer and one expected message: the mark check must stop the save before the empty
    // folder setting raises its own question.
    prompts.answerMessage();
    editor->按钮_保存->click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains(QStringLiteral("外部文件")));
    EXPECT_FALSE(editorGone());
}

TEST_F(SaveRecordTest, AMissingDrawingFolderAsksOnEverySave) {
    // An empty setting and a folder that does not exist are treated alike.
    for (const QString& setting : {QString(), run.file("没有") + "/"}) {
        SCOPED_TRACE(setting.toStdString());
        setDrawingFolder(setting);
        // Yes: the settings window opens and the save ends there.
        int settingsOpened = 0;
        // The handler refers to this pass's counter, so commands::clear() at the end of the loop
        // body must remove it before the counter goes out of scope.
        commands::set(Command::Settings, [&settingsOpened] { ++settingsOpened; });
        openEditor("新增", "5");
        prompts.answerMessage(Button::Yes);
        editor->按钮_保存->click();
        EXPECT_EQ(prompts.messages(), QStringList{kFolderQuestion});
        EXPECT_EQ(settingsOpened, 1);
        EXPECT_FALSE(editorGone());
        EXPECT_EQ(count("qvsj_yh"), 2);

        // No: saved without looking at any path.
        const QString path = makeFile(outside + "a.jpg");
        addDrawing(editor->高级表格_文件, 1, "a", path);
        prompts.clear();
        prompts.answerMessage(Button::No);
        editor->按钮_保存->click();
        // The question returns on the second save in the same editor; the earlier Yes is not
        // remembered.
        EXPECT_EQ(prompts.messages(), QStringList{kFolderQuestion});
        ASSERT_TRUE(editorGone());
        // After No the outside path is stored as entered and nothing is copied.
        EXPECT_EQ(read("select WJM from qvsj_yh where ID = " + appState().editRecordId), QStringLiteral("┲┱a┱") + path);
        // Removing the new record brings the count back to 2, which the next pass expects.
        testing_support::execSql(dbPath, "delete from qvsj_yh where ID > 9");
        prompts.clear();
        commands::clear();
    }
}

TEST_F(SaveRecordTest, WithoutASettingsWindowYesStillSavesNothing) {
    openEditor("新增", "5");
    // No Settings command is registered here. Yes still ends the save, so the result does not
    // depend on a window having opened.
    setDrawingFolder("");
    prompts.answerMessage(Button::Yes);
    editor->按钮_保存->click();
    EXPECT_FALSE(editorGone());
    EXPECT_EQ(count("qvsj_yh"), 2);
}

TEST_F(SaveRecordTest, DrawingsOutsideTheFolderAreCopiedOnYes) {
    const QString a = makeFile(outside + "a.jpg", "AAAA");
    const QString b = makeFile(outside + "b.gif", "BB");
    const QString inside = makeFile(folder + "c.bmp");
    const QString otherCase = QString(folder).replace(QStringLiteral("图纸"), QStringLiteral("图纸")).toUpper() + "c.bmp";
    openEditor("新增", "5");
    Grid* files = editor->高级表格_文件;
    addDrawing(files, 1, "甲", a);
    addDrawing(files, 2, "乙", b);
    addDrawing(files, 3, "丙", inside);  // inside: no question
    addDrawing(files, 4, "丁", "   ");   // blank: no question
    // The upper-case path no longer begins with the folder text, so it counts as outside and
    // raises the third question.
    addDrawing(files, 5, "戊", otherCase);
    // The answers are used in row order: Yes for a.jpg, No for b.gif and No for the upper-case
    // path.
    prompts.answerMessage(Button::Yes).answerMessage(Button::No).answerMessage(Button::No);
    editor->按钮_保存->click();
    ASSERT_TRUE(editorGone());
    EXPECT_EQ(prompts.messages(), (QStringList{kCopyQuestion + folder, kCopyQuestion + folder, kCopyQuestion + folder}));
    EXPECT_EQ(file::read(folder + "a.jpg"), "AAAA");
    EXPECT_FALSE(file::exists(folder + "b.gif"));
    // Only the copied drawing gets a new path. The refused ones keep theirs, and the three blanks
    // in row 4 are stored as typed, because the name makes the row count as filled.
    EXPECT_EQ(read("select WJM from qvsj_yh where ID = " + appState().editRecordId),
              QStringLiteral("┲┱甲┱") + folder + "a.jpg" + QStringLiteral("┲┱乙┱") + b + QStringLiteral("┲┱丙┱") +
                  inside + QStringLiteral("┲┱丁┱   ┲┱戊┱") + otherCase);
}

TEST_F(SaveRecordTest, AnExistingTargetEndsTheSave) {
    const QString a = makeFile(outside + "a.jpg", "new");
    makeFile(folder + "a.jpg", "old");
    openEditor("修改", "5", "9", "qvsj_yh");
    addDrawing(editor->高级表格_文件, 1, "甲", a);
    // The second answer closes the message about the existing file.
    prompts.answerMessage(Button::Yes).answerMessage();
    editor->按钮_保存->click();
    EXPECT_EQ(prompts.messages().last(), "文件已存在！");
    // The file already in the folder must not be overwritten, since other records may point to it.
    EXPECT_EQ(file::read(folder + "a.jpg"), "old");
    EXPECT_FALSE(editorGone());
    EXPECT_EQ(read("select SC from qvsj_yh where ID = 9"), "1");  // nothing written
}

TEST_F(SaveRecordTest, AFailedCopyKeepsEarlierCopiesAndWritesNothing) {
    const QString a = makeFile(outside + "a.jpg", "AAAA");
    const QString c = makeFile(outside + "c.jpg", "CCCC");
    openEditor("修改", "5", "9", "qvsj_yh");
    Grid* files = editor->高级表格_文件;
    addDrawing(files, 1, "甲", a);
    // This source is never created, so its copy fails after the first one has succeeded.
    addDrawing(files, 2, "乙", outside + "missing.jpg");
    addDrawing(files, 3, "丙", c);
    prompts.answerMessage(Button::Yes).answerMessage(Button::Yes).answerMessage();
    editor->按钮_保存->click();
    EXPECT_EQ(prompts.messages().last(), "复制文件失败！");
    // Two questions and the error: the save stops at the second row and never asks about the
    // third.
    EXPECT_EQ(prompts.messages().size(), 3);
    // The first cell already points to the copy, so a repeated save finds it inside the folder and
    // does not meet its own file as an existing target.
    EXPECT_EQ(files->cellText(1, 2), folder + "a.jpg");
    EXPECT_EQ(file::read(folder + "a.jpg"), "AAAA");
    EXPECT_EQ(files->cellText(3, 2), c);
    EXPECT_FALSE(editorGone());
    EXPECT_EQ(readRows(dbPath, "select SC, WJM from qvsj_yh where ID = 9"), QStringList{"1|"});
    // Nothing half-written is left in the drawing folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"a.jpg"});
}

TEST_F(SaveRecordTest, ACopyBrokenOffLeavesNoPartialDrawing) {
    const QString big = makeFile(outside + "big.jpg", QByteArray(3 << 20, 'b'));
    openEditor("修改", "5", "9", "qvsj_yh");
    addDrawing(editor->高级表格_文件, 1, "大", big);
    // The hook returns false once 1 MiB of the 3 MiB file is written, which breaks the copy off in
    // the middle.
    file::setCopyProgressHook([](qint64 written) { return written < (1 << 20); });
    prompts.answerMessage(Button::Yes).answerMessage();
    editor->按钮_保存->click();
    // The hook is not tied to this editor, so it is removed before the checks and cannot affect
    // later copies.
    file::setCopyProgressHook({});
    EXPECT_EQ(prompts.messages().last(), "复制文件失败！");
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(editor->高级表格_文件->cellText(1, 2), big);
}

TEST_F(SaveRecordTest, AFolderSettingWithoutItsSeparatorStillCopiesIntoTheFolder) {
    // Joined without a separator, the target would be a file named 图纸a.jpg beside the folder. The
    // question must show the folder with its separator, and the copy must land inside.
    setDrawingFolder(run.file("图纸"));
    const QString a = makeFile(outside + "a.jpg", "AAAA");
    openEditor("新增", "5");
    addDrawing(editor->高级表格_文件, 1, "甲", a);
    prompts.answerMessage(Button::Yes);
    editor->按钮_保存->click();
    ASSERT_TRUE(editorGone());
    EXPECT_EQ(prompts.messages(), QStringList{kCopyQuestion + folder});
    EXPECT_EQ(file::read(folder + "a.jpg"), "AAAA");
}

}  // namespace
}  // namespace editor_test
