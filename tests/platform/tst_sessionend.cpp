// The end of a Windows session and a console's Ctrl+C as the real main window meets them:
// the messages Windows sends (WM_QUERYENDSESSION, WM_ENDSESSION) handed to the program's
// filter as Windows hands them, and the console events to its control handler, with every
// question answered by ScriptedDialogs. Windows only.

#include "MainFormFixture.h"
#include "ShownName.h"
#include "gui/pt_main.h"
#include "core/listformat/ListFile.h"
#include "core/rows/ItemModel.h"
#include "platform/Application.h"
#include "platform/EventPump.h"
#include "platform/Termination.h"
#include "platform/TerminationWindows.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QTest>
#include <QTreeView>

#include <atomic>
#include <optional>
#include <thread>

#include <windows.h>

using platform::MsgResult;

namespace {

OwnTestFolder g_folder;

ItemRow row(bool checked, const char* qty, const char* item, const char* price, const char* store = "")
{
    return ItemRow(checked, true, {qty, item, price, "", store, "", ""});
}

const std::vector<ItemRow> kList = {row(true, "2", "Milk & eggs", "1.25", "Corner"),
                                    row(false, "1", "Bread", "0.99", "Bakery"),
                                    row(true, "3", "Olives", "2.00", "Deli")};

QByteArray listFile(const std::vector<ItemRow>& rows)
{
    return QByteArray::fromStdString(listfile::listFileText(rows));
}

// The main window with the list open, and what it opened.
struct Window {
    MainFormFixture f;
    const QByteArray file = MainFormFixture::readFile(QStringLiteral("Pantrio.xml"));
    const std::vector<ItemRow> opened = f.form->Items->rows();
    // The rows after the user's change (see untickAll).
    std::vector<ItemRow> unticked() const
    {
        std::vector<ItemRow> rows = opened;
        for (ItemRow& r : rows)
            r.setChecked(false);
        return rows;
    }
};

MSG message(UINT id, WPARAM wParam = 0, LPARAM lParam = 0)
{
    MSG m{};
    m.message = id;
    m.wParam = wParam;
    m.lParam = lParam;
    return m;
}

// What Windows gets back, or none when the filter leaves the message to Qt.
std::optional<qintptr> deliver(QAbstractNativeEventFilter& filter, MSG msg)
{
    qintptr result = -1;
    if (!filter.nativeEventFilter("windows_generic_MSG", &msg, &result))
        return std::nullopt;
    return result;
}

std::optional<qintptr> queryEndSession(QAbstractNativeEventFilter& filter)
{
    return deliver(filter, message(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
}

std::optional<qintptr> endSession(QAbstractNativeEventFilter& filter, bool ending)
{
    return deliver(filter, message(WM_ENDSESSION, ending ? TRUE : FALSE, ENDSESSION_LOGOFF));
}

// The user's change: every item unticked, as Unselect All Items does it.
void untickAll(MainFormFixture& f)
{
    f.command("ClearSelection")->trigger();
    QVERIFY(f.form->Modified);
}

// How the save question is answered: not at all (the list is unchanged), Yes, No, or Yes
// and then the Save As dialog cancelled (the list has no file yet).
enum class Answer { NotAsked, Yes, No, YesThenCancel };

// A window with the list open, changed unless the question is not to be asked, and the
// answers queued.
void prepare(MainFormFixture& f, Answer answer)
{
    if (answer == Answer::YesThenCancel)
        f.form->SetFileName(QString());
    if (answer != Answer::NotAsked)
        untickAll(f);
    switch (answer) {
    case Answer::NotAsked: break;
    case Answer::Yes: f.dialogs.answers << MsgResult::Yes; break;
    case Answer::No: f.dialogs.answers << MsgResult::No; break;
    case Answer::YesThenCancel:
        f.dialogs.answers << MsgResult::Yes;
        f.dialogs.saveAnswers << QString();
        break;
    }
}

const QString kAsked = shown(QStringLiteral("Would you like to save changes to './Pantrio.xml'?"));

} // namespace

Q_DECLARE_METATYPE(Answer)

class TestSessionEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory");
    }
    void init()
    {
        g_folder.empty();
        MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kList));
    }
    void cleanupTestCase() { g_folder.empty(); }

    void queryAsksAsTheCloseBoxDoes_data();
    void queryAsksAsTheCloseBoxDoes();
    void endedSessionClosesWithoutAskingAgain_data();
    void endedSessionClosesWithoutAskingAgain();
    void cancelledSessionLeavesTheProgramRunning();
    void cancelledWhileTheQuestionIsOpen();
    void untoldCancelEndsWithTheUsersNextInput();
    void questionOpenDuringTheQuery();
    void sessionEndedWhileTheQuestionIsOpen();
    void longWorkMakesTheSessionWait();
    void otherMessagesAreLeftToQt();
    void installedOnTheApplication();

    void consoleEventsCloseTheWindow_data();
    void consoleEventsCloseTheWindow();
    void consoleCloseWaitsForTheAnswer();
    void consoleEventsWithoutAWindowAreLeftToOthers();
};

