// The program in German and French: every text of the sources has a finished translation
// with the same placeholders and access letters, the language follows the user's
// languages, the windows speak it (Qt's own buttons too), no two entries of a menu or the
// item dialog share an access letter, the longer texts fit their controls, and the list
// file does not depend on the language.

#include "MainFormFixture.h"
#include "TestSystem.h"
#include "gui/pt_AboutBox.h"
#include "app/CommandLine.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "gui/pt_ItemForm.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "platform/Theme.h"
#include "platform/Translations.h"
#include "platform/VersionInfo.h"
#include "gui/ReportView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QXmlStreamReader>

#include <map>
#include <memory>
#include <optional>

namespace {

// ---- The translation files ----

struct Message {
    QString context;
    QString source;
    QString comment;
    bool numerus = false;
    bool finished = false;
    QStringList translations; // one, or one per plural form
};

QList<Message> readTs(const QString& path)
{
    QList<Message> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString context;
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            m = Message();
            m.context = context;
            m.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (name == QLatin1String("source")) {
            m.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            m.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            const auto type = xml.attributes().value(QLatin1String("type")).toString();
            m.finished = type.isEmpty();
            if (m.numerus) {
                while (xml.readNextStartElement())
                    m.translations << xml.readElementText();
            } else {
                m.translations << xml.readElementText();
            }
            out << m;
        }
    }
    return out;
}

// The languages the program is translated into.
QStringList languages() { return QStringLiteral(SLM_LANGUAGES).split(QLatin1Char(',')); }

void addLanguageRows(bool withEnglish)
{
    QTest::addColumn<QString>("language");
    if (withEnglish)
        QTest::newRow("en") << QString();
    for (const QString& language : languages())
        QTest::newRow(qPrintable(language)) << language;
}

QString tsFile(const QString& language)
{
    return QStringLiteral(SLM_TS_DIR "/shopping-list_%1.ts").arg(language);
}

// The placeholders of a text, sorted: %1 to %99 and %n.
QStringList placeholders(const QString& text)
{
    QStringList out;
    static const QRegularExpression re(QStringLiteral("%(\\d{1,2}|n)"));
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured(0);
    out.sort();
    out.removeDuplicates();
    return out;
}

// The access letter of a caption ("&&" is an ampersand), lower-cased; null for none.
QChar accessLetter(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

// ---- The program in a language ----

// The program's and Qt's translations for `language` ("" for English) while it exists,
// and the application title as the program sets it.
class InLanguage {
public:
    explicit InLanguage(const QString& language)
    {
        if (!language.isEmpty())
            translations_ = std::make_unique<platform::Translations>(QStringList{language});
    }
    ~InLanguage() { platform::setApplicationTitle(QString::fromUtf8(kApplicationTitle)); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;

    // A fixture made now speaks the language; its title as main() sets it.
    std::unique_ptr<MainFormFixture> window(bool show = true)
    {
        auto f = std::make_unique<MainFormFixture>(show);
        platform::setApplicationTitle(QCoreApplication::translate("TMainForm", kApplicationTitle));
        return f;
    }
    platform::Translations* translations() const { return translations_.get(); }

private:
    std::unique_ptr<platform::Translations> translations_;
};

QStringList menuTitles(const TMainForm& w)
{
    QStringList out;
    for (QAction* a : w.menuBar()->actions())
        out << a->text();
    return out;
}

ItemRow Row(bool checked, const char* qty, const char* item, const char* price, const char* store,
            const char* aisle, const char* notes = "")
{
    return ItemRow(checked, true, {qty, item, price, price, store, aisle, notes});
}

// Every text a user reads or hears in the three windows, by where it stands.
std::map<QString, QString> visibleTexts(TMainForm& w, TAboutForm& about)
{
    std::map<QString, QString> out;
    auto add = [&out](const QString& key, const QString& text) {
        if (!text.isEmpty())
            out[key] = text;
    };
    for (QWidget* window : {static_cast<QWidget*>(&w), static_cast<QWidget*>(w.ItemForm),
                            static_cast<QWidget*>(&about)}) {
        const QString prefix = window->objectName() + QLatin1Char('.');
        add(prefix + QStringLiteral("title"), window->windowTitle());
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (c->objectName().isEmpty())
                continue;
            const QString key = prefix + c->objectName();
            add(key + QStringLiteral(".name"), c->accessibleName());
            add(key + QStringLiteral(".description"), c->accessibleDescription());
            add(key + QStringLiteral(".tip"), c->toolTip());
            if (auto* label = qobject_cast<QLabel*>(c))
                add(key, label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(c))
                add(key, button->text());
            if (auto* menu = qobject_cast<QMenu*>(c))
                add(key, menu->title());
        }
        for (QAction* a : window->findChildren<QAction*>())
            if (!a->objectName().isEmpty())
                add(prefix + a->objectName(), a->text());
    }
    for (int i = 0; i < w.PageControl->count(); ++i)
        add(QStringLiteral("tab%1").arg(i), w.PageControl->tabText(i));
    for (int c = 0; c < kColumnCount; ++c) {
        add(QStringLiteral("column%1").arg(c), w.Items->headerData(c, Qt::Horizontal).toString());
        add(QStringLiteral("column%1.name").arg(c),
            w.Items->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole).toString());
    }
    for (int r = 0; r < w.Items->size(); ++r)
        add(QStringLiteral("row%1.check").arg(r),
            w.Items->index(r, columnIndex(Column::Check)).data(Qt::AccessibleTextRole).toString());
    return out;
}

