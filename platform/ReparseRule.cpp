/*
 * Finds where a Windows path leads by following its links itself, and stops at a link that the
 * ownership rule refuses. walk splits off the root, keeps the remaining components on a stack and
 * asks the FileSystem about one name at a time; an ordinary link's target goes onto the same
 * stack, so links inside it meet the same checks. Whether a folder is open to others reaches walk
 * ready-made in Folder.
 */
#include "platform/ReparseRule.h"

#include <QStringList>

namespace platform::reparse {
namespace {

bool sameSid(const QString& a, const QString& b)
{
    // Two empty names do not match: an owner that could not be read must not pass for the user or
    // the folder's owner.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// CREATOR OWNER and OWNER RIGHTS stand for the owner, whoever that is.
bool standsForOwner(const QString& sid)
{
    return sameSid(sid, QStringLiteral("S-1-3-0")) || sameSid(sid, QStringLiteral("S-1-3-4"));
}

bool isDriveLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// "C:" alone or followed by a slash.
bool startsWithDrive(QStringView path)
{
    // Any other third character, as in "C:x", makes a path relative to the drive's current folder,
    // which has no root here.
    return path.size() >= 2 && isDriveLetter(path[0]) && path[1] == QLatin1Char(':') &&
           (path.size() == 2 || path[2] == QLatin1Char('/'));
}

// Pushes the components of `path` onto `todo`, the first one last.
void pushComponents(std::vector<QString>& todo, const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    // The stack gives back the last one first: "a/b" is pushed as b, then a. A ".." is kept, since
    // only walk knows which folder it goes up from.
    for (auto it = parts.crbegin(); it != parts.crend(); ++it)
        if (!it->isEmpty() && *it != QLatin1String("."))
            todo.push_back(*it);
}

} // namespace

bool isSystemOwner(const QString& sid)
{
    return sameSid(sid, QStringLiteral("S-1-5-18")) || sameSid(sid, QStringLiteral("S-1-5-32-544")) ||
           sameSid(sid, QStringLiteral("S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"));
}

bool openToOthers(const std::optional<std::vector<Ace>>& dacl, const QString& owner, const QString& user)
{
    if (!dacl)
        return true;
    constexpr std::uint32_t kAdds = kAddFile | kAddFolder | kWriteDac | kWriteOwner | kGenericAll | kGenericWrite;
    for (const Ace& ace : *dacl) {
        if (ace.type != Ace::Type::Allow || ace.inheritOnly || (ace.mask & kAdds) == 0)
            continue;
        // No group is looked into: an entry for one other than the Administrators counts as
        // others, even when the user belongs to it.
        if (sameSid(ace.sid, user) || sameSid(ace.sid, owner) || isSystemOwner(ace.sid) || standsForOwner(ace.sid))
            continue;
        return true;
    }
    return false;
}

bool refuses(const QString& linkOwner, const Folder& folder, const QString& user)
{
    if (sameSid(linkOwner, user) || !folder.openToOthers)
        return false;
    if (isSystemOwner(linkOwner))
        return false;
    return !sameSid(linkOwner, folder.owner);
}

Split splitRoot(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.startsWith(QLatin1String("//?/")) || p.startsWith(QLatin1String("//./"))) {
        const QString inner = p.mid(4);
        // \\?\UNC\srv\share\x is //?/UNC/srv/share/x by now; cutting four characters twice leaves
        // srv/share/x, which gets its two slashes back.
        if (inner.startsWith(QLatin1String("UNC/"), Qt::CaseInsensitive))
            p = QLatin1String("//") + inner.mid(4);
        else if (startsWithDrive(inner))
            p = inner;
        else
            return {};
    }
    if (startsWithDrive(p))
        return {p.left(2), p.mid(2)};
    if (p.startsWith(QLatin1String("//"))) {
        // The server and the share make the root; a share's root is as far up as a path goes.
        const qsizetype server = p.indexOf(QLatin1Char('/'), 2);
        if (server <= 2)
            return {};
        const qsizetype share = p.indexOf(QLatin1Char('/'), server + 1);
        if (share == server + 1)
            return {};
        return share < 0 ? Split{p, {}} : Split{p.left(share), p.mid(share)};
    }
    return {};
}

Walked walk(const QString& path, FileSystem& system, const QString& user, int tooManyLinks)
{
    Split split = splitRoot(path);
    if (split.root.isEmpty())
        return {path, {}, 0};
    QString root = split.root;
    std::vector<QString> todo; // components still to go, the next one last
    pushComponents(todo, split.rest);
    QString done = root; // holds no links
    int links = 0;
    while (!todo.empty()) {
        const QString part = todo.back();
        todo.pop_back();
        if (part == QLatin1String("..")) {
            // `done` holds no links, so going up is going up, and never above the root.
            if (done.size() > root.size())
                done.truncate(done.lastIndexOf(QLatin1Char('/')));
            continue;
        }
        const QString next = done + QLatin1Char('/') + part;
        const Entry entry = system.entry(next);
        if (entry.kind == Entry::Kind::Missing) {
            done = next;
            for (; !todo.empty(); todo.pop_back())
                done += QLatin1Char('/') + todo.back();
            break;
        }
        if (entry.kind == Entry::Kind::Plain) {
            done = next;
            continue;
        }
        if (entry.error != 0)
            return {{}, {}, entry.error};
        // A bare "C:" would mean the drive's current folder, so the root is asked about as "C:/".
        // `done` is still the link's folder here, not the link.
        if (refuses(entry.owner, system.folder(done == root ? root + QLatin1Char('/') : done), user))
            return {{}, next, 0};
        // Counted over the whole way, so links that lead in a circle end here: 63 are followed,
        // the 64th gives the error.
        if (++links > kMaxLinks)
            return {{}, {}, tooManyLinks};
        QString target = entry.target;
        target.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (target.startsWith(QLatin1String("//")) || startsWithDrive(target)) {
            split = splitRoot(target);
            if (split.root.isEmpty()) {
                // A way into the device namespace: the system follows it from here.
                done = target.endsWith(QLatin1Char('/')) ? target.chopped(1) : target;
                for (; !todo.empty(); todo.pop_back())
                    done += QLatin1Char('/') + todo.back();
                break;
            }
            root = split.root;
            done = root;
            pushComponents(todo, split.rest);
        } else {
            if (target.startsWith(QLatin1Char('/')))
                done = root;
            // With C:/a/l leading to ..\b and c still to go, `done` is C:/a and the stack holds c,
            // b, .. with the last on top: the way goes on to C:/b/c.
            pushComponents(todo, target);
        }
    }
    return {done == root ? root + QLatin1Char('/') : done, {}, 0};
}

} // namespace platform::reparse
