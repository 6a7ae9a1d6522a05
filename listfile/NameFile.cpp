/*
 * Loads and saves name files through one shared reader, readInto(), which turns each read status
 * into an empty text or a message. A load is that read alone. A save runs the same read first,
 * stops on a message, and then writes the merged list through a FileWriter: begin, write, commit.
 */
#include "listfile/NameFile.h"

#include "listfile/TextEncoding.h"
#include "platform/FileAccess.h"
#include "platform/FileWriter.h"

namespace {

// The name a message shows: the file as the user knows it, without a leading "./".
QString shownName(const QString& path)
{
    return path.startsWith(QLatin1String("./")) ? path.mid(2) : path;
}

QString problem(const QString& path, const QString& reason)
{
    return shownName(path) + QStringLiteral(": ") + reason;
}

// The consequence closes the message, as in "Stores.txt: is a folder, not a file; not read".
QString notRegular(const QString& path, const QString& consequence)
{
    return problem(path, (platform::kindOf(path) == platform::FileKind::Directory
                              ? QStringLiteral("is a folder, not a file; ")
                              : QStringLiteral("not a regular file; ")) +
                             consequence);
}

QString plantedLink(const QString& path, const QString& consequence)
{
    return problem(path, QStringLiteral("a link that another user placed in a folder everyone can write to; ") +
                             consequence);
}

// Reads the file's names into `list`; the message when it exists and is not read.
QString readInto(const QString& path, NameList& list, const QString& consequence)
{
    std::string bytes;
    const platform::FileRead read = platform::readRegularFile(path, kMaxNameFileBytes, bytes);
    switch (read.status) {
    case platform::FileRead::Ok:
        break;
    case platform::FileRead::Missing:
        // Counts as success with `list` unchanged, so a save goes on to write a file that does not
        // exist yet.
        return {};
    case platform::FileRead::NotRegular:
        return notRegular(path, consequence);
    case platform::FileRead::TooLarge:
        return problem(path, QStringLiteral("larger than %1 MB; ").arg(kMaxNameFileBytes / (1024 * 1024)) +
                                 consequence);
    case platform::FileRead::RefusedLink:
        return plantedLink(path, consequence);
    case platform::FileRead::Failed:
        return problem(path, read.reason + QStringLiteral("; ") + consequence);
    }
    // Reached only after Ok, since the other cases return; a failed read therefore adds no names.
    list.addLines(decodeFileText(std::move(bytes)));
    return {};
}

} // namespace

QString loadNameFile(const QString& path, NameList& list)
{
    return readInto(path, list, QStringLiteral("not read"));
}

// Names taken in from the file stay in `list` even when the write then fails.
QString saveNameFile(const QString& path, NameList& list)
{
    const QString notWritten = QStringLiteral("not written");
    const QString unread = readInto(path, list, notWritten);
    if (!unread.isEmpty())
        return unread;
    platform::FileWriter file(path);
    if (!file.begin()) {
        switch (file.refusal()) {
        case platform::FileWriter::Refusal::Link:
            return plantedLink(path, notWritten);
        case platform::FileWriter::Refusal::NotRegular:
            return notRegular(path, notWritten);
        // The writer gave no special refusal, so its own error text serves below.
        case platform::FileWriter::Refusal::None:
            break;
        }
        return problem(path, file.errorString());
    }
    // Built after the read, so it holds the file's names too.
    const std::string text = list.toFileText();
    // A short write counts as a failure, like an error.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        // Copied before cancel(), so the message does not depend on what that leaves in
        // errorString().
        const QString error = file.errorString();
        file.cancel();
        return problem(path, error);
    }
    if (!file.commit())
        return problem(path, file.errorString());
    return {};
}
