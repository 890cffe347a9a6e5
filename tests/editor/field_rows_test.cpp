// The field rows: which definitions make rows and where they go, box
// heights, the 选择 button and the label click that stores a box height.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "editor_fixture.h"

namespace editor_test {
namespace {

// Checks the editor's field rows by opening it against a small database and reading back captions,
// geometry, tags and stored values. The fixture fills the tables first; a test then opens the
// editor for one library and reaches row k through label(k) and box(k), counted from 0 in PX
// order. Since a row's layout is fixed when the editor opens, a changed definition shows after the
// next openEditor. Answers to dialogs are queued in prompts before the step that raises them, and
// the picker passes its result back through appState().pickedName.
class FieldRowsTest : public EditorTest {
protected:
    // Library 6: definitions whose PX order is 2, 10, 1, and ones that make no row.
    void setUpDatabase(testing_support::FixtureDb& db) override {
        // Library 8 is listed here but gets no definitions below, which gives the case of an
        // editor without rows.
        db.insert("klb", {"ID", "MC", "KMC", "XT", "PX"}, {{6, "空调", "", "1", 4}, {8, "空库", "", "1", 5}});
        // Five definitions make no row, each for its own reason: 63 has no * in LPZ, 64 lists
        // ",16," which contains a 6 but not ",6,", 65 belongs to library 7, and 66 and 67 name the
        // columns BZ and KID. The PX values 2, 10, 1 and 11 tell numeric order from text order,
        // which would put 10 before 2.
        db.insert("dylm", {"ID", "KID", "LM", "MC", "SZMC", "XS", "LPZ", "LK", "PX", "DYXS"},
                  {
                      {60, "6", "PP", "", "第二", ",6,", "*", "80", 2, "20"},
                      {61, "6", "LB", "", "第十", ",6,", "@*", "80", 10, "abc"},
                      {62, "6", "XH", "", "第一", ",XS,,6,", "*", "80", 1, ""},
                      {63, "6", "GN", "", "不在表格", ",6,", "@", "80", 3, ""},
                      {64, "6", "GZXX", "", "别的库", ",16,", "*", "80", 4, ""},
                      {65, "7", "FZ", "", "别的库号", ",6,", "*", "80", 5, ""},
                      {66, "6", "BZ", "", "备注", ",6,", "*", "80", 6, ""},
                      {67, "6", "KID", "", "库", ",6,", "*", "80", 7, ""},
                      {68, "6", "pp", "", "小写", ",6,", "*", "80", 11, ""},
                  });
    }
};

TEST_F(FieldRowsTest, OneRowPerEditorDefinitionInNumericOrder) {
    openEditor("新增", "6");
    EXPECT_EQ(fieldCaptions(), (QStringList{"第一：", "第二：", "第十：", "小写："}));
    const int n = 4;
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        // Rows are 27 apart starting at 22, so row 2 lies at 22 + 54 = 76. The label ends at 12 +
        // 72 = 84, exactly where the box begins.
        EXPECT_EQ(label(k)->geometry(), QRect(12, 22 + 27 * k, 72, 22));
        EXPECT_EQ(box(k)->geometry(), QRect(84, 22 + 27 * k, 486, 22));
        EXPECT_FALSE(box(k)->multiLine());
        EXPECT_TRUE(box(k)->isVisibleTo(editor));
        EXPECT_EQ(label(k)->parentWidget(), editor->外形框_活动);
    }
    // The tag holds the definition's ID, not the row number: PX 1 puts definition 62 first.
    EXPECT_EQ(control::tag(label(0)), "62");
    EXPECT_EQ(editor->外形框_活动->height(), 27 * n + 39);
    // The maximum is the frame height less 253: four rows give 147 - 253 = -106, so it can be
    // negative.
    EXPECT_EQ(editor->多功能条2->maximum(), 27 * n - 214);
    // The templates stay hidden.
    EXPECT_FALSE(editor->标签1->isVisibleTo(editor));
    EXPECT_FALSE(editor->编辑框1->isVisibleTo(editor));
}

TEST_F(FieldRowsTest, BoxesHigherThanTwentyPixelsTakeSeveralLines) {
    struct Case {
        QString height;
        bool multiLine;
        int boxHeight;
    };
    // The limit lies just above 20: "21" is the first whole number that switches to several lines,
    // while 20.00000005 still counts as 20. Empty and non-numeric heights fall back to a single
    // line of 22.
    for (const Case& c : {Case{"20", false, 22}, Case{"21", true, 21}, Case{"", false, 22}, Case{"abc", false, 22},
                          Case{"60", true, 60}, Case{"20.00000005", false, 22}}) {
        SCOPED_TRACE(c.height.toStdString());
        // Definition 62 is the first row, so box(0) shows the new height. The update has to come
        // before openEditor, which reads the definitions.
        testing_support::execSql(dbPath, QStringLiteral("update dylm set DYXS = '%1' where ID = 62").arg(c.height));
        openEditor("新增", "6");
        EXPECT_EQ(box(0)->multiLine(), c.multiLine);
        EXPECT_EQ(box(0)->height(), c.boxHeight);
        if (c.multiLine) {
            auto* lines = qobject_cast<QPlainTextEdit*>(box(0)->editor());
            ASSERT_TRUE(lines);
            EXPECT_EQ(lines->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        }
        // Later rows move down by the extra height of a multi-line box.
        const int extra = c.multiLine ? c.boxHeight - 22 : 0;
        // With height 60 the extra is 38 and the second row starts at 49 + 38 = 87. With 21 it is
        // -1, so the later rows move up by one pixel to 48.
        EXPECT_EQ(label(1)->y(), 49 + extra);
        EXPECT_EQ(editor->外形框_活动->height(), 27 * 4 + 39 + extra);
    }
}

TEST_F(FieldRowsTest, ALibraryWithoutDefinitionsHasNoRowsAndNothingToScroll) {
    openEditor("新增", "8");
    EXPECT_TRUE(appState().fieldLabels.isEmpty());
    // The row formula would give 39 for no rows; the frame is 44 high instead.
    EXPECT_EQ(editor->外形框_活动->height(), 44);
    EXPECT_EQ(editor->多功能条2->maximum(), 44 - 253);
    // The position stays 0 even though the maximum is -209.
    EXPECT_EQ(editor->多功能条2->position(), 0);
}

TEST_F(FieldRowsTest, UnreadableDefinitionsReportAndTheEditorStillOpens) {
    // Renaming the table makes the read of the definitions fail while the rest of the database
    // stays usable.
    testing_support::execSql(dbPath, "alter table dylm rename to dylm_old");
    prompts.answerMessage();
    openEditor("新增", "3");
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("  [dylm] \r\n")) << prompts.messages()[0].toStdString();
    EXPECT_TRUE(editor->isLoaded());
    EXPECT_TRUE(appState().fieldEditors.isEmpty());
    // A failed read gives 235, unlike the 44 of a library that simply has no definitions.
    EXPECT_EQ(editor->外形框_活动->height(), 235);
}

TEST_F(FieldRowsTest, ThePickButtonServesBrandCategoryAndModelFields) {
    QStringList kinds;
    commands::set(Command::CatalogPicker, [&kinds](const QString& kind) {
        kinds << kind;
        // The name must be empty at each call. Otherwise the 海尔 of the first pick would still be
        // there when the second one picks nothing, and would end up in the category box.
        EXPECT_EQ(appState().pickedName, "");
        appState().pickedName = kind == "1001" ? QStringLiteral("海尔") : QString();
    });
    openEditor("新增", "6");
    StyledButton* pick = editor->超级按钮_选择;
    EXPECT_TRUE(pick->isHidden());

    box(1)->setText("旧牌子");
    editor->placePickButton(box(1));  // PP
    EXPECT_FALSE(pick->isHidden());
    // 570 is the right edge of the box, 84 + 486, so the button sits directly beside it.
    EXPECT_EQ(pick->geometry(), QRect(570, box(1)->y(), 48, 22));
    EXPECT_EQ(pick->caption(), "选择");
    // The tag ties the button to definition 60, the PP row; the click works from this placement,
    // not from the focus.
    EXPECT_EQ(control::tag(pick), "60");
    pick->click();
    EXPECT_EQ(box(1)->text(), "海尔");

    // LB opens kind 1002; the picker picks nothing and the box stays.
    box(2)->setText("空调");
    editor->placePickButton(box(2));
    pick->click();
    EXPECT_EQ(box(2)->text(), "空调");
    editor->placePickButton(box(0));  // XH
    pick->click();
    EXPECT_EQ(kinds, (QStringList{"1001", "1002", "1003"}));

    // "pp" is not "PP": no button, no tag, and a click does nothing.
    editor->placePickButton(box(3));
    EXPECT_TRUE(pick->isHidden());
    EXPECT_EQ(control::tag(pick), "");
    EXPECT_EQ(pick->y(), box(3)->y());  // moved all the same
    // Calling the pick directly bypasses the hidden button. With an empty tag it must not reach
    // the picker, so the count stays at 3.
    editor->pickCatalogName();
    EXPECT_EQ(kinds.size(), 3);
}

TEST_F(FieldRowsTest, FocusOnABoxPlacesTheButton) {
    openEditor("新增", "6");
    editor->show();
    // Qt gives keyboard focus to widgets of the active window, so the editor has to be shown and
    // activated before setFocus can have its effect.
    QApplication::setActiveWindow(editor);
    box(2)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->超级按钮_选择->isHidden());
    EXPECT_EQ(editor->超级按钮_选择->y(), box(2)->y());
    // Row 3 is the "pp" definition, so moving the focus there hides the button again.
    box(3)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->超级按钮_选择->isHidden());
}

