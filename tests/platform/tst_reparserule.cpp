// The Windows counterpart of the protected-links rule, without Windows: who may have placed
// a link that is followed, when a folder counts as open to others, how a path splits into its
// root and the rest, and the walk through links on an imagined file system, component by
// component, with drive letters, shares, both slash kinds, dots, loops and refusals.

#include "platform/ReparseRule.h"

#include <QMap>
#include <QTest>

using namespace platform::reparse;

namespace {

// The user every call in these tests is made for. kOther and kThird differ from it only in the
// last number, so an owner has to be compared as a whole and not by its beginning.
const QString kUser = QStringLiteral("S-1-5-21-1004336348-1177238915-682003330-1001");
const QString kOther = QStringLiteral("S-1-5-21-1004336348-1177238915-682003330-1002");
const QString kThird = QStringLiteral("S-1-5-21-1004336348-1177238915-682003330-1003");
const QString kSystem = QStringLiteral("S-1-5-18");
const QString kAdmins = QStringLiteral("S-1-5-32-544");
// Expected to count like SYSTEM and the Administrators: a link it owns is followed in any folder.
// kLocalService, further down, is the counter-example.
const QString kInstaller = QStringLiteral("S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464");
const QString kEveryone = QStringLiteral("S-1-1-0");
const QString kUsers = QStringLiteral("S-1-5-32-545");
const QString kAuthenticated = QStringLiteral("S-1-5-11");
const QString kCreatorOwner = QStringLiteral("S-1-3-0");
const QString kOwnerRights = QStringLiteral("S-1-3-4");
const QString kLocalService = QStringLiteral("S-1-5-19");
// Handed to walk() as its last argument and expected back in the result's error when a way leads
// through more than kMaxLinks links.
constexpr int kTooManyLinks = 1921;

// An imagined file system: every name exists and is no link, except the links listed and
// any name on the way that begins with "missing". Folders are the user's own unless listed
// as shared (open to others, with an owner).
class ImaginedSystem final : public FileSystem {
public:
    // Links as "path|target|owner"; a target "!N" is a link the system fails to read with N.
    // Shared folders as "path|owner".
    ImaginedSystem(const QStringList& links, const QStringList& shared)
    {
        // A line needs at least a path and a target, as parts[0] and parts[1] are read unchecked.
        // The path becomes the key and is matched exactly, so it must be written as walk() asks
        // for it: forward slashes, and the same case.
        for (const QString& line : links) {
            const QStringList parts = line.split(QLatin1Char('|'));
            Entry entry;
            entry.kind = Entry::Kind::Link;
            // "C:/a/l|!5|" gives a link with error 5 and an empty target. A target that really
            // begins with "!" cannot be written this way.
            if (parts[1].startsWith(QLatin1Char('!')))
                entry.error = parts[1].mid(1).toInt();
            else
                entry.target = parts[1];
            // A third part that is empty or left out gives an empty owner, which stands for an
            // owner that could not be read.
            entry.owner = parts.value(2);
            links_.insert(parts[0], entry);
        }
        for (const QString& line : shared) {
            const QStringList parts = line.split(QLatin1Char('|'));
            // Listing a folder is what makes it open. A drive's root is listed with its slash, as
            // "C:/", other folders without one.
            shared_.insert(parts[0], Folder{parts.value(1), true});
        }
    }
    // The listed links are looked up first, so a link whose own name begins with "missing" would
    // still be found as a link.
    Entry entry(const QString& path) override
    {
        // Noted before any answer is chosen, so questions about missing names are in the list too.
        asked << path;
        if (links_.contains(path))
            return links_.value(path);
        // Only the last component is looked at: "C:/a/missing" is not there, but "C:/a/missing/l"
        // asked for by itself would be. That is enough as long as the walk goes from the root down
        // and stops at the first missing name.
        if (path.section(QLatin1Char('/'), -1).startsWith(QLatin1String("missing")))
            return {};
        return {Entry::Kind::Plain, {}, {}, 0};
    }
    // An unlisted folder belongs to kUser and is closed to others, so even another user's link in
    // it is followed. A case about a refusal therefore has to list the folder that holds the link.
    Folder folder(const QString& path) override
    {
        foldersAsked << path;
        return shared_.value(path, Folder{kUser, false});
    }
    // Both lists keep the order and the repeats of the questions, so a test can tell a second look
    // at the same name from a single one.
    QStringList asked;
    QStringList foldersAsked;

private:
    QMap<QString, Entry> links_;
    QMap<QString, Folder> shared_;
};

} // namespace

