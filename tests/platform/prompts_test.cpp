/*
 * Runs the dialog, shell and link calls against ScriptedPrompts, a double that answers from a
 * queue and records each prompt, then checks the real Qt dialogs for filter conversion and Chinese
 * captions. The double is active from its construction to its destruction, and its destructor
 * reports answers nobody asked for. Scripted answers must therefore be queued in the order in
 * which the code under test will prompt. The real file dialog blocks its caller, so it is
 * inspected from a timer.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/app_services.h"
#include "platform/dialogs.h"
#include "support/print_qt.h"
#include "support/scripted_prompts.h"

namespace {

using dialog::Button;
using dialog::Buttons;
using testing_support::ScriptedPrompts;

TEST(ScriptedPrompts, AnswersComeBackInOrderAndEveryPromptIsRecorded) {
    ScriptedPrompts prompts;
    // Seven answers of different kinds share one queue, so each must match the kind of the prompt
    // that reaches it.
    prompts.answerMessage(Button::Yes)
        .answerInput(true, QStringLiteral("新名称"))
        .answerFile(QStringLiteral("/tmp/a.qvk"))
        .answerFolder(QStringLiteral("/data/图纸"))
        .allowLink()
        .allowProgram(false)
        .answerMessage(Button::Ok);

    EXPECT_EQ(dialog::messageBox(QStringLiteral("确认真的要删除吗？"), Buttons::YesNo), Button::Yes);
    // The variable is both input and output: the scripted text replaces the old one.
    QString answer = QStringLiteral("old");
    EXPECT_TRUE(dialog::inputBox(QStringLiteral("设置"), QStringLiteral("设置高度"), QString(), answer, 4));
    EXPECT_EQ(answer, "新名称");
    dialog::FileDialog request;
    request.title = QStringLiteral("选择打开文件：");
    request.filter = QStringLiteral("备份文件|*.qvk");
    EXPECT_TRUE(dialog::open(request));
    EXPECT_EQ(request.fileName, "/tmp/a.qvk");
    EXPECT_EQ(shell::chooseFolder(QStringLiteral("选择备份路径")), "/data/图纸");
    link::open(QString());  // an empty target opens nothing and asks for no answer
    link::open(QStringLiteral("http://example.invalid/"));
    EXPECT_FALSE(shell::startProgram(QStringLiteral("update.exe")));
    EXPECT_EQ(dialog::messageBox(QStringLiteral("备份成功！")), Button::Ok);

    EXPECT_EQ(prompts.pendingAnswers(), 0u);
    // Fatal, because the lines below index into this list. The empty link left no record, which
    // puts the web link at index 4.
    ASSERT_EQ(prompts.prompts().size(), 7u);
    EXPECT_EQ(prompts.prompts()[1].mode, 4);
    // The double records the filter as the caller wrote it, before any conversion to Qt's form.
    EXPECT_EQ(prompts.prompts()[2].file.filter, "备份文件|*.qvk");
    EXPECT_EQ(prompts.prompts()[4].text, "http://example.invalid/");
    // Only the two message boxes are listed here, not the other five prompts.
    EXPECT_EQ(prompts.messages(), QStringList({QStringLiteral("确认真的要删除吗？"), QStringLiteral("备份成功！")}));
}

TEST(ScriptedPrompts, AnUnexpectedPromptFailsTheTestInsteadOfBlocking) {
    // The macro passes only if the block raises exactly one non-fatal failure containing the given
    // text. The unscripted message box must therefore also return No, or the inner check would add
    // a second failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            EXPECT_EQ(dialog::messageBox(QStringLiteral("数据连接失败！"), Buttons::YesNo), Button::No);
        },
        "unexpected message prompt");
    // The mismatched input prompt leaves the queued Ok in place. The message box after it uses
    // that answer up, so neither it nor the destructor adds a second failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            prompts.answerMessage(Button::Ok);
            QString answer;
            EXPECT_FALSE(dialog::inputBox(QStringLiteral("p"), QString(), QString(), answer));
            dialog::messageBox(QStringLiteral("x"));
        },
        "expected a message prompt, got a input prompt");
    // The failure comes from the destructor, so the double has to go out of scope inside the
    // statement.
    EXPECT_NONFATAL_FAILURE({ ScriptedPrompts prompts; prompts.answerMessage(); },
                            "never asked for");
}

TEST(ScriptedPrompts, InstallingAndRemovingTheDouble) {
    {
        ScriptedPrompts prompts;
        EXPECT_EQ(&dialog::prompts(), &prompts);
    }
    // The pointer form of dynamic_cast gives null, without throwing, when the installed object is
    // of another type.
    EXPECT_EQ(dynamic_cast<ScriptedPrompts*>(&dialog::prompts()), nullptr) << "the real dialogs are back";
}

TEST(FileFilter, PipePairsBecomeQtFilters) {
    // Names and patterns alternate between the pipes. Semicolons inside a pattern list become
    // spaces, and pairs are joined by two semicolons. A name that already shows its pattern still
    // gets the list appended, as in the second case.
    const std::pair<const char*, const char*> cases[] = {
        {"备份文件|*.qvk", "备份文件 (*.qvk)"},
        {"恢复文件(*.qvk)|*.qvk", "恢复文件(*.qvk) (*.qvk)"},
        {"*.jpg;*.bmp;*.gif|*.jpg;*.bmp;*.gif", "*.jpg;*.bmp;*.gif (*.jpg *.bmp *.gif)"},
        {"升级包|*.nnz|所有文件|*.*", "升级包 (*.nnz);;所有文件 (*.*)"},
        {"", ""},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(dialog::qtFileFilter(QString::fromUtf8(filter)), QString::fromUtf8(expected)) << filter;
}

}  // namespace

namespace {

// A button's text as the user reads it: without the mnemonic marker.
QString withoutMnemonic(QString text) {
    // The bracketed form must go first: 是(&Y) becomes 是, while dropping the ampersand first would
    // leave 是(Y).
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(QLatin1Char('&'));
    return text;
}
// A missing button reads as empty text, so the comparison fails instead of the test crashing.
QString shownText(QAbstractButton* button) { return withoutMnemonic(button ? button->text() : QString()); }
QString shownText(QLabel* label) { return withoutMnemonic(label ? label->text() : QString()); }

TEST(ChineseTranslations, StandardButtonsOfMessageAndInputBoxesReadChinese) {
    // Both translation tests install the translations themselves, so either can run alone; a
    // repeated call must succeed too.
    ASSERT_TRUE(app::installChineseTranslations());
    QMessageBox question;
    question.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(shownText(question.button(QMessageBox::Yes)), QStringLiteral("是"));
    EXPECT_EQ(shownText(question.button(QMessageBox::No)), QStringLiteral("否"));
    QMessageBox notice;
    notice.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(shownText(notice.button(QMessageBox::Ok)), QStringLiteral("确定"));
    EXPECT_EQ(shownText(notice.button(QMessageBox::Cancel)), QStringLiteral("取消"));

    QInputDialog input;
    // QInputDialog builds its child widgets only when it is first shown, so the search below would
    // find no buttons before this.
    input.show();
    const QList<QPushButton*> buttons = input.findChildren<QPushButton*>();
    QStringList captions;
    for (QPushButton* b : buttons) captions << shownText(b);
    EXPECT_TRUE(captions.contains(QStringLiteral("确定"))) << captions.join(',').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("取消"))) << captions.join(',').toStdString();
    input.hide();
}

TEST(ChineseTranslations, TheRealFileDialogReadsChineseAndShowsTheFilterOnce) {
    ASSERT_TRUE(app::installChineseTranslations());
    // The file types the dialog lists come from the MIME database in the
    // program's language.
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    EXPECT_NE(QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment(),
              QStringLiteral("plain text document"));

    QTemporaryDir folder;
    QStringList seen;
    bool found = false;
    // Reads the dialog once it is up, then cancels it.
    QTimer poll;
    // dialog::open runs its own event loop until the dialog closes, so the checks have to come
    // from a timer firing inside that loop. Ticks before the dialog is up simply return and wait
    // for the next one.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        found = true;
        // These are the object names inside Qt's own file dialog. A name that is not found adds
        // nothing to the list, which then shows up as a missing caption in the final loop.
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            if (auto* label = box->findChild<QLabel*>(QString::fromLatin1(name))) seen << shownText(label);
        // The converted filter carries the pattern twice, 恢复文件(*.qvk) (*.qvk), but the box must
        // show it once.
        if (auto* types = box->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            seen << types->currentText().trimmed();
        if (auto* buttons = box->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            for (QAbstractButton* b : buttons->buttons()) seen << shownText(b);
        // Rejecting ends the dialog's loop, and dialog::open then returns false.
        box->reject();
    });
    poll.start(20);
    dialog::FileDialog request;
    request.kind = 0;
    request.filter = QStringLiteral("恢复文件(*.qvk)|*.qvk");
    request.initialFolder = folder.path();
    EXPECT_FALSE(dialog::open(request));
    // Tells a dialog that was never seen from one with wrong captions.
    ASSERT_TRUE(found);
    for (const char* wanted : {"查找范围：", "文件名称：", "文件类型：", "恢复文件(*.qvk)", "打开", "取消"})
        EXPECT_TRUE(seen.contains(QString::fromUtf8(wanted))) << wanted << " in " << seen.join('|').toStdString();
}

}  // namespace
