#pragma once
// Copies that never leave a partial or mixed file behind: the copy is written
// to one of the program's temporary copies (platform/files.h) in the target's
// folder, flushed to disk and renamed over the target only when it is
// complete. On any failure the temporary file is removed, an existing target
// stays as it was, and the reason comes back as a text for the user.
#include <QString>
#include <functional>

class Database;

namespace maintenance {

struct StagedCopy {
    QString path;    // the complete, flushed copy beside the target; "" when none
    QString reason;  // why the copy failed
    bool ok() const { return !path.isEmpty(); }
};

// Writes a complete copy of source into a new temporary file in folder and
// flushes it to disk. permissionsFrom (when it names a file) gives the copy's
// permissions, else the source's are used.
StagedCopy stageCopy(const QString& source, const QString& folder, const QString& permissionsFrom = QString());
// Writes a copy of the database open on source into a new temporary file in
// folder, like stageCopy: the whole database at one moment, what its
// write-ahead log holds included, taken by SQLite's online backup while a
// read transaction on source keeps that moment. The copy is a rollback-journal
// database (whatever the source's journal mode) and has passed the integrity
// check on a connection of its own before it is flushed and handed back. A
// source that another program holds locked is waited for up to source's busy
// timeout. No transaction may be open on source.
StagedCopy stageDatabaseCopy(Database& source, const QString& folder, const QString& permissionsFrom = QString());
// Renames a staged copy over target and flushes the folder; false with the
// reason when the rename fails (the staged copy is then removed).
bool commitStagedCopy(const StagedCopy& staged, const QString& target, QString* reason);
// Removes a staged copy that is not going to be used.
void discardStagedCopy(const StagedCopy& staged);

// Removes the journal files SQLite may keep beside a database (-journal,
// -wal, -shm); false when one is there and cannot be removed.
bool removeJournals(const QString& databaseFile);

// stageDatabaseCopy into target's folder then commitStagedCopy.
bool copyDatabaseSafely(Database& source, const QString& target, QString* reason);

// Tests: called with the bytes written so far after every chunk of a copy
// (once, with the whole size, for a database copy); returning true makes that
// write fail as a full disk would. An empty function removes the fault.
void setCopyFaultForTesting(std::function<bool(qint64 written)> fault);

}  // namespace maintenance
