/*
 * Meets the tests' needs on Windows, and under Wine, where the tools are Linux programs. What the
 * system lacks is named by missing(), and the matching functions do nothing. On plain Windows
 * runHostTool uses QProcess; under Wine it writes a shell script, starts it detached and watches
 * for the file that holds the exit code. Paths cross between the two sides through Wine's own
 * exports, looked up at run time so that the program also loads on real Windows.
 */
#include "TestSystem.h"

#include "platform/FileAccess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <windows.h>

namespace testsystem {

namespace {

// Wine's own exports: whether this runs under Wine, and its paths of the Linux side.
using UnixName = char*(CDECL*)(const wchar_t*);
using DosName = wchar_t*(CDECL*)(const char*);

// Finds the export only in a module that is already loaded, and gives null otherwise. F must match
// the function's real signature and calling convention, since nothing checks the cast.
template <typename F> F wineExport(const wchar_t* module, const char* name)
{
    HMODULE m = GetModuleHandleW(module);
    return m ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name))) : nullptr;
}

// The pointer is only compared, not called, so its made-up signature does no harm.
bool underWine() { return wineExport<void (*)()>(L"ntdll.dll", "wine_get_version") != nullptr; }

// The Linux path of a Windows path (empty when Wine gives none).
QByteArray unixPath(const QString& path)
{
    const auto convert = wineExport<UnixName>(L"kernel32.dll", "wine_get_unix_file_name");
    if (!convert)
        return {};
    // Made absolute first, so a relative path is resolved against the current directory.
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    char* name = convert(reinterpret_cast<const wchar_t*>(native.utf16()));
    if (!name)
        return {};
    // Wine allocates the name on the process heap and leaves it to the caller, so it is copied
    // before it is freed.
    QByteArray out(name);
    HeapFree(GetProcessHeap(), 0, name);
    return out;
}

// The Windows path of a Linux path (empty when Wine gives none).
QString dosPath(const QByteArray& path)
{
    const auto convert = wineExport<DosName>(L"kernel32.dll", "wine_get_dos_file_name");
    if (!convert)
        return {};
    wchar_t* name = convert(path.constData());
    if (!name)
        return {};
    const QString out = QString::fromWCharArray(name);
    HeapFree(GetProcessHeap(), 0, name);
    return out;
}

// A word for the shell, in single quotes.
QByteArray quoted(const QByteArray& word)
{
    QByteArray out = word;
    // Nothing can be escaped inside single quotes, so each quote closes the word, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    out.replace('\'', "'\\''");
    return '\'' + out + '\'';
}

// A Windows path (a drive letter and a colon) as the Linux path; anything else as it is.
QByteArray hostArgument(const QString& arg)
{
    // "C:/x.pdf" is converted; "-layout", "-" and "C:x" go on unchanged.
    if (arg.size() >= 3 && arg[0].isLetter() && arg[1] == QLatin1Char(':') &&
        (arg[2] == QLatin1Char('/') || arg[2] == QLatin1Char('\\'))) {
        const QByteArray path = unixPath(arg);
        if (!path.isEmpty())
            return path;
    }
    return arg.toLocal8Bit();
}

// Each ends in a slash because haveHostTool appends the name directly.
const char* const kHostFolders[] = {"/usr/local/bin/", "/usr/bin/", "/bin/"};

} // namespace

QString missing(Facility what)
{
    // Each enumerator has a reason, so SKIP_WITHOUT skips for all of them here.
    switch (what) {
    case Facility::NamedPipes:
        return QStringLiteral("Windows keeps no named pipes among the files of a folder");
    case Facility::SymbolicLinks:
        return QStringLiteral("the tests make symbolic links on Linux only: Windows makes them only in developer mode "
                              "or for an administrator, and Wine 8 makes none (CreateSymbolicLinkW reports success "
                              "and leaves nothing)");
    case Facility::Devices:
        return QStringLiteral("Windows names no devices in its folders (/dev/null, /dev/zero, /dev/full)");
    case Facility::OtherUsers:
        return QStringLiteral("the tests meet files as another user on Linux only (the file-system user id)");
    case Facility::PermissionBits:
        return QStringLiteral("Windows files have no mode, group or owner bits as Linux files have");
    case Facility::ResourceLimits:
        return QStringLiteral("Windows has no file size or address space limit of a process as Linux has (setrlimit)");
    case Facility::AnyNameChars:
        return QStringLiteral("Windows takes no line break or colon in a file name");
    case Facility::DataTrash:
        return QStringLiteral("Windows moves a file to its Recycle Bin, not to a trash folder the test names, and "
                              "Wine 8 has no Recycle Bin for programs (IFileOperation: QFile::moveToTrash fails, "
                              "\"Not implemented.\")");
    }
    return {};
}

// Empty, but it has to be defined for unique_ptr's destructor to compile; guard_ stays null.
struct AsPlainUser::Guard {};

AsPlainUser::AsPlainUser() = default;
AsPlainUser::~AsPlainUser() = default;
bool AsPlainUser::ok() const { return true; }

