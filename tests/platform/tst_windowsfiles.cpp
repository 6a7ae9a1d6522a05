// What only Windows shows of the program's files: a save replaces the old file whole and
// keeps its attributes, or is refused with the system's reason (a read-only file, a file
// another program holds open) leaving it as it was; paths with drive letters in every form;
// devices and pipes refused without being waited on; what killed saves left removed, and
// nothing else; private files that let the user alone in; the state folder; the owners and
// access lists the reparse rule weighs; and the recent lists in the registry.

#include "RecentStore.h"
#include "platform/FileAccess.h"
#include "platform/FileWriter.h"
#include "platform/RecentFiles.h"
#include "platform/ReparseRule.h"
#include "platform/StateFolder.h"
#include "platform/WindowsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

using platform::FileKind;
using platform::FileRead;
using platform::FileWriter;
using platform::RecentFiles;
using Status = RecentFiles::Outcome::Status;

// The macro specializes a template of Qt's, so it has to stand at global scope, before the unnamed
// namespace opens.
Q_DECLARE_METATYPE(RecentFiles::Outcome::Status)

namespace {

// First argument of a copy started by runChild() or aLockHeldByAnotherCopy(). main() looks for it
// before QTest sees the arguments, and hands what follows it to child().
const char* const kChildSwitch = "--child";
// Account identifiers in the string form that the sid of an Ace is compared with: this one is the
// system's own account, the next is everyone.
const QString kSystem = QStringLiteral("S-1-5-18");
const QString kEveryone = QStringLiteral("S-1-1-0");

// An empty result means either an empty file or one that could not be opened, so the tests compare
// it with text that is not empty.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed when f goes out of scope, so the test holds no handle of its own that could
// get in the way of the save that follows.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A missing file gives INVALID_FILE_ATTRIBUTES, which has every bit set, so testing one bit would
// succeed for it too. A caller must know that the file exists or compare with that value first.
DWORD attributesOf(const QString& path)
{
    return GetFileAttributesW(platform::win::widePath(path).c_str());
}

// Sets the whole set of attributes and does not add to those there: FILE_ATTRIBUTE_NORMAL takes
// away read-only, hidden and system together.
bool setAttributes(const QString& path, DWORD attributes)
{
    return SetFileAttributesW(platform::win::widePath(path).c_str(), attributes) != 0;
}

// Sets the time `path` was last written to an hour ago, as the system allows whoever holds
// the file open: changing the time shares with every kind of opening.
bool makeOld(const QString& path)
{
    const platform::win::Handle file(platform::win::openShared(path, FILE_WRITE_ATTRIBUTES));
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{};
    // FILETIME holds a 64-bit number as two halves. Going through ULARGE_INTEGER lets the
    // subtraction borrow from the high half, which would go wrong on the low half alone.
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    // File times count steps of 100 nanoseconds, 10,000,000 to a second. An hour is 3600 times
    // that, 36,000,000,000 steps, which does not fit in 32 bits, hence the ULL.
    time.QuadPart -= 3600ULL * 10000000ULL;
    const FILETIME hourAgo{time.LowPart, time.HighPart};
    // The two null pointers leave the times of creation and of last access as they are.
    return file.valid() && SetFileTime(file.get(), nullptr, nullptr, &hourAgo);
}

// One save of `path` as the program saves a list: empty when it was saved, else why not.
QString save(const QString& path, const QByteArray& bytes, bool makePrivate = false)
{
    // The writer lives until this function returns, so by the time a test looks into the folder
    // for leftovers it has been destroyed, after a failed save as well.
    FileWriter file(path);
    if (makePrivate)
        file.makePrivate();
    // A refusal is the program's own decision and is told apart from a failure of the system. It
    // gives the fixed word "refused", so a test that expects a text of systemErrorText() also
    // proves that the save was not refused by rule.
    if (!file.begin())
        return file.refusal() == FileWriter::Refusal::None ? file.errorString() : QStringLiteral("refused");
    // A short write and a failed commit count the same. An empty error text is replaced by
    // "failed", because the callers take an empty result for a successful save.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString().isEmpty() ? QStringLiteral("failed") : file.errorString();
    return {};
}

// Every name in `folder`, hidden ones too.
QStringList namesIn(const QString& folder)
{
    // Hidden and system names are asked for because a save's temporary file is hidden while it is
    // being written. Without these flags a leftover would go unseen and the checks that only the
    // list remains would prove nothing.
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Sorted by QStringList's own order, so that a list of expected names sorted the same way
    // compares equal.
    names.sort();
    return names;
}

// Another program's handle on a file, open for reading with the sharing given.
class HeldOpen {
public:
    // The sharing given here binds those who open the file later: without FILE_SHARE_DELETE they
    // can neither delete the file nor put another in its place while this object lives.
    // OPEN_EXISTING makes valid() false for a file that is not there.
    HeldOpen(const QString& path, DWORD share)
        : handle_(CreateFileW(platform::win::widePath(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    bool valid() const { return handle_.valid(); }

private:
    platform::win::Handle handle_;
};

// Should the program wait on what it must never wait on, `rescue` runs after a while on a
// thread of its own, so that the test goes on and fails instead of hanging.
class Rescue {
public:
    // The thread starts inside the initializer list and uses the other members at once. They are
    // ready by then only because thread_ is declared last; moving it up would let the thread lock
    // a mutex not yet made.
    explicit Rescue(std::function<void()> rescue)
        : thread_([this, rescue = std::move(rescue)] {
              std::unique_lock<std::mutex> lock(mutex_);
              // wait_for() gives false only if ten seconds went by and finished_ is still false.
              // The condition also covers a destructor that ran before this thread began to wait,
              // whose notification would otherwise be missed, and wakeups without cause.
              if (!done_.wait_for(lock, std::chrono::seconds(10), [this] { return finished_; })) {
                  rescued_ = true;
                  rescue();
              }
          })
    {
    }
    // Leaving the scope calls the rescue off, or waits for it to end if it has begun, since it
    // runs with the mutex held. After join() nothing uses the variables that the callback captured
    // by reference, so those must be declared before the Rescue and outlive it.
    ~Rescue()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }
    // The thread holds a pointer to this object, so a copy would not be the one the thread looks
    // at.
    Rescue(const Rescue&) = delete;
    Rescue& operator=(const Rescue&) = delete;
    bool rescued() const { return rescued_; }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool rescued_ = false;
    std::thread thread_;
};

// The entries of the file's access list, as the system reads it back.
std::vector<platform::reparse::Ace> accessOf(const QString& path)
{
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring wide = platform::win::widePath(path);
    if (GetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    // The list lies inside the descriptor's memory, so its entries must be copied out before
    // LocalFree(). The descriptor is the one thing to free; dacl must not be freed by itself.
    const auto aces = platform::win::acesOf(dacl);
    LocalFree(descriptor);
    // A failed call and a file without an access list both end as an empty vector, which
    // othersLetIn() takes as letting nobody in. Where that matters the caller checks first that
    // there are entries, as privateFilesLetTheUserAloneIn() does.
    return aces.value_or(std::vector<platform::reparse::Ace>{});
}

// Whether an entry of `aces` lets anyone but the user and the system in.
bool othersLetIn(const std::vector<platform::reparse::Ace>& aces)
{
    // Entries that deny and entries with an empty mask let nobody in and are passed over. An entry
    // meant only for what is made inside a folder still counts, as inheritOnly is not looked at.
    // An Allow entry for S-1-1-0 with FILE_GENERIC_READ, for example, gives true.
    for (const auto& ace : aces)
        if (ace.type == platform::reparse::Ace::Type::Allow && ace.mask != 0 &&
            ace.sid.compare(platform::win::currentUser(), Qt::CaseInsensitive) != 0 && ace.sid != kSystem)
            return true;
    return false;
}

// Security that lets the user do anything and everyone do `everyone`, passed on to what is
// made in a folder.
class SharedSecurity {
public:
    // Builds the list, the descriptor and the attributes in turn. Each step of the chain needs the
    // one before it and the first failure ends it, leaving made_ false. Both entries carry the two
    // inherit flags, so files and folders made inside get them too.
    explicit SharedSecurity(DWORD everyoneMay)
    {
        PSID everyone = nullptr;
        // The list is built in a vector of DWORDs because an ACL has to be aligned to one: 256 of
        // them give 1024 bytes, ample for two entries.
        auto* acl = reinterpret_cast<ACL*>(acl_.data());
        made_ = ConvertStringSidToSidW(L"S-1-1-0", &everyone) &&
                InitializeAcl(acl, static_cast<DWORD>(acl_.size() * sizeof(DWORD)), ACL_REVISION) &&
                AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, FILE_ALL_ACCESS,
                                      platform::win::currentUserSid()) &&
                AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, everyoneMay,
                                      everyone) &&
                InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
                SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE);
        // The entry holds its own copy of the identifier, so the original can go. If the
        // conversion failed the pointer is null, which LocalFree() accepts.
        LocalFree(everyone);
        // The attributes point to descriptor_, and descriptor_ points to the list in acl_; neither
        // is copied by the system until a file or folder is made. The object must therefore stay
        // in its place and live until that call, and a copy of it would still point into the first
        // one.
        attributes_ = {sizeof attributes_, &descriptor_, FALSE};
    }
    // Null tells that the security could not be built. Callers check for it, because passing null
    // on to the system would silently make the file or folder with the default security.
    SECURITY_ATTRIBUTES* attributes() { return made_ ? &attributes_ : nullptr; }

private:
    std::vector<DWORD> acl_ = std::vector<DWORD>(256);
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool made_ = false;
};

// Makes `path` a file that the user may change and everyone may read, as a shared one is.
bool makeReadableByEveryone(const QString& path, const QByteArray& bytes)
{
    SharedSecurity security(FILE_GENERIC_READ);
    // CREATE_NEW fails if the file exists, which is wanted: security attributes apply only to a
    // file that the call makes, and an existing one would keep its own access list.
    const platform::win::Handle file(security.attributes()
                                         ? CreateFileW(platform::win::widePath(path).c_str(), GENERIC_WRITE, 0,
                                                       security.attributes(), CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)
                                         : INVALID_HANDLE_VALUE);
    DWORD written = 0;
    return file.valid() && WriteFile(file.get(), bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == static_cast<DWORD>(bytes.size());
}

// Points LOCALAPPDATA elsewhere while it lives.
class LocalAppData {
public:
    // Remembers whether the variable was set besides its value, so that the destructor can unset
    // it again. The change holds for the whole process, and for any child started meanwhile.
    explicit LocalAppData(const QString& value)
        : saved_(qgetenv("LOCALAPPDATA")), wasSet_(qEnvironmentVariableIsSet("LOCALAPPDATA"))
    {
        // Null and empty are kept apart here: a null string unsets the variable, while an empty
        // one is passed on as an empty value.
        if (value.isNull())
            qunsetenv("LOCALAPPDATA");
        else
            qputenv("LOCALAPPDATA", value.toLocal8Bit());
    }
    ~LocalAppData()
    {
        if (wasSet_)
            qputenv("LOCALAPPDATA", saved_);
        else
            qunsetenv("LOCALAPPDATA");
    }
    LocalAppData(const LocalAppData&) = delete;
    LocalAppData& operator=(const LocalAppData&) = delete;

private:
    QByteArray saved_;
    bool wasSet_;
};

// The list's value in the registry as the system keeps it: its type and its bytes.
bool registryValue(DWORD& type, QByteArray& data)
{
    // settingsFile() begins with the name of the root key, but the registry calls take the root as
    // a handle and want only the path below it, so the prefix is cut off.
    const std::wstring key = RecentFiles::settingsFile().mid(QStringLiteral("HKEY_CURRENT_USER\\").size()).toStdWString();
    DWORD size = 0;
    // Called first without a buffer, to learn the size and whether the value exists at all; a
    // missing value gives false. RRF_RT_ANY lets a value of any type through, so that a number in
    // the list's place can be read back as well.
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"files", RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return false;
    data.resize(static_cast<qsizetype>(size));
    return RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"files", RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(),
                        &size) == ERROR_SUCCESS;
}

// A second copy of the program, this test program started again: it changes the recent
// lists or reads them, or holds their lock until its input ends.
int child(const QStringList& args)
{
    // The exit code tells the parent how it went: 0 when the work was done, 1 when it failed, 2
    // for an unknown or missing command. value() gives an empty string for an argument that is not
    // there.
    const QString what = args.value(0);
    if (what == QLatin1String("add"))
        return RecentFiles::add(args.value(1)).ok() ? 0 : 1;
    if (what == QLatin1String("load")) {
        RecentFiles::Outcome outcome;
        const QStringList list = RecentFiles::load(&outcome);
        // The names are joined with a character that Windows does not allow in file names, so the
        // parent can tell where one ends.
        std::cout << list.join(QLatin1Char('|')).toStdString() << std::endl;
        return outcome.ok() ? 0 : 1;
    }
    if (what == QLatin1String("hold-lock")) {
        QLockFile lock(RecentFiles::lockFile());
        // Zero means not to wait: if the lock is taken already, the child gives up at once and the
        // parent sees no "locked".
        if (!lock.tryLock(0))
            return 1;
        // Printed only once the lock is held, and flushed by endl, because the parent waits for
        // this word before it tries its own change.
        std::cout << "locked" << std::endl;
        std::string line;
        // Reads until the input ends, which happens when the parent closes its end or is gone, so
        // the lock does not outlast a test that broke off. Returning destroys the QLockFile and
        // frees the lock.
        while (std::getline(std::cin, line)) {
        }
        return 0;
    }
    return 2;
}

// Gives what the child printed, without the line end. A child that did not start, did not end
// within a minute or ended with another code than 0 gives "(failed)", which no test expects. A
// successful "add" prints nothing, so an empty result is its success.
QString runChild(const QStringList& args)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), QStringList{QString::fromLatin1(kChildSwitch)} + args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("(failed)");
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

} // namespace