// Texts that read the same in English and in the language.
QSet<QString> sameInLanguage(const QString& language)
{
    QSet<QString> same{QStringLiteral("OK"), QStringLiteral("X"), QStringLiteral("shopping-list"), TAboutForm::homePage()};
    if (language == QLatin1String("de"))
        same << QStringLiteral("Version/Build:");
    if (language == QLatin1String("fr"))
        same << QStringLiteral("Description") << QStringLiteral("&Description") << QStringLiteral("Notes")
             << QStringLiteral("&Notes");
    return same;
}

// The sibling widgets of `window` that a user sees, but the background picture.
QList<QWidget*> shownChildren(QWidget* window, const QWidget* background = nullptr)
{
    QList<QWidget*> out;
    for (QWidget* c : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisible() && c != background && !c->isWindow())
            out << c;
    return out;
}

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Every text of `window`'s labels and buttons is shown whole, every control lies inside the
// window, and no two controls overlap.
void checkFits(QWidget* window, const QWidget* background = nullptr)
{
    const QList<QWidget*> children = shownChildren(window, background);
    const QRect inside = window->rect().adjusted(0, -1, 0, 0); // labels at -1 as designed
    for (QWidget* c : children) {
        const QString what = window->objectName() + QLatin1Char('.') + nameOf(c);
        QVERIFY2(inside.contains(c->geometry()), qPrintable(what + " outside its window"));
        if (auto* label = qobject_cast<QLabel*>(c); label && !label->text().isEmpty() && label->pixmap().isNull()) {
            if (label->wordWrap()) {
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(what + " cut"));
            } else {
                const QString text = QString(label->text()).remove(QRegularExpression(QStringLiteral("&(?!&)")));
                QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(text), qPrintable(what + " cut"));
            }
        }
        if (auto* button = qobject_cast<QPushButton*>(c)) {
            const QString text = button->text().remove(QLatin1Char('&'));
            QVERIFY2(button->width() > button->fontMetrics().horizontalAdvance(text), qPrintable(what + " cut"));
        }
        for (QWidget* other : children) {
            if (other == c || other == background || c == background)
                continue;
            QVERIFY2(!c->geometry().intersects(other->geometry()),
                     qPrintable(what + " overlaps " + nameOf(other)));
        }
    }
}

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(folder_.claim()); }
    void init() { folder_.empty(); }
    void cleanupTestCase() { folder_.empty(); }

    // Every message of each file is translated, keeps the source's placeholders and has an
    // access letter exactly where the source has one; the French one sets a no-break space
    // before its double punctuation, and neither uses straight quotes or three dots.
    void translationFiles_data() { addLanguageRows(false); }
    void translationFiles()
    {
        QFETCH(QString, language);
        const QList<Message> messages = readTs(tsFile(language));
        QVERIFY(!messages.isEmpty());
        for (const Message& m : messages) {
            const QString what = m.context + QStringLiteral(": ") + m.source;
            QVERIFY2(m.finished, qPrintable(what + " unfinished"));
            QCOMPARE(m.translations.size(), m.numerus ? 2 : 1);
            for (const QString& t : m.translations) {
                QVERIFY2(!t.trimmed().isEmpty(), qPrintable(what + " untranslated"));
                QCOMPARE(placeholders(t), placeholders(m.source));
                QVERIFY2(accessLetter(t).isNull() == accessLetter(m.source).isNull(),
                         qPrintable(what + " -> " + t + ": access letter"));
                QVERIFY2(!t.contains(QLatin1Char('\'')) && !t.contains(QLatin1Char('"')) &&
                             !t.contains(QStringLiteral("...")),
                         qPrintable(what + " -> " + t + ": straight quotes or dots"));
                // Blanks the layout counts on stay.
                QCOMPARE(t.endsWith(QLatin1Char(' ')), m.source.endsWith(QLatin1Char(' ')));
                if (language != QLatin1String("fr"))
                    continue;
                for (qsizetype i = 1; i < t.size(); ++i) {
                    const QChar c = t[i];
                    const bool closes = i + 1 == t.size() || t[i + 1].isSpace();
                    if ((c == QLatin1Char('?') || c == QLatin1Char('!') || c == QLatin1Char(':')) && closes)
                        QVERIFY2(t[i - 1] == QChar(0xA0), qPrintable(what + " -> " + t + ": space before " + c));
                }
            }
        }
    }

    // The files hold every text of the sources as they stand now, and nothing else.
    void filesFollowTheSources()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
        const testsystem::ToolRun lupdate = testsystem::runHostTool(
            QStringLiteral(SLM_LUPDATE),
            {QStringLiteral("-I"), QStringLiteral(SLM_SOURCE_DIR), QStringLiteral("@" SLM_SOURCES_LIST),
             QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-ts"), fresh},
            120000);
        QVERIFY(lupdate.finished);
        QVERIFY2(lupdate.exitCode == 0, lupdate.err.constData());
        auto keys = [](const QList<Message>& messages) {
            QStringList out;
            for (const Message& m : messages)
                out << m.context + QLatin1Char('|') + m.source + QLatin1Char('|') + m.comment;
            out.sort();
            return out;
        };
        const QStringList inSources = keys(readTs(fresh));
        QVERIFY(inSources.size() > 100);
        for (const QString& language : languages())
            QCOMPARE(keys(readTs(tsFile(language))), inSources);
    }

    // The first of the user's languages that is English or translated wins.
    void chooseLanguage_data()
    {
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("German") << QStringList{"de-DE"} << "de";
        QTest::newRow("Austrian German") << QStringList{"de_AT.UTF-8"} << "de";
        QTest::newRow("Canadian French") << QStringList{"fr-CA", "en-CA"} << "fr";
        QTest::newRow("English first") << QStringList{"en-US", "de"} << "";
        QTest::newRow("untranslated first") << QStringList{"es-ES", "fr-FR"} << "fr";
        QTest::newRow("untranslated only") << QStringList{"es-ES"} << "";
        QTest::newRow("C locale") << QStringList{"C"} << "";
        QTest::newRow("none") << QStringList{} << "";
    }
    void chooseLanguage()
    {
        QFETCH(QStringList, wanted);
        QFETCH(QString, chosen);
        QCOMPARE(platform::chooseLanguage(wanted), chosen);
    }

    // The main menu, Qt's own Yes and No and the command line's help in the language;
    // English again once the translations go.
    void windowInLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QString>("firstFileEntry");
        QTest::addColumn<QStringList>("yesNo");
        QTest::addColumn<QString>("usage");
        QTest::newRow("German") << "de" << QStringList{"&Datei", "&Artikel", "&Hilfe"} << "&Neue Einkaufsliste anlegen"
                                << QStringList{"&Ja", "&Nein"} << "Aufruf: shopping-list [Optionen] [DATEI]";
        QTest::newRow("French") << "fr" << QStringList{"&Fichier", "&Articles", "Aid&e"}
                                << "&Nouvelle liste de courses" << QStringList{"&Oui", "&Non"}
                                << QString::fromUtf8("Utilisation\u00a0: shopping-list [options] [FICHIER]");
    }
    void windowInLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, menus);
        QFETCH(QString, firstFileEntry);
        QFETCH(QStringList, yesNo);
        QFETCH(QString, usage);
        {
            InLanguage in(language);
            QCOMPARE(in.translations()->language(), language);
            auto f = in.window();
            QCOMPARE(menuTitles(*f->form), menus);
            QCOMPARE(f->command("NewList")->text(), firstFileEntry);

            // Qt's own buttons of a real question.
            QVERIFY2(in.translations()->hasQtTranslation(), "Qt's translations are not installed");
            QStringList buttons;
            QTimer::singleShot(0, this, [&buttons] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                for (QAbstractButton* b : box->buttons())
                    buttons << b->text();
                box->button(QMessageBox::No)->click();
            });
            platform::QtDialogs real;
            QVERIFY(!real.askYesNo(f->form.get(), QStringLiteral("?"), QStringLiteral("?")));
            buttons.sort();
            QStringList expected = yesNo;
            expected.sort();
            QCOMPARE(buttons, expected);

            const CommandLine help = parseCommandLine({QStringLiteral("shopping-list"), QStringLiteral("--help")},
                                                      QDir::currentPath(), QStringLiteral("1"));
            QCOMPARE(help.output.section(QLatin1Char('\n'), 0, 0), usage);
        }
        MainFormFixture english;
        QCOMPARE(menuTitles(*english.form), (QStringList{"&File", "&Items", "&Help"}));
    }

    // A German run: the save question, the item dialog and the report speak German.
    void germanQuestionDialogAndReport()
    {
        InLanguage in(QStringLiteral("de"));
        auto f = in.window();
        TMainForm& w = *f->form;
        w.Items->setRows({Row(true, "2", "Milch", "1.25", "Markt", "3", "fettarm")});
        w.Modified = true;
        w.SetFileName(QStringLiteral("woche.xml"));
        f->dialogs.answers << platform::MsgResult::No;
        command(w, "NewList")->trigger();
        QCOMPARE(f->dialogs.asked.size(), 1);
        QCOMPARE(f->dialogs.asked[0].text, QString::fromUtf8("Möchten Sie die Änderungen an „woche.xml“ speichern?"));
        QCOMPARE(f->dialogs.asked[0].caption, QString::fromUtf8("Es wurden Änderungen vorgenommen …"));

        TItemForm& dlg = *w.ItemForm;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Artikel bearbeiten"));
        QCOMPARE((QStringList{dlg.Label1->text(), dlg.Label2->text(), dlg.Label3->text(), dlg.Label4->text(),
                              dlg.Label5->text(), dlg.Label6->text(), dlg.btnSave->text(), dlg.btnCancel->text()}),
                 (QStringList{"&Menge", "&Beschreibung", "&Preis", "&Laden", "&Gang", "&Notizen:", "&Speichern",
                              "Abbre&chen"}));

        w.Items->setRows({Row(true, "2", "Milch", "1.25", "Markt", "3", "fettarm")});
        w.PageControl->setCurrentWidget(w.tsReport);
        command(w, "CreateShoppingList")->trigger();
        f->idle();
        const QString report = w.rpt->toPlainText();
        QVERIFY2(report.contains(QStringLiteral("Laden: Markt")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("Menge Artikel")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("Summe in diesem Laden:")), qPrintable(report));
    }

    // What a user reads or hears is in the language, but for the words that read the same.
    void nothingLeftInEnglish_data() { addLanguageRows(false); }
    void nothingLeftInEnglish()
    {
        QFETCH(QString, language);
        auto textsIn = [](const QString& lang) {
            InLanguage in(lang);
            auto f = in.window(false);
            f->form->Items->setRows({Row(true, "1", "Milk", "1.00", "Market", "3"), Row(false, "1", "Tea", "2.00", "Deli", "1")});
            TAboutForm about(f->form.get());
            return visibleTexts(*f->form, about);
        };
        const std::map<QString, QString> english = textsIn(QString());
        const std::map<QString, QString> translated = textsIn(language);
        QVERIFY(english.size() > 60);
        const QSet<QString> same = sameInLanguage(language);
        for (const auto& [key, text] : english) {
            if (same.contains(text) || !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))))
                continue;
            const auto it = translated.find(key);
            QVERIFY2(it != translated.end(), qPrintable(key + " missing"));
            QVERIFY2(it->second != text, qPrintable(key + " still reads: " + text));
        }
    }

    // No two entries of a menu, and no two controls of the item dialog, share an access
    // letter; nor do the menu bar's titles and the View Shopping Order button, which all
    // answer Alt in the main window. (The described English Items menu gives U to both
    // Unselect All Items and Duplicate the Current Item, and its pop-up menu of the list A
    // to both Select All Items and Add a New Item; the translations part them.)
    void accessLettersApart_data() { addLanguageRows(true); }
    void accessLettersApart()
    {
        QFETCH(QString, language);
        InLanguage in(language);
        auto f = in.window(false);
        TMainForm& w = *f->form;
        w.UpdateRecentMenu();
        auto checkApart = [](const QString& what, const QStringList& captions) {
            std::map<QChar, QString> seen;
            for (const QString& caption : captions) {
                const QChar letter = accessLetter(caption);
                QVERIFY2(!letter.isNull() || caption.isEmpty() || caption.at(0).isDigit(),
                         qPrintable(what + ": no access letter in " + caption));
                if (letter.isNull())
                    continue;
                const auto [it, added] = seen.emplace(letter, caption);
                QVERIFY2(added, qPrintable(what + ": " + caption + " and " + it->second));
            }
        };
        QStringList bar = menuTitles(w);
        bar << w.btnStoreSort->text();
        checkApart(QStringLiteral("menu bar"), bar);
        QList<QMenu*> menus;
        for (QAction* a : w.menuBar()->actions())
            if (!language.isEmpty() || a->menu()->objectName() != QLatin1String("Items1"))
                menus << a->menu();
        menus << w.OpenRecent1 << w.SortBy1 << w.puReportView;
        if (!language.isEmpty())
            menus << w.puList;
        for (QMenu* menu : menus) {
            QStringList captions;
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    captions << a->text();
            checkApart(menu->objectName(), captions);
        }
        const TItemForm& dlg = *w.ItemForm;
        checkApart(QStringLiteral("item dialog"),
                   {dlg.Label1->text(), dlg.Label2->text(), dlg.Label3->text(), dlg.Label4->text(),
                    dlg.Label5->text(), dlg.Label6->text(), dlg.btnSave->text(), dlg.btnCancel->text()});
    }

    // The longer texts fit: the item dialog's labels over their boxes and its buttons, the
    // tab row, the quick search's label and the About box.
    void longerTextsFit_data() { addLanguageRows(true); }
    void longerTextsFit()
    {
        QFETCH(QString, language);
        InLanguage in(language);
        auto f = in.window();
        TMainForm& w = *f->form;

        TItemForm& dlg = *w.ItemForm;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        checkFits(&dlg);
        // Each label stands over its own box.
        const std::pair<QLabel*, QWidget*> over[] = {{dlg.Label1, dlg.edtQty}, {dlg.Label2, dlg.edtItem},
                                                     {dlg.Label3, dlg.edtPrice}, {dlg.Label4, dlg.cbStores},
                                                     {dlg.Label5, dlg.cbAisle}};
        for (const auto& [label, box] : over)
            QVERIFY2(label->geometry().right() <= box->geometry().right() &&
                         label->x() >= box->x() - platform::scaled(2),
                     qPrintable(label->text()));
        dlg.hide();

        // The tab row: tabs, the amount spent and the button side by side, each whole.
        const QTabBar* bar = w.PageControl->tabBar();
        QVERIFY(bar->sizeHint().width() <= w.pnlAmtSpent->x());
        QVERIFY(w.pnlAmtSpent->geometry().right() < w.btnStoreSort->x());
        QVERIFY(w.btnStoreSort->geometry().right() < w.pnlData->width());
        const QString amountCaption = w.lblAmtSpent->text();
        QVERIFY(w.lblAmtSpent->width() >= w.lblAmtSpent->fontMetrics().horizontalAdvance(amountCaption.trimmed()));
        QVERIFY(w.btnStoreSort->width() >=
                w.btnStoreSort->fontMetrics().horizontalAdvance(w.btnStoreSort->text().remove(QLatin1Char('&'))));
        QVERIFY(w.lblSearch->width() >= w.lblSearch->fontMetrics().horizontalAdvance(w.lblSearch->text()));
        QVERIFY(w.lblSearch->geometry().right() < w.lblSearchClose->x());

        // A long date: the C locale's, with the month's name and seconds.
        platform::Locale::set(QLocale::c());
        platform::VersionInfo info;
        info.fileVersion = QStringLiteral("1.0.0");
        info.originalFileName = QStringLiteral("shopping-list");
        info.fileDate = QDateTime(QDate(2026, 12, 16), QTime(14, 32, 10));
        TAboutForm about(&info, &w);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.size(), QSize(platform::scaled(410), platform::scaled(330)));
        // The picture is the background of the rest; the rows' fields show their texts whole.
        checkFits(&about, about.Image2);
        for (const QLineEdit* field : about.RowFields) {
            const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
            QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) <= field->width() - 2 * frame - 4,
                     qPrintable(field->text()));
        }
    }

    // A list saved under one language opens under another: the file's tags, marks and
    // prices are the same whatever the language.
    void listsCrossLanguages()
    {
        QByteArray german;
        {
            InLanguage in(QStringLiteral("de"));
            auto f = in.window();
            platform::Locale::set(QLocale(QLocale::German, QLocale::Germany));
            f->form->Items->setRows({Row(true, "2", "Milch", "1.234,50", "Markt", "3", "fettarm"),
                                     Row(false, "1", "Brot", "2,10", "Bäcker", "1")});
            QVERIFY(f->form->WriteListFile(QStringLiteral("liste.xml"), false));
            german = MainFormFixture::readFile(QStringLiteral("liste.xml"));
        }
        QVERIFY(german.contains("<Selected>YES</Selected>"));
        QVERIFY(german.contains("<Selected>NO</Selected>"));
        QVERIFY(german.contains("<Price>1.234,50</Price>"));
        QVERIFY(german.contains("<!DOCTYPE ShoppingList ["));

        InLanguage in(QStringLiteral("fr"));
        auto f = in.window();
        platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(f->form->ReadListFile(QStringLiteral("liste.xml")));
        QCOMPARE(f->itemTexts(), (QStringList{"Milch", "Brot"}));
        QCOMPARE(QString::fromStdString(std::string(f->form->Items->row(0).cell(Cell::Price))), QStringLiteral("1,234.50"));
        QCOMPARE(QString::fromStdString(std::string(f->form->Items->row(1).cell(Cell::Price))), QStringLiteral("2.10"));
        QVERIFY(f->dialogs.texts().isEmpty());
    }

private:
    OwnTestFolder folder_;
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