ReachableFolder::ReachableFolder() : before_(QDir::currentPath()), dir_(std::make_unique<QTemporaryDir>())
{
    ok_ = dir_->isValid() && QDir::setCurrent(dir_->path());
}

// Leaving the folder first matters: Windows does not remove a directory that is a process's
// current one.
ReachableFolder::~ReachableFolder() { QDir::setCurrent(before_); }

bool openToEveryone(const QString&) { return true; }

bool giveToAnotherUser(const QString&) { return false; }

QString noSuchFileText() { return platform::systemErrorText(ERROR_FILE_NOT_FOUND); }

QString noSuchFolderText() { return platform::systemErrorText(ERROR_PATH_NOT_FOUND); }

// Windows reports a path that goes on below a file like one through a missing folder, so both
// texts are the same.
QString fileOnThePathText() { return platform::systemErrorText(ERROR_PATH_NOT_FOUND); }

bool renameOver(const QString& from, const QString& to)
{
    const QString source = QDir::toNativeSeparators(from);
    const QString target = QDir::toNativeSeparators(to);
    // Without the flag the move fails when the target exists. Copying is not allowed for, so a
    // move to another volume fails as well.
    return MoveFileExW(reinterpret_cast<const wchar_t*>(source.utf16()), reinterpret_cast<const wchar_t*>(target.utf16()),
                       MOVEFILE_REPLACE_EXISTING) != 0;
}

bool limitAddressSpace(std::uint64_t) { return false; }

std::unique_ptr<QSettings> qtDialogSettings()
{
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\QtProject\\OrganizationDefaults"),
                                       QSettings::NativeFormat);
}

const char* stateHomeVariable() { return "LOCALAPPDATA"; }

// The known folder Local AppData, as Qt finds it.
QString defaultStateHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }

ToolRun runHostTool(const QString& program, const QStringList& args, int timeoutMs)
{
    ToolRun run;
    if (!underWine()) {
        QProcess p;
        p.start(program, args);
        run.finished = p.waitForFinished(timeoutMs);
        if (run.finished) {
            run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
            run.out = p.readAllStandardOutput();
            run.err = p.readAllStandardError();
        }
        return run;
    }
    // Wine starts a Linux program with none of the Windows program's pipes, and its process
    // never ends for the Windows side: the shell runs it with its output in files, and the
    // file of its exit code appears, whole, once it has ended.
    QTemporaryDir dir;
    const QByteArray folder = unixPath(dir.path());
    const QByteArray here = unixPath(QDir::currentPath());
    const QString shell = dosPath("/bin/sh");
    // All of these are needed to write and start the script; without one the run is returned as
    // not finished.
    if (!dir.isValid() || folder.isEmpty() || here.isEmpty() || shell.isEmpty())
        return run;
    // The script changes to the test's directory so that relative arguments still hold. If that
    // fails it exits before writing an exit code, and the wait below runs to its deadline.
    QByteArray script = "cd " + quoted(here) + " || exit 1\n" + quoted(hostArgument(program));
    for (const QString& arg : args)
        script += ' ' + quoted(hostArgument(arg));
    script += " >" + quoted(folder + "/out") + " 2>" + quoted(folder + "/err") + "\n";
    // The loop below may look at any moment. Written directly, rc could be seen while still empty
    // and be read as exit code 0; the rename makes it appear complete.
    script += "echo $? >" + quoted(folder + "/rc.part") + " && mv " + quoted(folder + "/rc.part") + ' ' +
              quoted(folder + "/rc") + "\n";
    QFile file(dir.filePath(QStringLiteral("run.sh")));
    // Opened without text mode, so line ends stay plain "\n" and the shell meets no carriage
    // return.
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        return run;
    file.close();
    if (!QProcess::startDetached(shell, {QString::fromLocal8Bit(folder + "/run.sh")}))
        return run;
    const QString rc = dir.filePath(QStringLiteral("rc"));
    QDeadlineTimer deadline(timeoutMs);
    // Looks every 20 ms until the file is there or the time is up; opening it below decides which
    // it was.
    while (!QFileInfo::exists(rc) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile code(rc);
    if (!code.open(QIODevice::ReadOnly))
        return run;
    run.finished = true;
    // The trim drops the newline that echo adds. A program ended by a signal shows the shell's
    // code, such as 139 for signal 11, not the -1 of the QProcess branch.
    run.exitCode = code.readAll().trimmed().toInt();
    QFile out(dir.filePath(QStringLiteral("out")));
    QFile err(dir.filePath(QStringLiteral("err")));
    run.out = out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    run.err = err.open(QIODevice::ReadOnly) ? err.readAll() : QByteArray();
    return run;
}

bool haveHostTool(const QString& name)
{
    if (!underWine())
        return !QStandardPaths::findExecutable(name).isEmpty();
    // A name with a leading slash is checked as it stands, without the folder list.
    if (name.startsWith(QLatin1Char('/')))
        return QFileInfo::exists(dosPath(QFile::encodeName(name)));
    for (const char* folder : kHostFolders)
        if (QFileInfo::exists(dosPath(QByteArray(folder) + QFile::encodeName(name))))
            return true;
    return false;
}

} // namespace testsystem
