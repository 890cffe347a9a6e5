// The settings list: load at login, the stored text, and the write-back.
#include <gtest/gtest.h>

#include "app/settings_list.h"
#include "data/database.h"
#include "support/fixture_db.h"
#include "support/run_directory.h"
#include "support/scripted_prompts.h"

using testing_support::FixtureDb;
using testing_support::readBack;
using testing_support::ScriptedPrompts;
using testing_support::TempRunDirectory;

namespace {

// Checks settings kept as one text, its fields divided by a separator, in column XX1 of the xt row
// with BH '9998'. settings::load splits that text into fields, settings::compose joins the
// window's values, and settings::write stores the composed text and returns the resulting fields.
// SetUp seeds an empty settings row beside a version row, and the cases then vary the stored text,
// the row or the connection.
const QString kSep = QStringLiteral("┞");

// 24 values as the settings window hands them over.
QStringList windowValues() {
    QStringList v;
    // Field n sits at index n - 1, so index 15 is field 16. Places for which compose writes a
    // fixed text get a value here too, such as 值7 at index 6, so a case can tell that the input is
    // ignored there.
    for (int n = 1; n <= 24; ++n) v << QStringLiteral("值%1").arg(n);
    v[15] = "12";
    v[16] = "D:\\图纸\\";
    v[19] = "真";
    v[20] = "假";
    v[21] = "真";
    v[22] = "20";
    return v;
}

class SettingsListTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = run.file("qvdata.kdb");
        // The version row holds the separator as well, so reading or updating the wrong row would
        // show in the field counts or in the stored text.
        FixtureDb(path).insert("xt", {"ID", "BH", "XX1"}, {{1, "9999", "version┞row┞"}, {2, "9998", ""}});
        ASSERT_TRUE(db.open(path));
    }
    void storeSettings(const QString& text) {
        // A fatal assertion returns only from this helper; the calling test goes on after it.
        ASSERT_TRUE(db.execute("update xt set XX1 = ? where BH = '9998'", {text}));
    }
    QString stored() { return readBack(path, "select XX1 from xt where BH = '9998'"); }

    // Members are destroyed in reverse order, so db goes before run and the connection does not
    // outlive the directory object.
    TempRunDirectory run;
    ScriptedPrompts prompts;  // a box fails the test unless a case queues its answer
    QString path;
    Database db;
};

TEST_F(SettingsListTest, EmptyFieldsStayInPlace) {
    QString text;
    for (int n = 1; n <= 24; ++n) text += (n == 16 ? "13" : n == 23 ? "30" : n == 17 ? "C:\\pic\\" : "") + kSep;
    storeSettings(text);
    const QStringList s = settings::load(db);
    // The 24 stored fields plus 30 empty ones that load adds. The separator after field 24 opens
    // no 25th field.
    ASSERT_EQ(s.size(), 24 + 30);
    EXPECT_EQ(s[settings::kGridFontSize - 1], "13");
    EXPECT_EQ(s[settings::kDrawingFolder - 1], "C:\\pic\\");
    EXPECT_EQ(s[settings::kRowsPerPage - 1], "30");
    for (int i = 24; i < s.size(); ++i) EXPECT_TRUE(s[i].isEmpty());
}

TEST_F(SettingsListTest, EmptyOrMissingTextGivesThirtyEmptyFields) {
    QStringList s = settings::load(db);
    EXPECT_EQ(s, QStringList(30, QString()));

    ASSERT_TRUE(db.execute("update xt set BH = '0000' where BH = '9998'"));
    s = settings::load(db);  // no settings row: no box, every field empty
    EXPECT_EQ(s, QStringList(30, QString()));
}

