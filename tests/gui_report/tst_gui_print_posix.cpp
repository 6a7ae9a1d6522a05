// Printing as only Linux lets a test make it fail: a file size limit that stands in for a
// full disk, a folder that takes no new files, and links that another user planted in a
// folder everyone may write to. Read back from the PDF.

#include "Credentials.h"
#include "FileSizeLimit.h"
#include "MainFormFixture.h"
#include "PrintGui.h"
#include "Printout.h"
#include "ReportGui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t kNobody = 65534;
} // namespace

class TestGuiPrintPosix : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void failedPrintLeavesNoFile_data();
    void failedPrintLeavesNoFile();
    void plantedLinksAreNeverPrintedThrough_data();
    void plantedLinksAreNeverPrintedThrough();
};

void TestGuiPrintPosix::initTestCase()
{
    if (!HavePoppler())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the printouts");
}

void TestGuiPrintPosix::failedPrintLeavesNoFile_data()
{
    QTest::addColumn<bool>("earlierFile");
    QTest::addColumn<bool>("noNewFiles"); // the folder takes no new files, else a file size limit
    QTest::addColumn<QString>("reason");
    QTest::newRow("a new file, file size limit") << false << false << "File too large";
    QTest::newRow("over an earlier printout, file size limit") << true << false << "File too large";
    QTest::newRow("a new file, folder that takes no new files") << false << true << "Permission denied";
    // A list would be written in place there; a printout never is.
    QTest::newRow("over an earlier printout, folder that takes no new files") << true << true << "Permission denied";
}

void TestGuiPrintPosix::failedPrintLeavesNoFile()
{
    QFETCH(bool, earlierFile);
    QFETCH(bool, noNewFiles);
    QFETCH(QString, reason);
    QDir folder(QDir::current().absoluteFilePath(QStringLiteral("limited")));
    folder.removeRecursively();
    QVERIFY(QDir::current().mkdir(QStringLiteral("limited")));
    const QString pdf = folder.absoluteFilePath(QStringLiteral("list.pdf"));
    if (earlierFile)
        MainFormFixture::writeFile(pdf, "an earlier printout");

    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, NumberedRows(3000));
    f.idle();
    {
        std::optional<FileSizeLimit> limit;
        std::optional<PermissionBitsApply> bits;
        if (noNewFiles) {
            QVERIFY(::chmod("limited", 0555) == 0);
            bits.emplace();
            QVERIFY(bits->active());
        } else {
            limit.emplace(20000); // the printout needs many times that
            QVERIFY(limit->active());
        }
        PrintWith(f, ToPdf(pdf));
    }
    QVERIFY(::chmod("limited", 0755) == 0);

    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("The shopping list could not be printed to '") + pdf +
                                            QStringLiteral("':\n") + reason +
                                            QStringLiteral("\n\nThe file was not written.")});
    QCOMPARE(f.dialogs.asked.constFirst().icon, platform::MsgIcon::Warning);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), earlierFile ? QStringList{"list.pdf"} : QStringList());
    if (earlierFile)
        QCOMPARE(MainFormFixture::readFile(pdf), QByteArray("an earlier printout"));
    QCOMPARE(w.StatusText(), QString());

    // Without the obstacle the same print succeeds.
    PrintWith(f, ToPdf(pdf));
    QCOMPARE(f.dialogs.texts().size(), 1);
    QVERIFY(PdfPageCount(pdf) > 100);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{"list.pdf"});
}

