// The safe replacement of POSIX systems (Linux): a new file beside the old one, given its
// group and mode, renamed over it; OFD locks keep another copy from taking it for a leftover.
#include "platform/FileWriter.h"

#include "platform/FileAccess.h"
#include "platform/FileAccessParts.h"

#include <QFile>

#include <cerrno>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Opens the file `entry` of the folder `dir` and takes a read lock on it, which a save
// writing it prevents (see begin()): -1 with `busy` set when it is being written, or when
// it is no longer the file `seen`; otherwise its descriptor, to be closed after the file
// is removed (without the lock where the file system takes none: then its age decides),
// or -1 when it cannot be opened.
int lockIdle(int dir, const char* entry, const struct stat& seen, bool& busy)
{
    busy = false;
    const int fd = ::openat(dir, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat now {};
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (::fstat(fd, &now) != 0 || now.st_dev != seen.st_dev || now.st_ino != seen.st_ino) {
        busy = true;
    } else if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        busy = errno == EAGAIN || errno == EACCES;
    }
    if (busy) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes what killed saves of the file `name` left in `folder`: the program's temporary
// files for that name, regular files of this user that nothing has written for a minute
// and that no save is writing. Nothing else, and nothing that fails here stops the save.
void removeLeftovers(const QByteArray& folder, const QByteArray& name)
{
    const int dirFd = ::open(folder.isEmpty() ? "/" : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    // The user whose files this thread makes: an invalid id asks without changing it.
    const auto user = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    while (const dirent* e = ::readdir(dir)) {
        if (!FileWriter::isTemporaryName(QByteArrayView(e->d_name), name))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != user || now.tv_sec - st.st_mtim.tv_sec <= parts::kLeftoverAfterSeconds)
            continue;
        bool busy = false;
        const int locked = lockIdle(dirFd, e->d_name, st, busy);
        if (busy)
            continue;
        // Still the same file under that name.
        struct stat again {};
        if (::fstatat(dirFd, e->d_name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_dev == st.st_dev &&
            again.st_ino == st.st_ino)
            ::unlinkat(dirFd, e->d_name, 0);
        if (locked >= 0)
            ::close(locked);
    }
    ::closedir(dir);
}

} // namespace

FileWriter::~FileWriter()
{
    if (file_ >= 0)
        cancel();
    releaseLock();
}

void FileWriter::closeDescriptor()
{
    if (file_ >= 0)
        ::close(file_);
    file_ = -1;
}

void FileWriter::releaseLock()
{
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
}

bool FileWriter::begin()
{
    const LinkWalk way = followLinks(path_);
    if (!way.refused.isEmpty()) {
        refusal_ = Refusal::Link;
        refusedLink_ = QFile::decodeName(way.refused);
        return false;
    }
    if (way.error != 0)
        return fail(way.error);
    target_ = way.path;

    struct stat old {};
    const bool exists = ::lstat(target_.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        refusal_ = Refusal::NotRegular;
        return false;
    }
    const qsizetype slash = target_.lastIndexOf('/');
    const QByteArray folder = target_.left(slash);
    const QByteArray name = target_.mid(slash + 1);
    removeLeftovers(folder, name);
    // A new file is made as any new file of the user's (their umask applies); a replacement
    // starts private and gets the old file's group and mode before anything is in it.
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && file_ < 0 && error == EEXIST; ++attempt) {
        temp_ = folder + "/." + name + '.' + parts::temporarySuffix();
        file_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     exists || private_ ? 0600 : 0666);
        error = file_ < 0 ? errno : 0;
    }
    // A umask may take the owner's own bits away too.
    if (file_ >= 0 && private_ && ::fchmod(file_, 0600) != 0) {
        error = errno;
        ::close(file_);
        ::unlink(temp_.constData());
        file_ = -1;
    }
    if (file_ >= 0) {
        // Locked until it has been renamed or removed, so that another copy of the program
        // never takes it for a leftover; where the file system has no such locks, its age
        // still tells. A second descriptor keeps the lock once the file is closed.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(file_, F_OFD_SETLK, &lock) == 0)
            lock_ = ::fcntl(file_, F_DUPFD_CLOEXEC, 0);
    }
    if (file_ >= 0 && exists) {
        // Only root may give a file to another owner; any user may give it one of their groups.
        const bool groupKept = ::fchown(file_, old.st_uid, old.st_gid) == 0 ||
                               ::fchown(file_, static_cast<uid_t>(-1), old.st_gid) == 0;
        // Not one of the user's groups: a new file cannot keep it, the file itself can.
        // Where that is not allowed, the replacement has the user's group.
        if (!groupKept && inPlaceRule_ == InPlace::Allowed) {
            const int inPlace = ::open(target_.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (inPlace >= 0) {
                ::close(file_);
                ::unlink(temp_.constData());
                temp_.clear();
                releaseLock();
                file_ = inPlace;
                inPlace_ = true;
            }
        }
        if (!inPlace_ && !private_ && ::fchmod(file_, old.st_mode & 07777) != 0) {
            // The mode without the bits the user may not set is still the closest.
            const int ignored = ::fchmod(file_, old.st_mode & 0777);
            (void)ignored;
        }
    }
    if (file_ < 0) {
        temp_.clear();
        if (!exists || (error != EACCES && error != EPERM) || inPlaceRule_ == InPlace::Never)
            return fail(error);
        // The folder takes no new files: the file itself is written, keeping everything
        // it was (see commit() for how it is kept whole when the write cannot succeed).
        file_ = ::open(target_.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file_ < 0)
            return fail(errno);
        inPlace_ = true;
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

int FileWriter::writeOut(const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(file_, data + done, static_cast<std::size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

bool FileWriter::commit()
{
    if (file_ < 0)
        return false;
    int error = writeError_;
    if (error == 0)
        error = inPlace_ ? writeInPlace() : writeOut(gathered_.constData(), gathered_.size());
    gathered_.clear();
    // On disk before it replaces the old file, so that a crash leaves one or the other.
    if (error == 0 && ::fsync(file_) != 0 && errno != EINVAL)
        error = errno;
    if (::close(file_) != 0 && error == 0)
        error = errno;
    file_ = -1;
    if (error == 0 && !inPlace_ && ::rename(temp_.constData(), target_.constData()) != 0)
        error = errno;
    if (error != 0 && !temp_.isEmpty())
        ::unlink(temp_.constData());
    temp_.clear();
    releaseLock();
    QIODevice::close();
    return error == 0 || fail(error);
}

int FileWriter::writeInPlace()
{
    const auto size = static_cast<off_t>(pending_.size());
    // What would stop the write half way is found out before the file is touched: the
    // file size limit, and the room on the disk (reserved without changing the file).
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur)
        return EFBIG;
    if (size > 0 && ::fallocate(file_, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return errno;
    touched_ = true;
    off_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(file_, pending_.constData() + done, static_cast<std::size_t>(size - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    pending_ = QByteArray();
    return ::ftruncate(file_, size) != 0 ? errno : 0;
}

void FileWriter::cancel()
{
    gathered_.clear();
    closeDescriptor();
    if (!temp_.isEmpty())
        ::unlink(temp_.constData());
    temp_.clear();
    releaseLock();
    QIODevice::close();
}

} // namespace platform
