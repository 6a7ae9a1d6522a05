/*
 * Wraps the Win32 calls for paths, file handles, file facts and security data. Paths reach the
 * system through widePath. factsOf rules out device names first, then opens the file and reads its
 * kind, attributes and size from the handle; folderFacts reads owner and access list by path and
 * turns them into the text and entries that the reparse rule weighs. The user's identifier is read
 * once per process, and currentUser, folderFacts and PrivateSecurity all rest on that one copy.
 */
#include "platform/WindowsFiles.h"

#include <QDir>
#include <QFileInfo>

#include <aclapi.h>
#include <sddl.h>

namespace platform::win {
namespace {

// The user's security identifier, read once.
const std::vector<DWORD>& userSid()
{
    // Initialised once even when several threads call; after a failure the empty vector stays, and
    // the read is not tried again.
    static const std::vector<DWORD> sid = [] {
        std::vector<DWORD> out;
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return out;
        DWORD size = 0;
        // This call has no buffer and is expected to fail; it leaves the needed byte count in
        // `size` for the second call.
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        // The division rounds down and the extra DWORD makes up for it: 46 bytes give 11 + 1
        // DWORDs, which is 48 bytes.
        std::vector<DWORD> buffer(size / sizeof(DWORD) + 1);
        if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
            const PSID user = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
            // User.Sid points into `buffer`, which goes when the lambda returns, so the identifier
            // itself is copied out.
            out.resize(GetLengthSid(user) / sizeof(DWORD) + 1);
            if (!CopySid(static_cast<DWORD>(out.size() * sizeof(DWORD)), out.data(), user))
                out.clear();
        }
        CloseHandle(token);
        return out;
    }();
    return sid;
}

} // namespace

std::wstring widePath(const QString& path)
{
    QString native = QDir::toNativeSeparators(path);
    // Beyond MAX_PATH (less the room CreateDirectoryW keeps for a name in it) only the long
    // form (a \\?\ prefix) reaches a file; it takes the path as it stands, so a clean one.
    if (native.size() >= MAX_PATH - 12 && QFileInfo(path).isAbsolute() && !native.startsWith(QLatin1String("\\\\?\\")) &&
        !native.startsWith(QLatin1String("\\\\.\\"))) {
        native = QDir::toNativeSeparators(QDir::cleanPath(path));
        // A share \\server\data loses its two backslashes and becomes \\?\UNC\server\data; a drive
        // path C:\data becomes \\?\C:\data.
        native = native.startsWith(QLatin1String("\\\\")) ? QLatin1String("\\\\?\\UNC\\") + native.mid(2)
                                                          : QLatin1String("\\\\?\\") + native;
    }
    return native.toStdWString();
}

// The default flag, FILE_FLAG_BACKUP_SEMANTICS, is what lets CreateFileW open a folder. The caller
// owns the handle and must close it; a failure gives INVALID_HANDLE_VALUE, with the reason in
// GetLastError.
HANDLE openShared(const QString& path, DWORD access, DWORD flags)
{
    return CreateFileW(widePath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, flags, nullptr);
}

// Other errors, such as access denied, leave open that the name exists, so factsOf does not report
// them as Missing.
bool notFound(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return true;
    default:
        return false;
    }
}

bool isDeviceName(const QString& path)
{
    const QString forward = QDir::fromNativeSeparators(path);
    if (forward.startsWith(QLatin1String("//./"))) {
        // The device namespace: files only through a drive or a volume named in it.
        const QString rest = forward.mid(4);
        // `rest` is what follows "//./": "C:/a" counts as a drive and goes on to the name check
        // below, while "pipe/x" is a device at once.
        const bool drive = rest.size() >= 2 && rest[0].isLetter() && rest[1] == QLatin1Char(':');
        if (!drive && !rest.startsWith(QLatin1String("Volume{"), Qt::CaseInsensitive))
            return true;
    }
    // The last part decides, so "C:/tmp/nul" is a device too; one final colon is dropped so that
    // "CON:" matches.
    QString name = forward.section(QLatin1Char('/'), -1);
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    name = name.toUpper();
    static const QStringList kDevices{QStringLiteral("CON"),    QStringLiteral("PRN"),     QStringLiteral("AUX"),
                                      QStringLiteral("NUL"),    QStringLiteral("CONIN$"),  QStringLiteral("CONOUT$"),
                                      QStringLiteral("CLOCK$")};
    if (kDevices.contains(name))
        return true;
    // COM1 to COM9 and LPT1 to LPT9 match; COM0 fails on its digit and COM10 on its length.
    return name.size() == 4 && (name.startsWith(QLatin1String("COM")) || name.startsWith(QLatin1String("LPT"))) &&
           name[3] >= QLatin1Char('1') && name[3] <= QLatin1Char('9');
}

Facts factsOf(const QString& path)
{
    // A device is never opened: opening a serial port takes it from whoever uses it.
    if (isDeviceName(path))
        return {FileKind::Other, 0, 0, 0};
    const Handle file(openShared(path, FILE_READ_ATTRIBUTES));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (notFound(error))
            return {FileKind::Missing, error, 0, 0};
        // A file that another program holds open without sharing it still tells what it is.
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (error == ERROR_SHARING_VIOLATION &&
            GetFileAttributesExW(widePath(path).c_str(), GetFileExInfoStandard, &data)) {
            const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301. The high half
            // is widened first, because a 32-bit value cannot be shifted by 32.
            return {folder ? FileKind::Directory : FileKind::Regular, 0, data.dwFileAttributes,
                    static_cast<std::int64_t>((std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow)};
        }
        return {FileKind::Unreachable, error, 0, 0};
    }
    // Whatever opened but is not on a disk, such as a pipe or a console, is Other even when
    // isDeviceName did not know its name.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return {FileKind::Other, 0, 0, 0};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info))
        return {FileKind::Unreachable, GetLastError(), 0, 0};
    const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return {folder ? FileKind::Directory : FileKind::Regular, 0, info.dwFileAttributes, stampFrom(info).size};
}

