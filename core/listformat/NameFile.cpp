/*
 * Loads and saves a list of names, turning each failure into a message for the caller. Both entry
 * points read through readInto(), differing only in the Undone value its messages carry. An empty
 * result means success, and saving goes on to write only after one.
 */
#include "core/listformat/NameFile.h"

#include "core/listformat/FileProblems.h"
#include "core/listformat/TextEncoding.h"
#include "platform/FileAccess.h"
#include "platform/FileWriter.h"

namespace {

// Reads the file's names into `list`; the message when it exists and is not read.
QString readInto(const QString& path, NameList& list, Undone undone)
{
    std::string bytes;
    const platform::FileRead read = platform::readRegularFile(path, kMaxNameFileBytes, bytes);
    switch (read.status) {
    case platform::FileRead::Ok:
        break;
    // Counts as an empty file: loading succeeds with the list unchanged, and saving goes on to
    // write the path.
    case platform::FileRead::Missing:
        return {};
    case platform::FileRead::NotRegular:
        return notRegularText(path, undone);
    case platform::FileRead::TooLarge:
        return tooLargeText(path, kMaxNameFileBytes, undone);
    case platform::FileRead::RefusedLink:
        return plantedLinkText(path, undone);
    case platform::FileRead::Failed:
        return unreadableText(path, read.reason, undone);
    }
    list.addLines(decodeFileText(std::move(bytes)));
    return {};
}

} // namespace

QString loadNameFile(const QString& path, NameList& list)
{
    return readInto(path, list, Undone::NotRead);
}

QString saveNameFile(const QString& path, NameList& list)
{
    // The list keeps the names taken in here even when the write below fails.
    const QString unread = readInto(path, list, Undone::NotWritten);
    if (!unread.isEmpty())
        return unread;
    platform::FileWriter file(path);
    if (!file.begin()) {
        switch (file.refusal()) {
        case platform::FileWriter::Refusal::Link:
            return plantedLinkText(path, Undone::NotWritten);
        case platform::FileWriter::Refusal::NotRegular:
            return notRegularText(path, Undone::NotWritten);
        // begin() failed for a reason other than the path's kind, so the error text below explains
        // it.
        case platform::FileWriter::Refusal::None:
            break;
        }
        return writeFailedText(path, file.errorString());
    }
    const std::string text = list.toFileText();
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        // Copied before cancel(), so the message tells of the write that failed, whatever cancel()
        // does to the error.
        const QString error = file.errorString();
        file.cancel();
        return writeFailedText(path, error);
    }
    if (!file.commit())
        return writeFailedText(path, file.errorString());
    return {};
}
