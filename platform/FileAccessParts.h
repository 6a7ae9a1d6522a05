#pragma once
// What the POSIX and the Windows forms of the file code share (FileAccess, FileWriter,
// StateFolder): the rules that do not depend on the system, and the few calls each form
// makes its own way. Inside platform/ only; no system header.

#include "platform/FileAccess.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::parts {

// A path of a LinkWalk as text.
QString decodedPath(const QByteArray& path);

// The words for an error number the system has none for.
QString unknownErrorText(int error);

// The temporary file of a save is ".<name>." and this: "slm-" and ten random characters
// of 0-9 a-z.
QByteArray temporarySuffix();
// A temporary file is left over once nothing has written it for this long: a save writes
// its file continuously, and the rename that ends it takes the name away.
constexpr std::int64_t kLeftoverAfterSeconds = 60;

// Makes the folder `path` (its parent is there), the user's alone; 0 when it is there now,
// else the system's reason.
int makeOwnFolder(const QString& path);
// The reason a name that should be a folder is something else.
int notAFolderError();
// Removes the file (or link) `path` itself; true when it is gone.
bool removeName(const QString& path);

// One read of the system: the bytes it gave (0 at the end of the file), or its reason.
struct ReadStep {
    std::int64_t count = 0;
    int error = 0;
};

// Reads the opened regular file that said it holds `size` bytes (at most `maxBytes`) into
// `bytes` through `readSome(char* into, std::size_t most)`, which gives a ReadStep.
// One buffer of the file's size. A file that grows while it is read is read on through a
// small chunk, up to the bound, so that the usual unchanged file needs no second, larger
// buffer just to find its end; one that shrinks ends where it ends. The buffer's memory is
// taken up a piece at a time as it is read into, with `between` called after each piece.
template <typename ReadSome>
FileRead readOpenedFile(ReadSome&& readSome, std::int64_t size, std::int64_t maxBytes, const FileStamp& stamp,
                        std::string& bytes, const std::function<void()>& between)
{
    std::size_t used = 0;
    const auto wanted = static_cast<std::size_t>(size);
    bytes.reserve(wanted);
    for (;;) {
        ReadStep step;
        if (used < wanted) {
            constexpr std::size_t kPiece = 4 * 1024 * 1024;
            const std::size_t piece = std::min(wanted - used, kPiece);
            bytes.resize(used + piece);
            step = readSome(bytes.data() + used, piece);
            used += step.count > 0 ? static_cast<std::size_t>(step.count) : 0;
            bytes.resize(used);
            if (step.count > 0 && between)
                between();
        } else {
            char chunk[65536];
            step = readSome(chunk, sizeof chunk);
            if (step.count > 0) {
                if (static_cast<std::int64_t>(used) + step.count > maxBytes) {
                    bytes.clear();
                    bytes.shrink_to_fit();
                    return {FileRead::TooLarge, {}, static_cast<std::int64_t>(used) + step.count, {}};
                }
                bytes.append(chunk, static_cast<std::size_t>(step.count));
                used = bytes.size();
            }
        }
        if (step.count > 0)
            continue;
        if (step.error == 0)
            break;
        bytes.clear();
        bytes.shrink_to_fit();
        FileRead r;
        r.status = FileRead::Failed;
        r.reason = systemErrorText(step.error);
        return r;
    }
    bytes.resize(used);
    FileRead r;
    r.status = FileRead::Ok;
    r.size = static_cast<std::int64_t>(used);
    r.stamp = stamp;
    return r;
}

} // namespace platform::parts
