// The golden list opened with name files beside it and saved at once: the bytes every build
// of the program writes, on Linux and on Windows alike (the Windows installer's check holds
// the installed program to the same files). The name files hold names the list does not, in
// no order, one of them in Windows-1252 and the last line without its line break.

#include "GoldenList.h"
#include "MainFormFixture.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
OwnTestFolder g_folder;

QByteArray dataFile(const char* name)
{
    QFile f(QStringLiteral(SLM_TEST_DATA "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestGoldenSave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory");
    }
    void cleanupTestCase() { g_folder.empty(); }

    void saveWritesTheGoldenBytes()
    {
        g_folder.empty();
        const QByteArray golden = dataFile("golden.xml");
        QVERIFY(!golden.isEmpty());
        MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), golden);
        MainFormFixture::writeFile(QStringLiteral("Stores.txt"), dataFile("golden-Stores-before.txt"));
        MainFormFixture::writeFile(QStringLiteral("Aisles.txt"), dataFile("golden-Aisles-before.txt"));
        MainFormFixture f;
        QCOMPARE(f.form->Items->rowCount(), int(golden::kPurchases.size()));
        QVERIFY(!f.form->Modified);

        f.command("SaveShoppingList1")->trigger();
        QVERIFY(f.dialogs.asked.isEmpty());
        QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), golden);
        QCOMPARE(MainFormFixture::readFile(QStringLiteral("Stores.txt")), dataFile("golden-Stores.txt"));
        QCOMPARE(MainFormFixture::readFile(QStringLiteral("Aisles.txt")), dataFile("golden-Aisles.txt"));
        QCOMPARE(QDir().entryList(QDir::Files), (QStringList{"Aisles.txt", "Pantrio.xml", "Stores.txt"}));
    }
};

QTEST_MAIN(TestGoldenSave)
#include "tst_goldensave.moc"
