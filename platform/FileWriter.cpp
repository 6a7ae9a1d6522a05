#include "platform/FileWriter.h"

#include "platform/FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QByteArray randomSuffix()
{
    return QByteArray::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 36);
}

} // namespace

FileWriter::FileWriter(const QString& path) : path_(path) {}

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
        if (::fchown(fd_, old.st_uid, old.st_gid) != 0 && ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Not one of the user's groups: a new file cannot keep it, the file itself can.
            const int inPlace = ::open(target_.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (inPlace >= 0) {
                ::close(fd_);
                ::unlink(temp_.constData());
                temp_.clear();
                fd_ = inPlace;
                inPlace_ = true;
                if (::ftruncate(fd_, 0) != 0) {
                    error = errno;
                    closeDescriptor();
                    return fail(error);
                }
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
        if (!exists || (error != EACCES && error != EPERM))
            return fail(error);
        // The folder takes no new files: the file itself is written, keeping everything
        // it was, at the risk of leaving it incomplete should the write fail.
        fd_ = ::open(target_.constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, static_cast<std::size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            setErrorString(systemErrorText(n < 0 ? errno : ENOSPC));
            return -1;
        }
        done += n;
    }
    return done;
}

bool FileWriter::commit()
{
    if (fd_ < 0)
        return false;
    // On disk before it replaces the old file, so that a crash leaves one or the other.
    int error = ::fsync(fd_) != 0 && errno != EINVAL ? errno : 0;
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

void FileWriter::cancel()
{
    closeDescriptor();
    if (!temp_.isEmpty())
        ::unlink(temp_.constData());
    temp_.clear();
    QIODevice::close();
}

} // namespace platform
