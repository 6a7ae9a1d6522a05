// TMainForm's recent lists: the File menu's Open Recent submenu, filled from the settings
// each time the File menu opens (another copy of the program may have changed them), and
// the hook that the file commands call after reading or writing the list's own file.
//
// A settings file that cannot be read shows no lists, silently: the menu is read at every
// opening. A change that is not made says so on the status line, once for each attempt.

#include "gui/pt_main.h"
#include "core/listformat/FileProblems.h"
#include "platform/FileAccess.h"
#include "platform/RecentFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>

namespace {
using platform::RecentFiles;

// Why a change to the recent lists was not made, naming the file; empty when it was.
QString notRecorded(const RecentFiles::Outcome& outcome)
{
    const QString& file = outcome.file;
    switch (outcome.status) {
    case RecentFiles::Outcome::Ok:
        return {};
    case RecentFiles::Outcome::InUse:
        return QCoreApplication::translate(
                   "TMainForm",
                   "%1: in use by another copy of the program; the recent lists were not updated")
            .arg(file);
    case RecentFiles::Outcome::NotRegular:
        return notRegularText(file, Undone::NotWritten);
    case RecentFiles::Outcome::TooLarge:
        return tooLargeText(file, RecentFiles::kMaxBytes, Undone::NotWritten);
    case RecentFiles::Outcome::RefusedLink:
        return plantedLinkText(file, Undone::NotWritten);
    case RecentFiles::Outcome::Damaged:
        return QCoreApplication::translate("TMainForm", "%1: damaged; not written").arg(file);
    case RecentFiles::Outcome::Unreadable:
        return unreadableText(file, outcome.reason, Undone::NotWritten);
    case RecentFiles::Outcome::WriteFailed:
        return writeFailedText(file, outcome.reason);
    }
    return {};
}

// An ampersand in a file name is shown, not taken for an access letter.
QString menuText(int index, const QString& path)
{
    QString shown = QDir::toNativeSeparators(path);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QLatin1Char('&') + QString::number(index + 1) + QLatin1Char(' ') + shown;
}
} // namespace

void TMainForm::ClearRecentListsExecute()
{
    ReportRecentChange(RecentFiles::clear());
    UpdateRecentMenu();
}

void TMainForm::UpdateRecentMenu()
{
    // An entry may be the one being triggered now: it goes once control is back in the loop.
    // Clear Recent Lists keeps its place at the end (the command table puts it there).
    for (QAction* a : OpenRecent1->actions()) {
        if (a == ClearRecent1)
            continue;
        OpenRecent1->removeAction(a);
        a->deleteLater();
    }
    const QStringList files = RecentFiles::load();
    for (int i = 0; i < files.size(); ++i) {
        auto* entry = new QAction(menuText(i, files[i]), OpenRecent1);
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        entry->setData(files[i]);
        connect(entry, &QAction::triggered, this, [this, path = files[i]] { OpenRecentFile(path); });
        OpenRecent1->insertAction(ClearRecent1, entry);
    }
    if (!files.isEmpty())
        OpenRecent1->insertSeparator(ClearRecent1);
    OpenRecent1->menuAction()->setEnabled(!files.isEmpty());
}

void TMainForm::OpenRecentFile(const QString& name)
{
    // The menu is rebuilt on the way, taking the entry that holds `name` with it.
    const QString path = name;
    if (!ConfirmSaveChanges())
        return;
    // The reader names the missing file in its message; the entry then goes.
    if (!ReadNamedFile(path) && platform::kindOf(path) == platform::FileKind::Missing) {
        ReportRecentChange(RecentFiles::remove(path));
        UpdateRecentMenu();
    }
}

void TMainForm::NoteRecentFile(const QString& path)
{
    ReportRecentChange(RecentFiles::add(path));
    UpdateRecentMenu();
}

void TMainForm::ReportRecentChange(const platform::RecentFiles::Outcome& outcome)
{
    const QString text = notRecorded(outcome);
    if (!text.isEmpty())
        ShowStatus(text, 5000);
}
