#pragma once
// Whole-file operations.
#include <QByteArray>
#include <QString>

class QTemporaryFile;

namespace file {

// True when a file (or folder) is at path.
bool exists(const QString& path);
// The whole file; an empty array when it cannot be read.
QByteArray read(const QString& path, bool* ok = nullptr);
// Writes the whole file, replacing an existing one. False when it fails; a
// failed write leaves the old file as it was.
bool write(const QString& path, const QByteArray& bytes);
// Copies source over target (an existing target is replaced). False when it
// fails; a failed copy leaves an existing target as it was.
bool copy(const QString& source, const QString& target);
bool remove(const QString& path);

// True when both paths lead (through any links) to one existing file: the
// same device and inode, whatever the names.
bool sameFile(const QString& a, const QString& b);

// The program's temporary copies: a copy being written beside the file it is
// to replace, named ".qm-copy-" + six letters + ".tmp" and locked for as long
// as its writer has it open. Opens a new one in folder; false (errno set)
// when none can be made there.
bool openTemporaryCopy(QTemporaryFile& copy, const QString& folder);
// Removes the temporary copies a copy that never finished left in folder:
// those that no program has open and that have not changed for a minute, and
// the journal files (name + "-journal", "-wal", "-shm") of copies no longer
// there that have not changed for a minute. Nothing else in the folder is
// touched.
void removeStaleTemporaryCopies(const QString& folder);

}  // namespace file
