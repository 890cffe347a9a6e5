#include "support/held_lock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>

namespace testing_support {

HeldLock::HeldLock(const QString& path, Kind kind) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // A read lock is only taken by a statement that reads the file, and held
    // while its transaction stays open. A pending lock is what a commit keeps
    // when a reader holds the file: it changes something (undone at release)
    // and its commit is refused.
    const char* sql = kind == Kind::Read       ? "begin; select count(*) from sqlite_master;"
                      : kind == Kind::Write    ? "begin exclusive;"
                      : kind == Kind::Reserved ? "begin immediate;"
                                               : "begin immediate; create table held_lock_write (x);";
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << "cannot take the lock: " << (error ? error : "");
        sqlite3_free(error);
        return;
    }
    if (kind == Kind::Pending && sqlite3_exec(db_, "commit", nullptr, nullptr, nullptr) != SQLITE_BUSY)
        ADD_FAILURE() << "the commit was not held up by a reader: " << sqlite3_errmsg(db_);
}

HeldLock::~HeldLock() {
    if (releaser_.joinable()) releaser_.join();
    release();
}

void HeldLock::release() {
    if (!db_) return;
    sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

void HeldLock::releaseAfter(int milliseconds) {
    releaser_ = std::thread([this, milliseconds] {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        release();
    });
}

}  // namespace testing_support
