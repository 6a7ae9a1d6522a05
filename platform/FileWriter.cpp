#include "platform/FileWriter.h"

#include "platform/FileAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QByteArray randomSuffix()
{
    return QByteArray::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 36);
}

} // namespace

FileWriter::FileWriter(const QString& path, InPlace inPlace) : path_(path), inPlaceRule_(inPlace) {}

FileWriter::~FileWriter()
{
    if (fd_ >= 0)
        cancel();
}

bool FileWriter::fail(int error)
{
    setErrorString(systemErrorText(error));
    return false;
}

void FileWriter::closeDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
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
    // A new file is made as any new file of the user's (their umask applies); a replacement
    // starts private and gets the old file's group and mode before anything is in it.
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && fd_ < 0 && error == EEXIST; ++attempt) {
        temp_ = folder + "/." + name + '.' + randomSuffix();
        fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     exists ? 0600 : 0666);
        error = fd_ < 0 ? errno : 0;
    }
    if (fd_ >= 0 && exists) {
        // Only root may give a file to another owner; any user may give it one of their groups.
        const bool groupKept = ::fchown(fd_, old.st_uid, old.st_gid) == 0 ||
                               ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) == 0;
        // Not one of the user's groups: a new file cannot keep it, the file itself can.
        // Where that is not allowed, the replacement has the user's group.
        if (!groupKept && inPlaceRule_ == InPlace::Allowed) {
            const int inPlace = ::open(target_.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (inPlace >= 0) {
                ::close(fd_);
                ::unlink(temp_.constData());
                temp_.clear();
                fd_ = inPlace;
                inPlace_ = true;
            }
        }
        if (!inPlace_ && ::fchmod(fd_, old.st_mode & 07777) != 0) {
            // The mode without the bits the user may not set is still the closest.
            const int ignored = ::fchmod(fd_, old.st_mode & 0777);
            (void)ignored;
        }
    }
    if (fd_ < 0) {
        temp_.clear();
        if (!exists || (error != EACCES && error != EPERM) || inPlaceRule_ == InPlace::Never)
            return fail(error);
        // The folder takes no new files: the file itself is written, keeping everything
        // it was (see commit() for how it is kept whole when the write cannot succeed).
        fd_ = ::open(target_.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0)
            return fail(errno);
        inPlace_ = true;
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

qint64 FileWriter::readData(char*, qint64)
{
    return -1;
}

qint64 FileWriter::writeData(const char* data, qint64 size)
{
    if (inPlace_) {
        // Held until commit, so that the file is touched only once it is known to fit.
        pending_.append(data, size);
        return size;
    }
    // Kept for commit(): a writer that goes on after a failed write (the PDF engine does)
    // must not make a truncated file the file.
    if (writeError_ != 0)
        return -1;
    // Small writes (the PDF engine makes thousands of a few bytes) go out together.
    if (gathered_.size() + size > kGathered) {
        writeError_ = writeOut(gathered_.constData(), gathered_.size());
        gathered_.clear();
        if (writeError_ == 0 && size >= kGathered)
            writeError_ = writeOut(data, size);
        else if (writeError_ == 0)
            gathered_.append(data, size);
    } else {
        gathered_.append(data, size);
    }
    if (writeError_ != 0) {
        setErrorString(systemErrorText(writeError_));
        return -1;
    }
    return size;
}

int FileWriter::writeOut(const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, static_cast<std::size_t>(size - done));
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
    if (fd_ < 0)
        return false;
    int error = writeError_;
    if (error == 0)
        error = inPlace_ ? writeInPlace() : writeOut(gathered_.constData(), gathered_.size());
    gathered_.clear();
    // On disk before it replaces the old file, so that a crash leaves one or the other.
    if (error == 0 && ::fsync(fd_) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    fd_ = -1;
    if (error == 0 && !inPlace_ && ::rename(temp_.constData(), target_.constData()) != 0)
        error = errno;
    if (error != 0 && !temp_.isEmpty())
        ::unlink(temp_.constData());
    temp_.clear();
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
    if (size > 0 && ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return errno;
    touched_ = true;
    off_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd_, pending_.constData() + done, static_cast<std::size_t>(size - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    pending_ = QByteArray();
    return ::ftruncate(fd_, size) != 0 ? errno : 0;
}

void FileWriter::cancel()
{
    gathered_.clear();
    closeDescriptor();
    if (!temp_.isEmpty())
        ::unlink(temp_.constData());
    temp_.clear();
    QIODevice::close();
}

QString plantedLinkText(const QString& link)
{
    return QCoreApplication::translate("platform::FileWriter",
                                       "%1 is a link that another user placed in a folder everyone can write to. "
                                       "Such links are never followed, so that no one can turn this program's "
                                       "reading or writing onto a file of their choosing.")
        .arg(link);
}

} // namespace platform
