/*
 * Meets the tests' needs on Linux with direct system calls and QProcess, reporting refusal through
 * return values. AsPlainUser and ReachableFolder hold their change for as long as the object
 * lives; the working directory belongs to the whole process, so nested folders must end in reverse
 * order.
 */
#include "TestSystem.h"

#include "platform/FileAccess.h"

#include "AddressSpace.h"
#include "Credentials.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsystem {

// Empty for every facility, so SKIP_WITHOUT skips nothing here.
QString missing(Facility) { return {}; }

// Built in the constructor and destroyed with its owner. The owner's destructor has to stay in
// this file, where Guard is a complete type.
struct AsPlainUser::Guard {
    ActAsUser user{1000, 1000, {}};
};

AsPlainUser::AsPlainUser() : guard_(std::make_unique<Guard>()) {}
AsPlainUser::~AsPlainUser() = default;
bool AsPlainUser::ok() const { return guard_->user.active(); }

ReachableFolder::ReachableFolder()
    : before_(QDir::currentPath()), dir_(std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/slm-files-XXXXXX")))
{
    // QTemporaryDir makes a folder for its owner alone; 0755 lets others enter and read it, but
    // not create files.
    ok_ = dir_->isValid() && ::chmod(QFile::encodeName(dir_->path()).constData(), 0755) == 0 &&
          QDir::setCurrent(dir_->path());
}

// Runs before the members are destroyed, so the process has left the folder when dir_ removes it.
ReachableFolder::~ReachableFolder() { QDir::setCurrent(before_); }

bool openToEveryone(const QString& folder) { return ::chmod(QFile::encodeName(folder).constData(), 01777) == 0; }

bool giveToAnotherUser(const QString& path)
{
    // nobody, a user who exists only as a number
    return ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

QString noSuchFileText() { return platform::systemErrorText(ENOENT); }

QString noSuchFolderText() { return platform::systemErrorText(ENOENT); }

QString fileOnThePathText() { return platform::systemErrorText(ENOTDIR); }

bool renameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool limitAddressSpace(std::uint64_t extra)
{
    const rlim_t inUse = addressSpaceInUse();
    if (inUse == 0)
        return false;
    const rlim_t limit = inUse + static_cast<rlim_t>(extra);
    // The hard limit comes down too, so an unprivileged process cannot raise it again.
    const rlimit bound{limit, limit};
    return setrlimit(RLIMIT_AS, &bound) == 0;
}

std::unique_ptr<QSettings> qtDialogSettings()
{
    const QString set = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString config = set.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : set;
    return std::make_unique<QSettings>(config + QStringLiteral("/QtProject.conf"), QSettings::IniFormat);
}

const char* stateHomeVariable() { return "XDG_STATE_HOME"; }

QString defaultStateHome() { return QDir::homePath() + QStringLiteral("/.local/state"); }

ToolRun runHostTool(const QString& program, const QStringList& args, int timeoutMs)
{
    ToolRun run;
    QProcess p;
    p.start(program, args);
    // Also false when the program could not be started.
    run.finished = p.waitForFinished(timeoutMs);
    if (!run.finished)
        return run;
    // A crashed program counts as finished, with exit code -1.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

bool haveHostTool(const QString& name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

} // namespace testsystem
