#pragma once
// A temporary run directory for one test: app::runDirectory() points at it
// while the object lives. It can receive a copy of the delivered database.
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class TempRunDirectory {
public:
    TempRunDirectory();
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
