/*
 * Works in two steps. Prepare() mounts a 1 MB tmpfs over the folder for the full-disk kind, and
 * Apply() then fills that mount or blocks new files. A non-root user gets a folder without write
 * permission, and root gets the immutable flag. Each success sets a flag, and Undo() reverses only
 * what the flags record. Every failure stores its reason through Fail() so that Unavailable() can
 * report it.
 */
#include "Unwritable.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace {
// This is the one file that fills the mount, and Undo() deletes it to give the space back.
const char* const kFiller = "filler";
}

Unwritable::Unwritable(Kind kind, const QString& folder) : kind_(kind), folder_(folder) {}

Unwritable::~Unwritable() {
    Undo();
#ifdef Q_OS_LINUX
    // Lazily: a file the test still holds open keeps the mount until it is closed.
    if (mounted_)
        umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
#endif
}

bool Unwritable::Prepare() {
#ifdef Q_OS_LINUX
    if (kind_ != FullDisk)
        return true;
    if (geteuid() != 0)
        return Fail("only root can mount a small file system to fill");
    if (mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0, "size=1m") != 0)
        return Fail("cannot mount a small file system here");
    mounted_ = true;
    return true;
#else
    return Fail("Linux only");
#endif
}

bool Unwritable::Apply() {
#ifdef Q_OS_LINUX
    if (kind_ == FullDisk) {
        if (!mounted_)
            return Fail("Prepare() first");
        QFile filler(QDir(folder_).filePath(kFiller));
        // Unbuffered, so each write goes to the file system at once and the loop sees the real
        // result instead of a buffered success.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return Fail("cannot fill the disk");
        const QByteArray block(4096, 'x');
        // Writes 4096-byte blocks until write returns 0 or -1, which on the 1 MB mount means no
        // space is left; that last failing write is the expected outcome, not an error.
        while (filler.write(block) > 0) {
        }
        return true;
    }
    // Permissions stop a non-root user, so dropping the write bit is enough; root ignores
    // permissions and needs the immutable flag instead.
    if (geteuid() != 0) {
        readOnly_ = QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
        return readOnly_ || Fail("cannot make the folder read-only");
    }
    immutable_ = SetImmutable(true);
    return immutable_ || Fail("cannot make the folder immutable on this file system");
#else
    return Fail("Linux only");
#endif
}

void Unwritable::Undo() {
    if (immutable_)
        SetImmutable(false);
    if (readOnly_)
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (mounted_)
        QFile::remove(QDir(folder_).filePath(kFiller));
    // mounted_ is left set so that the destructor still detaches the mount after Undo().
    immutable_ = readOnly_ = false;
}

bool Unwritable::Fail(const QString& why) {
    why_ = why;
    return false;
}

bool Unwritable::SetImmutable(bool on) {
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    // The current flags are read first so that only FS_IMMUTABLE_FL changes. If that read fails,
    // no set is attempted and the result is false.
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(on);
    return false;
#endif
}