void TestGuiPrintPosix::plantedLinksAreNeverPrintedThrough_data()
{
    // In a folder of the test's own under the temporary folder, which everyone may write to
    // and which has the sticky bit (as /tmp itself), a link named trip.pdf leads to a file
    // of the user's, victims/victim.txt, or (a link named trip) to the folder victims.
    QTest::addColumn<bool>("folderLink"); // the printout is trip/trip.pdf, through a link to the folder
    QTest::addColumn<bool>("victim");     // victims/victim.txt exists
    QTest::addColumn<uint>("linkOwner");
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<bool>("followed");

    QTest::newRow("another user's link to a file") << false << true << uint(kNobody) << 0u << false;
    QTest::newRow("another user's link to no file") << false << false << uint(kNobody) << 0u << false;
    QTest::newRow("another user's link to a folder") << true << false << uint(kNobody) << 0u << false;
    // The rule refuses only the links of a third party: the PDF lands where the link leads.
    QTest::newRow("the user's own link to a file") << false << true << 0u << 0u << true;
    QTest::newRow("the user's own link to no file") << false << false << 0u << 0u << true;
    QTest::newRow("the user's own link to a folder") << true << false << 0u << 0u << true;
    QTest::newRow("link of the folder's owner") << false << true << uint(kNobody) << uint(kNobody) << true;
}

void TestGuiPrintPosix::plantedLinksAreNeverPrintedThrough()
{
    QFETCH(bool, folderLink);
    QFETCH(bool, victim);
    QFETCH(uint, linkOwner);
    QFETCH(uint, folderOwner);
    QFETCH(bool, followed);
    QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/print-links-XXXXXX"));
    QVERIFY(shared.isValid());
    const QByteArray sharedName = QFile::encodeName(shared.path());
    QVERIFY(::chmod(sharedName.constData(), 01777) == 0);
    QVERIFY(::chown(sharedName.constData(), folderOwner, folderOwner) == 0);
    const QString victims = QDir::current().absoluteFilePath(QStringLiteral("victims"));
    QDir(victims).removeRecursively();
    QVERIFY(QDir::current().mkdir(QStringLiteral("victims")));
    const QString victimFile = victims + QStringLiteral("/victim.txt");
    const QByteArray precious("precious\r\n");
    if (victim)
        MainFormFixture::writeFile(victimFile, precious);
    const QString link = shared.filePath(folderLink ? QStringLiteral("trip") : QStringLiteral("trip.pdf"));
    QVERIFY(QFile::link(folderLink ? victims : victimFile, link));
    QVERIFY(::lchown(QFile::encodeName(link).constData(), linkOwner, linkOwner) == 0);
    const QString chosen = folderLink ? link + QStringLiteral("/trip.pdf") : link;
    const QString landed = folderLink ? victims + QStringLiteral("/trip.pdf") : victimFile;
    const QStringList victimsBefore = Entries(victims);

    MainFormFixture f;
    LoadRows(f, TripRows());
    f.idle();
    PrintWith(f, ToPdf(chosen));

    // Nothing is left beside the link, nor beside where it leads, but the printout itself.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(Entries(shared.path()), QStringList{QFileInfo(link).fileName()});
    if (followed) {
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(PdfPageCount(landed), 1);
        QVERIFY(PdfText(landed).contains(QStringLiteral("Olives")));
        QStringList expected = victimsBefore;
        if (!expected.contains(QFileInfo(landed).fileName()))
            expected << QFileInfo(landed).fileName();
        expected.sort();
        QCOMPARE(Entries(victims), expected);
        return;
    }
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("The shopping list could not be printed to '") + chosen +
                         QStringLiteral("':\n") + link +
                         QStringLiteral(" is a link that another user placed in a folder everyone can write to. "
                                        "Such links are never followed, so that no one can turn this program's "
                                        "reading or writing onto a file of their choosing.\n\n"
                                        "The file was not written.")});
    QCOMPARE(f.dialogs.asked.constFirst().icon, platform::MsgIcon::Warning);
    // A print preview, with the printer still set to that file, writes nothing either.
    f.dialogs.previewAnswers = {false};
    f.command("PrintPreview")->trigger();
    QCOMPARE(f.dialogs.previewPages, QList<int>{1});
    QCOMPARE(Entries(shared.path()), QStringList{QFileInfo(link).fileName()});
    QCOMPARE(Entries(victims), victimsBefore);
    if (victim)
        QCOMPARE(MainFormFixture::readFile(victimFile), precious);
}

QTEST_MAIN(TestGuiPrintPosix)
#include "tst_gui_print_posix.moc"
