/*
 * Builds one-line status texts about a file that was not read or written. Most of the public
 * functions pass two complete wordings, one per Undone value, to problem(), which picks one,
 * translates it and fills in the shortened file name and any detail. The wordings are only marked
 * where they stand; the lookup happens at run time under the context "FileProblems", so marker and
 * lookup must name the same context. No state is kept between calls.
 */
#include "core/listformat/FileProblems.h"

#include "platform/FileAccess.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// The name a message shows: the file as the user knows it, without a leading "./" (".\"
// as Windows writes it).
QString shownName(const QString& path)
{
    const bool here = path.startsWith(QLatin1String("./")) ||
                      path.startsWith(QDir::toNativeSeparators(QStringLiteral("./")));
    // Both prefixes are two characters long, so "./Stores.txt" becomes "Stores.txt"; only one
    // leading prefix is removed.
    return here ? path.mid(2) : path;
}

QString translated(const char* text)
{
    return QCoreApplication::translate("FileProblems", text);
}

// "Stores.txt: <what is wrong>; not read" as one text in the user's language, with the
// file's name for %1 and `detail` for %2.
QString problem(const QString& path, const char* notRead, const char* notWritten, Undone undone,
                const QString& detail = {})
{
    const QString text = translated(undone == Undone::NotRead ? notRead : notWritten);
    // A null `detail` means the wording has no %2; an empty but non-null one still fills it. The
    // two-argument arg() replaces both places in one pass, so a file name that itself contains
    // "%2" stays intact.
    return detail.isNull() ? text.arg(shownName(path)) : text.arg(shownName(path), detail);
}

} // namespace

QString notRegularText(const QString& path, Undone undone)
{
    // The path is looked up again here, when the text is made; whatever is not a folder at that
    // moment gets the general wording.
    return platform::kindOf(path) == platform::FileKind::Directory
               ? problem(path, QT_TRANSLATE_NOOP("FileProblems", "%1: is a folder, not a file; not read"),
                         QT_TRANSLATE_NOOP("FileProblems", "%1: is a folder, not a file; not written"),
                         undone)
               : problem(path, QT_TRANSLATE_NOOP("FileProblems", "%1: not a regular file; not read"),
                         QT_TRANSLATE_NOOP("FileProblems", "%1: not a regular file; not written"), undone);
}

QString plantedLinkText(const QString& path, Undone undone)
{
    return problem(
        path,
        QT_TRANSLATE_NOOP("FileProblems",
                          "%1: a link that another user placed in a folder everyone can write to; not read"),
        QT_TRANSLATE_NOOP(
            "FileProblems",
            "%1: a link that another user placed in a folder everyone can write to; not written"),
        undone);
}

QString tooLargeText(const QString& path, std::int64_t maxBytes, Undone undone)
{
    // Whole-number division drops any remainder: 5242880 bytes show as 5, and 1572864 (one and a
    // half) would show as 1.
    return problem(path, QT_TRANSLATE_NOOP("FileProblems", "%1: larger than %2 MB; not read"),
                   QT_TRANSLATE_NOOP("FileProblems", "%1: larger than %2 MB; not written"), undone,
                   QString::number(maxBytes / (1024 * 1024)));
}

QString unreadableText(const QString& path, const QString& reason, Undone undone)
{
    return problem(path, QT_TRANSLATE_NOOP("FileProblems", "%1: %2; not read"),
                   QT_TRANSLATE_NOOP("FileProblems", "%1: %2; not written"), undone, reason);
}

QString writeFailedText(const QString& path, const QString& reason)
{
    return translated(QT_TRANSLATE_NOOP("FileProblems", "%1: %2")).arg(shownName(path), reason);
}
