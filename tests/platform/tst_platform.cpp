// The platform layer: idle event, long work, exception display, dialog seam, locale,
// version information.

#include "ScriptedDialogs.h"
#include "platform/Application.h"
#include "platform/Beep.h"
#include "platform/EventPump.h"
#include "platform/Idle.h"
#include "platform/InputHold.h"
#include "platform/Locale.h"
#include "platform/VersionInfo.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <new>
#include <stdexcept>

namespace {
// Runs a real event loop for a while: only a loop that waits for events goes idle.
void spin(int ms)
{
    // The timer that ends the loop is bound to it, so the call returns after about `ms`
    // milliseconds, and other timers and posted events are delivered meanwhile.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Types `text` (small letters) into `w` as posted key events, as the accessibility bridge
// passes keys on once a screen reader has seen them.
void postKeys(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        const int key = Qt::Key_A + (c.unicode() - 'a');
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
    }
}

// An object whose event handler throws what `what` throws, on a user event.
class Thrower final : public QObject {
public:
    // Set before a user event is posted: calling an empty std::function would throw
    // std::bad_function_call instead.
    std::function<void()> what;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            what();
        return QObject::event(e);
    }
};
} // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void idleRunsWhenWantedAndNeverReenters()
    {
        bool wanted = false;
        int runs = 0;
        int maxDepth = 0;
        int depth = 0;
        // Declared after the variables its two functions refer to, so it is destroyed before them.
        platform::IdleEvent idle([&] { return wanted; },
                                 [&] {
                                     ++runs;
                                     ++depth;
                                     maxDepth = std::max(maxDepth, depth);
                                     // A question box runs a nested loop inside the handler.
                                     spin(30);
                                     // Cleared only after the nested loop: during those 30 ms the
                                     // condition still holds, so nothing but the idle event's own
                                     // guard keeps `runs` and `maxDepth` at 1.
                                     wanted = false;
                                     --depth;
                                 });
        spin(30);
        QCOMPARE(runs, 0);
        wanted = true;
        // Longer than the handler's 30 ms nested loop, so the outer loop can go on after the
        // handler has returned and would show a second run.
        spin(60);
        QCOMPARE(runs, 1);
        QCOMPARE(maxDepth, 1);
    }

    void idleWaitsForLongWork()
    {
        int runs = 0;
        // The condition is always true, so only the long work below can hold the handler back.
        platform::IdleEvent idle([] { return true; }, [&] { ++runs; });
        {
            platform::LongWork work;
            // Asking directly is refused too, not just the run that an idle loop would start.
            idle.runNow();
            QCOMPARE(runs, 0);
            spin(20);
            QCOMPARE(runs, 0);
        }
        spin(20);
        // The condition never turns false, so the handler may run many times in 20 ms; only that
        // it runs again is certain.
        QVERIFY(runs > 0);
    }

    void pumpLetsTimersRunAndCostsNothingBetweenSlices()
    {
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(0);
        platform::LongWork work;
        QVERIFY(platform::LongWork::active());
        // Within a slice nothing runs (a slice long enough for no machine to end it here).
        platform::LongWork::setSliceForTesting(3600 * 1000);
        work.pump();
        QCOMPARE(ticks, 0);
        platform::LongWork::pumpNow();
        QVERIFY(ticks > 0);
        // Once a slice has passed, a pump runs what is due.
        platform::LongWork::setSliceForTesting(0);
        const int before = ticks;
        work.pump();
        platform::LongWork::setSliceForTesting(-1);
        QVERIFY(ticks > before);
    }

    void keysWaitForLongWorkAndComeInTheirOrder()
    {
        platform::holdKeysDuringLongWork();
        QLineEdit edit;
        {
            platform::LongWork work;
            postKeys(&edit, QStringLiteral("ab"));
            platform::LongWork::pumpNow();
            {
                platform::LongWork inner;
                postKeys(&edit, QStringLiteral("c"));
                platform::LongWork::pumpNow();
            }
            spin(50);
            QCOMPARE(edit.text(), QString());
            // A question asked meanwhile gets its answer typed.
            QDialog question;
            auto* answer = new QLineEdit(&question);
            question.setModal(true);
            question.show();
            postKeys(answer, QStringLiteral("y"));
            platform::LongWork::pumpNow();
            QCOMPARE(answer->text(), QStringLiteral("y"));
            question.hide();
            postKeys(&edit, QStringLiteral("d"));
            platform::LongWork::pumpNow();
            QCOMPARE(edit.text(), QString());
        }
        QTRY_COMPARE(edit.text(), QStringLiteral("abcd"));
        // Without long work they come at once.
        postKeys(&edit, QStringLiteral("e"));
        QCoreApplication::processEvents();
        QCOMPARE(edit.text(), QStringLiteral("abcde"));
    }

    // Work that ends with a question: the keys held for the window wait until it is
    // answered, rather than reach the window behind it.
    void heldKeysWaitForTheQuestionTheWorkEndsWith()
    {
        platform::holdKeysDuringLongWork();
        QLineEdit edit;
        QDialog question;
        question.setModal(true);
        {
            platform::LongWork work;
            postKeys(&edit, QStringLiteral("ab"));
            platform::LongWork::pumpNow();
            question.show();
        }
        spin(100); // several of the hold's looks
        QCOMPARE(edit.text(), QString());
        question.hide();
        QTRY_COMPARE(edit.text(), QStringLiteral("ab"));
    }

    void exceptionInAHandlerIsShownAndTheLoopGoesOn()
    {
        QStringList shown;
        platform::Application::setExceptionDisplay([&](const QString& m) { shown << m; });
        // The exceptions leave an event handler straight into the application's notify(),
        // the one place that may catch them: Qt's own frames hold nothing then that an
        // exception could leak.
        Thrower thrower;
        thrower.what = [] { throw std::runtime_error("disk on fire"); };
        // The event queue takes ownership of a posted event, hence `new`; the handler throws
        // later, when the loop inside QTRY_COMPARE delivers it.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_COMPARE(shown, QStringList{"disk on fire"});
        int later = 0;
        // A timer started after the exception still fires, which shows that the loop survived it.
        QTimer::singleShot(0, [&] { ++later; });
        QTRY_COMPARE(later, 1);

        // Anything not derived from std::exception is shown with an empty message, and
        // running out of memory in words.
        thrower.what = [] { throw 42; };
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        // Waiting for the count first matters: until the second message arrives, last() would
        // still be the first one. It also makes sure the event is delivered before `what` is
        // replaced, or that event would throw the next exception.
        QTRY_COMPARE(shown.size(), 2);
        QCOMPARE(shown.last(), QString());
        thrower.what = [] { throw std::bad_alloc(); };
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_COMPARE(shown.size(), 3);
        QCOMPARE(shown.last(), QStringLiteral("There is not enough memory to complete the operation."));
        // The display function refers to the local `shown`, so it is replaced before that list
        // goes away.
        platform::Application::setExceptionDisplay({});
    }

    void plainMessageHasTheApplicationTitle()
    {
        platform::setApplicationTitle(QStringLiteral("Velmor's Shopping List Manager"));
        ScriptedDialogs dialogs;
        dialogs.showMessage(nullptr, QStringLiteral("hello"));
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(dialogs.asked[0].caption, QStringLiteral("Velmor's Shopping List Manager"));
        QCOMPARE(dialogs.asked[0].buttons, platform::MsgButtons::Ok);
        QCOMPARE(dialogs.asked[0].icon, platform::MsgIcon::None);
        // Used up in order: Yes makes the first question return true, No makes the second return
        // false.
        dialogs.answers = {platform::MsgResult::Yes, platform::MsgResult::No};
        QVERIFY(dialogs.askYesNo(nullptr, "q1", "c", platform::MsgIcon::Question));
        QVERIFY(!dialogs.askYesNo(nullptr, "q2", "c"));
        // Index 1 is the first question, since the plain message above took index 0.
        QCOMPARE(dialogs.asked[1].icon, platform::MsgIcon::Question);
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    void separatorsFollowTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("thousands");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "," << ".";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "." << ",";
        QTest::newRow("C") << QLocale::c() << "," << ".";
    }
    void separatorsFollowTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, thousands);
        QFETCH(QString, decimal);
        platform::Locale::set(locale);
        QCOMPARE(QString::fromStdString(platform::Locale::current().thousandsSeparator()), thousands);
        QCOMPARE(QString::fromStdString(platform::Locale::current().decimalSeparator()), decimal);
    }

    void collationIsCaseSensitiveAndCaseInsensitive()
    {
        platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto& loc = platform::Locale::current();
        // Digits are compared as characters, not as numbers: '1' comes before '9', so "10" sorts
        // before "9".
        QVERIFY(loc.compare(u"10", u"9") < 0);
        // Only that the two differ is required, not which comes first.
        QVERIFY(loc.compare(u"a", u"A") != 0);
        QCOMPARE(loc.compareNoCase(u"bakery", u"BAKERY"), 0);
        // By code value 'B' (66) comes before 'a' (97), which would put Banana first.
        QVERIFY(loc.compare(u"apple", u"Banana") < 0); // linguistic, not byte order
    }

    void fileDateLeavesOutMidnight()
    {
        platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString midnight = platform::formatFileDate(QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
        const QString afternoon = platform::formatFileDate(QDateTime(QDate(2026, 3, 4), QTime(15, 7, 9)));
        QVERIFY(!midnight.contains(':'));
        QVERIFY(afternoon.startsWith(midnight + ' '));
        QVERIFY(afternoon.contains("3:07:09"));
        const auto info = platform::programVersionInfo();
        QVERIFY(info.has_value());
        QVERIFY(!info->fileVersion.isEmpty());
        QCOMPARE(info->originalFileName, QStringLiteral(SLM_PROGRAM_FILE_NAME));
        QVERIFY(info->fileDate.isValid());
    }

    void beepsAreCounted()
    {
        // The counter belongs to the whole process and earlier tests may have raised it, so only
        // the difference is compared.
        const int before = platform::beepCount();
        platform::Beep();
        platform::Beep();
        QCOMPARE(platform::beepCount(), before + 2);
    }
};

int main(int argc, char** argv)
{
    // Created before the tests run: their loops and timers need an application object, and it has
    // to be this class because its notify() hands exceptions to the display function.
    platform::Application app(argc, argv);
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_platform.moc"
