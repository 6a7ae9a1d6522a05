// Running out of memory while opening a list: the user is told in words, the list in the
// window stays, and the program goes on. Each case runs the real main window in a child
// process of this program under an address-space limit, so that the limit, and a program
// that dies of it, harm nothing but the case.

#include "AddressSpace.h"
#include "MainFormFixture.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "core/listformat/ListFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

namespace {

const char* const kChildSwitch = "--open-under-limit";
constexpr int kBigRows = 20000;

ItemRow row(const std::string& item, const std::string& store)
{
    return ItemRow(true, true, {"1", item, "1.00", "", store, "1", ""});
}

// The child: the main window opens ./Pantrio.xml at start-up, then big.xml with only
// `megabytes` of address space to spare, then small.xml without a limit. Prints the
// messages the program showed and the rows it held after each open.
int runChild(int argc, char** argv, int megabytes)
{
#if defined(__GLIBC__)
    // Blocks from 4 MB up mapped one by one, so the file's buffer never comes from free heap left by what ran before.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
    // One heap for every thread. With more, an allocation the limit refuses is tried again
    // in the heap of a painting thread, whose address space was set aside when it began:
    // then whether the limit binds would depend on which thread painted what, and when.
    mallopt(M_ARENA_MAX, 1);
#endif
    QApplication app(argc, argv);
    QTextStream out(stdout);
    MainFormFixture f;
    TMainForm& w = *f.form;
    out << "start " << w.Items->rowCount() << Qt::endl;
    rlimit saved{};
    getrlimit(RLIMIT_AS, &saved);
    const rlim_t limit = addressSpaceInUse() + (static_cast<rlim_t>(megabytes) << 20);
    const rlimit bound{limit, saved.rlim_max};
    setrlimit(RLIMIT_AS, &bound);
    f.dialogs.openAnswers << QDir::current().absoluteFilePath(QStringLiteral("big.xml"));
    command(w, "OpenShoppingList1")->trigger();
    setrlimit(RLIMIT_AS, &saved);
    out << "big " << w.Items->rowCount() << ' ' << w.FileName() << Qt::endl;
    f.dialogs.openAnswers << QDir::current().absoluteFilePath(QStringLiteral("small.xml"));
    command(w, "OpenShoppingList1")->trigger();
    out << "small " << w.Items->rowCount() << Qt::endl;
    for (const AskedMessage& m : f.dialogs.asked)
        out << "message " << QString(m.text).replace(QLatin1Char('\n'), QLatin1Char('|')) << '\n';
    return 0;
}

} // namespace

class TestOutOfMemory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer reserves far more address space than any limit could leave");
#endif
        QVERIFY2(InOwnTestFolder(), "run it through ctest: it writes its working directory");
        std::vector<ItemRow> big;
        // Every row names a store of its own, and a long one: remembering the store names
        // takes more memory than reading the rows, so that memory can run out there too.
        for (int i = 0; i < kBigRows; ++i)
            big.push_back(row("A purchase " + std::to_string(i),
                              "Store number " + std::to_string(1000000 + i) + std::string(300, 'x')));
        MainFormFixture::writeFile(QStringLiteral("big.xml"), QByteArray::fromStdString(listfile::listFileText(big)));
        MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"),
                                   QByteArray::fromStdString(listfile::listFileText({row("Milk", "Corner"),
                                                                                     row("Bread", "Bakery")})));
        MainFormFixture::writeFile(QStringLiteral("small.xml"),
                                   QByteArray::fromStdString(listfile::listFileText({row("Tea", "Corner")})));
    }

    // From too little memory to read the file to enough for all of it, through every step
    // of opening in between: the outcome is the whole list or a message, never an end.
    void openingRunsOutOfMemory_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<int>("opened"); // 1: the list opens, 0: it does not, -1: either
        QTest::newRow("4 MB") << 4 << 0;
        for (int mb = 8; mb <= 64; mb += 4)
            QTest::newRow(qPrintable(QString::number(mb) + QStringLiteral(" MB"))) << mb << -1;
        QTest::newRow("512 MB") << 512 << 1;
    }

    void openingRunsOutOfMemory()
    {
        QFETCH(int, megabytes);
        QFETCH(int, opened);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildSwitch), QString::number(megabytes)});
        // Should the child hang, what it printed so far tells at which step.
        if (!child.waitForFinished(120000))
            QFAIL(qPrintable(QStringLiteral("the program hangs after: ") +
                             QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError())));
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(QStringLiteral("the program died: ") + errors));
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() >= 3, qPrintable(lines.join(QLatin1Char('\n')) + errors));
        QCOMPARE(lines[0], QStringLiteral("start 2"));
        const QString big = QDir::current().absoluteFilePath(QStringLiteral("big.xml"));
        const QStringList messages = lines.mid(3);
        const bool didOpen = lines[1] == QStringLiteral("big %1 %2").arg(kBigRows).arg(big);
        if (!didOpen) {
            // Told in words; the list in the window and its name as they were.
            QCOMPARE(lines[1], QStringLiteral("big 2 ./Pantrio.xml"));
            QCOMPARE(messages, QStringList{QStringLiteral("message Not enough memory to open ") + big +
                                           QStringLiteral(".|The list in the window has not been changed.")});
        } else {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        }
        if (opened >= 0)
            QCOMPARE(didOpen, opened == 1);
        // And the program goes on.
        QCOMPARE(lines[2], QStringLiteral("small 1"));
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], kChildSwitch) == 0)
        return runChild(argc, argv, QByteArray(argv[2]).toInt());
    QApplication app(argc, argv);
    TestOutOfMemory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_outofmemory_posix.moc"