std::int64_t unixNanoseconds(const FILETIME& time)
{
    // FILETIME counts 100 ns from 1601; the Unix epoch is 11,644,473,600 s later.
    const auto ticks = static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
    // The constant is those seconds times 10,000,000 ticks. One tick past the epoch gives 100, and
    // times before 1970 come out negative.
    return (ticks - 116444736000000000) * 100;
}

FileStamp stampFrom(const BY_HANDLE_FILE_INFORMATION& info)
{
    FileStamp s;
    s.exists = true;
    // Volume serial number and file index take the parts of device and inode, so two hard links to
    // one file share both values.
    s.device = info.dwVolumeSerialNumber;
    s.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    s.size = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    s.modifiedNs = unixNanoseconds(info.ftLastWriteTime);
    return s;
}

QString sidText(PSID sid)
{
    wchar_t* text = nullptr;
    if (!sid || !ConvertSidToStringSidW(sid, &text))
        return {};
    // The system allocated `text`, so it is copied here and then given back with LocalFree.
    const QString out = QString::fromWCharArray(text);
    LocalFree(text);
    return out;
}

PSID currentUserSid()
{
    const std::vector<DWORD>& sid = userSid();
    // The pointer leads into the static vector of userSid: callers must neither free it nor write
    // through it. The const_cast is there because PSID is a plain non-const pointer.
    return sid.empty() ? nullptr : const_cast<DWORD*>(sid.data());
}

QString currentUser()
{
    static const QString user = sidText(currentUserSid());
    return user;
}

QString ownerOf(HANDLE file)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return {};
    // `owner` points into `descriptor`, so its text must be made before the descriptor is freed.
    const QString out = sidText(owner);
    LocalFree(descriptor);
    return out;
}

std::optional<std::vector<reparse::Ace>> acesOf(const ACL* dacl)
{
    // A null list lets everyone in, while a list without entries lets no one in; nullopt and an
    // empty vector keep the two apart.
    if (!dacl)
        return std::nullopt;
    std::vector<reparse::Ace> out;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(const_cast<ACL*>(dacl), i, &entry))
            break;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        reparse::Ace ace;
        ace.inheritOnly = (header->AceFlags & INHERIT_ONLY_ACE) != 0;
        switch (header->AceType) {
        case ACCESS_ALLOWED_ACE_TYPE:
        case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
            ace.type = reparse::Ace::Type::Allow;
            break;
        case ACCESS_DENIED_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_ACE_TYPE:
            ace.type = reparse::Ace::Type::Deny;
            break;
        default:
            // These entries stay in the result without mask or identifier. Object entries, for
            // one, hold further fields between the two, so the plain layout would misread them.
            ace.type = reparse::Ace::Type::Other;
            break;
        }
        if (ace.type != reparse::Ace::Type::Other) {
            // The callback entries begin as the plain ones do: a mask, then the identifier.
            auto* plain = static_cast<ACCESS_ALLOWED_ACE*>(entry);
            ace.mask = plain->Mask;
            // SidStart is the first DWORD of an identifier stored inside the entry, so its address
            // serves as the PSID.
            ace.sid = sidText(&plain->SidStart);
        }
        out.push_back(ace);
    }
    return out;
}

reparse::Folder folderFacts(const QString& path)
{
    std::wstring wide = widePath(path);
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    reparse::Folder out;
    out.owner = sidText(owner);
    out.openToOthers = reparse::openToOthers(acesOf(dacl), out.owner, currentUser());
    // `owner` and `dacl` both lie in this block; by now their contents have been turned into
    // values of their own.
    LocalFree(descriptor);
    return out;
}

PrivateSecurity::PrivateSecurity(bool folder)
{
    const PSID user = currentUserSid();
    if (!user) {
        error_ = ERROR_NO_TOKEN;
        return;
    }
    // ACCESS_ALLOWED_ACE already counts the identifier's first four bytes, so the sum is four more
    // than needed: 8 + 12 + 28 = 48 for a 28-byte identifier.
    const DWORD size = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(user);
    acl_.resize(size / sizeof(DWORD) + 1);
    auto* acl = reinterpret_cast<ACL*>(acl_.data());
    const DWORD inherit = folder ? OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE : 0;
    // The order matters: the entry needs an initialised list, and the descriptor must be
    // initialised before it takes the list. SE_DACL_PROTECTED keeps the parent folder's
    // inheritable entries from being added to the user's one.
    if (!InitializeAcl(acl, size, ACL_REVISION) ||
        !AddAccessAllowedAceEx(acl, ACL_REVISION, inherit, FILE_ALL_ACCESS, user) ||
        !InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) ||
        !SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
        error_ = GetLastError() != 0 ? GetLastError() : static_cast<DWORD>(ERROR_INVALID_SECURITY_DESCR);
        return;
    }
    attributes_.nLength = sizeof attributes_;
    // attributes_ points to descriptor_, which points into acl_, so this object must outlive the
    // call that creates the file or folder, and a copy would point into the original.
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
}

} // namespace platform::win