// Qt Test runs each slot once for every row its "_data" partner adds. Three slots bear the names
// of the functions they test, and inside the class the plain name means the slot, hence the full
// platform::reparse:: in those calls.
class TestReparseRule : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void openToOthers_data();
    void openToOthers();
    void splitRoot_data();
    void splitRoot();
    void walk_data();
    void walk();
    void walkAsksOnlyWhatItMust();
};

// A link is refused only when its folder is open to others and its owner is none of these: the
// user, the folder's owner, SYSTEM, the Administrators or TrustedInstaller. In a closed folder the
// link's owner does not matter.
void TestReparseRule::rule_data()
{
    QTest::addColumn<QString>("linkOwner");
    QTest::addColumn<QString>("folderOwner");
    QTest::addColumn<bool>("folderOpen");
    QTest::addColumn<bool>("refused");

    QTest::newRow("the user's own, in a shared folder") << kUser << kSystem << true << false;
    QTest::newRow("another user's, in a shared folder") << kOther << kSystem << true << true;
    QTest::newRow("another user's, in the user's own folder") << kOther << kUser << false << false;
    QTest::newRow("another user's, in a folder of theirs only they write to") << kOther << kOther << false << false;
    // The same owners as in the row before, but an open folder: the link is followed because its
    // owner also owns the folder. With kThird as the link's owner, the next row, it is refused.
    QTest::newRow("the shared folder's owner's") << kOther << kOther << true << false;
    QTest::newRow("a third user's, in another's shared folder") << kThird << kOther << true << true;
    QTest::newRow("SYSTEM's") << kSystem << kUser << true << false;
    QTest::newRow("the Administrators'") << kAdmins << kUser << true << false;
    QTest::newRow("TrustedInstaller's") << kInstaller << kSystem << true << false;
    QTest::newRow("a service's is no system's") << kLocalService << kSystem << true << true;
    QTest::newRow("Everyone's is no one's own") << kEveryone << kSystem << true << true;
    QTest::newRow("an owner that could not be read, in a shared folder") << QString() << kSystem << true << true;
    QTest::newRow("an owner that could not be read, in the user's folder") << QString() << kUser << false << false;
    // Both owners are empty strings here and so compare equal. Two unknown owners must not pass
    // for the same one, or the link would be followed as the folder owner's.
    QTest::newRow("neither owner could be read") << QString() << QString() << true << true;
    QTest::newRow("a folder whose owner could not be read") << kOther << QString() << true << true;
    QTest::newRow("identifiers in small letters") << QStringLiteral("s-1-5-18") << kUser << true << false;
    // Only the leading "S" changes, as the rest is digits and dashes. Identifiers must be compared
    // without regard to case, for the user's own as for the system's.
    QTest::newRow("the user's own, in small letters") << kUser.toLower() << kSystem << true << false;
}

void TestReparseRule::rule()
{
    QFETCH(QString, linkOwner);
    QFETCH(QString, folderOwner);
    QFETCH(bool, folderOpen);
    QFETCH(bool, refused);
    QCOMPARE(refuses(linkOwner, Folder{folderOwner, folderOpen}, kUser), refused);
}

