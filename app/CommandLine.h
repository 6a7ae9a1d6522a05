#pragma once
// The program's command line: `shopping-list [options] [FILE]`. Read before any window
// or display exists, so that --help and --version work anywhere. QtCore only.

#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Action {
        Run,         // start the program (with `file` when one was named)
        ShowHelp,    // print `output` on standard output, exit 0
        ShowVersion, // likewise
        Fail,        // print `output` on standard error, exit with `exitCode`
    };
    Action action = Action::Run;
    // The list to open instead of the default list, as an absolute path; empty for none.
    QString file;
    QString output;
    int exitCode = 0;
    // How many of the arguments, the program's name first, are Qt's to read: those before
    // a `--`, after which every argument names a file, even one that looks like an option.
    int qtArguments = 1;
};

// The exit status of a command line that cannot be understood.
inline constexpr int kUsageExitCode = 2;

// Reads `arguments` (the program's name first, as in argv). A relative file name is taken
// from `startDirectory`, and a file:// address names its local file; a name that begins
// with a dash follows `--` or is written as ./-name. The options that every Qt program
// understands (-platform, -style, -reverse, ...) are accepted and left to Qt. `version` is
// what --version prints after the program's name.
CommandLine parseCommandLine(const QStringList& arguments, const QString& startDirectory, const QString& version);
