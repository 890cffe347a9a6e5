// A record whose pin or file column holds text the editor's grid cannot show
// as it stands (marks of one kind only, text before the first row): 修改 or
// 复制 and 保存 from the main window keep that text while the grid is left
// alone, and write the grid once the user (or the drawing-folder copy)
// changes it.
#include <QDir>
#include <QTableWidget>
#include <QTest>

#include "main_window_editor_fixture.h"
#include "platform/files.h"
#include "support/print_qt.h"
#include "support/typing.h"

namespace editor_test {
namespace {

using testing_support::commitText;

const QString kRowMarksOnly = QStringLiteral("┲只有行标记没有格标记");
const QString kCellMarksOnly = QStringLiteral("┱a┱b┱c");
const QString kTextBeforeRows = QStringLiteral("旧┲┱1┱VCC┱┱┱┱");
const QString kFileRowMarksOnly = QStringLiteral("┲主板.jpg");
const QString kPins = QStringLiteral("┲┱1┱VCC┱电源┱┱┱┲┱2┱OUT┱输出┱┱┱");

class UnshownSubTableTest : public MainWindowEditorTest {
protected:
    // Records of the integrated-circuit library, one per stored form.
    void addRecords(testing_support::FixtureDb& db) override {
        db.insert("qvsj_yh", {"ID", "KID", "SC", "XH", "LB", "YJ", "WJM"},
                  {{11, "3", "", "甲", "", kRowMarksOnly, drawings()},
                   {12, "3", "", "乙", "", kCellMarksOnly, drawings()},
                   {13, "3", "", "丙", "", kTextBeforeRows, ""},
                   {14, "3", "", "丁", "", kPins, kFileRowMarksOnly},
                   {15, "3", "", "戊", "", kPins, drawings()},
                   {16, "3", "", "己", "", kPins, QStringLiteral("旧┲┱外图┱") + outsideDrawing()}});
    }
    void SetUp() override {
        MainWindowEditorTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(folder()));
        ASSERT_TRUE(QDir().mkpath(run.file("外面")));
        setDrawingFolder(folder());
    }
    QString folder() const { return run.file("图纸") + "/"; }
    QString drawings() const { return QStringLiteral("┲┱主板┱") + folder() + QStringLiteral("主板.jpg"); }
    QString outsideDrawing() const { return run.file("外面") + "/a.jpg"; }

    // The record's model, pins and files, "|" between them; "" for no record.
    QString stored(const QString& id) {
        return readRows(dbPath, "select XH, YJ, WJM from qvsj_yh where ID = " + id).join('\n');
    }

    // 修改 of record id from the main window's toolbar; body runs in the
    // open editor before its 保存 is clicked.
    void modifyAndSave(const QString& id, const std::function<void()>& body) {
        openMain(false, 3);
        selectRecord(id);
        ASSERT_TRUE(inEditor([&] { main->超级按钮_修改->click(); }, [&] {
            body();
            editor->按钮_保存->click();
            EXPECT_TRUE(editorGone());
        }));
    }
    // Types text into a cell of grid through its cell editor.
    static void typeIntoCell(Grid* grid, int row, int column, const QString& text) {
        grid->setCurrentCell(row, column);
        QTest::keyClick(grid->table(), Qt::Key_F2);
        QWidget* cell = grid->table()->indexWidget(grid->table()->currentIndex());
        ASSERT_NE(cell, nullptr);
        commitText(cell, text);
        QTest::keyClick(cell, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

// Only the model is changed: each sub-table column reads as it was stored,
// whether the grid showed it whole, in part or not at all.
TEST_F(UnshownSubTableTest, AnUntouchedGridKeepsItsColumnAsStored) {
    struct Case {
        const char* name;
        QString id;
    };
    for (const Case& c : {Case{"pins with row marks only", "11"}, Case{"pins with cell marks only", "12"},
                          Case{"pins after leading text", "13"}, Case{"files with row marks only", "14"},
                          Case{"well-formed pins and files", "15"}}) {
        SCOPED_TRACE(c.name);
        QStringList expected = stored(c.id).split('|');
        ASSERT_EQ(expected.size(), 3);
        modifyAndSave(c.id, [&] {
            commitText(box(0)->editor(), QStringLiteral("改"));
            expected[0] = box(0)->text();
        });
        EXPECT_EQ(stored(c.id), expected.join('|'));
    }
}

// A grid the user changed is written as it now stands, and so is a file grid
// whose path the drawing-folder step rewrote.
TEST_F(UnshownSubTableTest, AChangedGridIsWrittenFromTheGrid) {
    modifyAndSave("11", [&] {
        editor->高级选择夹1->setCurrentPage(1);
        typeIntoCell(editor->高级表格_引脚, 1, 1, "1");
    });
    EXPECT_EQ(read("select YJ from qvsj_yh where ID = 11"), QStringLiteral("┲┱1┱┱┱┱┱"));

    ASSERT_TRUE(file::write(outsideDrawing(), "picture"));
    prompts.answerMessage(dialog::Button::Yes);
    modifyAndSave("16", [] {});
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(read("select WJM from qvsj_yh where ID = 16"), QStringLiteral("┲┱外图┱") + folder() + "a.jpg");
}

// A copy left alone carries the source's stored text into the new record.
TEST_F(UnshownSubTableTest, ACopyCarriesTheStoredTextOver) {
    for (const QString& source : {QStringLiteral("11"), QStringLiteral("14")}) {
        SCOPED_TRACE(source.toStdString());
        const QString before = stored(source);
        ASSERT_FALSE(before.isEmpty());
        openMain(false, 3);
        selectRecord(source);
        ASSERT_TRUE(inEditor([&] { main->超级按钮_复制->click(); }, [&] {
            editor->按钮_保存->click();
            EXPECT_TRUE(editorGone());
        }));
        const QString copy = appState().editRecordId;
        ASSERT_NE(copy, source);
        EXPECT_EQ(stored(copy), before);
        EXPECT_EQ(stored(source), before);
    }
}

}  // namespace
}  // namespace editor_test