TEST_F(SettingsListTest, ComposeWritesTheFixedTexts) {
    const QString text = settings::compose(windowValues());
    const QStringList fields = text.split(kSep);
    ASSERT_EQ(fields.size(), 25);  // 24 fields, each followed by the separator
    EXPECT_TRUE(fields[24].isEmpty());
    EXPECT_EQ(fields[0], "值1");
    EXPECT_EQ(fields[5], "值6");
    // Index 6 was given 值7, yet this text is stored instead; it reads like an expression but is
    // kept literally.
    EXPECT_EQ(fields[6], "机号天数编辑框.内容");
    EXPECT_EQ(fields[10], "回访问题3编辑框.内容");
    EXPECT_EQ(fields[11], "值12");
    EXPECT_EQ(fields[12], "到文本 (模糊查询选择框.选中)");
    EXPECT_EQ(fields[13], "到文本 (输入发件日期选择框.选中)");
    EXPECT_EQ(fields[14], "c");
    EXPECT_EQ(fields[15], "12");
    EXPECT_EQ(fields[16], "D:\\图纸\\");
    EXPECT_EQ(fields[17], "到文本 (起用来电选择框.选中)");
    EXPECT_EQ(fields[18], "电话线路类型列表框.取项目文本 (电话线路类型列表框.现行选中项)");
    EXPECT_EQ(fields[19], "真");
    EXPECT_EQ(fields[20], "假");
    EXPECT_EQ(fields[22], "20");
    EXPECT_EQ(fields[23], " 到文本 (受理员不选择框.选中)");
    // Values are taken as they stand, blanks included; missing ones are empty.
    EXPECT_EQ(settings::compose({" 单位 "}).split(kSep).first(), " 单位 ");
    EXPECT_EQ(settings::compose({}).count(kSep), 24);
}

TEST_F(SettingsListTest, SaveGivesExactlyTwentyFourFields) {
    bool updated = false;
    const auto replaced = settings::write(db, windowValues(), &updated);
    EXPECT_TRUE(updated);
    ASSERT_TRUE(replaced.has_value());
    // Splitting the composed text gives 25 pieces; the empty one after the last separator is not
    // part of the result.
    ASSERT_EQ(replaced->size(), 24);
    EXPECT_EQ((*replaced)[15], "12");
    EXPECT_EQ((*replaced)[22], "20");
    EXPECT_EQ(stored(), settings::compose(windowValues()));
    // The next login reads the same fields back.
    EXPECT_EQ(settings::load(db).mid(0, 24), *replaced);
    // The version row is untouched.
    EXPECT_EQ(readBack(path, "select XX1 from xt where BH = '9999'"), "version┞row┞");
}

TEST_F(SettingsListTest, SeparatorTypedIntoAFieldShiftsLaterFields) {
    QStringList v = windowValues();
    // One value now yields two fields, so each later value moves up by one index: 12 from 15 to
    // 16, 真 from 21 to 22.
    v[0] = "甲┞乙";
    const auto replaced = settings::write(db, v);
    ASSERT_TRUE(replaced.has_value());
    ASSERT_EQ(replaced->size(), 25);
    EXPECT_EQ((*replaced)[0], "甲");
    EXPECT_EQ((*replaced)[1], "乙");
    EXPECT_EQ((*replaced)[16], "12");   // the font size is read as field 17
    EXPECT_EQ((*replaced)[22], "真");   // field 22's value is read as field 23
}

TEST_F(SettingsListTest, FailedUpdateLeavesSettingsUnchanged) {
    storeSettings(settings::compose(QStringList(24, "old")));
    Database readOnly;
    ASSERT_TRUE(readOnly.open(path, false));
    prompts.answerMessage();
    // Starts as true so that a write which leaves the flag alone fails the check below.
    bool updated = true;
    EXPECT_FALSE(settings::write(readOnly, windowValues(), &updated).has_value());
    EXPECT_FALSE(updated);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().front().startsWith("  [xt] 数据更新出错啦！\r\n\r\n\r\n详细提示：\r\n\r\n"))
        << prompts.messages().front().toStdString();
    EXPECT_TRUE(prompts.messages().front().contains("readonly"));
    EXPECT_EQ(stored(), settings::compose(QStringList(24, "old")));
}

TEST_F(SettingsListTest, MissingSettingsRowIsReportedNotSilentlyLost) {
    // An UPDATE that matches no row is no error in SQL, so write has to notice the missing row
    // itself to report it.
    ASSERT_TRUE(db.execute("delete from xt where BH = '9998'"));
    prompts.answerMessage();
    bool updated = true;
    EXPECT_FALSE(settings::write(db, windowValues(), &updated).has_value());
    EXPECT_FALSE(updated);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().front().startsWith("  [xt] 数据更新出错啦！"));
}

}  // namespace
