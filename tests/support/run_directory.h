#pragma once
// A temporary run directory for one test: app::runDirectory() points at it
// while the object lives. It can receive a copy of the delivered database.
// Made in the system's temporary folder, or inside a given folder (a small
// disk of the test's own, say).
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class TempRunDirectory {
public:
    TempRunDirectory();
    explicit TempRunDirectory(const QString& parent);
    ~TempRunDirectory();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const;
    // Copies the delivered qvdata.kdb into the run directory; returns its path.
    QString copyDeliveredDatabase() const;
    // Path of the delivered database built by the project.
    static QString deliveredDatabase();

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Sets the file's (or folder's) last change to seconds ago.
void setModifiedSecondsAgo(const QString& path, int seconds);

}  // namespace testing_support