// QTest runs the slots in the order they are declared, calls init() before each test and each of
// its data rows, and takes the rows from the slot of the same name ending in _data. The tests
// share dir_, which init() empties, and the recent lists in the registry, which it does not touch;
// a test of those that needs them empty sees to it itself.
class TestWindowsFiles : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void replacementKeepsWhatTheOldFileWas_data();
    void replacementKeepsWhatTheOldFileWas();
    void aReadOnlyFileIsNotReplaced();
    void aFileHeldOpenByAnotherProgram_data();
    void aFileHeldOpenByAnotherProgram();
    void pathsWithDriveLetters_data();
    void pathsWithDriveLetters();
    void devicesAreRefusedUnopened_data();
    void devicesAreRefusedUnopened();
    void killedSavesLeftoversGoAtTheNextSave_data();
    void killedSavesLeftoversGoAtTheNextSave();
    void privateFilesLetTheUserAloneIn_data();
    void privateFilesLetTheUserAloneIn();
    void privateFoldersLetTheUserAloneIn();
    void stateHome_data();
    void stateHome();
    void systemErrorTextsReadOn();
    void ownersAndAccessListsAsTheRuleWeighsThem();
    void foldersAsTheRuleWeighsThem();
    void theUsersOwnLinkIsFollowed();

    void recentListsLiveInTheRegistry();
    void twoCopiesSeeEachOthersChanges();
    void aLockHeldByAnotherCopy();
    void aValueOfAnotherKindIsLeftAsItIs();
    void aLockFolderThatCannotBeMade();
};