void TestSessionEnd::queryAsksAsTheCloseBoxDoes_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("mayEnd");
    QTest::addColumn<bool>("fileChanged");

    QTest::newRow("unchanged list: no question") << Answer::NotAsked << true << false;
    QTest::newRow("Yes saves") << Answer::Yes << true << true;
    QTest::newRow("No lets the changes go") << Answer::No << true << false;
    QTest::newRow("the save does not happen") << Answer::YesThenCancel << false << false;
}

void TestSessionEnd::queryAsksAsTheCloseBoxDoes()
{
    QFETCH(Answer, answer);
    QFETCH(bool, mayEnd);
    QFETCH(bool, fileChanged);
    Window w;
    MainFormFixture& f = w.f;
    prepare(f, answer);
    platform::SessionEndFilter filter(f.form.get());

    QCOMPARE(queryEndSession(filter), std::optional<qintptr>(mayEnd ? TRUE : FALSE));
    QCOMPARE(f.dialogs.asked.size(), answer == Answer::NotAsked ? 0 : 1);
    if (answer == Answer::Yes || answer == Answer::No)
        QCOMPARE(f.dialogs.texts().first(), kAsked);
    QVERIFY(f.dialogs.unexpected.isEmpty());
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), fileChanged ? listFile(w.unticked()) : w.file);
    // The window stays until the session really ends, with what it showed.
    QVERIFY(f.form->isVisible());
    QVERIFY(f.form->Items->rows() == (answer == Answer::NotAsked ? w.opened : w.unticked()));
    QCOMPARE(f.form->Modified, answer == Answer::No || answer == Answer::YesThenCancel);
    QVERIFY(filter.blockReason().isEmpty());

    // Windows asks each top-level window of the program: once allowed, the others get the
    // same answer without a question; refused, the next session end asks again.
    if (!mayEnd)
        f.dialogs.answers << MsgResult::No;
    const int asked = f.dialogs.asked.size();
    QCOMPARE(queryEndSession(filter), std::optional<qintptr>(TRUE));
    QCOMPARE(f.dialogs.asked.size(), mayEnd ? asked : asked + 1);
}

void TestSessionEnd::endedSessionClosesWithoutAskingAgain_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("queried");

    QTest::newRow("unchanged list") << Answer::NotAsked << true;
    QTest::newRow("after Yes") << Answer::Yes << true;
    QTest::newRow("after No") << Answer::No << true;
    // Refused, and the user ended the session regardless: the changes stay in the recovery
    // file, as after a crash, and nothing is asked any more.
    QTest::newRow("refused, then ended regardless") << Answer::YesThenCancel << true;
    // Ended without asking first (a forced log-off).
    QTest::newRow("never asked") << Answer::No << false;
}

void TestSessionEnd::endedSessionClosesWithoutAskingAgain()
{
    QFETCH(Answer, answer);
    QFETCH(bool, queried);
    Window w;
    MainFormFixture& f = w.f;
    prepare(f, answer);
    platform::SessionEndFilter filter(f.form.get());
    if (queried)
        queryEndSession(filter);
    else
        f.dialogs.answers.clear();
    const int asked = f.dialogs.asked.size();
    const QByteArray file = MainFormFixture::readFile(QStringLiteral("Pantrio.xml"));

    QCOMPARE(endSession(filter, true), std::optional<qintptr>(0));
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.dialogs.asked.size(), asked);
    QVERIFY(f.dialogs.unexpected.isEmpty());
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), file);
    // Every top-level window gets the message; a query after it, none.
    QCOMPARE(endSession(filter, true), std::optional<qintptr>(0));
    QCOMPARE(queryEndSession(filter), std::optional<qintptr>(TRUE));
    QCOMPARE(f.dialogs.asked.size(), asked);
}

void TestSessionEnd::cancelledSessionLeavesTheProgramRunning()
{
    Window w;
    MainFormFixture& f = w.f;
    prepare(f, Answer::No);
    platform::SessionEndFilter filter(f.form.get());
    QCOMPARE(queryEndSession(filter), std::optional<qintptr>(TRUE));

    QCOMPARE(endSession(filter, false), std::optional<qintptr>(0));
    QVERIFY(f.form->isVisible());
    QVERIFY(f.form->Items->rows() == w.unticked());
    QVERIFY(f.form->Modified);
    // A session that ends later asks anew.
    f.dialogs.answers << MsgResult::No;
    QCOMPARE(queryEndSession(filter), std::optional<qintptr>(TRUE));
    QCOMPARE(f.dialogs.asked.size(), 2);
    QCOMPARE(endSession(filter, false), std::optional<qintptr>(0));
    // The window closes as before: its close box asks again, and Yes saves.
    f.dialogs.answers << MsgResult::Yes;
    QVERIFY(f.form->close());
    QCOMPARE(f.dialogs.texts(), QStringList({kAsked, kAsked, kAsked}));
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), listFile(w.unticked()));
}