// A folder is open when someone other than the user, its owner or the system's accounts is allowed
// to put something in it, or to give themselves that right. One such entry is enough.
void TestReparseRule::openToOthers_data()
{
    // Entries as "allow|deny|audit [inherit-only] mask sid".
    QTest::addColumn<bool>("hasList");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("open");

    const QString own = "allow 0x1f01ff " + kUser;
    const QString system = "allow 0x1f01ff " + kSystem;
    const QString admins = "allow 0x1f01ff " + kAdmins;
    // On Windows an object without an access list grants everything to everyone, while an empty
    // list grants nothing. The two must not be mixed up, so hasList is a column of its own.
    QTest::newRow("no access list at all") << false << QStringList{} << kUser << true;
    QTest::newRow("an empty access list") << true << QStringList{} << kUser << false;
    QTest::newRow("a profile folder: the user, SYSTEM, the Administrators")
        << true << QStringList{own, system, admins} << kUser << false;
    // 0x1200a9 has neither bit 0x2 nor bit 0x4, the two that the rows below show to be enough by
    // themselves. 0x1301bf in the next row has both.
    QTest::newRow("everyone may read and list it") << true << QStringList{own, "allow 0x1200a9 " + kEveryone} << kUser
                                                   << false;
    QTest::newRow("everyone may change it") << true << QStringList{own, "allow 0x1301bf " + kEveryone} << kSystem
                                            << true;
    // The single bit 0x4 opens the folder, since a folder made there could be turned into a link.
    // The read-only entry for the users adds nothing to that.
    QTest::newRow("the users may make folders (a drive's root)")
        << true << QStringList{system, admins, "allow 0x4 " + kAuthenticated, "allow 0x1200a9 " + kUsers} << kInstaller
        << true;
    QTest::newRow("the users may add files") << true << QStringList{system, "allow 0x2 " + kUsers} << kSystem << true;
    QTest::newRow("another user may change who may") << true << QStringList{own, "allow 0x40000 " + kOther} << kUser
                                                     << true;
    QTest::newRow("another user may take it over") << true << QStringList{own, "allow 0x80000 " + kOther} << kUser
                                                   << true;
    QTest::newRow("another user may write, generically")
        << true << QStringList{own, "allow 0x40000000 " + kOther} << kUser << true;
    QTest::newRow("another user may do all, generically")
        << true << QStringList{own, "allow 0x10000000 " + kOther} << kUser << true;
    // 0x100040 has none of the bits that open a folder in the rows above. Removing what is there
    // does not by itself let anyone place a link.
    QTest::newRow("another user may only remove what is in it")
        << true << QStringList{own, "allow 0x100040 " + kOther} << kUser << false;
    // Windows would apply the refusal first and take 0x2 and 0x4 away from everyone, yet the
    // folder is expected to count as open. Leaving refusals out can only make the answer stricter,
    // never more lenient.
    QTest::newRow("a refusal first is not weighed")
        << true << QStringList{"deny 0x6 " + kEveryone, own, "allow 0x1301bf " + kEveryone} << kUser << true;
    QTest::newRow("a refusal alone opens nothing") << true << QStringList{own, "deny 0x1f01ff " + kOther} << kUser
                                                   << false;
    // An inherit-only entry grants nothing on the folder itself, only on what is later made in it,
    // so the full mask does not count here.
    QTest::newRow("for what is made in it only") << true << QStringList{own, "allow inherit-only 0x1f01ff " + kEveryone}
                                                 << kUser << false;
    QTest::newRow("CREATOR OWNER and OWNER RIGHTS")
        << true << QStringList{own, "allow 0x1f01ff " + kCreatorOwner, "allow 0x1f01ff " + kOwnerRights} << kUser
        << false;
    // The same entry for kOther would open a folder of the user's. Here kOther is the owner, and
    // refuses() already follows the links of a folder's owner, so the owner's rights open nothing
    // to others.
    QTest::newRow("the folder's owner, another user") << true << QStringList{own, "allow 0x1f01ff " + kOther} << kOther
                                                      << false;
    QTest::newRow("the installer's") << true << QStringList{"allow 0x1f01ff " + kInstaller, "allow 0x1200a9 " + kUsers}
                                     << kInstaller << false;
    QTest::newRow("an entry of another kind") << true << QStringList{own, "audit 0x1f01ff " + kEveryone} << kUser
                                              << false;
}