void TestWindowsFiles::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The registry keeps its values after a run that was cut short, unlike the temporary folder,
    // which is new each time. The store is therefore emptied before the first test as well as
    // after the last.
    removeRecentStore();
}

void TestWindowsFiles::init()
{
    QDir folder(dir_.path());
    for (const QString& name : namesIn(dir_.path())) {
        // A read-only file cannot be deleted, and a test that failed halfway may have left one, so
        // the attributes are reset before the removal.
        setAttributes(folder.filePath(name), FILE_ATTRIBUTE_NORMAL);
        QFileInfo(folder.filePath(name)).isDir() ? QDir(folder.filePath(name)).removeRecursively()
                                                 : QFile::remove(folder.filePath(name));
    }
    // If anything could not be removed, the test fails here and does not start among another one's
    // leftovers.
    QVERIFY(namesIn(dir_.path()).isEmpty());
}

void TestWindowsFiles::cleanupTestCase()
{
    removeRecentStore();
}

void TestWindowsFiles::replacementKeepsWhatTheOldFileWas_data()
{
    QTest::addColumn<bool>("exists");
    // The attributes are kept as uint, not DWORD, which is an unsigned long and another type to
    // QFETCH and QCOMPARE. This is why the checks below cast both sides.
    QTest::addColumn<uint>("attributes"); // the old file's

    QTest::newRow("no file yet") << false << uint(0);
    QTest::newRow("a plain file") << true << uint(FILE_ATTRIBUTE_NORMAL);
    QTest::newRow("an archived file") << true << uint(FILE_ATTRIBUTE_ARCHIVE);
    QTest::newRow("a hidden file") << true << uint(FILE_ATTRIBUTE_HIDDEN);
    QTest::newRow("hidden and archived") << true << uint(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    QTest::newRow("a system file") << true << uint(FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
}

void TestWindowsFiles::replacementKeepsWhatTheOldFileWas()
{
    QFETCH(bool, exists);
    QFETCH(uint, attributes);
    const QString list = dir_.filePath(QStringLiteral("Pantrio.xml"));
    // Only these two bits are compared exactly. The system sets the archive bit by itself when a
    // file is written, so a new file may have it although the old one did not; that bit is checked
    // in one direction only, further down.
    constexpr DWORD kShown = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    DWORD before = 0;
    if (exists) {
        // The old content is far longer than the 12 bytes that replace it. Writing over it in
        // place without cutting it off would leave a tail of "o", and the comparison of the bytes
        // would show it.
        QVERIFY(writeBytes(list, QByteArray(100000, 'o')));
        QVERIFY(setAttributes(list, attributes));
        // What the system really took is read back and used for the comparison after the save. For
        // "no file yet" it stays 0, so the new file must be neither hidden nor system.
        before = attributesOf(list);
        QCOMPARE(uint(before & kShown), uint(attributes & kShown));
    }
    QCOMPARE(save(list, "the new list"), QString());
    QCOMPARE(bytesOf(list), QByteArray("the new list"));
    const DWORD after = attributesOf(list);
    // Hidden and system as it was (a new file is neither, whatever its temporary file was),
    // and still to be backed up if it was.
    QCOMPARE(uint(after & kShown), uint(before & kShown));
    if (before & FILE_ATTRIBUTE_ARCHIVE)
        QVERIFY(after & FILE_ATTRIBUTE_ARCHIVE);
    // The list is the only name left, hidden names included, so the temporary file did not stay
    // behind.
    QCOMPARE(namesIn(dir_.path()), QStringList{"Pantrio.xml"});
    std::string bytes;
    QCOMPARE(int(platform::readRegularFile(list, 100, bytes).status), int(FileRead::Ok));
    QCOMPARE(QByteArray::fromStdString(bytes), QByteArray("the new list"));
}

void TestWindowsFiles::aReadOnlyFileIsNotReplaced()
{
    const QString list = dir_.filePath(QStringLiteral("Pantrio.xml"));
    QVERIFY(writeBytes(list, "the old list"));
    QVERIFY(setAttributes(list, FILE_ATTRIBUTE_READONLY));
    {
        // Said before anything is written.
        FileWriter file(list);
        QVERIFY(!file.begin());
        QCOMPARE(file.errorString(), platform::systemErrorText(ERROR_ACCESS_DENIED));
    }
    // save() passes the system's text on only when the writer did not refuse the file, so a
    // read-only list is reported as an error of the system and not as a file of the wrong kind.
    QCOMPARE(save(list, "the new list"), platform::systemErrorText(ERROR_ACCESS_DENIED));
    QCOMPARE(bytesOf(list), QByteArray("the old list"));
    QCOMPARE(namesIn(dir_.path()), QStringList{"Pantrio.xml"});
    QVERIFY(attributesOf(list) & FILE_ATTRIBUTE_READONLY);
    // The same save goes through once the attribute is gone, which shows that nothing else had
    // stopped it.
    QVERIFY(setAttributes(list, FILE_ATTRIBUTE_NORMAL));
    QCOMPARE(save(list, "the new list"), QString());
    QCOMPARE(bytesOf(list), QByteArray("the new list"));
}

void TestWindowsFiles::aFileHeldOpenByAnotherProgram_data()
{
    QTest::addColumn<uint>("share");       // what the other program lets others do meanwhile
    QTest::addColumn<bool>("makePrivate"); // the save's file is private
    QTest::addColumn<bool>("saved");

    QTest::newRow("read by another, sharing reading only") << uint(FILE_SHARE_READ) << false << false;
    // Sharing writing is not enough. Replacing a file takes the old one away from its name, and
    // for that every open handle must share deletion; the last row differs from this one by
    // FILE_SHARE_DELETE alone and is the only one that is saved.
    QTest::newRow("read by another, sharing reading and writing")
        << uint(FILE_SHARE_READ | FILE_SHARE_WRITE) << false << false;
    QTest::newRow("a private file read by another") << uint(FILE_SHARE_READ) << true << false;
    QTest::newRow("read by another that lets it be replaced")
        << uint(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE) << false << true;
}

void TestWindowsFiles::aFileHeldOpenByAnotherProgram()
{
    QFETCH(uint, share);
    QFETCH(bool, makePrivate);
    QFETCH(bool, saved);
    const QString list = dir_.filePath(QStringLiteral("Pantrio.xml"));
    QVERIFY(writeBytes(list, "the old list"));
    {
        HeldOpen other(list, share);
        QVERIFY(other.valid());
        const QString failed = save(list, "the new list", makePrivate);
        if (saved) {
            QCOMPARE(failed, QString());
            QCOMPARE(bytesOf(list), QByteArray("the new list"));
            // Leaves while the other handle is still open: this row has shown that the save goes
            // through in spite of it, and the rest is about a save that was held up.
            return;
        }
        // The reason must be the other program's hold on the file, for private files too, and the
        // old list must be whole with no temporary file beside it.
        QCOMPARE(failed, platform::systemErrorText(ERROR_SHARING_VIOLATION));
        QCOMPARE(bytesOf(list), QByteArray("the old list"));
        QCOMPARE(namesIn(dir_.path()), QStringList{"Pantrio.xml"});
    }
    // Once the other program lets go, the save goes through.
    QCOMPARE(save(list, "the new list", makePrivate), QString());
    QCOMPARE(bytesOf(list), QByteArray("the new list"));
    QCOMPARE(namesIn(dir_.path()), QStringList{"Pantrio.xml"});
}

void TestWindowsFiles::pathsWithDriveLetters_data()
{
    QTest::addColumn<bool>("temporary"); // in the temporary folder, else in the working folder
    QTest::addColumn<QString>("form");   // forward, backward, both; long: the \\?\ form

    // Two places times four forms make eight rows, with names such as "temporary folder, long".
    for (const bool temporary : {true, false}) {
        const char* where = temporary ? "temporary folder" : "working folder";
        for (const char* form : {"forward", "backward", "both", "long"})
            QTest::addRow("%s, %s", where, form) << temporary << QString::fromLatin1(form);
    }
}

void TestWindowsFiles::pathsWithDriveLetters()
{
    QFETCH(bool, temporary);
    QFETCH(QString, form);
    // Under Wine the temporary folder is on C:, the working folder on Z:, the host's files.
    QTemporaryDir where((temporary ? QDir::tempPath() : QDir::currentPath()) + QStringLiteral("/slm-XXXXXX"));
    QVERIFY(where.isValid());
    const QString folder = where.path();
    // The size is checked before the characters are looked at. The rest of the test needs a path
    // that begins like "C:/", because the forms made from it are all meant to carry a drive
    // letter.
    QVERIFY2(folder.size() > 3 && folder[1] == QLatin1Char(':') && folder[2] == QLatin1Char('/'), qPrintable(folder));
    // Writes a path with forward slashes in the form of the row. The list is handed to the program
    // in that form, while canonical stays as the one spelling to compare with.
    const auto shown = [&form](const QString& path) {
        if (form == QLatin1String("backward"))
            return QDir::toNativeSeparators(path);
        // After this prefix Windows takes the path as it stands and does not turn forward slashes
        // round, so they must be backslashes already.
        if (form == QLatin1String("long"))
            return QStringLiteral("\\\\?\\") + QDir::toNativeSeparators(path);
        if (form == QLatin1String("both")) {
            QString mixed = path;
            // Turns every second slash round, beginning with the first: "C:/Users/me/slm" becomes
            // "C:\Users/me\slm". The search goes on after the last place found, so it ends when no
            // forward slash is left beyond it.
            for (qsizetype i = mixed.indexOf(QLatin1Char('/')), n = 0; i >= 0; i = mixed.indexOf(QLatin1Char('/'), i + 1))
                if (n++ % 2 == 0)
                    mixed[i] = QLatin1Char('\\');
            return mixed;
        }
        return path;
    };
    const QString canonical = folder + QStringLiteral("/Pantrio.xml");
    const QString list = shown(canonical);

    QCOMPARE(int(platform::kindOf(list)), int(FileKind::Missing));
    QCOMPARE(int(platform::kindOf(shown(folder))), int(FileKind::Directory));
    // A file in a folder that does not exist is simply missing, not an error of another kind.
    QCOMPARE(int(platform::kindOf(shown(folder + QStringLiteral("/none/Pantrio.xml")))), int(FileKind::Missing));
    // Whatever form went in, the path comes out in one spelling: forward slashes, no long prefix,
    // as UTF-8.
    QCOMPARE(platform::followLinks(list).path, canonical.toUtf8());
    QCOMPARE(platform::refusedLinkOnPath(list), QString());
    QCOMPARE(save(list, "the first list"), QString());
    QCOMPARE(bytesOf(canonical), QByteArray("the first list"));
    QCOMPARE(int(platform::kindOf(list)), int(FileKind::Regular));
    QCOMPARE(save(list, "the second list"), QString());
    QCOMPARE(namesIn(folder), QStringList{"Pantrio.xml"});

    std::string bytes;
    const FileRead read = platform::readRegularFile(list, 1000, bytes);
    QCOMPARE(int(read.status), int(FileRead::Ok));
    QCOMPARE(QByteArray::fromStdString(bytes), QByteArray("the second list"));
    // The stamp taken while reading must equal one taken later by name, in either spelling. If the
    // spelling mattered, the program would see changes to a list that nobody had touched.
    QCOMPARE(read.stamp, platform::stampOf(list));
    QCOMPARE(read.stamp, platform::stampOf(canonical));
    // "the second list" is 15 bytes long, so the size belongs to the second save and not to the
    // first.
    QCOMPARE(read.stamp.size, qint64(15));
    QVERIFY(read.stamp.inode != 0);
    // Another program replaces it: the stamp the program kept says it changed.
    QSaveFile other(canonical);
    // QSaveFile writes a file of its own and puts it in the old one's place on commit(). The new
    // content is 16 bytes against 15, so the size differs even if the times are too close to tell
    // apart.
    QVERIFY(other.open(QIODevice::WriteOnly));
    QCOMPARE(other.write("the other's list"), qint64(16));
    QVERIFY(other.commit());
    QVERIFY(platform::stampOf(list) != read.stamp);
    QCOMPARE(platform::stampOf(list), platform::stampOf(canonical));
}

void TestWindowsFiles::devicesAreRefusedUnopened_data()
{
    QTest::addColumn<QString>("name"); // "pipe": a named pipe of the test's own
    // Device names count in either case, with or without the device prefix, and with the prefix
    // written in forward slashes.
    for (const char* name : {"NUL", "nul", "CON", "con", "COM1", "LPT1", "AUX", "PRN", "CONIN$", "\\\\.\\NUL",
                             "//./COM1", "pipe"})
        QTest::newRow(name) << QString::fromLatin1(name);
    QTest::newRow("NUL in a folder") << QString(); // the folder's name is the test's
}

void TestWindowsFiles::devicesAreRefusedUnopened()
{
    QFETCH(QString, name);
    std::unique_ptr<platform::win::Handle> server;
    if (name == QLatin1String("pipe")) {
        // The process number in the name keeps two runs at the same time from meeting on one pipe.
        name = QStringLiteral("\\\\.\\pipe\\slm-test-%1").arg(GetCurrentProcessId());
        // The server may only write, so whoever opens the pipe is a reader, and a read waits as
        // long as nothing is written. That makes this row hang if the program ever reads from it.
        server = std::make_unique<platform::win::Handle>(CreateNamedPipeW(
            name.toStdWString().c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr));
        QVERIFY(server->valid());
    } else if (name.isEmpty()) {
        name = dir_.filePath(QStringLiteral("NUL"));
    }
    std::string bytes;
    FileRead read;
    bool refused = false;
    {
        // A pipe that is read waits for its writer: should the program read it, the test
        // writes and lets go.
        const Rescue rescue([&server] {
            // Runs only if the calls below are stuck. The byte ends a waiting read, and closing
            // the server ends any that follow; in the rows without a pipe there is nothing to let
            // go.
            DWORD written = 0;
            if (server)
                WriteFile(server->get(), "x", 1, &written, nullptr);
            server.reset();
        });
        // The three ways to a file are tried in turn: asking its kind, reading it and starting a
        // save. Each must tell by itself that this is no regular file.
        QCOMPARE(int(platform::kindOf(name)), int(FileKind::Other));
        read = platform::readRegularFile(name, 1000, bytes);
        FileWriter file(name);
        refused = !file.begin() && file.refusal() == FileWriter::Refusal::NotRegular;
        QVERIFY(!rescue.rescued());
    }
    QCOMPARE(int(read.status), int(FileRead::NotRegular));
    // Nothing may have reached the buffer, so the refusal came before any content was taken.
    QVERIFY(bytes.empty());
    QVERIFY(refused);
}

void TestWindowsFiles::killedSavesLeftoversGoAtTheNextSave_data()
{
    // One file beside the list Pantrio.xml before a save of it.
    QTest::addColumn<QString>("entry"); // its name in the list's folder
    QTest::addColumn<QString>("make");  // file, folder, writer (a save writing it), held (another reads it)
    QTest::addColumn<bool>("old");      // last written an hour ago, else just now
    QTest::addColumn<bool>("removed");

    // A leftover of a save is named with a dot, the list's own name, ".slm-" and ten small letters
    // or digits, "0a1b2c3d4z" here. The later rows each break one part of this, such as nine
    // characters or capitals, and the file must stay. A right name is still not enough: it must
    // also be an old, plain file that nobody holds, in the list's own folder.
    const QString ours = QStringLiteral(".Pantrio.xml.slm-0a1b2c3d4z");
    QTest::newRow("ours, old") << ours << "file" << true << true;
    QTest::newRow("ours, old, hidden as it was made") << ours << "hidden" << true << true;
    QTest::newRow("ours, fresh") << ours << "file" << false << false;
    // The name is empty because the writer chooses its own; the test finds it in the folder. The
    // file is made to look old, so its age cannot be what saves it from removal.
    QTest::newRow("ours, being written by a save") << QString() << "writer" << true << false;
    QTest::newRow("ours, old, held open by another program") << ours << "held" << true << false;
    QTest::newRow("ours, a folder") << ours << "folder" << true << false;
    QTest::newRow("ours, in a folder beside") << "sub/" + ours << "file" << true << false;
    QTest::newRow("earlier version's naming") << ".Pantrio.xml.e13wu1of" << "file" << true << false;
    QTest::newRow("another file's") << ".Stores.txt.slm-0a1b2c3d4z" << "file" << true << false;
    QTest::newRow("not hidden") << "Pantrio.xml.slm-0a1b2c3d4z" << "file" << true << false;
    QTest::newRow("one character short") << ".Pantrio.xml.slm-0a1b2c3d4" << "file" << true << false;
    QTest::newRow("capital letters") << ".Pantrio.xml.slm-0A1B2C3D4Z" << "file" << true << false;
}

void TestWindowsFiles::killedSavesLeftoversGoAtTheNextSave()
{
    QFETCH(QString, entry);
    QFETCH(QString, make);
    QFETCH(bool, old);
    QFETCH(bool, removed);
    const QString list = dir_.filePath(QStringLiteral("Pantrio.xml"));
    QVERIFY(writeBytes(list, "old list"));
    std::unique_ptr<FileWriter> writer;
    if (make == QLatin1String("writer")) {
        // Another save of the list, still writing.
        writer = std::make_unique<FileWriter>(list);
        QVERIFY(writer->begin());
        QCOMPARE(writer->write("the other save"), qint64(14));
        // With the list taken out, one name must be left, the file that the open writer is
        // filling. It stands in for the row's entry from here on.
        QStringList made = namesIn(dir_.path());
        made.removeAll(QStringLiteral("Pantrio.xml"));
        QCOMPARE(made.size(), 1);
        entry = made.first();
        QVERIFY(attributesOf(dir_.filePath(entry)) & FILE_ATTRIBUTE_HIDDEN);
    }
    const QString path = dir_.filePath(entry);
    if (entry.startsWith(QLatin1String("sub/")))
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
    if (make == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (make != QLatin1String("writer"))
        QVERIFY(writeBytes(path, "half a list"));
    if (make == QLatin1String("hidden"))
        QVERIFY(setAttributes(path, FILE_ATTRIBUTE_HIDDEN));
    if (old && make != QLatin1String("folder"))
        QVERIFY(makeOld(path));
    std::unique_ptr<HeldOpen> reader;
    if (make == QLatin1String("held")) {
        // Reading and writing are shared but deletion is not, so the system does not let the
        // leftover be removed while this handle is open.
        reader = std::make_unique<HeldOpen>(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
        QVERIFY(reader->valid());
    }

    // The save must succeed in every row: a leftover that cannot or must not be removed is no
    // reason to fail.
    QCOMPARE(save(list, "new list"), QString());
    QCOMPARE(bytesOf(list), QByteArray("new list"));
    QCOMPARE(QFileInfo::exists(path), !removed);
    if (!removed && make == QLatin1String("file"))
        QCOMPARE(bytesOf(path), QByteArray("half a list"));
    if (writer) {
        // The other save goes on to the end.
        QVERIFY(writer->commit());
        // The writer that began first commits last, and its content replaces "new list". The save
        // in between did not take its temporary file away.
        QCOMPARE(bytesOf(list), QByteArray("the other save"));
    }
    QStringList expected{QStringLiteral("Pantrio.xml")};
    if (!removed && !writer)
        expected << entry.section(QLatin1Char('/'), 0, 0);
    expected.sort();
    QCOMPARE(namesIn(dir_.path()), expected);
}

void TestWindowsFiles::privateFilesLetTheUserAloneIn_data()
{
    QTest::addColumn<bool>("exists");      // over a file everyone may read
    QTest::addColumn<bool>("makePrivate");
    QTest::addColumn<bool>("othersIn");

    QTest::newRow("a new private file") << false << true << false;
    QTest::newRow("a private file over one everyone may read") << true << true << false;
    // A file that is not private keeps the old one's security, as ReplaceFileW gives it.
    QTest::newRow("a file over one everyone may read") << true << false << true;
}

void TestWindowsFiles::privateFilesLetTheUserAloneIn()
{
    QFETCH(bool, exists);
    QFETCH(bool, makePrivate);
    QFETCH(bool, othersIn);
    const QString file = dir_.filePath(QStringLiteral("kept.recovery"));
    if (exists) {
        QVERIFY(makeReadableByEveryone(file, "shared"));
        // Makes sure that the old file really lets others in. Otherwise the private save over it
        // would pass without having shut anyone out.
        QVERIFY(othersLetIn(accessOf(file)));
    }
    QCOMPARE(save(file, "mine alone", makePrivate), QString());
    QCOMPARE(bytesOf(file), QByteArray("mine alone"));
    const std::vector<platform::reparse::Ace> aces = accessOf(file);
    QVERIFY(!aces.empty());
    QCOMPARE(othersLetIn(aces), othersIn);
    // An access list that shut everyone out would pass the check on others, so the user's own
    // entry is looked at too. It must give both reading and writing: FILE_READ_DATA alone leaves
    // one of the two bits missing and does not count. GENERIC_ALL is asked for separately because
    // it is a bit of its own that contains neither.
    bool userMayWrite = false;
    for (const auto& ace : aces)
        if (ace.type == platform::reparse::Ace::Type::Allow &&
            ace.sid.compare(platform::win::currentUser(), Qt::CaseInsensitive) == 0)
            userMayWrite = (ace.mask & (FILE_WRITE_DATA | FILE_READ_DATA)) == (FILE_WRITE_DATA | FILE_READ_DATA) ||
                           (ace.mask & GENERIC_ALL) != 0;
    QVERIFY(userMayWrite);
    QCOMPARE(namesIn(dir_.path()), QStringList{"kept.recovery"});
}

void TestWindowsFiles::privateFoldersLetTheUserAloneIn()
{
    // Two folders are missing here, one in the other. Both must be made, and both must be private,
    // not just the last.
    const QString folder = dir_.filePath(QStringLiteral("state/shopping-list"));
    QCOMPARE(platform::makePrivateFolder(folder), QString());
    QCOMPARE(int(platform::kindOf(folder)), int(FileKind::Directory));
    for (const QString& made : {dir_.filePath(QStringLiteral("state")), folder})
        QVERIFY2(!othersLetIn(accessOf(made)), qPrintable(made));
    // An existing folder is left as it is, and is no fault.
    QCOMPARE(platform::makePrivateFolder(dir_.path()), QString());
    QVERIFY(writeBytes(dir_.filePath(QStringLiteral("a file")), "x"));
    const QString notAFolder = platform::makePrivateFolder(dir_.filePath(QStringLiteral("a file")));
    // A file where the folder should be is reported in the system's words for a name that is no
    // folder.
    QCOMPARE(notAFolder, platform::systemErrorText(ERROR_DIRECTORY));
    QVERIFY(platform::removeOwnFile(dir_.filePath(QStringLiteral("a file"))));
    QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("a file"))));
    // The second call finds no file and still gives true: what counts is that the file is gone, so
    // callers need not look first.
    QVERIFY(platform::removeOwnFile(dir_.filePath(QStringLiteral("a file"))));
}

void TestWindowsFiles::stateHome_data()
{
    QTest::addColumn<QString>("localAppData"); // null: unset
    QTest::addColumn<QString>("home");         // empty: the known folder

    QTest::newRow("a drive, backslashes") << "Z:\\work\\state" << "Z:/work/state";
    QTest::newRow("a drive, forward slashes, one at the end") << "C:/Users/me/AppData/Local/"
                                                              << "C:/Users/me/AppData/Local";
    QTest::newRow("a share") << "\\\\server\\home\\me" << "//server/home/me";
    QTest::newRow("relative") << "state" << "";
    // This form names no drive and the next one depends on the current folder of its drive, so
    // neither is a full path. Both are passed over for the known folder, as plain relative ones
    // are.
    QTest::newRow("from the current drive's root") << "\\state" << "";
    QTest::newRow("on a drive, from its current folder") << "C:state" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("unset") << QString() << "";
}

void TestWindowsFiles::stateHome()
{
    QFETCH(QString, localAppData);
    QFETCH(QString, home);
    // The object needs a name: without one it would be destroyed at the end of this statement, and
    // the variable would be back to its old value before stateHome() reads it.
    const LocalAppData set(localAppData);
    // The known folder Local AppData is Qt's folder for data of every program.
    QCOMPARE(platform::stateHome(),
             home.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : home);
}

void TestWindowsFiles::systemErrorTextsReadOn()
{
    // Messages go on after the reason ("Pantrio.xml: <reason>; not written").
    for (const int error : {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_DISK_FULL, ERROR_FILE_NOT_FOUND}) {
        const QString text = platform::systemErrorText(error);
        QVERIFY(!text.isEmpty());
        // The system's own messages usually end with a full stop and a line break, which would cut
        // such a sentence in two, so neither may be left.
        QVERIFY2(!text.endsWith(QLatin1Char('.')) && text == text.trimmed() && !text.contains(QLatin1Char('\n')),
                 qPrintable(text));
    }
    // The program's portable error names must lead to the same texts as the Windows codes they
    // stand for.
    QCOMPARE(platform::systemErrorText(platform::SystemError::AccessDenied),
             platform::systemErrorText(ERROR_ACCESS_DENIED));
    QCOMPARE(platform::systemErrorText(platform::SystemError::NoSpace), platform::systemErrorText(ERROR_DISK_FULL));
    QVERIFY(!platform::systemErrorText(platform::SystemError::FileTooLarge).isEmpty());
    // A number the system has no words for still gets some.
    QCOMPARE(platform::systemErrorText(0x2badf00d), QStringLiteral("Unknown error 732819469"));
}

void TestWindowsFiles::ownersAndAccessListsAsTheRuleWeighsThem()
{
    const QString user = platform::win::currentUser();
    QVERIFY2(user.startsWith(QLatin1String("S-1-5-")), qPrintable(user));
    // What the user makes is theirs.
    const QString file = dir_.filePath(QStringLiteral("mine.txt"));
    QVERIFY(writeBytes(file, "x"));
    {
        // READ_CONTROL is the right that reading the owner takes; the content is not opened for
        // reading.
        const platform::win::Handle handle(platform::win::openShared(file, READ_CONTROL));
        QVERIFY(handle.valid());
        QCOMPARE(platform::win::ownerOf(handle.get()), user);
    }
    // An access list as a shared folder has one, read as the rule reads it.
    PSID everyone = nullptr;
    PSID users = nullptr;
    QVERIFY(ConvertStringSidToSidW(L"S-1-1-0", &everyone));
    QVERIFY(ConvertStringSidToSidW(L"S-1-5-32-545", &users));
    std::vector<DWORD> buffer(256);
    auto* acl = reinterpret_cast<ACL*>(buffer.data());
    QVERIFY(InitializeAcl(acl, static_cast<DWORD>(buffer.size() * sizeof(DWORD)), ACL_REVISION));
    // The entries are kept in the order they are added, and the checks below find them by
    // position: 0 denies users, 1 is the user's own, 2 is only passed on to what is made inside, 3
    // lets users add folders.
    QVERIFY(AddAccessDeniedAce(acl, ACL_REVISION, FILE_DELETE_CHILD, users));
    QVERIFY(AddAccessAllowedAceEx(acl, ACL_REVISION, 0, FILE_ALL_ACCESS, platform::win::currentUserSid()));
    QVERIFY(AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | INHERIT_ONLY_ACE, GENERIC_ALL, everyone));
    QVERIFY(AddAccessAllowedAceEx(acl, ACL_REVISION, CONTAINER_INHERIT_ACE, FILE_ADD_SUBDIRECTORY, users));
    const auto aces = platform::win::acesOf(acl);
    LocalFree(everyone);
    LocalFree(users);
    QVERIFY(aces.has_value());
    QCOMPARE(aces->size(), std::size_t(4));
    using Type = platform::reparse::Ace::Type;
    QCOMPARE(int((*aces)[0].type), int(Type::Deny));
    QCOMPARE((*aces)[0].sid, QStringLiteral("S-1-5-32-545"));
    QCOMPARE(int((*aces)[1].type), int(Type::Allow));
    QCOMPARE((*aces)[1].sid, user);
    QCOMPARE((*aces)[1].mask, std::uint32_t(FILE_ALL_ACCESS));
    QVERIFY((*aces)[2].inheritOnly);
    QCOMPARE((*aces)[2].sid, kEveryone);
    QVERIFY(!(*aces)[3].inheritOnly);
    QCOMPARE((*aces)[3].mask, std::uint32_t(FILE_ADD_SUBDIRECTORY));
    // Only the fourth entry opens this folder to others. The first one denies, the second is the
    // user's, and the third does not apply to the folder itself.
    QVERIFY(platform::reparse::openToOthers(aces, kSystem, user));
    // The same list without its last entry is closed. This shows that the entry for everyone,
    // marked as inherit-only, is not counted although it grants everything.
    std::vector<platform::reparse::Ace> withoutUsers(aces->begin(), aces->begin() + 3);
    QVERIFY(!platform::reparse::openToOthers(withoutUsers, kSystem, user));
    // No list at all must not be read as an empty one: in Windows a null list lets everyone do
    // anything, while an empty one lets nobody in.
    QVERIFY(!platform::win::acesOf(nullptr).has_value());
}

