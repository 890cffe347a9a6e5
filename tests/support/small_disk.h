#pragma once
// A small tmpfs of its own for one test, which can be filled up so that every
// further write on it fails for lack of space, as on a full disk. Mounting
// needs root; where it fails, whyNotMounted() gives the reason to skip with.
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 256);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return mounted_; }
    QString whyNotMounted() const { return why_; }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const;
    // Takes up all the space that is left with one filler file; true when
    // the disk then refuses a further byte.
    bool fill();
    // Gives the filler's space back.
    void makeRoom();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};

}  // namespace testing_support
