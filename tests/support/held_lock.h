#pragma once
// Another program holding the database file: a second SQLite connection of
// its own that takes a read lock (an open read transaction) or a write lock
// (an exclusive transaction) and keeps it until released, or for a while on a
// thread of its own so that the program can wait it out.
#include <QString>

#include <thread>

struct sqlite3;

namespace testing_support {

class HeldLock {
public:
    enum class Kind {
        Read,   // begin; select ... : the file cannot be committed to
        Write,  // begin exclusive: the file can be neither read nor written
        // begin immediate, as a writer inside its transaction: the file can
        // be read but not written.
        Reserved,
        // A write whose commit waits for a reader to go: no new reader gets
        // in, while a reader already inside goes on reading. Needs a reader
        // inside when it is taken (else the commit would simply go through).
        Pending,
    };
    // Takes the lock now; a failure fails the test.
    HeldLock(const QString& path, Kind kind);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    // Ends the transaction and closes the connection.
    void release();
    // Releases the lock from a thread of its own after milliseconds.
    void releaseAfter(int milliseconds);

private:
    sqlite3* db_ = nullptr;
    std::thread releaser_;
};

}  // namespace testing_support
