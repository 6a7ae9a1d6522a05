// The safe replacement of Windows: a hidden new file beside the old one, held open without
// delete sharing while it is written (so that no other copy takes it for a leftover), made
// the file by ReplaceFileW, or MoveFileExW where there was none.
#include "platform/FileWriter.h"

#include "platform/FileAccess.h"
#include "platform/FileAccessParts.h"
#include "platform/WindowsFiles.h"

#include <algorithm>

namespace platform {
namespace {

using win::Handle;

HANDLE asHandle(std::intptr_t file)
{
    return reinterpret_cast<HANDLE>(file);
}

// The attributes a replacement takes from the file it replaces. ReplaceFileW carries them
// over itself; setting them first keeps them wherever it does not.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::int64_t nowAsUnixSeconds()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return win::unixNanoseconds(now) / 1000000000;
}

// Removes what killed saves of the file `name` left in `folder`: the program's temporary
// files for that name, regular files of this user that nothing has written for a minute
// and that no save is writing (a save holds its file open without delete sharing, so the
// open for removing it fails). Nothing else, and nothing that fails here stops the save.
void removeLeftovers(const QString& folder, const QByteArray& name)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(win::widePath(folder + QStringLiteral("/*")).c_str(), FindExInfoBasic,
                                           &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    const std::int64_t now = nowAsUnixSeconds();
    do {
        const QString entry = QString::fromWCharArray(found.cFileName);
        if (!FileWriter::isTemporaryName(entry.toUtf8(), name) ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
            continue;
        // The name itself, never what a link there leads to; the open and the removal are one
        // file, whatever takes the name meanwhile.
        const Handle file(win::openShared(folder + QLatin1Char('/') + entry, DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES,
                                          FILE_FLAG_OPEN_REPARSE_POINT));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK ||
            !GetFileInformationByHandle(file.get(), &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
            now - win::unixNanoseconds(info.ftLastWriteTime) / 1000000000 <= parts::kLeftoverAfterSeconds ||
            win::currentUser().isEmpty() || win::ownerOf(file.get()).compare(win::currentUser(), Qt::CaseInsensitive) != 0)
            continue;
        FILE_DISPOSITION_INFO dispose{};
        dispose.DeleteFile = TRUE;
        SetFileInformationByHandle(file.get(), FileDispositionInfo, &dispose, sizeof dispose);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// The bytes free on the disk of `folder` for this user; -1 when the system does not say.
std::int64_t freeBytes(const QString& folder)
{
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(win::widePath(folder + QLatin1Char('/')).c_str(), &available, nullptr, nullptr))
        return -1;
    return static_cast<std::int64_t>(available.QuadPart);
}

// Makes the written file `temp` the file `target`: replacing an old one with ReplaceFileW,
// which gives the new one the old one's security, attributes and creation time, or moving
// it into place where there was none, or where the old one's security must not come over
// (`isPrivate`). 0, or the system's reason.
DWORD replaceWith(const QString& temp, const QString& target, bool isPrivate)
{
    const std::wstring wideTemp = win::widePath(temp);
    const std::wstring wideTarget = win::widePath(target);
    const DWORD old = GetFileAttributesW(wideTarget.c_str());
    if (old == INVALID_FILE_ATTRIBUTES) {
        // Without the mark of the file being written.
        SetFileAttributesW(wideTemp.c_str(), FILE_ATTRIBUTE_NORMAL);
        return MoveFileExW(wideTemp.c_str(), wideTarget.c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : GetLastError();
    }
    // Another program may hold the old file open without delete sharing: asked first, the
    // system says so in its own words, where a failed replacement would only say that the
    // file could not be replaced.
    {
        const Handle held(win::openShared(target, DELETE, 0));
        if (!held.valid())
            return GetLastError();
    }
    SetFileAttributesW(wideTemp.c_str(), (old & kKeptAttributes) == 0 ? FILE_ATTRIBUTE_NORMAL : old & kKeptAttributes);
    if (isPrivate)
        return MoveFileExW(wideTemp.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : GetLastError();
    if (ReplaceFileW(wideTarget.c_str(), wideTemp.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr))
        return 0;
    return GetLastError() != 0 ? GetLastError() : static_cast<DWORD>(ERROR_UNABLE_TO_REMOVE_REPLACED);
}

} // namespace

FileWriter::~FileWriter()
{
    if (file_ != -1)
        cancel();
}

void FileWriter::closeDescriptor()
{
    if (file_ != -1)
        CloseHandle(asHandle(file_));
    file_ = -1;
}

void FileWriter::releaseLock()
{
    // The open file is the lock.
}

bool FileWriter::begin()
{
    const LinkWalk way = followLinks(path_);
    if (!way.refused.isEmpty()) {
        refusal_ = Refusal::Link;
        refusedLink_ = QString::fromUtf8(way.refused);
        return false;
    }
    if (way.error != 0)
        return fail(way.error);
    target_ = way.path;
    const QString target = QString::fromUtf8(target_);
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return fail(ERROR_INVALID_NAME);

    const win::Facts old = win::factsOf(target);
    if (old.kind == FileKind::Directory || old.kind == FileKind::Other) {
        refusal_ = Refusal::NotRegular;
        return false;
    }
    if (old.kind == FileKind::Unreachable)
        return fail(static_cast<int>(old.error));
    const bool exists = old.kind == FileKind::Regular;
    // Windows neither replaces nor removes a read-only file: said before anything is written.
    if (exists && (old.attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return fail(ERROR_ACCESS_DENIED);
    const QString folder = target.left(slash);
    const QByteArray name = target.mid(slash + 1).toUtf8();
    removeLeftovers(folder, name);

    // A new file gets the security a new file in the folder gets; a replacement gets the old
    // file's from ReplaceFileW; a private one a list that lets the user alone in, from the
    // start.
    win::PrivateSecurity privateSecurity(false);
    if (private_ && privateSecurity.error() != 0)
        return fail(static_cast<int>(privateSecurity.error()));
    DWORD error = ERROR_FILE_EXISTS;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE &&
                          (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
         ++attempt) {
        temp_ = folder.toUtf8() + "/." + name + '.' + parts::temporarySuffix();
        // Others may read it, never write it or take it away while it is written.
        file = CreateFileW(win::widePath(QString::fromUtf8(temp_)).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                           private_ ? privateSecurity.attributes() : nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    }
    if (file == INVALID_HANDLE_VALUE) {
        temp_.clear();
        if (!exists || error != ERROR_ACCESS_DENIED || inPlaceRule_ == InPlace::Never)
            return fail(static_cast<int>(error));
        // The folder takes no new files: the file itself is written, keeping everything it
        // was (see writeInPlace() for how it is kept whole when the write cannot succeed).
        file = CreateFileW(win::widePath(target).c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return fail(static_cast<int>(GetLastError()));
        inPlace_ = true;
    }
    file_ = reinterpret_cast<std::intptr_t>(file);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

int FileWriter::writeOut(const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const auto piece = static_cast<DWORD>(std::min<qint64>(size - done, qint64{1} << 30));
        DWORD written = 0;
        if (!WriteFile(asHandle(file_), data + done, piece, &written, nullptr))
            return static_cast<int>(GetLastError());
        if (written == 0)
            return ERROR_DISK_FULL;
        done += written;
    }
    return 0;
}

bool FileWriter::commit()
{
    if (file_ == -1)
        return false;
    DWORD error = static_cast<DWORD>(writeError_);
    if (error == 0)
        error = static_cast<DWORD>(inPlace_ ? writeInPlace() : writeOut(gathered_.constData(), gathered_.size()));
    gathered_.clear();
    // On disk before it replaces the old file, so that a crash leaves one or the other.
    if (error == 0 && !FlushFileBuffers(asHandle(file_)))
        error = GetLastError();
    if (!CloseHandle(asHandle(file_)) && error == 0)
        error = GetLastError();
    file_ = -1;
    if (error == 0 && !inPlace_)
        error = replaceWith(QString::fromUtf8(temp_), QString::fromUtf8(target_), private_);
    if (error != 0 && !temp_.isEmpty())
        DeleteFileW(win::widePath(QString::fromUtf8(temp_)).c_str());
    temp_.clear();
    QIODevice::close();
    return error == 0 || fail(static_cast<int>(error));
}

int FileWriter::writeInPlace()
{
    const auto size = static_cast<std::int64_t>(pending_.size());
    // What would stop the write half way is found out before the file is touched: the room
    // on the disk for what the new content needs beyond the old.
    LARGE_INTEGER old{};
    if (!GetFileSizeEx(asHandle(file_), &old))
        return static_cast<int>(GetLastError());
    const QString target = QString::fromUtf8(target_);
    const std::int64_t room = freeBytes(target.left(target.lastIndexOf(QLatin1Char('/'))));
    if (room >= 0 && size - old.QuadPart > room)
        return ERROR_DISK_FULL;
    touched_ = true;
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(asHandle(file_), start, nullptr, FILE_BEGIN))
        return static_cast<int>(GetLastError());
    if (const int error = writeOut(pending_.constData(), size))
        return error;
    pending_ = QByteArray();
    return SetEndOfFile(asHandle(file_)) ? 0 : static_cast<int>(GetLastError());
}

void FileWriter::cancel()
{
    gathered_.clear();
    closeDescriptor();
    if (!temp_.isEmpty())
        DeleteFileW(win::widePath(QString::fromUtf8(temp_)).c_str());
    temp_.clear();
    QIODevice::close();
}

} // namespace platform
