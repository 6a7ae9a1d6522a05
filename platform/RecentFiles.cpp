/*
 * Each edit here is a function from the old list to the new one; recent::change may run it twice,
 * first on a look without the lock, so it must have no side effects.
 */
#include "platform/RecentFiles.h"

#include "platform/RecentFilesParts.h"

namespace platform {

QStringList recent::cleaned(const QStringList& list)
{
    QStringList out;
    // The first of equal names stays and empty ones use up no place; of nine different names the
    // last is dropped.
    for (const QString& path : list)
        if (!path.isEmpty() && !out.contains(path) && out.size() < RecentFiles::kMaxFiles)
            out << path;
    return out;
}

QStringList RecentFiles::withFirst(QStringList list, const QString& path)
{
    list.removeAll(path);
    list.prepend(path);
    return recent::cleaned(list);
}

RecentFiles::Outcome RecentFiles::add(const QString& path)
{
    return recent::change([&path](const QStringList& list) { return withFirst(list, path); });
}

RecentFiles::Outcome RecentFiles::remove(const QString& path)
{
    return recent::change([&path](QStringList list) {
        list.removeAll(path);
        return list;
    });
}

RecentFiles::Outcome RecentFiles::clear()
{
    return recent::change([](const QStringList&) { return QStringList(); });
}

} // namespace platform
