#pragma once
// Looking entries of a folder up by name, and copying a file to a new name
// without ever replacing what is there.
#include <QString>
#include <functional>

namespace file {

// Attributes of findFirst: 16 looks for folders only; 0 for files only.
inline constexpr int kFolderAttribute = 16;

// The name of the first entry that matches path: the path's last part may
// hold the wildcards "*" and "?" (matched case-sensitively); the empty text
// when nothing matches or path is empty.
QString findFirst(const QString& path, int attribute);

enum class CopyResult { Copied, TargetExists, Failed };

// Copies source to target, which must not exist yet. The bytes are written to
// a temporary file in the target's folder and renamed into place only when
// complete, so a failed copy leaves neither a partial target nor the
// temporary file behind, and an existing target is never replaced (also one
// that appears while the copy runs).
CopyResult copyToNewFile(const QString& source, const QString& target);

// Tests: a hook called after each block written while copying, with the bytes
// written so far; returning false makes the copy fail there. Empty removes it.
void setCopyProgressHook(std::function<bool(qint64 written)> hook);

}  // namespace file
