// A user at their process limit: the system starts no new thread for the program. The
// window still paints, sorts and answers; nothing waits for a thread that did not start.
// Each case runs in a child process of this program that meets the limit as a plain user
// would (root is exempt from it), so that a hang ends the case, not the test.

#include "MainFormFixture.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "platform/PaintThreads.h"
#include "platform/Text.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kChildSwitch = "--under-process-limit";
constexpr int kRows = 20000;

std::vector<ItemRow> manyRows()
{
    static const char* const kStores[] = {"Market", "Deli", "Bakery", "Corner Shop", "Butcher"};
    std::vector<ItemRow> rows;
    for (int i = 0; i < kRows; ++i)
        rows.emplace_back(i % 2 == 0, true,
                          ItemRow::Cells{"1", "Item " + std::to_string((i * 7919) % kRows), "1.00", "1.00",
                                         kStores[(i * 3) % 5], std::to_string(1 + i % 17), ""});
    return rows;
}

// While it lives, the calling thread belongs (by its real user id) to a user who runs
// nothing else, without the capabilities that lift the process limit, and the process
// limit is the one task that thread is: the next thread it starts is refused, as for a
// user whose other programs take the rest of their limit. Only this thread changes (the
// system calls themselves, not the C library's wrappers that change every thread).
class AtProcessLimit {
public:
    AtProcessLimit()
    {
        if (geteuid() != 0)
            return;
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        const auto plainUser = static_cast<uid_t>(2000000000u + static_cast<unsigned>(getpid()));
        if (syscall(SYS_setresuid, plainUser, static_cast<uid_t>(-1), static_cast<uid_t>(-1)) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_SYS_ADMIN) | (1u << CAP_SYS_RESOURCE));
        getrlimit(RLIMIT_NPROC, &savedLimit_);
        const rlimit one{1, savedLimit_.rlim_max};
        active_ = syscall(SYS_capset, &header_, reduced) == 0 && setrlimit(RLIMIT_NPROC, &one) == 0;
    }
    ~AtProcessLimit()
    {
        setrlimit(RLIMIT_NPROC, &savedLimit_);
        syscall(SYS_capset, &header_, saved_);
        syscall(SYS_setresuid, uid_t{0}, static_cast<uid_t>(-1), static_cast<uid_t>(-1));
    }
    AtProcessLimit(const AtProcessLimit&) = delete;
    AtProcessLimit& operator=(const AtProcessLimit&) = delete;
    bool active() const { return active_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    rlimit savedLimit_{};
    bool active_ = false;
};

bool threadStarts()
{
    std::unique_ptr<QThread> probe(QThread::create([] {}));
    probe->start();
    const bool started = probe->isRunning() || probe->isFinished();
    probe->wait();
    return started;
}

// The child: prints a line after each step, so that a hang shows where.
int runChild(int argc, char** argv, const QString& scenario)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (scenario == QLatin1String("start")) {
        // At the limit before the program starts its painting threads: it says so.
        const AtProcessLimit limit;
        if (!limit.active() || threadStarts())
            return out << "no limit" << Qt::endl, 0;
        QString why;
        out << "started " << platform::startPaintingThreads(&why) << Qt::endl;
        out << "told " << why << Qt::endl;
        return 0;
    }
    // The window is made as the program makes it, but painted first under the limit.
    MainFormFixture f(false);
    TMainForm& w = *f.form;
    w.Items->setRows(manyRows());
    w.resize(900, 700);
    const AtProcessLimit limit;
    if (!limit.active() || threadStarts())
        return out << "no limit" << Qt::endl, 0;
    out << "limited" << Qt::endl;
    w.show();
    out << "painted " << !w.grab().isNull() << Qt::endl;
    command(w, "StoreAisleSort")->trigger();
    w.grab();
    out << "shopping order " << toQString(w.Items->row(0).cell(Cell::Store)) << ' '
        << toQString(w.Items->row(kRows - 1).cell(Cell::Store)) << Qt::endl;
    w.ListColumnClick(columnIndex(Column::Item));
    w.grab();
    out << "by description " << toQString(w.Items->row(0).cell(Cell::Item)) << ' '
        << toQString(w.Items->row(kRows - 1).cell(Cell::Item)) << Qt::endl;
    return 0;
}

} // namespace

class TestThreadLimit : public QObject {
    Q_OBJECT
private slots:
    void nothingWaitsForAThread_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("window at the limit")
            << "window"
            << QStringList{"limited", "painted 1", "shopping order Bakery Market",
                           "by description Item 0 Item 9999"};
        QTest::newRow("start-up at the limit")
            << "start"
            << QStringList{
                   "started 0",
                   "told The system would not start another thread for the program: too many processes "
                   "are running, or too little memory is left."};
    }
    void nothingWaitsForAThread()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, expected);
        if (geteuid() != 0)
            QSKIP("meeting the process limit as a user of its own needs root");
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildSwitch), scenario});
        // Should the child hang, what it printed so far tells at which step.
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished();
            QFAIL(qPrintable(QStringLiteral("the program hangs after: ") +
                             QString::fromUtf8(child.readAllStandardOutput())));
        }
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("the program died: ") + errors));
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines =
            QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, expected);
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], kChildSwitch) == 0)
        return runChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    TestThreadLimit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_threadlimit_posix.moc"