TEST_F(FieldRowsTest, WithoutAPickerThePickChangesNothing) {
    // No CatalogPicker command is registered in this test, so the click ends in one message,
    // answered here in advance.
    prompts.answerMessage();
    openEditor("新增", "6");
    box(1)->setText("原样");
    editor->placePickButton(box(1));
    editor->超级按钮_选择->click();
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(box(1)->text(), "原样");
}

TEST_F(FieldRowsTest, ALabelClickStoresTheBoxHeightForTheNextEditor) {
    openEditor("新增", "6");
    // The first click is cancelled at the input and must leave DYXS as it was.
    prompts.answerInput(false);
    QTest::mouseClick(label(0), Qt::LeftButton);
    EXPECT_EQ(read("select DYXS from dylm where ID = 62"), "");

    prompts.answerInput(true, "60").answerMessage();
    QTest::mouseClick(label(0), Qt::LeftButton);
    // Three prompts in all: the cancelled input, the accepted input and the closing message, which
    // is why the message has index 2.
    ASSERT_EQ(prompts.prompts().size(), 3);
    EXPECT_EQ(prompts.prompts()[0].text, "设置");
    EXPECT_EQ(prompts.prompts()[0].title, "设置高度");
    EXPECT_EQ(prompts.prompts()[0].file.initialFolder, "");
    EXPECT_EQ(prompts.prompts()[2].text, "下次打开设置生效！");
    EXPECT_EQ(prompts.prompts()[2].buttons, dialog::Buttons::OkInformation);
    EXPECT_EQ(read("select DYXS from dylm where ID = 62"), "60");
    EXPECT_FALSE(box(0)->multiLine());  // the open editor stays as it is

    // The right button does nothing.
    QTest::mouseClick(label(0), Qt::RightButton);

    // Opening again reads the stored 60, which makes the first box multi-line and moves the second
    // row down by 60 - 22 = 38.
    openEditor("新增", "6");
    EXPECT_TRUE(box(0)->multiLine());
    EXPECT_EQ(box(0)->height(), 60);
    EXPECT_EQ(label(1)->y(), 49 + 38);
}

TEST_F(FieldRowsTest, AFailedHeightUpdateReportsIt) {
    openEditor("新增", "6");
    // The trigger is created after the editor has opened and blocks updates alone, so the
    // definitions load normally and the failure comes from storing the height.
    testing_support::execSql(dbPath,
                             "create trigger no_height before update on dylm begin select raise(abort, 'locked'); end;");
    prompts.answerInput(true, "40").answerMessage();
    QTest::mouseClick(label(1), Qt::LeftButton);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("  [dylm] \r\n")) << prompts.messages()[0].toStdString();
    // The database's own error text closes the message, so the cause given by the trigger stays
    // visible.
    EXPECT_TRUE(prompts.messages()[0].endsWith("locked"));
}

}  // namespace
}  // namespace editor_test
