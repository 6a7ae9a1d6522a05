// Prices from another locale, through the main window: a list written with other
// separators opens with its prices; what still does not read is told once and guards the
// file; a price typed the other way is read, one that gives no number is reported. The
// separators are injected through platform::Locale, and once taken from the system in a
// child process run under LC_ALL=de_DE.UTF-8, as the program takes them.

#include "../gui_items/ItemsGui.h"
#include "ShownName.h"

#include "core/listformat/ListFile.h"
#include "platform/Application.h"
#include "platform/Idle.h"
#include "platform/Locale.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

using platform::MsgResult;

namespace {

const char* const kChildSwitch = "--system-locale-run";

OwnTestFolder g_folder;

// A list file whose rows carry these prices as written (Qty 2, all checked).
QByteArray listWithPrices(const QStringList& prices)
{
    std::vector<ItemRow> rows;
    for (int i = 0; i < prices.size(); ++i) {
        const std::string name = "Item " + std::to_string(i + 1);
        rows.push_back(makeRow(true, "2", name, prices[i].toStdString()));
    }
    return QByteArray::fromStdString(listfile::listFileText(rows));
}

QStringList column(const TMainForm& form, Cell cell)
{
    QStringList out;
    for (const ItemRow& r : form.Items->rows())
        out << toQString(r.cell(cell));
    return out;
}

// The program's entry on the system's locale, in the child: opens ./Pantrio.xml, prints
// the separators, the prices and amounts shown, the amount spent and every message, then
// saves the list and ends.
int runOnSystemLocale(int argc, char** argv)
{
    platform::Application app(argc, argv);
    platform::setApplicationTitle(QString::fromUtf8(kApplicationTitle));
    ScriptedDialogs dialogs;
    QTextStream out(stdout);
    const int exitCode = app.run([&] {
        platform::Locale::set(QLocale::system());
        TMainForm form(dialogs);
        form.show();
        if (!QTest::qWaitFor([] { return !FirstActivation; }, 10000))
            out << "never activated\n";
        form.Idle()->runNow();
        out << "separators " << QString::fromStdString(platform::Locale::current().thousandsSeparator()) << ' '
            << QString::fromStdString(platform::Locale::current().decimalSeparator()) << '\n';
        for (const ItemRow& r : form.Items->rows())
            out << "row " << toQString(r.cell(Cell::Price)) << ' ' << toQString(r.cell(Cell::Amount)) << '\n';
        out << "spent " << form.edtAmtSpent->text() << '\n';
        form.SaveXMLFileExecute();
        for (const AskedMessage& m : dialogs.asked)
            out << "asked " << m.text << '\n';
        form.Modified = false;
    });
    return exitCode;
}

// The main window shown and active under the locale's separators; the default list, if
// any, is opened with them.
void showUnder(MainFormFixture& f, const QString& locale)
{
    platform::Locale::set(QLocale(locale));
    f.form->show();
    QTRY_VERIFY(!FirstActivation);
    f.form->activateWindow();
    QTRY_VERIFY(f.form->isActiveWindow());
}

} // namespace