void TestReparseRule::openToOthers()
{
    QFETCH(bool, hasList);
    QFETCH(QStringList, entries);
    QFETCH(QString, owner);
    QFETCH(bool, open);
    // Left without a value when there is no access list; a value holding an empty vector is a list
    // without entries.
    std::optional<std::vector<Ace>> dacl;
    if (hasList) {
        dacl.emplace();
        for (const QString& line : std::as_const(entries)) {
            QStringList words = line.split(QLatin1Char(' '));
            Ace ace;
            // Any word but "allow" and "deny" becomes Other, so a misspelt kind would silently
            // turn into an entry that opens nothing.
            ace.type = words[0] == QLatin1String("allow")  ? Ace::Type::Allow
                       : words[0] == QLatin1String("deny") ? Ace::Type::Deny
                                                           : Ace::Type::Other;
            // The second word is either this mark or the mask. Taking the mark out moves the mask
            // to index 1 and the identifier to index 2: "allow inherit-only 0x1f01ff S-1-1-0" is
            // then read like "allow 0x1f01ff S-1-1-0".
            ace.inheritOnly = words[1] == QLatin1String("inherit-only");
            if (ace.inheritOnly)
                words.removeAt(1);
            bool ok = false;
            ace.mask = words[1].toUInt(&ok, 16);
            // A mask that cannot be read would come out as 0 and look like an entry that grants
            // nothing. This fails the row instead.
            QVERIFY(ok);
            ace.sid = words[2];
            dacl->push_back(ace);
        }
    }
    QCOMPARE(platform::reparse::openToOthers(dacl, owner, kUser), open);
}

// The root comes back with forward slashes and without one at its end, and the rest is empty or
// begins with a slash, so root and rest put together give the path again. Both are empty for a
// path without a root the walk can start from.
void TestReparseRule::splitRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("rest");

    QTest::newRow("a drive") << "C:/Users/me/list.xml" << "C:" << "/Users/me/list.xml";
    QTest::newRow("a drive, backslashes") << "C:\\Users\\me\\list.xml" << "C:" << "/Users/me/list.xml";
    QTest::newRow("a drive, both slashes") << "z:\\work/lists\\a.xml" << "z:" << "/work/lists/a.xml";
    QTest::newRow("a drive's root") << "D:/" << "D:" << "/";
    // Without a slash the rest stays empty, while "D:/" above gives "/". The root is "D:" in both.
    QTest::newRow("a drive alone") << "D:" << "D:" << "";
    QTest::newRow("a share") << "//server/share/lists/a.xml" << "//server/share" << "/lists/a.xml";
    QTest::newRow("a share, backslashes") << "\\\\server\\share\\a.xml" << "//server/share" << "/a.xml";
    QTest::newRow("a share's root") << "//server/share" << "//server/share" << "";
    QTest::newRow("the long form of a drive") << "\\\\?\\C:\\a.xml" << "C:" << "/a.xml";
    QTest::newRow("the device form of a drive") << "\\\\.\\C:\\a.xml" << "C:" << "/a.xml";
    QTest::newRow("the long form of a share") << "\\\\?\\UNC\\server\\share\\a.xml" << "//server/share" << "/a.xml";
    QTest::newRow("the long form of a share, small letters") << "//?/unc/server/share/a" << "//server/share" << "/a";
    // Of the "\\.\" and "\\?\" forms, only those that lead on to a drive or to UNC have a root
    // here. Pipes, volumes and devices are left unsplit, and walk() gives such a path back as it
    // stands.
    QTest::newRow("a pipe") << "\\\\.\\pipe\\lists" << "" << "";
    QTest::newRow("a volume by its name") << "\\\\?\\Volume{1b3b1146-4076-11e1-84aa-806e6f6e6963}\\a" << "" << "";
    QTest::newRow("a device") << "//./NUL" << "" << "";
    QTest::newRow("a server without a share") << "//server" << "" << "";
    QTest::newRow("a share without a name") << "//server//a" << "" << "";
    QTest::newRow("relative") << "lists/a.xml" << "" << "";
    QTest::newRow("from the current drive's root") << "/lists/a.xml" << "" << "";
    QTest::newRow("a colon that is no drive's") << "1:/a" << "" << "";
    // Without a slash after the colon, Windows takes the path from the current folder of that
    // drive, so "C:" must not be given as its root.
    QTest::newRow("a drive-relative path") << "C:lists" << "" << "";
}