void TestWindowsFiles::foldersAsTheRuleWeighsThem()
{
    const QString mine = dir_.filePath(QStringLiteral("mine"));
    QCOMPARE(platform::makePrivateFolder(mine), QString());
    platform::reparse::Folder facts = platform::win::folderFacts(mine);
    QCOMPARE(facts.owner, platform::win::currentUser());
    QVERIFY(!facts.openToOthers);
    // Where the system says nothing, nothing is vouched for.
    facts = platform::win::folderFacts(dir_.filePath(QStringLiteral("none")));
    // A folder that cannot be looked at has no owner and counts as open to others, so the answer
    // errs on the strict side.
    QVERIFY(facts.owner.isEmpty());
    QVERIFY(facts.openToOthers);
    // One everyone may add to, as C:\Users\Public is.
    const QString shared = dir_.filePath(QStringLiteral("shared"));
    SharedSecurity security(FILE_GENERIC_READ | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_TRAVERSE);
    QVERIFY(security.attributes());
    QVERIFY(CreateDirectoryW(platform::win::widePath(shared).c_str(), security.attributes()));
    // The list is read back before it is relied on, because a system may accept the security and
    // not keep it. Without the entry for everyone the folder would not be shared, and the checks
    // after this would test nothing.
    const std::vector<platform::reparse::Ace> kept = accessOf(shared);
    if (std::none_of(kept.begin(), kept.end(), [](const platform::reparse::Ace& ace) {
            return ace.sid == kEveryone && (ace.mask & FILE_ADD_FILE) != 0;
        }))
        QSKIP("This system keeps no entry that lets everyone add to a folder (Wine keeps a mode, under the umask)");
    facts = platform::win::folderFacts(shared);
    QCOMPARE(facts.owner, platform::win::currentUser());
    QVERIFY(facts.openToOthers);
}

