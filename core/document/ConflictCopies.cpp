#include "core/document/ConflictCopies.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace conflictcopies {

namespace {

// What a copy's name adds between the list's name and its extension. Digits are written as
// [0-9]: \d would take digits of other scripts too.
const QRegularExpression& syncthingPart()
{
    static const QRegularExpression re(QStringLiteral("^\\.sync-conflict-([0-9]{8})-([0-9]{6})-([A-Z0-9]{7})$"));
    return re;
}

const QRegularExpression& nextcloudPart()
{
    static const QRegularExpression re(
        QStringLiteral("^ \\(conflicted copy ([0-9]{4}-[0-9]{2}-[0-9]{2}) ([0-9]{6})\\)$"));
    return re;
}

// The owner holds no parentheses: "Pantrio (old) (Sam's conflicted copy …)" is a copy of
// "Pantrio (old)", not of "Pantrio". The apostrophe may be typographic.
const QRegularExpression& dropboxPart()
{
    static const QRegularExpression re(QStringLiteral("^ \\(([^()/]+)['\u2019]s conflicted copy ([0-9]{4}-[0-9]{2}-[0-9]{2})"
                                                      "(?: \\([0-9]+\\))?\\)(?: \\([0-9]+\\))?$"));
    return re;
}

QDateTime madeAt(const QString& date, const QString& dateFormat, const QString& time)
{
    const QDate day = QDate::fromString(date, dateFormat);
    const QTime at = time.isEmpty() ? QTime(0, 0) : QTime::fromString(time, QStringLiteral("HHmmss"));
    if (!day.isValid() || !at.isValid())
        return {};
    return QDateTime(day, at);
}

} // namespace

std::optional<CopyName> parseCopyName(const QString& listName, const QString& candidate)
{
    const QString list = listName.normalized(QString::NormalizationForm_C);
    const QString name = candidate.normalized(QString::NormalizationForm_C);
    // The extension is what follows the last dot, unless the dot starts the name.
    const qsizetype dot = list.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? list.left(dot) : list;
    const QString extension = dot > 0 ? list.mid(dot) : QString();
    if (list.isEmpty() || name.size() <= list.size() || !name.startsWith(stem) || !name.endsWith(extension))
        return std::nullopt;
    const QString part = name.mid(stem.size(), name.size() - stem.size() - extension.size());

    CopyName copy;
    if (const QRegularExpressionMatch m = syncthingPart().match(part); m.hasMatch()) {
        copy.tool = SyncTool::Syncthing;
        copy.made = madeAt(m.captured(1), QStringLiteral("yyyyMMdd"), m.captured(2));
        copy.by = m.captured(3);
    } else if (const QRegularExpressionMatch n = nextcloudPart().match(part); n.hasMatch()) {
        copy.tool = SyncTool::Nextcloud;
        copy.made = madeAt(n.captured(1), QStringLiteral("yyyy-MM-dd"), n.captured(2));
    } else if (const QRegularExpressionMatch d = dropboxPart().match(part); d.hasMatch()) {
        copy.tool = SyncTool::Dropbox;
        copy.made = madeAt(d.captured(2), QStringLiteral("yyyy-MM-dd"), QString());
        copy.by = d.captured(1).trimmed();
        if (copy.by.isEmpty())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // A date that no calendar has is no sync tool's.
    if (!copy.made.isValid())
        return std::nullopt;
    return copy;
}

bool isConflictCopyOf(const QString& listName, const QString& candidate)
{
    return parseCopyName(listName, candidate).has_value();
}

std::vector<ConflictCopy> conflictCopiesOf(const QString& listPath)
{
    const QFileInfo list(listPath);
    const QString listName = list.fileName();
    // The copies are named as the list is: its folder as the caller wrote it.
    const QString folderPrefix = listPath.left(listPath.size() - listName.size());
    const QStringList names =
        QDir(list.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::vector<ConflictCopy> copies;
    for (const QString& name : names) {
        std::optional<CopyName> parsed = parseCopyName(listName, name);
        if (!parsed)
            continue;
        const QString path = folderPrefix + name;
        if (!platform::refusedLinkOnPath(path).isEmpty() || platform::kindOf(path) != platform::FileKind::Regular)
            continue;
        copies.push_back({path, std::move(*parsed), platform::stampOf(path)});
    }
    std::sort(copies.begin(), copies.end(), [](const ConflictCopy& a, const ConflictCopy& b) {
        return std::tie(b.name.made, b.stamp.modifiedNs, a.path) < std::tie(a.name.made, a.stamp.modifiedNs, b.path);
    });
    return copies;
}

} // namespace conflictcopies