class TestOtherLocales : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory"); }
    void init() { g_folder.empty(); }
    void cleanupTestCase() { g_folder.empty(); }

    // A list written under one locale, opened under another: every price as it was meant,
    // no message, and Save writes the prices as this locale writes them.
    void listFromAnotherLocaleOpens_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("spent");

        QTest::newRow("English list under German separators")
            << "de_DE" << QStringList{"1.25", "1,234.50"} << QStringList{"1,25", "1.234,50"} << "2.471,50";
        QTest::newRow("German list under English separators")
            << "en_US" << QStringList{"1,25", "1.234,50"} << QStringList{"1.25", "1,234.50"} << "2,471.50";
        QTest::newRow("French list under English separators")
            << "en_US" << QStringList{QString::fromUtf8("1\u202F234,50"), "0,99"}
            << QStringList{"1,234.50", "0.99"} << "2,470.98";
        QTest::newRow("Swiss list under German separators")
            << "de_DE" << QStringList{QString::fromUtf8("1\u2019234.50"), "3"} << QStringList{"1.234,50", "3,00"}
            << "2.475,00";
    }
    void listFromAnotherLocaleOpens()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, written);
        QFETCH(QStringList, shown);
        QFETCH(QString, spent);
        MainFormFixture::writeFile("Pantrio.xml", listWithPrices(written));
        MainFormFixture f(false);
        showUnder(f, locale);
        TMainForm& form = *f.form;
        f.idle();
        QCOMPARE(column(form, Cell::Price), shown);
        QCOMPARE(form.edtAmtSpent->text(), spent);
        QVERIFY(f.dialogs.asked.isEmpty());

        QTest::keyClick(form.List, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(f.dialogs.asked.isEmpty());
        const QByteArray saved = MainFormFixture::readFile("Pantrio.xml");
        for (const QString& price : shown)
            QVERIFY2(saved.contains("<Price>" + price.toUtf8() + "</Price>"), saved.constData());
    }

    // Prices that read as no number, or as two, are counted and told once after opening;
    // the first Save over that file asks, and No leaves the file as it was.
    void unreadablePricesToldAndGuarded_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("English separators")
            << "en_US" << QStringList{"1,234", "2,50", "12abc", "1.25"}
            << shown("File ./Pantrio.xml holds 2 prices that could not be read (the first: '1,234').\n"
                     "They are shown as 0.00; saving over the file asks first.")
            << QStringList{"0.00", "2.50", "0.00", "1.25"};
        QTest::newRow("German separators")
            << "de_DE" << QStringList{"2.500", "1,25"}
            << shown("File ./Pantrio.xml holds 1 price that could not be read (the first: '2.500').\n"
                     "It is shown as 0,00; saving over the file asks first.")
            << QStringList{"0,00", "1,25"};
    }
    void unreadablePricesToldAndGuarded()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, written);
        QFETCH(QString, told);
        QFETCH(QStringList, shown);
        const QByteArray original = listWithPrices(written);
        MainFormFixture::writeFile("Pantrio.xml", original);
        MainFormFixture f(false);
        showUnder(f, locale);
        TMainForm& form = *f.form;
        QCOMPARE(f.dialogs.texts(), QStringList{told});
        QCOMPARE(column(form, Cell::Price), shown);
        QVERIFY(!form.Modified);

        const QString question = ::shown("./Pantrio.xml holds prices that could not be read when it was opened; "
                                         "saving writes what the list shows instead.  Overwrite it now?");
        f.dialogs.answers << MsgResult::No;
        QTest::keyClick(form.List, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.dialogs.texts().value(1), question);
        QCOMPARE(f.dialogs.asked.value(1).caption, QStringLiteral("Overwrite Unread Prices?"));
        QCOMPARE(MainFormFixture::readFile("Pantrio.xml"), original);

        f.dialogs.answers << MsgResult::Yes;
        QTest::keyClick(form.List, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.dialogs.asked.size(), 3);
        QVERIFY(MainFormFixture::readFile("Pantrio.xml") != original);
        // Once written, the file holds what the list shows: no more questions.
        QTest::keyClick(form.List, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.dialogs.asked.size(), 3);
        QVERIFY(f.dialogs.unexpected.isEmpty());
    }

    // A price typed in place (F2 on the Price cell) the way another locale writes it.
    void typedPrice_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount"); // quantity 2
        QTest::addColumn<bool>("message");

        QTest::newRow("en: decimal comma") << "en_US" << "2,50" << "2.50" << "5.00" << false;
        QTest::newRow("en: German money text") << "en_US" << "1.234,50" << "1,234.50" << "2,469.00" << false;
        QTest::newRow("en: number then letters") << "en_US" << "12abc" << "0.00" << "0.00" << true;
        QTest::newRow("en: reads two ways") << "en_US" << "1,234" << "0.00" << "0.00" << true;
        QTest::newRow("en: own spelling") << "en_US" << "1,234.50" << "1,234.50" << "2,469.00" << false;
        QTest::newRow("de: decimal point") << "de_DE" << "2.50" << "2,50" << "5,00" << false;
        QTest::newRow("de: reads two ways") << "de_DE" << "2.500" << "0,00" << "0,00" << true;
        QTest::newRow("de: own spelling") << "de_DE" << "2,5" << "2,50" << "5,00" << false;
    }
    void typedPrice()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(bool, message);
        MainFormFixture f(false);
        showUnder(f, locale);
        TMainForm& form = *f.form;
        form.Items->setRows({makeRow(true, "2", "Tea", "1.00")});
        QLineEdit* editor = openCellEditor(form, 0, 3);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!cellEditor(form));
        QCOMPARE(cellText(form, 0, Cell::Price), price);
        QCOMPARE(cellText(form, 0, Cell::Amount), amount);
        QCOMPARE(f.dialogs.texts(),
                 message ? QStringList{"Sorry, but '" + typed + "' is not a valid price!"} : QStringList{});
    }

    // The program as it runs on a German system: Qt gives it the separators from LC_ALL,
    // and a list written with English ones opens with its prices.
    void germanSystemLocale()
    {
        MainFormFixture::writeFile("Pantrio.xml", listWithPrices({"1.25", "1,234.50", "2,50"}));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG", "LANGUAGE"})
            env.insert(QString::fromLatin1(name), QStringLiteral("de_DE.UTF-8"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildSwitch)});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QStringList out =
            QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (out.value(0) != "separators . ,")
            QSKIP(qPrintable("Qt gives no German separators here: " + out.value(0)));
        QCOMPARE(out.mid(1), (QStringList{"row 1,25 2,50", "row 1.234,50 2.469,00", "row 2,50 5,00",
                                          "spent 2.476,50"}));
        const QByteArray saved = MainFormFixture::readFile("Pantrio.xml");
        for (const char* price : {"<Price>1,25</Price>", "<Price>1.234,50</Price>", "<Price>2,50</Price>"})
            QVERIFY2(saved.contains(price), saved.constData());
    }
};

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], kChildSwitch) == 0)
        return runOnSystemLocale(argc, argv);
    QApplication app(argc, argv);
    TestOtherLocales test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_otherlocales.moc"
