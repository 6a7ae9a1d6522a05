// The print dialog of Qt's own, as on Linux (Windows shows its own instead): it offers what
// the program honours, and its Print button opens no file, neither through a link the user
// made nor through one another user planted in a folder everyone may write to, and asks
// before overwriting.

#include "WhenModal.h"
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// What happened to the files (not the folders) in some folders while this lives: the names
// of those opened, made or removed.
class FolderWatch {
public:
    explicit FolderWatch(const QStringList& folders) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), ok_(fd_ >= 0)
    {
        for (const QString& folder : folders)
            ok_ = ok_ && inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                                           IN_OPEN | IN_CREATE | IN_DELETE) >= 0;
    }
    ~FolderWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    bool ok() const { return ok_; }

    QStringList filesTouched()
    {
        QStringList out;
        alignas(inotify_event) char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (const char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (!(event->mask & IN_ISDIR) && event->len > 0)
                    out << QFile::decodeName(event->name);
                p += sizeof(inotify_event) + event->len;
            }
        }
        return out;
    }

private:
    int fd_;
    bool ok_;
};

} // namespace

class TestDialogsPosix : public QObject {
    Q_OBJECT
private slots:
    void printDialogOffersWhatIsHonoured_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("something selected") << true;
        QTest::newRow("nothing selected") << false;
    }
    // Pages, copies with collation, and the selection only when there is one; a report has
    // no current page.
    void printDialogOffersWhatIsHonoured()
    {
        QFETCH(bool, selected);
        platform::QtDialogs dialogs;
        QPrinter printer;
        QAbstractPrintDialog::PrintDialogOptions offered;
        whenModal<QPrintDialog>([&](QPrintDialog* dlg) {
            offered = dlg->options();
            dlg->reject();
        });
        QVERIFY(!dialogs.printDialog(nullptr, printer, selected));
        QVERIFY(offered.testFlag(QAbstractPrintDialog::PrintPageRange));
        QVERIFY(offered.testFlag(QAbstractPrintDialog::PrintCollateCopies));
        QVERIFY(offered.testFlag(QAbstractPrintDialog::PrintToFile));
        QCOMPARE(offered.testFlag(QAbstractPrintDialog::PrintSelection), selected);
        QVERIFY(!offered.testFlag(QAbstractPrintDialog::PrintCurrentPage));
    }

    void printDialogOpensNoFile_data()
    {
        // The PDF file chosen, trip.pdf in a folder everyone may write to with the sticky bit
        // (as /tmp), is a file of that name, a folder, or a link to victims/victim.pdf.
        QTest::addColumn<QString>("chosen");  // nothing, file, folder, link (the user's), planted (another user's)
        QTest::addColumn<bool>("victim");     // victims/victim.pdf exists
        QTest::addColumn<int>("answer");      // the button that answers the message, if one is expected
        QTest::addColumn<QString>("message"); // with %1 for the file chosen
        QTest::addColumn<bool>("accepted");

        const QString question = QStringLiteral("%1 already exists.  Overwrite it now?");
        const int none = QMessageBox::NoButton;
        QTest::newRow("a new file") << "nothing" << false << none << "" << true;
        QTest::newRow("an existing file, overwritten") << "file" << false << int(QMessageBox::Yes) << question << true;
        QTest::newRow("an existing file, kept") << "file" << false << int(QMessageBox::No) << question << false;
        QTest::newRow("a folder") << "folder" << false << int(QMessageBox::Ok)
                                  << "%1 is a folder, not a file.\nPlease choose a file to print to." << false;
        QTest::newRow("the user's link to no file") << "link" << false << none << "" << true;
        // The printout refuses another user's link itself; the dialog lets it through
        // unopened, and where it leads nothing is made.
        QTest::newRow("another user's link to no file") << "planted" << false << none << "" << true;
        QTest::newRow("another user's link to a file")
            << "planted" << true << int(QMessageBox::Yes) << question << true;
    }
    // The print dialog's Print button opens no file: it neither makes one where a link leads
    // nowhere (deleting the link), nor opens an existing file, and asks before overwriting.
    void printDialogOpensNoFile()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, victim);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(bool, accepted);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString shared = base.filePath(QStringLiteral("shared"));
        const QString victims = base.filePath(QStringLiteral("victims"));
        const QString victimFile = victims + QStringLiteral("/victim.pdf");
        const QString path = shared + QStringLiteral("/trip.pdf");
        QVERIFY(QDir().mkdir(shared) && QDir().mkdir(victims));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        const QByteArray precious("precious\n");
        auto write = [](const QString& name, const QByteArray& bytes) {
            QFile f(name);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        if (victim)
            QVERIFY(write(victimFile, precious));
        if (chosen == QLatin1String("file"))
            QVERIFY(write(path, precious));
        else if (chosen == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (chosen != QLatin1String("nothing")) {
            QVERIFY(QFile::link(victimFile, path));
            if (chosen == QLatin1String("planted"))
                QVERIFY(::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        }

        platform::QtDialogs dialogs;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QString asked;
        bool openAfterPrint = false;
        whenModal<QPrintDialog>([&](QPrintDialog* dlg) {
            // Whatever the Print button shows is noted and answered from its own event loop.
            QTimer::singleShot(0, dlg, [&asked, answer] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = box->text();
                    if (QAbstractButton* button = box->button(QMessageBox::StandardButton(answer)))
                        button->click();
                    else
                        box->done(QMessageBox::Ok);
                }
            });
            auto* buttons = dlg->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(buttons);
            const QPointer<QPrintDialog> alive(dlg);
            buttons->button(QDialogButtonBox::Ok)->click();
            openAfterPrint = alive && dlg->isVisible();
            if (openAfterPrint)
                dlg->reject();
        });
        FolderWatch watch({shared, victims});
        QVERIFY(watch.ok());
        QCOMPARE(dialogs.printDialog(nullptr, printer, false), accepted);

        QCOMPARE(watch.filesTouched(), QStringList());
        QCOMPARE(openAfterPrint, !accepted);
        QCOMPARE(asked, message.isEmpty() ? QString() : message.arg(path));
        if (accepted)
            QCOMPARE(printer.outputFileName(), path);
        QCOMPARE(QFileInfo(path).isSymLink(), chosen == QLatin1String("link") || chosen == QLatin1String("planted"));
        QCOMPARE(QFileInfo::exists(victimFile), victim);
        if (victim) {
            QFile f(victimFile);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), precious);
        }
    }
};

QTEST_MAIN(TestDialogsPosix)
#include "tst_dialogs_posix.moc"
