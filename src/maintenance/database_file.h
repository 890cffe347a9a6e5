#pragma once
// The three commands that look after qvdata.kdb in the run directory:
// backup to a *.qvk file, restore from one, and compaction in place.
#include <QString>

namespace dialog {
struct FileDialog;
}

namespace maintenance {

// The format stamp a backup's first xt record must carry in bulid.
inline const QString kFormatStamp = QStringLiteral("090510");

// "备份数据": asks for the backup file and writes an exact copy of the
// database there ("备份成功！"), or says "备份失败！" with the reason.
void backUpDatabase();
// "恢复数据": restore password, backup file, checks, then replaces qvdata.kdb
// and ends the program.
void restoreDatabase();
// "压缩数据库": VACUUM of the open database; nothing is shown.
void compactDatabase();

// The file dialog both commands set up before use (kind and filter); its
// title, folder and last file name carry over from one use to the next.
dialog::FileDialog& databaseFileDialog();

// The chosen backup name with ".qvk" added when it has no extension.
QString withBackupExtension(const QString& path);

enum class BackupCheck {
    Usable,
    NotADatabase,  // does not open, fails its integrity check, lacks a table or
                   // column the program reads, or holds a view, trigger or
                   // virtual table
    WrongStamp,    // the first xt record's bulid is not the stamp, or xt is empty
};
// Checks a backup file without writing to it: read-only, without trusting
// its schema, an integrity check, its tables, then the stamp of its first xt
// record. Nothing in the file runs, so the check ends whatever the file holds.
BackupCheck checkBackupFile(const QString& path);

}  // namespace maintenance