void TestWindowsFiles::theUsersOwnLinkIsFollowed()
{
    const QString target = dir_.filePath(QStringLiteral("Pantrio.xml"));
    const QString link = dir_.filePath(QStringLiteral("link.xml"));
    QVERIFY(writeBytes(target, "the list"));
    constexpr DWORD kUnprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    // The result is not used, as the attributes read next show whether there is a link. The target
    // is a bare name, which the system looks up in the link's own folder.
    CreateSymbolicLinkW(platform::win::widePath(link).c_str(), L"Pantrio.xml", kUnprivileged);
    // The first comparison is needed because the value for a missing file has the reparse bit set
    // like all others, and a link that was never made would pass for one.
    if (!(attributesOf(link) != INVALID_FILE_ATTRIBUTES && (attributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT)))
        QSKIP("This system made no symbolic link (Wine makes none; Windows needs developer mode or the right)");
    QCOMPARE(platform::refusedLinkOnPath(link), QString());
    QCOMPARE(platform::followLinks(link).path, target.toUtf8());
    std::string bytes;
    QCOMPARE(int(platform::readRegularFile(link, 100, bytes).status), int(FileRead::Ok));
    QCOMPARE(QByteArray::fromStdString(bytes), QByteArray("the list"));
    QCOMPARE(save(link, "saved through the link"), QString());
    QCOMPARE(bytesOf(target), QByteArray("saved through the link"));
    // The save went to the target and the link is still a link. Putting the new file in the place
    // of the path as given would have turned the link into a plain file and left the target old.
    QVERIFY(attributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT);
}

