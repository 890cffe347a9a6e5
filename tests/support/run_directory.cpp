/*
 * The run directory is switched to a new temporary folder on construction and put back on
 * destruction, so objects that overlap must end in reverse order.
 */
#include "run_directory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <filesystem>

#include "platform/app_services.h"

namespace testing_support {

TempRunDirectory::TempRunDirectory() : previous_(app::runDirectory()) {
    EXPECT_TRUE(dir_.isValid());
    app::setRunDirectory(dir_.path());
}

TempRunDirectory::TempRunDirectory(const QString& parent)
    : dir_(QDir(parent).filePath(QStringLiteral("run-XXXXXX"))), previous_(app::runDirectory()) {
    EXPECT_TRUE(dir_.isValid()) << "a run directory in " << parent.toStdString();
    app::setRunDirectory(dir_.path());
}

// Runs before dir_ is destroyed, so the program no longer points at the folder when it is removed.
TempRunDirectory::~TempRunDirectory() { app::setRunDirectory(previous_); }

QString TempRunDirectory::file(const QString& name) const { return QDir(dir_.path()).filePath(name); }

QString TempRunDirectory::deliveredDatabase() { return QStringLiteral(QM_DELIVERED_DB); }

QString TempRunDirectory::copyDeliveredDatabase() const {
    const QString target = file("qvdata.kdb");
    // QFile::copy refuses to overwrite, so a second call needs the earlier copy gone.
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(deliveredDatabase(), target)) << "copy of " << QM_DELIVERED_DB;
    // The copy takes over the source's permissions; a read-only source would otherwise give a copy
    // the test cannot write to.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

void setModifiedSecondsAgo(const QString& path, int seconds) {
    namespace fs = std::filesystem;
    // With an error_code, a missing file fails the test instead of throwing.
    std::error_code error;
    fs::last_write_time(fs::path(path.toStdString()),
                        fs::file_time_type::clock::now() - std::chrono::seconds(seconds), error);
    EXPECT_FALSE(error) << path.toStdString() << ": " << error.message();
}

}  // namespace testing_support
