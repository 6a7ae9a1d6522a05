#pragma once
// Creates the real main window (with its About box) the way the program does, in the
// test's own working directory, with scripted dialogs and a fixed locale.

#include "ScriptedDialogs.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ItemRow;
class QAction;

class TMainForm;
class TAboutForm;

// The window's command of that object name, as the command table made it. A name the
// window does not have fails the test; a disabled stand-in is returned, so that the case
// ends on its own checks instead of crashing.
QAction* command(TMainForm& form, const char* objectName);

struct MainFormFixture {
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;

    // Resets the program-wide values, creates the window and, when `show` is set, shows
    // it and waits for its first activation. A `startFile` is handed to the window as the
    // command line hands it.
    explicit MainFormFixture(bool show = true, const QString& startFile = {});
    ~MainFormFixture();

    // Writes a file in the working directory (bytes as given).
    static void writeFile(const QString& name, const QByteArray& bytes);
    static QByteArray readFile(const QString& name);
    // The bytes of a list file of `rows`, as the program writes it.
    static QByteArray listFileBytes(const std::vector<ItemRow>& rows);
    // The descriptions of the window's items, in order.
    QStringList itemTexts() const;
    // Runs the idle handler as the event loop would when the queue runs empty.
    void idle();
    // The window's command of that object name (see ::command).
    QAction* command(const char* objectName) const;
};

// What the status line shows now and what waits in its queue, in order.
QStringList statusTexts(const TMainForm& w);

// Puts every program-wide value back to its start-up state.
void resetProgramState();

// Makes `folder` the working directory again and removes everything in it, folders that a
// test made read-only included.
void emptyFolder(const QString& folder);

// True when the working directory is the one CTest's runner made afresh for this test
// program. Tests that empty their working directory check it first, so that running
// their program by hand from the build folder cannot wipe the build.
bool InOwnTestFolder();

// The test program's own working directory, emptied before every case: claim() it in
// initTestCase (false, and it is never emptied, when it is not the folder CTest made for
// the program), empty() it in init and cleanupTestCase.
class OwnTestFolder {
public:
    bool claim();
    void empty() const;
    // The folder claimed (empty when it was not).
    const QString& path() const { return home_; }

private:
    QString home_;
};