void TestWindowsFiles::recentListsLiveInTheRegistry()
{
    QCOMPARE(RecentFiles::settingsFile(),
             QStringLiteral("HKEY_CURRENT_USER\\Software\\Shopping List Manager\\test_windowsfiles\\RecentFiles"));
    QCOMPARE(RecentFiles::lockFile(), platform::stateHome() + QStringLiteral("/test_windowsfiles/RecentFiles.lock"));
    // Counts on an empty store: initTestCase() cleared it and no test before this one adds a name.
    // The one added last comes first, so a.xml stands before b.xml below.
    QVERIFY(RecentFiles::add(QStringLiteral("C:\\lists\\b.xml")).ok());
    QVERIFY(RecentFiles::add(QStringLiteral("C:\\lists\\a.xml")).ok());
    // A list of strings, as regedit shows one.
    DWORD type = 0;
    QByteArray data;
    QVERIFY(registryValue(type, data));
    QCOMPARE(uint(type), uint(REG_MULTI_SZ));
    // Each name ends with a null character and one more ends the list. Both names have 14
    // characters, so the value is 15 + 15 + 1 = 31 units, or 62 bytes, which is why the size is
    // halved below. Passing the size keeps the text from ending at the first null.
    const QString expected = QStringLiteral("C:\\lists\\a.xml") + QChar(0) + QStringLiteral("C:\\lists\\b.xml") +
                             QChar(0) + QChar(0);
    QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData()), data.size() / 2), expected);
    // The lock goes once the change is made; its folder stays, the user's alone.
    QVERIFY(!QFileInfo::exists(RecentFiles::lockFile()));
    QCOMPARE(int(platform::kindOf(QFileInfo(RecentFiles::lockFile()).path())), int(FileKind::Directory));
    QVERIFY(!othersLetIn(accessOf(QFileInfo(RecentFiles::lockFile()).path())));
    QVERIFY(RecentFiles::clear().ok());
    // clear() takes the value away altogether and does not leave an empty list behind.
    QVERIFY(!registryValue(type, data));
}