void TestReparseRule::splitRoot()
{
    QFETCH(QString, path);
    QFETCH(QString, root);
    QFETCH(QString, rest);
    const Split split = platform::reparse::splitRoot(path);
    QCOMPARE(split.root, root);
    QCOMPARE(split.rest, rest);
}

// Each row expects exactly one outcome: a walked path, the link that was refused, or an error. The
// other two columns stay empty or 0.
void TestReparseRule::walk_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("links");  // "path|target|owner"
    QTest::addColumn<QStringList>("shared"); // "folder|owner"
    QTest::addColumn<QString>("walked");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<int>("error");

    const QStringList none;
    const QStringList publicFolder{"C:/Users/Public|" + kSystem};
    QTest::newRow("no link") << "C:/Users/me/list.xml" << none << none << "C:/Users/me/list.xml" << "" << 0;
    QTest::newRow("backslashes") << "C:\\Users\\me\\list.xml" << none << none << "C:/Users/me/list.xml" << "" << 0;
    QTest::newRow("the long form") << "\\\\?\\C:\\Users\\me\\list.xml" << none << none << "C:/Users/me/list.xml" << ""
                                   << 0;
    QTest::newRow("a share") << "\\\\server\\share\\lists\\a.xml" << none << none << "//server/share/lists/a.xml"
                             << "" << 0;
    QTest::newRow("a share's long form") << "\\\\?\\UNC\\server\\share\\a.xml" << none << none
                                         << "//server/share/a.xml" << "" << 0;
    QTest::newRow("a pipe, as it stands") << "\\\\.\\pipe\\x" << none << none << "\\\\.\\pipe\\x" << "" << 0;
    QTest::newRow("dots") << "C:/a/./b/../c" << none << none << "C:/a/c" << "" << 0;
    // At the root ".." has nowhere to go and is dropped, as Windows does. For a share the root is
    // server and share together, so the next row keeps "//server/share".
    QTest::newRow("up past the root") << "C:/../../a" << none << none << "C:/a" << "" << 0;
    QTest::newRow("up past a share's root") << "//server/share/../x" << none << none << "//server/share/x" << "" << 0;
    QTest::newRow("the root") << "C:/" << none << none << "C:/" << "" << 0;
    // Nothing can be looked up below a missing name, so the rest is added unchanged, with its
    // "..". The planted link behind it is never asked about.
    QTest::newRow("a name that is not there ends the walk")
        << "C:/a/missing/l/../x" << QStringList{"C:/a/missing/l|C:\\elsewhere|" + kOther} << publicFolder
        << "C:/a/missing/l/../x" << "" << 0;

    // A relative target counts from the folder that holds the link: from C:/Users/me, ".." leads
    // to C:/Users, and "other/list.xml" is added to that.
    QTest::newRow("the user's own link, relative")
        << "C:/Users/me/link" << QStringList{"C:/Users/me/link|..\\other\\list.xml|" + kUser} << none
        << "C:/Users/other/list.xml" << "" << 0;
    QTest::newRow("the user's own link in a shared folder")
        << "C:/Users/Public/link" << QStringList{"C:/Users/Public/link|\\\\?\\C:\\Users\\me\\list.xml|" + kUser}
        << publicFolder << "C:/Users/me/list.xml" << "" << 0;
    QTest::newRow("another user's link in a shared folder")
        << "C:/Users/Public/link" << QStringList{"C:/Users/Public/link|\\\\?\\C:\\Users\\me\\list.xml|" + kOther}
        << publicFolder << "" << "C:/Users/Public/link" << 0;
    // The link is refused although it is not the last component. It is named with forward slashes,
    // however the path was written, and without the "x" after it.
    QTest::newRow("another user's link in a shared folder, named with backslashes")
        << "C:\\Users\\Public\\link\\x" << QStringList{"C:/Users/Public/link|\\\\?\\D:\\|" + kOther} << publicFolder
        << "" << "C:/Users/Public/link" << 0;
    QTest::newRow("another user's link in the user's folder")
        << "C:/Users/me/link" << QStringList{"C:/Users/me/link|\\\\?\\D:\\x|" + kOther} << none << "D:/x" << "" << 0;
    QTest::newRow("the shared folder's owner's link")
        << "D:/shared/link" << QStringList{"D:/shared/link|list.xml|" + kOther}
        << QStringList{"D:/shared|" + kOther} << "D:/shared/list.xml" << "" << 0;
    // The folder weighed is C:/Users, which holds the link, not the one the link leads to. The "x"
    // still to be walked is added to the link's target.
    QTest::newRow("SYSTEM's link in a shared folder")
        << "C:/Users/All Users/x" << QStringList{"C:/Users/All Users|\\\\?\\C:\\ProgramData|" + kSystem}
        << QStringList{"C:/Users|" + kSystem} << "C:/ProgramData/x" << "" << 0;
    QTest::newRow("a link at a drive's root, the root shared")
        << "C:/link/x" << QStringList{"C:/link|\\\\?\\D:\\|" + kOther} << QStringList{"C:/|" + kInstaller} << ""
        << "C:/link" << 0;
    QTest::newRow("a link whose owner could not be read, in a shared folder")
        << "C:/Users/Public/link" << QStringList{"C:/Users/Public/link|list.xml|"} << publicFolder << ""
        << "C:/Users/Public/link" << 0;
    // The user's own l1 leads to C:/Users/Public, where l2 is kOther's. The refusal names
    // C:/Users/Public/l2, where the link really is, and not C:/a/l1/l2 as the path had it.
    QTest::newRow("a planted link further on, named where it is")
        << "C:/a/l1/l2/x"
        << QStringList{"C:/a/l1|\\\\?\\C:\\Users\\Public|" + kUser, "C:/Users/Public/l2|\\\\?\\C:\\x|" + kOther}
        << publicFolder << "" << "C:/Users/Public/l2" << 0;
    QTest::newRow("a link to a share")
        << "C:/a/l/f" << QStringList{"C:/a/l|\\\\?\\UNC\\srv\\sh\\d|" + kUser} << none << "//srv/sh/d/f" << "" << 0;
    QTest::newRow("a link on a share to a drive")
        << "//srv/sh/l/f" << QStringList{"//srv/sh/l|\\\\?\\C:\\d|" + kOther} << none << "C:/d/f" << "" << 0;
    // A target that begins with a single slash has no drive of its own and takes the root the link
    // is on: "\lists" seen from D:/a/l is D:/lists.
    QTest::newRow("a link from its drive's root")
        << "D:/a/l/f" << QStringList{"D:/a/l|\\lists|" + kUser} << none << "D:/lists/f" << "" << 0;
    QTest::newRow("a link from its share's root")
        << "//srv/sh/a/l/f" << QStringList{"//srv/sh/a/l|\\lists|" + kUser} << none << "//srv/sh/lists/f" << "" << 0;
    // The ".." is applied once the link has been followed: C:/b/c, then up to C:/b, then x.
    // Tidying the dots in the text beforehand would give C:/a/x, another file.
    QTest::newRow("going up after a link goes up from where it leads")
        << "C:/a/l/../x" << QStringList{"C:/a/l|\\\\?\\C:\\b\\c|" + kUser} << none << "C:/b/x" << "" << 0;
    // This target has no root to walk on from, so what is left of the path is added to it and the
    // walk ends. The target's own trailing slash must not be doubled.
    QTest::newRow("a link into the device namespace")
        << "C:/a/l/f" << QStringList{"C:/a/l|\\\\?\\Volume{x}\\d\\|" + kUser} << none << "//?/Volume{x}/d/f" << ""
        << 0;
    QTest::newRow("a link the system fails to read") << "C:/a/l/f" << QStringList{"C:/a/l|!5|"} << none << "" << ""
                                                     << 5;
    // Each step leads back to C:/a/l, so only the limit on links ends the walk. Neither a path nor
    // a refused link is given then.
    QTest::newRow("a link to itself") << "C:/a/l" << QStringList{"C:/a/l|l|" + kUser} << none << "" << ""
                                      << kTooManyLinks;
    QTest::newRow("two links to each other")
        << "C:/a/l" << QStringList{"C:/a/l|m|" + kUser, "C:/a/m|.\\l|" + kUser} << none << "" << "" << kTooManyLinks;

    // As many links as the system follows on one way, and one more.
    for (const int count : {kMaxLinks, kMaxLinks + 1}) {
        QStringList chain;
        // Each link names the next one in the same folder: with a count of 3, l1 leads to l2, l2
        // to l3 and l3 to "end", which is no link. The count is thus exactly the number of links
        // followed.
        for (int i = 1; i <= count; ++i)
            chain << QStringLiteral("C:/c/l%1|%2|%3")
                         .arg(i)
                         .arg(i == count ? QStringLiteral("end") : QStringLiteral("l%1").arg(i + 1), kUser);
        // Exactly kMaxLinks links must still be followed; one more gives the error. The two rows
        // hold the limit from both sides.
        const bool followed = count == kMaxLinks;
        QTest::addRow("%d links in a row", count)
            << "C:/c/l1" << chain << none << (followed ? "C:/c/end" : "") << "" << (followed ? 0 : kTooManyLinks);
    }
}

