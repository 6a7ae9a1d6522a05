// The real dialogs of the desktop (QtDialogs), answered through their own windows: a
// Yes/No question that cannot be dismissed, file dialogs that keep no settings, a print
// dialog that offers what the program honours (that it opens no file: tst_dialogs_posix.cpp),
// and a print preview that prints as the program does.

#include "RecentStore.h"
#include "TestSystem.h"
#include "WhenModal.h"
#include "platform/Dialogs.h"
#include "platform/RecentFiles.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>

namespace {
// The user's configuration folder for this run (set before the application starts).
QTemporaryDir* g_config = nullptr;

// Every file below the configuration folder with its contents.
QMap<QString, QByteArray> configFiles()
{
    QMap<QString, QByteArray> out;
    QDirIterator it(g_config->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        out.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
    }
    return out;
}
} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    // Escape and the close box leave the question on screen; only a button answers it.
    void questionCannotBeDismissed_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<platform::MsgResult>("answer");
        QTest::newRow("then yes") << "yes" << platform::MsgResult::Yes;
        QTest::newRow("then no") << "no" << platform::MsgResult::No;
    }
    void questionCannotBeDismissed()
    {
        QFETCH(QString, button);
        QFETCH(platform::MsgResult, answer);
        platform::QtDialogs dialogs;
        bool openAfterEscape = false;
        bool openAfterClose = false;
        whenModal<QMessageBox>([&](QMessageBox* box) {
            const QPointer<QMessageBox> alive(box);
            QTest::keyClick(box, Qt::Key_Escape);
            openAfterEscape = alive && box->isVisible();
            if (!openAfterEscape)
                return;
            box->close();
            openAfterClose = alive && box->isVisible();
            if (openAfterClose)
                box->button(button == "yes" ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        const platform::MsgResult got = dialogs.messageBox(
            nullptr, "Save changes?", "Question", platform::MsgButtons::YesNo, platform::MsgIcon::Question);
        QVERIFY(openAfterEscape);
        QVERIFY(openAfterClose);
        QCOMPARE(got, answer);
    }

    void plainMessageStillClosesWithEscape()
    {
        platform::QtDialogs dialogs;
        whenModal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(
            dialogs.messageBox(nullptr, "Done.", "Note", platform::MsgButtons::Ok, platform::MsgIcon::None),
            platform::MsgResult::Ok);
    }

    // A folder remembered by an earlier run is not where the dialogs start, and using
    // them writes nothing to the configuration folder, nor to the settings as the system
    // keeps them for Qt's dialogs (on Windows the registry).
    void fileDialogsKeepNoSettings()
    {
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        {
            QFile conf(g_config->filePath("QtProject.conf"));
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write("[FileDialog]\nlastVisited=" + QUrl::fromLocalFile(elsewhere.path()).toEncoded() +
                       "\n");
        }
        const auto dialogSettings = [] {
            const std::unique_ptr<QSettings> system = testsystem::qtDialogSettings();
            QMap<QString, QVariant> out;
            for (const QString& key : system->allKeys())
                out.insert(key, system->value(key));
            return out;
        };
        testsystem::qtDialogSettings()->setValue(QStringLiteral("FileDialog/lastVisited"),
                                                 QUrl::fromLocalFile(elsewhere.path()).toString());
        const QMap<QString, QVariant> settingsBefore = dialogSettings();
        QVERIFY(settingsBefore.contains(QStringLiteral("FileDialog/lastVisited")));
        const QMap<QString, QByteArray> before = configFiles();
        const QString here = QDir::currentPath();
        platform::QtDialogs dialogs;

        QString openDir;
        whenModal<QFileDialog>([&](QFileDialog* dlg) {
            openDir = dlg->directory().absolutePath();
            dlg->selectFile(QDir(here).filePath("week.xml"));
            static_cast<QDialog*>(dlg)->accept(); // the dialog's own accept, as its Open button
        });
        QString chosen;
        QVERIFY(dialogs.openFileName(nullptr, QString(), chosen));
        QCOMPARE(openDir, here);
        QCOMPARE(chosen, QDir(here).filePath("week.xml"));

        QString saveDir;
        whenModal<QFileDialog>([&](QFileDialog* dlg) {
            saveDir = dlg->directory().absolutePath();
            dlg->reject();
        });
        QVERIFY(!dialogs.saveFileName(nullptr, chosen));
        QCOMPARE(saveDir, here);

        QCOMPARE(configFiles(), before);
        QCOMPARE(dialogSettings(), settingsBefore);
        QCOMPARE(QDir(here).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The open dialog starts in the folder of the list it is given, with its name filled
    // in; without one, in the working directory.
    void openDialogStartsInTheListsFolder_data()
    {
        QTest::addColumn<QString>("folder"); // of the current list, below a temporary folder
        QTest::addColumn<QString>("name");   // the current file name as the window holds it
        QTest::newRow("no list yet") << "" << "";
        QTest::newRow("relative name in the working directory") << "." << "./Pantrio.xml";
        QTest::newRow("full name elsewhere") << "lists" << "week.xml";
    }
    void openDialogStartsInTheListsFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lists")));
        const QString here = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const QString initial = folder == QLatin1String("lists") ? dir.filePath("lists/" + name) : name;
        QString startDir;
        QStringList selected;
        whenModal<QFileDialog>([&](QFileDialog* dlg) {
            startDir = dlg->directory().absolutePath();
            selected = dlg->selectedFiles();
            dlg->reject();
        });
        QString chosen;
        platform::QtDialogs dialogs;
        QVERIFY(!dialogs.openFileName(nullptr, initial, chosen));
        QDir::setCurrent(here);
        QCOMPARE(startDir, folder == QLatin1String("lists") ? dir.filePath("lists") : dir.path());
        if (!name.isEmpty()) {
            QCOMPARE(selected.size(), 1);
            QCOMPARE(QDir::cleanPath(selected.first()), QDir(startDir).absoluteFilePath(QFileInfo(name).fileName()));
        }
    }

    void previewPrintsAsTheProgramDoes_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::newRow("printing went ahead") << true;
        QTest::newRow("print dialog cancelled") << false;
    }
    // The preview shows the pages drawn for it. Its Print button runs the program's own
    // print, which asks through the seam (the preview shows no print dialog of its own), and
    // the preview closes once printing went ahead.
    void previewPrintsAsTheProgramDoes()
    {
        QFETCH(bool, printed);
        platform::QtDialogs dialogs;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        int pagesShown = -1;
        int prints = 0;
        bool ownedByPreview = false;
        bool openAfterPrint = false;
        bool ownPrintDialog = false;
        whenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* dlg) {
            pagesShown = dlg->findChild<QPrintPreviewWidget*>()->pageCount();
            // A print dialog of the preview's own would stop here; it is noted and closed.
            QTimer::singleShot(2000, dlg, [&ownPrintDialog] {
                if (auto* own = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                    ownPrintDialog = true;
                    own->reject();
                }
            });
            QAction* print = nullptr;
            for (QAction* a : dlg->findChildren<QAction*>())
                if (a->text() == QLatin1String("Print"))
                    print = a;
            QVERIFY(print);
            const QPointer<QPrintPreviewDialog> alive(dlg);
            print->trigger();
            openAfterPrint = alive && dlg->isVisible();
            if (openAfterPrint)
                dlg->reject();
        });
        dialogs.printPreview(
            nullptr, printer,
            [](QPrinter& p) {
                QPainter painter(&p);
                for (int page = 1; page <= 3; ++page) {
                    if (page > 1)
                        p.newPage();
                    painter.drawText(100, 100, QString::number(page));
                }
            },
            [&](QWidget* owner) {
                ++prints;
                ownedByPreview = qobject_cast<QPrintPreviewDialog*>(owner) != nullptr;
                return printed;
            });
        QCOMPARE(pagesShown, 3);
        QCOMPARE(prints, 1);
        QVERIFY(ownedByPreview);
        QVERIFY(!ownPrintDialog);
        QCOMPARE(openAfterPrint, !printed);
    }

    // The preview opens wide enough for its whole tool bar, as far as the screen allows:
    // Qt's own size, two thirds of the screen at most, leaves Page Setup and Print behind
    // the tool bar's extension arrow on a screen at a scale of 2 (test_dialogs_scale2).
    void previewShowsItsWholeToolBar()
    {
        platform::QtDialogs dialogs;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        int barWidth = -1;
        int barWanted = -1;
        QRect frame;
        QRect available;
        whenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* dlg) {
            const QToolBar* bar = dlg->findChild<QToolBar*>();
            QVERIFY(bar);
            barWidth = bar->width();
            barWanted = bar->sizeHint().width();
            frame = dlg->frameGeometry();
            available = dlg->screen()->availableGeometry();
            dlg->reject();
        });
        dialogs.printPreview(
            nullptr, printer, [](QPrinter& p) { QPainter(&p).drawText(100, 100, QStringLiteral("1")); },
            [](QWidget*) { return false; });
        QVERIFY(barWanted > 0);
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                                            .arg(frame.width())
                                                            .arg(frame.height())
                                                            .arg(frame.x())
                                                            .arg(frame.y())));
        // Every screen these tests run on is wide enough for the tool bar.
        QVERIFY2(barWanted <= available.width(), "the test's screen is too narrow for the preview's tool bar");
        QVERIFY2(barWidth >= barWanted, qPrintable(QStringLiteral("%1 of %2").arg(barWidth).arg(barWanted)));
    }

    // The merge dialog: a caption naming the list, every item with both versions and three
    // choices that start at Keep both, reached by Tab, the arrows and the access letters,
    // every control named for a screen reader, inside the screen at any scale; Escape is
    // Cancel.
    void mergeDialogOffersEachChoice_data()
    {
        QTest::addColumn<QString>("keys"); // typed in the dialog, then Enter
        QTest::addColumn<QList<int>>("choices"); // none: cancelled
        const int both = int(platform::MergeChoice::KeepBoth);
        const int mine = int(platform::MergeChoice::KeepMine);
        const int theirs = int(platform::MergeChoice::KeepTheirs);
        QTest::newRow("Enter keeps both") << "" << QList<int>{both, both, both};
        QTest::newRow("arrow in the first item") << "right" << QList<int>{mine, both, both};
        // Every item has the same letters: Alt and a letter goes to that choice of the next item
        // in turn, and Space takes it.
        QTest::newRow("access letter, then Space") << "alt+t space" << QList<int>{theirs, both, both};
        QTest::newRow("access letter twice, then Space") << "alt+m alt+m space" << QList<int>{both, mine, both};
        QTest::newRow("tab to the second item, arrows") << "tab right right" << QList<int>{both, theirs, both};
        QTest::newRow("Escape cancels") << "escape" << QList<int>{};
    }
    void mergeDialogOffersEachChoice()
    {
        QFETCH(QString, keys);
        QFETCH(QList<int>, choices);
        std::vector<platform::MergeConflict> conflicts;
        for (const char* item : {"Milk", "Bread", "Tea"})
            conflicts.push_back({item, QStringLiteral("Price: 2.00"), QStringLiteral("(deleted)")});
        QString caption;
        QStringList groups;
        QStringList unnamed;
        int radios = 0;
        bool fits = false;
        bool scrolls = false;
        whenModal<QDialog>([&](QDialog* dlg) {
            caption = dlg->windowTitle();
            for (const QGroupBox* box : dlg->findChildren<QGroupBox*>())
                groups << box->title();
            for (QWidget* w : dlg->findChildren<QWidget*>()) {
                if (!w->isVisibleTo(dlg) || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                                              qobject_cast<QGroupBox*>(w) || qobject_cast<QScrollArea*>(w)))
                    continue;
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                if (!a || a->text(QAccessible::Name).isEmpty())
                    unnamed << w->metaObject()->className();
            }
            for (const QRadioButton* r : dlg->findChildren<QRadioButton*>()) {
                ++radios;
                if (r->isChecked() != r->text().contains(QStringLiteral("both")))
                    unnamed << QStringLiteral("not at Keep both: ") + r->text();
            }
            fits = dlg->screen()->availableGeometry().contains(dlg->frameGeometry());
            const auto* area = dlg->findChild<QScrollArea*>();
            scrolls = area && area->widget();
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                QWidget* focus = QApplication::focusWidget();
                QVERIFY(focus);
                if (key == QLatin1String("right"))
                    QTest::keyClick(focus, Qt::Key_Right);
                else if (key == QLatin1String("tab"))
                    QTest::keyClick(focus, Qt::Key_Tab);
                else if (key == QLatin1String("alt+t"))
                    QTest::keyClick(focus, Qt::Key_T, Qt::AltModifier);
                else if (key == QLatin1String("alt+m"))
                    QTest::keyClick(focus, Qt::Key_M, Qt::AltModifier);
                else if (key == QLatin1String("space"))
                    QTest::keyClick(focus, Qt::Key_Space);
                else if (key == QLatin1String("escape"))
                    QTest::keyClick(focus, Qt::Key_Escape);
            }
            if (dlg->isVisible())
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dlg, Qt::Key_Return);
        });
        platform::QtDialogs dialogs;
        const std::optional<std::vector<platform::MergeChoice>> got =
            dialogs.resolveMergeConflicts(nullptr, QStringLiteral("./Pantrio.xml"), conflicts);
        QCOMPARE(caption, QStringLiteral("Merge Changes into ./Pantrio.xml"));
        QCOMPARE(groups, (QStringList{"Milk", "Bread", "Tea"}));
        QCOMPARE(radios, 9);
        QCOMPARE(unnamed, QStringList());
        QVERIFY(fits);
        QVERIFY(scrolls);
        QCOMPARE(got.has_value(), !choices.isEmpty());
        if (got) {
            QList<int> answered;
            for (const platform::MergeChoice c : *got)
                answered << int(c);
            QCOMPARE(answered, choices);
        }
    }

    // So many items that they cannot all show at once: the dialog stays inside the screen
    // (at twice the scale too, test_dialogs_scale2) and its list scrolls.
    void longMergeDialogFitsTheScreen()
    {
        std::vector<platform::MergeConflict> conflicts(
            60, {QStringLiteral("Milk"), QStringLiteral("Qty: 1; Description: Milk; Price: 2.00; Store: Corner"),
                 QStringLiteral("(deleted)")});
        QRect frame;
        QRect available;
        bool scrollBar = false;
        whenModal<QDialog>([&](QDialog* dlg) {
            frame = dlg->frameGeometry();
            available = dlg->screen()->availableGeometry();
            scrollBar = dlg->findChild<QScrollArea*>()->verticalScrollBar()->isVisible();
            dlg->reject();
        });
        platform::QtDialogs dialogs;
        QVERIFY(!dialogs.resolveMergeConflicts(nullptr, QStringLiteral("week.xml"), conflicts));
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
        QVERIFY(scrollBar);
    }

    // The program's own setting, the recent lists, is still kept once a file dialog has
    // sent the dialogs' settings nowhere.
    void recentListsAreKeptThoughDialogsKeepNone()
    {
        platform::QtDialogs dialogs;
        whenModal<QFileDialog>([](QFileDialog* dlg) { dlg->reject(); });
        QString chosen;
        QVERIFY(!dialogs.openFileName(nullptr, QString(), chosen));
        platform::RecentFiles::add(QStringLiteral("/lists/week.xml"));
        QCOMPARE(platform::RecentFiles::load(), QStringList{"/lists/week.xml"});
        // In this run's configuration folder (on Windows the registry, the test program's key).
        QVERIFY(!storedRecentForm().isEmpty());
    }
};

int main(int argc, char** argv)
{
    // The user's configuration folder is a fresh one, set before anything reads it.
    QTemporaryDir config;
    g_config = &config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