void TestWindowsFiles::twoCopiesSeeEachOthersChanges()
{
    removeRecentStore();
    QVERIFY(RecentFiles::add(QStringLiteral("C:\\a.xml")).ok());
    QCOMPARE(runChild({QStringLiteral("load")}), QStringLiteral("C:\\a.xml"));
    // Empty output is success here, since the child prints nothing when it adds and runChild()
    // gives "(failed)" otherwise.
    QCOMPARE(runChild({QStringLiteral("add"), QStringLiteral("C:\\b.xml")}), QString());
    QCOMPARE(RecentFiles::load(), (QStringList{"C:\\b.xml", "C:\\a.xml"}));
    // Adding a name that is already in the list moves it to the front and does not list it twice:
    // b, a becomes a, b, as the child then reads it.
    QVERIFY(RecentFiles::add(QStringLiteral("C:\\a.xml")).ok());
    QCOMPARE(runChild({QStringLiteral("load")}), QStringLiteral("C:\\a.xml|C:\\b.xml"));
}

// Another copy of the program holds the lock: the change waits a moment, then is not made;
// once the lock is free it is.
void TestWindowsFiles::aLockHeldByAnotherCopy()
{
    removeRecentStore();
    QVERIFY(RecentFiles::add(QStringLiteral("C:\\a.xml")).ok());
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildSwitch), QStringLiteral("hold-lock")});
    // The test must not go on before the child has the lock, or its own change could come first
    // and succeed.
    QVERIFY(other.waitForReadyRead(60000));
    QVERIFY(other.readAllStandardOutput().startsWith("locked"));
    RecentFiles::Outcome outcome;
    {
        // Should the change wait for the lock, the other copy lets go of it.
        const Rescue rescue([&other] { other.closeWriteChannel(); });
        outcome = RecentFiles::add(QStringLiteral("C:\\b.xml"));
        QVERIFY(!rescue.rescued());
    }
    QCOMPARE(outcome.status, Status::InUse);
    QCOMPARE(outcome.file, RecentFiles::settingsFile());
    QCOMPARE(RecentFiles::clear().status, Status::InUse);
    // Reading works while another copy holds the lock, and shows that neither the refused add nor
    // the refused clear changed the list.
    QCOMPARE(RecentFiles::load(), QStringList{"C:\\a.xml"});
    other.closeWriteChannel();
    // Waits for the child to end, not just for its input to close, because the lock is freed only
    // as the child returns.
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitCode(), 0);
    QVERIFY(RecentFiles::add(QStringLiteral("C:\\b.xml")).ok());
    QCOMPARE(RecentFiles::load(), (QStringList{"C:\\b.xml", "C:\\a.xml"}));
}

