#pragma once
// What the program shows of a list file's name: the name with the system's separators
// (".\Pantrio.xml" on Windows, "./Pantrio.xml" elsewhere).

#include <QDir>
#include <QRegularExpression>
#include <QString>

// `text` with each relative list-file name in it ("./Pantrio.xml", "./lists/week.xml")
// written with the system's separators; elsewhere in the text a '/' stays as it is.
inline QString shown(const QString& text)
{
    static const QRegularExpression relativeName(QStringLiteral("\\./[^\\s']*"));
    QString result;
    qsizetype from = 0;
    for (auto it = relativeName.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(from, match.capturedStart() - from);
        result += QDir::toNativeSeparators(match.captured());
        from = match.capturedEnd();
    }
    return result + text.mid(from);
}

// A path as the program shows it: with the system's separators.
inline QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}
