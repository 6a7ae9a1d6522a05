// The file access of POSIX systems (Linux): stat, open without blocking, the kernel's
// protected-links rule.
#include "platform/FileAccess.h"

#include "platform/FileAccessParts.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

FileStamp stampFrom(const struct stat& st)
{
    FileStamp s;
    s.exists = true;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::int64_t>(st.st_size);
    s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

FileRead failed(FileRead::Status status, int error)
{
    FileRead r;
    r.status = status;
    r.reason = systemErrorText(error);
    return r;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The user the kernel checks file access against (the effective user unless changed).
uid_t fileSystemUser()
{
    // An invalid id changes nothing and answers the current one.
    return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
}

// The kernel's protected-links rule: a link in a sticky folder that everyone may write to
// is followed only by its owner, or when the folder's owner owns it too.
bool ruleRefuses(const struct stat& folder, const struct stat& link)
{
    if (link.st_uid == fileSystemUser())
        return false;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return false;
    return link.st_uid != folder.st_uid;
}

// Follows `absolute` component by component as the kernel does, applying the rule to
// every link on the way. A component that does not exist ends the walk: the rest is
// taken as it stands, and creating the file reports what is wrong with it.
LinkWalk walk(const QByteArray& absolute)
{
    constexpr int kMaxLinks = 40; // as the kernel allows
    std::vector<QByteArray> todo; // components still to go, the next one last
    const auto pushPath = [&todo](const QByteArray& path) {
        const QList<QByteArray> parts = path.split('/');
        for (auto it = parts.crbegin(); it != parts.crend(); ++it)
            if (!it->isEmpty() && *it != ".")
                todo.push_back(*it);
    };
    pushPath(absolute);
    QByteArray done; // empty for the root folder
    int links = 0;
    while (!todo.empty()) {
        const QByteArray part = todo.back();
        todo.pop_back();
        if (part == "..") {
            // `done` holds no links, so going up is going up.
            done.truncate(std::max<qsizetype>(0, done.lastIndexOf('/')));
            continue;
        }
        const QByteArray next = done + '/' + part;
        struct stat st {};
        if (::lstat(next.constData(), &st) != 0) {
            done = next;
            for (; !todo.empty(); todo.pop_back())
                done += '/' + todo.back();
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            done = next;
            continue;
        }
        struct stat folder {};
        if (::stat(done.isEmpty() ? "/" : done.constData(), &folder) == 0 && ruleRefuses(folder, st))
            return {{}, next, 0};
        if (++links > kMaxLinks)
            return {{}, {}, ELOOP};
        QByteArray target(static_cast<qsizetype>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(next.constData(), target.data(), static_cast<std::size_t>(target.size()));
        if (n < 0)
            return {{}, {}, errno};
        target.truncate(n);
        if (target.startsWith('/'))
            done.clear();
        pushPath(target);
    }
    return {done.isEmpty() ? QByteArray("/") : done, {}, 0};
}

} // namespace

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString systemErrorText(SystemError error)
{
    switch (error) {
    case SystemError::FileTooLarge:
        return systemErrorText(EFBIG);
    case SystemError::NoSpace:
        return systemErrorText(ENOSPC);
    case SystemError::AccessDenied:
        break;
    }
    return systemErrorText(EACCES);
}

QString parts::decodedPath(const QByteArray& path)
{
    return QFile::decodeName(path);
}

FileStamp stampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return stampFrom(st);
}

FileKind kindOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Unreachable;
    if (S_ISREG(st.st_mode))
        return FileKind::Regular;
    if (S_ISDIR(st.st_mode))
        return FileKind::Directory;
    return FileKind::Other;
}

LinkWalk followLinks(const QString& path)
{
    return walk(QFile::encodeName(QFileInfo(path).absoluteFilePath()));
}

FileRead readRegularFile(const QString& path, std::int64_t maxBytes, std::string& bytes,
                         const std::function<void()>& between)
{
    bytes.clear();
    const QString refused = refusedLinkOnPath(path);
    if (!refused.isEmpty())
        return {FileRead::RefusedLink, refused, 0, {}};
    const QByteArray name = QFile::encodeName(path);
    // A pipe or a device is never opened when the name shows what it is; the check on the
    // opened descriptor below catches one that took the file's place meanwhile, and
    // O_NONBLOCK keeps that open from waiting for a writer.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return failed(errno == ENOENT ? FileRead::Missing : FileRead::Failed, errno);
    if (!S_ISREG(st.st_mode))
        return {FileRead::NotRegular, {}, 0, {}};
    if (st.st_size > maxBytes)
        return {FileRead::TooLarge, {}, static_cast<std::int64_t>(st.st_size), {}};

    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return failed(errno == ENOENT ? FileRead::Missing : FileRead::Failed, errno);
    const Descriptor file(fd);
    if (::fstat(fd, &st) != 0)
        return failed(FileRead::Failed, errno);
    if (!S_ISREG(st.st_mode))
        return {FileRead::NotRegular, {}, 0, {}};
    if (st.st_size > maxBytes)
        return {FileRead::TooLarge, {}, static_cast<std::int64_t>(st.st_size), {}};

    const auto readSome = [fd](char* into, std::size_t most) {
        for (;;) {
            const ssize_t n = ::read(fd, into, most);
            if (n >= 0)
                return parts::ReadStep{n, 0};
            if (errno != EINTR)
                return parts::ReadStep{0, errno};
        }
    };
    return parts::readOpenedFile(readSome, static_cast<std::int64_t>(st.st_size), maxBytes, stampFrom(st), bytes,
                                 between);
}

} // namespace platform
