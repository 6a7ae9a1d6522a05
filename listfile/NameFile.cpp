#include "listfile/NameFile.h"

#include "listfile/TextEncoding.h"
#include "platform/FileAccess.h"
#include "platform/FileWriter.h"

#include <QCoreApplication>

namespace {

// What was not done with a name file that has a problem: read or written.
enum class Undone { NotRead, NotWritten };

// The name a message shows: the file as the user knows it, without a leading "./".
QString shownName(const QString& path)
{
    return path.startsWith(QLatin1String("./")) ? path.mid(2) : path;
}

QString translated(const char* text) { return QCoreApplication::translate("NameFile", text); }

// "Stores.txt: <what is wrong>; not read" as one text in the user's language, with the
// file's name for %1 and `detail` for %2.
QString problem(const QString& path, const char* notRead, const char* notWritten, Undone undone,
                const QString& detail = {})
{
    const QString text = translated(undone == Undone::NotRead ? notRead : notWritten);
    return detail.isNull() ? text.arg(shownName(path)) : text.arg(shownName(path), detail);
}

QString notRegular(const QString& path, Undone undone)
{
    return platform::kindOf(path) == platform::FileKind::Directory
               ? problem(path, QT_TRANSLATE_NOOP("NameFile", "%1: is a folder, not a file; not read"),
                         QT_TRANSLATE_NOOP("NameFile", "%1: is a folder, not a file; not written"), undone)
               : problem(path, QT_TRANSLATE_NOOP("NameFile", "%1: not a regular file; not read"),
                         QT_TRANSLATE_NOOP("NameFile", "%1: not a regular file; not written"), undone);
}

QString plantedLink(const QString& path, Undone undone)
{
    return problem(
        path,
        QT_TRANSLATE_NOOP("NameFile", "%1: a link that another user placed in a folder everyone can write to; not read"),
        QT_TRANSLATE_NOOP("NameFile",
                          "%1: a link that another user placed in a folder everyone can write to; not written"),
        undone);
}

// Reads the file's names into `list`; the message when it exists and is not read.
QString readInto(const QString& path, NameList& list, Undone undone)
{
    std::string bytes;
    const platform::FileRead read = platform::readRegularFile(path, kMaxNameFileBytes, bytes);
    switch (read.status) {
    case platform::FileRead::Ok:
        break;
    case platform::FileRead::Missing:
        return {};
    case platform::FileRead::NotRegular:
        return notRegular(path, undone);
    case platform::FileRead::TooLarge:
        return problem(path, QT_TRANSLATE_NOOP("NameFile", "%1: larger than %2 MB; not read"),
                       QT_TRANSLATE_NOOP("NameFile", "%1: larger than %2 MB; not written"), undone,
                       QString::number(kMaxNameFileBytes / (1024 * 1024)));
    case platform::FileRead::RefusedLink:
        return plantedLink(path, undone);
    case platform::FileRead::Failed:
        return problem(path, QT_TRANSLATE_NOOP("NameFile", "%1: %2; not read"),
                       QT_TRANSLATE_NOOP("NameFile", "%1: %2; not written"), undone, read.reason);
    }
    list.addLines(decodeFileText(std::move(bytes)));
    return {};
}

// A failure to write the file, with the system's reason.
QString notWritten(const QString& path, const QString& reason)
{
    return translated(QT_TRANSLATE_NOOP("NameFile", "%1: %2")).arg(shownName(path), reason);
}

} // namespace

QString loadNameFile(const QString& path, NameList& list)
{
    return readInto(path, list, Undone::NotRead);
}

QString saveNameFile(const QString& path, NameList& list)
{
    const QString unread = readInto(path, list, Undone::NotWritten);
    if (!unread.isEmpty())
        return unread;
    platform::FileWriter file(path);
    if (!file.begin()) {
        switch (file.refusal()) {
        case platform::FileWriter::Refusal::Link:
            return plantedLink(path, Undone::NotWritten);
        case platform::FileWriter::Refusal::NotRegular:
            return notRegular(path, Undone::NotWritten);
        case platform::FileWriter::Refusal::None:
            break;
        }
        return notWritten(path, file.errorString());
    }
    const std::string text = list.toFileText();
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        const QString error = file.errorString();
        file.cancel();
        return notWritten(path, error);
    }
    if (!file.commit())
        return notWritten(path, file.errorString());
    return {};
}
