// The database tool itself: the same file on every run, and an existing file
// is never overwritten.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The tool and the drawings folder the build hands it, beside the delivered file.
QString toolPath() { return QFileInfo(QStringLiteral(QM_DELIVERED_DB)).dir().filePath("tools/qm_makedb"); }
QString drawingsFolder() { return QFileInfo(QStringLiteral(QM_DELIVERED_DB)).dir().filePath("run/drawings"); }

// Yields the tool's exit code, or -1 when it cannot start, crashes or runs past 60 seconds. A
// result of 0 thus means that it ended normally and reported success.
int runTool(const QStringList& arguments) {
    QProcess process;
    process.start(toolPath(), arguments);
    if (!process.waitForFinished(60000)) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A file that cannot be opened reads as an empty array, just like an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MakeDbTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so a build without the tool reports
        // skipped tests, not failures.
        if (!QFileInfo(toolPath()).isExecutable()) GTEST_SKIP() << "tool not found at " << toolPath().toStdString();
        ASSERT_TRUE(dir_.isValid());
    }
    QTemporaryDir dir_;
};

TEST_F(MakeDbTool, BuildsTheSameFileOnEveryRun) {
    const QString first = dir_.filePath("first.kdb"), second = dir_.filePath("second.kdb");
    ASSERT_EQ(runTool({first, drawingsFolder()}), 0);
    ASSERT_EQ(runTool({second, drawingsFolder()}), 0);
    const QByteArray bytes = readAll(first);
    // Two unreadable files would compare equal below; this check rules that out.
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes, readAll(second));
    EXPECT_EQ(bytes, readAll(QStringLiteral(QM_DELIVERED_DB))) << "the delivered file is the tool's output";
}

TEST_F(MakeDbTool, RefusesToOverwriteAnExistingFile) {
    const QString target = dir_.filePath("qvdata.kdb");
    {
        // The inner scope closes the file, which writes the text out before the tool looks at it.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("user data");
    }
    EXPECT_NE(runTool({target, drawingsFolder()}), 0);
    EXPECT_EQ(readAll(target), QByteArray("user data"));
}

TEST_F(MakeDbTool, RejectsAMissingArgument) {
    const QString target = dir_.filePath("qvdata.kdb");
    // The drawings folder is left out; the refusal must also leave no file behind.
    EXPECT_NE(runTool({target}), 0);
    EXPECT_FALSE(QFileInfo::exists(target));
}

}  // namespace
