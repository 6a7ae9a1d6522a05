// The version resource of a Windows executable as the About box reads it: this test program
// carries the program's own resource; other files carry none, or another string table.
// Windows only.

#include "platform/Application.h"
#include "platform/VersionInfoWindows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <windows.h>

namespace {
QString moduleFile(const wchar_t* module)
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(GetModuleHandleW(module), path, MAX_PATH);
    return QString::fromWCharArray(path, static_cast<qsizetype>(n));
}
} // namespace

class TestVersionInfo : public QObject {
    Q_OBJECT
private slots:
    void theProgramsOwnResource()
    {
        const auto info = platform::programVersionInfo();
        QVERIFY(info.has_value());
        QCOMPARE(info->fileVersion, QStringLiteral(SLM_EXPECTED_VERSION));
        QCOMPARE(info->originalFileName, QStringLiteral("shopping-list.exe"));
        const QDateTime written = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
        QVERIFY(written.isValid());
        QCOMPARE(info->fileDate, written);
        // The same by the file's name, however it is written.
        const auto byName = platform::versionInfoOf(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
        QVERIFY(byName.has_value());
        QCOMPARE(byName->fileVersion, info->fileVersion);
        QCOMPARE(byName->originalFileName, info->originalFileName);
    }

    void noVersionInformation_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing file") << QStringLiteral("no-such-program.exe");
        QTest::newRow("no resource at all") << QStringLiteral("plain.exe");
        // Qt's library has a version resource, in the Unicode string table "040904B0".
        QTest::newRow("another string table") << moduleFile(L"Qt6Core.dll");
    }

    void noVersionInformation()
    {
        QFETCH(QString, file);
        QFile plain(QStringLiteral("plain.exe"));
        QVERIFY(plain.open(QIODevice::WriteOnly | QIODevice::Truncate));
        plain.write("MZ not a program");
        plain.close();
        QVERIFY(!file.isEmpty());
        QCOMPARE(platform::versionInfoOf(file).has_value(), false);
    }
};

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    TestVersionInfo test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_versioninfo.moc"
