/*
 * Builds a real main window for a test case and takes it down again, leaving nothing for the next
 * case to trip over. The constructor resets the program-wide values, creates the window and can
 * wait for its first activation; the destructor removes the window and then its recovery data. The
 * folder helpers delete files, so the recursive clean-up and the claim on a working directory both
 * look for a parent folder named "testdirs" first.
 */
#include "MainFormFixture.h"

#include "TestSystem.h"

#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "gui/pt_ItemForm.h"
#include "core/listformat/ListFile.h"
#include "platform/Application.h"
#include "platform/Idle.h"
#include "platform/Locale.h"
#include "platform/PaintThreads.h"
#include "platform/Text.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

void resetProgramState()
{
    // Must be true before a window is shown: the fixture waits for it to turn false as the sign
    // that the first activation has run.
    FirstActivation = true;
    SortColumn = -1;
    SortAscending = false;
    ReportSortAscending = false;
    platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates));
    platform::setApplicationTitle(QString::fromUtf8(kApplicationTitle));
}

MainFormFixture::MainFormFixture(bool show, const QString& startFile)
{
    resetProgramState();
    platform::startPaintingThreads(); // as the program does before its first window
    form = std::make_unique<TMainForm>(dialogs);
    // The item dialog belongs to the window (a child), as in the program.
    form->ItemForm = new TItemForm(form.get());
    // Handed over before the window shows, so that it is already known at the first activation.
    if (!startFile.isEmpty())
        form->SetStartFile(startFile);
    if (show) {
        form->show();
        QTest::qWait(0);
        QTRY_VERIFY(!FirstActivation);
    }
}

MainFormFixture::~MainFormFixture()
{
    if (form)
        form->hide();
    // Destroyed here rather than with the other members, so the window is gone before its state
    // folder is removed.
    form.reset();
    // A window destroyed without closing leaves its recovery file as a crash would: the
    // test's own state folder is emptied, so that the next case does not find it.
    const QFileInfo state(qEnvironmentVariable(testsystem::stateHomeVariable()));
    // With the variable unset the file name is empty and nothing is removed. A path such as
    // testdirs/a.state passes, and only its "shopping-list" subfolder goes.
    if (state.fileName().endsWith(QLatin1String(".state")) && state.dir().dirName() == QLatin1String("testdirs"))
        QDir(state.filePath() + QStringLiteral("/shopping-list")).removeRecursively();
}

void MainFormFixture::writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray MainFormFixture::readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray MainFormFixture::listFileBytes(const std::vector<ItemRow>& rows)
{
    return QByteArray::fromStdString(listfile::listFileText(rows));
}

QStringList MainFormFixture::itemTexts() const
{
    QStringList out;
    for (const ItemRow& r : form->Items->rows())
        out << toQString(r.cell(Cell::Item));
    return out;
}

void MainFormFixture::idle() { form->Idle()->runNow(); }

// The leading :: picks the free function; without it the member's own name would hide that one.
QAction* MainFormFixture::command(const char* objectName) const { return ::command(*form, objectName); }

QAction* command(TMainForm& form, const char* objectName)
{
    const QString name = QString::fromLatin1(objectName);
    if (auto* found = form.findChild<QAction*>(name, Qt::FindDirectChildrenOnly))
        return found;
    // qFail records the failure but does not leave this function, so something still has to be
    // returned.
    QTest::qFail(qPrintable(QStringLiteral("the window has no command %1").arg(name)), __FILE__, __LINE__);
    auto* standIn = new QAction(&form);
    standIn->setEnabled(false);
    return standIn;
}

void emptyFolder(const QString& folder)
{
    QDir::setCurrent(folder);
    QDir here(folder);
    for (const QString& name :
         here.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QFileInfo info(here.filePath(name));
        // A link to a folder is removed as a link, leaving the folder it points to alone.
        if (info.isDir() && !info.isSymLink()) {
            // Entries can be deleted only from a folder its owner may write to and search.
            QFile::setPermissions(info.filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDir(info.filePath()).removeRecursively();
        } else {
            here.remove(name);
        }
    }
}

QStringList statusTexts(const TMainForm& w) { return QStringList{w.StatusText()} + w.StatusQueue; }

bool InOwnTestFolder()
{
    // For /build/testdirs/tst_a the parent's name is "testdirs", which gives true; for /build it
    // does not match.
    return QFileInfo(QDir::currentPath()).dir().dirName() == QLatin1String("testdirs");
}

bool OwnTestFolder::claim()
{
    if (!InOwnTestFolder())
        return false;
    // Remembered now, so a case that later changes the working directory cannot redirect what
    // empty() wipes.
    home_ = QDir::currentPath();
    return true;
}

void OwnTestFolder::empty() const
{
    if (!home_.isEmpty())
        emptyFolder(home_);
}