void TestSessionEnd::cancelledWhileTheQuestionIsOpen()
{
    Window w;
    MainFormFixture& f = w.f;
    prepare(f, Answer::No);
    platform::SessionEndFilter filter(f.form.get());
    // The user cancelled on the shutdown screen while the program's question waited.
    f.dialogs.onMessage = [&](const AskedMessage&) { endSession(filter, false); };
    QCOMPARE(queryEndSession(filter), std::optional<qintptr>(TRUE));
    f.dialogs.onMessage = nullptr;
    QVERIFY(f.form->isVisible());
    // That yes was for a session end that is over: the next one asks again.
    f.dialogs.answers << MsgResult::No;
    QCOMPARE(queryEndSession(filter), std::optional<qintptr>(TRUE));
    QCOMPARE(f.dialogs.texts(), QStringList({kAsked, kAsked}));
}

void TestSessionEnd::untoldCancelEndsWithTheUsersNextInput()
{
    Window w;
    MainFormFixture& f = w.f;
    prepare(f, Answer::No);
    platform::SessionEndFilter filter(f.form.get());
    QCOMPARE(queryEndSession(filter), std::optional<qintptr>(TRUE));
    // No WM_ENDSESSION came (the answer came after the session end had been given up), and
    // the user works in the window again: a later session end asks anew.
    QTest::keyClick(f.form->List, Qt::Key_Down);
    f.dialogs.answers << MsgResult::No;
    QCOMPARE(queryEndSession(filter), std::optional<qintptr>(TRUE));
    QCOMPARE(f.dialogs.texts(), QStringList({kAsked, kAsked}));
    QVERIFY(f.dialogs.unexpected.isEmpty());
}

void TestSessionEnd::questionOpenDuringTheQuery()
{
    Window w;
    MainFormFixture& f = w.f;
    prepare(f, Answer::No);
    platform::SessionEndFilter filter(f.form.get());
    // While the question is open, Windows may ask again (another window of the program, or
    // the shutdown screen's retry): the session waits, with the reason shown.
    std::optional<qintptr> meanwhile;
    QString reason;
    f.dialogs.onMessage = [&](const AskedMessage&) {
        reason = filter.blockReason();
        meanwhile = queryEndSession(filter);
    };
    QCOMPARE(queryEndSession(filter), std::optional<qintptr>(TRUE));
    QCOMPARE(meanwhile, std::optional<qintptr>(FALSE));
    QCOMPARE(reason, platform::SessionEndFilter::blockReasonText());
    QVERIFY(!reason.isEmpty());
    QVERIFY(filter.blockReason().isEmpty());
    QCOMPARE(f.dialogs.asked.size(), 1);
}

void TestSessionEnd::sessionEndedWhileTheQuestionIsOpen()
{
    Window w;
    MainFormFixture& f = w.f;
    prepare(f, Answer::No);
    platform::SessionEndFilter filter(f.form.get());
    // The user chose to end the session regardless on the shutdown screen: the window
    // closes once the question it shows has been answered, and asks nothing more.
    bool visibleAfterEnd = false;
    f.dialogs.onMessage = [&](const AskedMessage&) {
        endSession(filter, true);
        visibleAfterEnd = f.form->isVisible();
    };
    QCOMPARE(queryEndSession(filter), std::optional<qintptr>(TRUE));
    QVERIFY(visibleAfterEnd);
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.dialogs.asked.size(), 1);
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), w.file);
}

void TestSessionEnd::longWorkMakesTheSessionWait()
{
    Window w;
    MainFormFixture& f = w.f;
    prepare(f, Answer::No);
    platform::SessionEndFilter filter(f.form.get());
    {
        // Windows' query reaches the program inside the long work's event pumping.
        platform::LongWork work;
        QCOMPARE(queryEndSession(filter), std::optional<qintptr>(FALSE));
    }
    QVERIFY(f.dialogs.asked.isEmpty());
    QVERIFY(f.form->isVisible());
    QVERIFY(f.form->Items->rows() == w.unticked());
    // Once the work has ended, the next query asks.
    QCOMPARE(queryEndSession(filter), std::optional<qintptr>(TRUE));
    QCOMPARE(f.dialogs.texts(), QStringList{kAsked});
}

