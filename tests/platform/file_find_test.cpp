// Looking folders up by name and copying a file without replacing anything.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/file_find.h"
#include "platform/files.h"

namespace {

TEST(FindFirst, FindsFoldersOnlyWithTheFolderAttribute) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("图纸")));
    ASSERT_TRUE(file::write(dir.filePath(QStringLiteral("a.jpg")), "x"));
    // An expected QString() stands for no match, since it compares equal to an empty result.
    struct Case { QString path; int attribute; QString expected; };
    // A match gives back the entry's name without its folder. Without a wildcard the whole name
    // has to fit, so "图" does not find "图纸". Patterns respect case: "*.JPG" misses a.jpg.
    const QList<Case> cases{
        {dir.filePath(QStringLiteral("图纸")), file::kFolderAttribute, QStringLiteral("图纸")},
        {dir.filePath(QStringLiteral("图纸/")), file::kFolderAttribute, QString()},  // not a name
        {dir.filePath(QStringLiteral("图")), file::kFolderAttribute, QString()},
        {dir.filePath(QStringLiteral("a.jpg")), file::kFolderAttribute, QString()},  // a file is no folder
        {dir.filePath(QStringLiteral("a.jpg")), 0, QStringLiteral("a.jpg")},
        {dir.filePath(QStringLiteral("图*")), file::kFolderAttribute, QStringLiteral("图纸")},
        {dir.filePath(QStringLiteral("*.jpg")), 0, QStringLiteral("a.jpg")},
        {dir.filePath(QStringLiteral("*.JPG")), 0, QString()},
        {dir.filePath(QStringLiteral("missing/图纸")), file::kFolderAttribute, QString()},
        {QString(), file::kFolderAttribute, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file::findFirst(c.path, c.attribute), c.expected) << c.path.toStdString();
}

class CopyToNewFile : public ::testing::Test {
protected:
    // The hook is set through a free function and outlives the test object. Clearing it here keeps
    // it out of later tests even when an ASSERT ends a test early.
    void TearDown() override { file::setCopyProgressHook({}); }
    // Hidden entries are listed too, so that a leftover temporary file with a leading dot would
    // show up.
    QStringList entries(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir;
};

TEST_F(CopyToNewFile, CopiesWholeAndNeverReplaces) {
    // 3 MiB plus 3 bytes is an odd length, so a copy in even-sized blocks ends with a short one,
    // and a lost tail would show in the comparison.
    const QByteArray bytes = QByteArray(3 << 20, 'p') + "end";
    ASSERT_TRUE(file::write(dir.filePath("source.jpg"), bytes));
    ASSERT_TRUE(QDir(dir.path()).mkdir("目标"));
    const QString target = dir.filePath("目标/source.jpg");

    EXPECT_EQ(file::copyToNewFile(dir.filePath("source.jpg"), target), file::CopyResult::Copied);
    EXPECT_EQ(file::read(target), bytes);
    EXPECT_EQ(entries(dir.filePath("目标")), QStringList{"source.jpg"});

    ASSERT_TRUE(file::write(dir.filePath("other.jpg"), "other"));
    EXPECT_EQ(file::copyToNewFile(dir.filePath("other.jpg"), target), file::CopyResult::TargetExists);
    // The result code alone would not prove this, as opening the target for writing could already
    // have emptied it.
    EXPECT_EQ(file::read(target), bytes);
}

TEST_F(CopyToNewFile, AFailedCopyLeavesNothingBehind) {
    ASSERT_TRUE(file::write(dir.filePath("source.jpg"), QByteArray(3 << 20, 'p')));
    ASSERT_TRUE(QDir(dir.path()).mkdir("目标"));
    const QString target = dir.filePath("目标/source.jpg");

    // Fails after the first block has been written.
    file::setCopyProgressHook([](qint64 written) { return written < (1 << 20); });
    EXPECT_EQ(file::copyToNewFile(dir.filePath("source.jpg"), target), file::CopyResult::Failed);
    EXPECT_TRUE(entries(dir.filePath("目标")).isEmpty());
    // With the hook still set, the cases below could fail because of it and not for their own
    // reasons.
    file::setCopyProgressHook({});

    // A source that is missing or no file, a folder that is missing.
    EXPECT_EQ(file::copyToNewFile(dir.filePath("missing.jpg"), target), file::CopyResult::Failed);
    EXPECT_EQ(file::copyToNewFile(dir.filePath("目标"), target), file::CopyResult::Failed);
    EXPECT_EQ(file::copyToNewFile(dir.filePath("source.jpg"), dir.filePath("nowhere/a.jpg")),
              file::CopyResult::Failed);
    EXPECT_TRUE(entries(dir.filePath("目标")).isEmpty());
}

}  // namespace