void TestReparseRule::walk()
{
    QFETCH(QString, path);
    QFETCH(QStringList, links);
    QFETCH(QStringList, shared);
    QFETCH(QString, walked);
    QFETCH(QString, refused);
    QFETCH(int, error);
    ImaginedSystem system(links, shared);
    // All three fields are compared, so a refusal or an error that still gave a path would fail
    // the row.
    const Walked result = platform::reparse::walk(path, system, kUser, kTooManyLinks);
    QCOMPARE(result.path, walked);
    QCOMPARE(result.refused, refused);
    QCOMPARE(result.error, error);
}

// Every component is looked at once, in order, and a folder's owners only when a link is
// met in it: the walk is as cheap as the path is long.
void TestReparseRule::walkAsksOnlyWhatItMust()
{
    // One link in the middle of the way: C:/a is plain, C:/a/l leads to D:/b, and c/d.xml is still
    // to be walked from there.
    ImaginedSystem system({"C:/a/l|\\\\?\\D:\\b|" + kUser}, {});
    QCOMPARE(platform::reparse::walk(QStringLiteral("C:/a/l/c/d.xml"), system, kUser, kTooManyLinks).path,
             QStringLiteral("D:/b/c/d.xml"));
    // The target's own components are asked about too, since D:/b could itself be a link. The
    // roots C:/ and D:/ are not, and nothing is asked twice.
    QCOMPARE(system.asked, (QStringList{"C:/a", "C:/a/l", "D:/b", "D:/b/c", "D:/b/c/d.xml"}));
    // Asked once, for the folder holding the link, even though the link is the user's own. The
    // folders of plain names are not asked about.
    QCOMPARE(system.foldersAsked, QStringList{"C:/a"});
}

// Runs without a GUI application, as the rule works on strings alone. The .moc file has to be
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestReparseRule)
#include "tst_reparserule.moc"