// A value in the list's place that is no list of names (a number) is none of the
// program's: no lists are shown, and it is left as it is.
void TestWindowsFiles::aValueOfAnotherKindIsLeftAsItIs()
{
    removeRecentStore();
    const std::wstring key = RecentFiles::settingsFile().mid(QStringLiteral("HKEY_CURRENT_USER\\").size()).toStdWString();
    const DWORD number = 7;
    QCOMPARE(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"files", REG_DWORD, &number, sizeof number),
             LONG(ERROR_SUCCESS));
    RecentFiles::Outcome outcome;
    QCOMPARE(RecentFiles::load(&outcome), QStringList{});
    QCOMPARE(outcome.status, Status::Damaged);
    // Both changes are made while the list in braces is built, the add before the clear, and only
    // then are their outcomes checked.
    for (const RecentFiles::Outcome& change : {RecentFiles::add(QStringLiteral("C:\\new.xml")), RecentFiles::clear()}) {
        QCOMPARE(change.status, Status::Damaged);
        QCOMPARE(change.file, RecentFiles::settingsFile());
    }
    DWORD type = 0;
    QByteArray data;
    QVERIFY(registryValue(type, data));
    QCOMPARE(uint(type), uint(REG_DWORD));
    // The bytes are compared as the number lies in memory, so it is the very value written above
    // and not just one of the same type.
    QCOMPARE(data, QByteArray(reinterpret_cast<const char*>(&number), sizeof number));
    // The program leaves such a value alone, so the test has to take it away itself.
    removeRecentStore();
}

// The state folder cannot hold the lock (a file is in the way): the change is not made, and
// the outcome gives the system's reason.
void TestWindowsFiles::aLockFolderThatCannotBeMade()
{
    removeRecentStore();
    // Done before LOCALAPPDATA is changed, while the lock's folder can still be made; afterwards
    // this add would fail as well.
    QVERIFY(RecentFiles::add(QStringLiteral("C:\\a.xml")).ok());
    const QString file = dir_.filePath(QStringLiteral("a file"));
    QVERIFY(writeBytes(file, "x"));
    // The state folder would lie below a plain file, where no folder can be made.
    const LocalAppData set(QDir::toNativeSeparators(file + QStringLiteral("/state")));
    CreateDirectoryW(platform::win::widePath(file + QStringLiteral("/state")).c_str(), nullptr);
    // The test makes the same attempt itself and takes the system's reason from it, so no error
    // code is fixed here. GetLastError() must come right after the failed call, before another one
    // overwrites the code.
    const QString reason = platform::systemErrorText(static_cast<int>(GetLastError()));
    const RecentFiles::Outcome outcome = RecentFiles::add(QStringLiteral("C:\\b.xml"));
    QCOMPARE(outcome.status, Status::WriteFailed);
    QCOMPARE(outcome.file, RecentFiles::settingsFile());
    QCOMPARE(outcome.reason, reason);
    // The list itself is in the registry and not in the state folder, so it can still be read, and
    // it does not have the new name.
    QCOMPARE(RecentFiles::load(), QStringList{"C:\\a.xml"});
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A child must branch off before qExec(), which would take its arguments for names of tests.
    // The application object has to exist by then, as arguments() needs it; mid(2) drops the
    // program's name and the switch.
    if (argc >= 2 && qstrcmp(argv[1], kChildSwitch) == 0)
        return child(QCoreApplication::arguments().mid(2));
    TestWindowsFiles test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_windowsfiles.moc"
