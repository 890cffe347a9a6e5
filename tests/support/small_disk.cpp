/*
 * Mounts a tmpfs of a set size on a temporary folder, fills it up on request and frees the space
 * again. A failed mount leaves mounted_ false and the reason in why_. fill() then returns at once,
 * so the real disk under the folder is not filled up.
 */
#include "small_disk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testing_support {

namespace {

const char kFiller[] = ".filler";

}  // namespace

SmallDisk::SmallDisk(int kilobytes) {
    if (!dir_.isValid()) {
        why_ = QStringLiteral("no folder to mount a tmpfs on");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        // Saved at once, as the calls that build the message may change errno.
        const int error = errno;
        why_ = QStringLiteral("mounting a %1 KB tmpfs failed: %2%3")
                   .arg(kilobytes)
                   .arg(QString::fromLocal8Bit(std::strerror(error)))
                   .arg(::geteuid() == 0 ? QString() : QStringLiteral(" (the test needs root)"));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // Detached even while a file on it is still open; the folder is empty
    // again for QTemporaryDir to remove.
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

QString SmallDisk::file(const QString& name) const { return QDir(dir_.path()).filePath(name); }

bool SmallDisk::fill() {
    if (!mounted_) return false;
    const int fd = ::open(QFile::encodeName(file(kFiller)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return false;
    const QByteArray block(4096, 'f');
    bool refused = false;
    while (!refused) {
        const ssize_t n = ::write(fd, block.constData(), block.size());
        // Only ENOSPC counts as full; another error ends the loop with refused still false. A
        // short write, say 1000 of 4096 bytes, just goes round again.
        if (n < 0) refused = errno == ENOSPC;
        if (n <= 0) break;
    }
    // Whatever the last block did not take, a byte at a time.
    while (refused && ::write(fd, "f", 1) == 1) {
    }
    ::close(fd);
    struct statvfs stats {};
    return refused && ::statvfs(QFile::encodeName(dir_.path()).constData(), &stats) == 0 && stats.f_bavail == 0;
}

// fill() has closed its descriptor, so removing the file gives its blocks back.
void SmallDisk::makeRoom() { QFile::remove(file(kFiller)); }

}  // namespace testing_support