void TestSessionEnd::otherMessagesAreLeftToQt()
{
    Window w;
    MainFormFixture& f = w.f;
    platform::SessionEndFilter filter(f.form.get());
    QCOMPARE(deliver(filter, message(WM_CLOSE)), std::nullopt);
    QCOMPARE(deliver(filter, message(WM_POWERBROADCAST)), std::nullopt);
    // The dispatcher's own hidden window gets its messages under another name.
    MSG query = message(WM_QUERYENDSESSION);
    qintptr result = 0;
    QVERIFY(!filter.nativeEventFilter("windows_dispatcher_MSG", &query, &result));
    QVERIFY(f.dialogs.asked.isEmpty());
    QVERIFY(f.form->isVisible());
}

void TestSessionEnd::installedOnTheApplication()
{
    Window w;
    MainFormFixture& f = w.f;
    prepare(f, Answer::Yes);
    platform::closeOnTerminationSignals(f.form.get());
    // As Qt's windows hand every message to the application's filters first.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    MSG query = message(WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP);
    qintptr result = -1;
    QVERIFY(dispatcher->filterNativeEvent("windows_generic_MSG", &query, &result));
    QCOMPARE(result, qintptr(TRUE));
    QCOMPARE(f.dialogs.texts(), QStringList{kAsked});
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), listFile(w.unticked()));
    MSG end = message(WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
    QVERIFY(dispatcher->filterNativeEvent("windows_generic_MSG", &end, &result));
    QVERIFY(!f.form->isVisible());
    // The filter goes with its window.
    f.form.reset();
    QVERIFY(!dispatcher->filterNativeEvent("windows_generic_MSG", &query, &result));
}

void TestSessionEnd::consoleEventsCloseTheWindow_data()
{
    QTest::addColumn<unsigned long>("event");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("closed");

    QTest::newRow("Ctrl+C, unchanged list") << static_cast<unsigned long>(CTRL_C_EVENT) << Answer::NotAsked << true;
    QTest::newRow("Ctrl+C, Yes") << static_cast<unsigned long>(CTRL_C_EVENT) << Answer::Yes << true;
    QTest::newRow("Ctrl+Break, No") << static_cast<unsigned long>(CTRL_BREAK_EVENT) << Answer::No << true;
    QTest::newRow("Ctrl+C, the save does not happen")
        << static_cast<unsigned long>(CTRL_C_EVENT) << Answer::YesThenCancel << false;
}

void TestSessionEnd::consoleEventsCloseTheWindow()
{
    QFETCH(unsigned long, event);
    QFETCH(Answer, answer);
    QFETCH(bool, closed);
    Window w;
    MainFormFixture& f = w.f;
    prepare(f, answer);
    platform::closeOnConsoleControl(f.form.get());

    // Windows calls the handler on a thread of its own.
    bool handled = false;
    std::thread console([&] { handled = platform::handleConsoleControl(event); });
    console.join();
    QVERIFY(handled);
    if (closed)
        QTRY_VERIFY(!f.form->isVisible());
    else
        QTRY_COMPARE(f.dialogs.saveDialogs, 1);
    QCOMPARE(f.dialogs.asked.size(), answer == Answer::NotAsked ? 0 : 1);
    QVERIFY(f.dialogs.unexpected.isEmpty());
    QCOMPARE(f.form->isVisible(), !closed);
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")),
             answer == Answer::Yes ? listFile(w.unticked()) : w.file);
}

void TestSessionEnd::consoleCloseWaitsForTheAnswer()
{
    Window w;
    MainFormFixture& f = w.f;
    prepare(f, Answer::Yes);
    platform::closeOnConsoleControl(f.form.get());
    // Windows ends the program once the handler returns: it must not return before the
    // question has been answered and the list saved.
    std::atomic<bool> returned{false};
    bool returnedWhenAsked = true;
    f.dialogs.onMessage = [&](const AskedMessage&) { returnedWhenAsked = returned; };
    std::thread console([&] {
        platform::handleConsoleControl(CTRL_CLOSE_EVENT);
        returned = true;
    });
    QTRY_VERIFY(returned);
    console.join();
    QVERIFY(!returnedWhenAsked);
    QVERIFY(!f.form->isVisible());
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), listFile(w.unticked()));
}

void TestSessionEnd::consoleEventsWithoutAWindowAreLeftToOthers()
{
    {
        MainFormFixture f;
        platform::closeOnConsoleControl(f.form.get());
        // Logging off and shutting down come to a program with windows as messages.
        for (const DWORD event : {CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT})
            QVERIFY(!platform::handleConsoleControl(event));
    }
    // The window is gone: Windows' own handling ends the program.
    bool handled = true;
    std::thread console([&] { handled = platform::handleConsoleControl(CTRL_C_EVENT); });
    console.join();
    QVERIFY(!handled);
}

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    TestSessionEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sessionend.moc"
