// The About box: the three information rows and their geometry, the fallback line, the
// link and the ways to close it.

#include "gui/pt_AboutBox.h"
#include "platform/Desktop.h"
#include "platform/VersionInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

// Checks a TAboutForm that each test builds afresh, either from a parent alone or from a
// VersionInfo pointer supplied by the test. Texts and fixed geometry are read without showing the
// box; the link tests and the centring check show it and wait for exposure first. The tests that
// close the box run it modally and queue the closing input beforehand. The link tests replace the
// process-wide URL opener with a recorder that refers to a local list, so each hands over an empty
// opener as its last step.
class TestAboutBox : public QObject {
    Q_OBJECT
private slots:
    void rowsFromTheBuild()
    {
        TAboutForm about(nullptr);
        QCOMPARE(about.windowTitle(), QStringLiteral("About Velmor's Shopping List Manager..."));
        QCOMPARE(about.size(), QSize(410, 330));
        QCOMPARE(about.btnClose->text(), QStringLiteral("OK"));
        const QStringList captions{"Version/Build:", "File Name:", "File Date:"};
        int widest = 0;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(about.RowLabels[i]);
            QCOMPARE(about.RowLabels[i]->text(), captions[i]);
            QCOMPARE(about.RowLabels[i]->y(), 142 + 20 * i);
            QCOMPARE(about.RowLabels[i]->x(), 139);
            widest = std::max(widest, about.RowLabels[i]->width());
        }
        // A second loop, because the fields' left edge depends on the widest of all three
        // captions. With a widest caption of 80, each field starts at 139 + 80 + 5 = 224 and is
        // 151 wide, ending at 375.
        for (int i = 0; i < 3; ++i) {
            QLineEdit* field = about.RowFields[i];
            QVERIFY(field->isReadOnly());
            QCOMPARE(field->focusPolicy(), Qt::NoFocus);
            QCOMPARE(field->y(), 142 + 20 * i);
            QCOMPARE(field->x(), 144 + widest);
            QCOMPARE(field->x() + field->width(), 375);
        }
        QCOMPARE(about.RowFields[1]->text(), QStringLiteral(SLM_PROGRAM_FILE_NAME));
        QVERIFY(!about.RowFields[0]->text().isEmpty());
        QVERIFY(!about.RowFields[2]->text().isEmpty());
        QCOMPARE(about.Memo1->toPlainText(), QString());
    }

    void missingValuesLeaveTheirFieldEmpty()
    {
        platform::VersionInfo info;
        // Only the date is set, so the first two rows must still exist, with empty fields.
        info.fileDate = QDateTime(QDate(2026, 1, 2), QTime(0, 0));
        TAboutForm about(&info, nullptr);
        QCOMPARE(about.RowFields[0]->text(), QString());
        QCOMPARE(about.RowFields[1]->text(), QString());
        QVERIFY(!about.RowFields[2]->text().isEmpty());
    }

    void noVersionInformation()
    {
        // The cast selects the constructor that takes version information; here that pointer is
        // null.
        TAboutForm about(static_cast<const platform::VersionInfo*>(nullptr), nullptr);
        QCOMPARE(about.Memo1->toPlainText(), QStringLiteral("No version information found"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!about.RowLabels[i] && !about.RowFields[i]);
        QVERIFY(about.findChildren<QLineEdit*>().isEmpty());
        // The line can be read: the strip is at least a line high.
        QVERIFY(about.Memo1->height() >= about.Memo1->fontMetrics().height());
        // And it stands in the middle of the strip.
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QTextLayout* layout = about.Memo1->document()->firstBlock().layout();
        QVERIFY(layout && layout->lineCount() == 1);
        const QTextLine line = layout->lineAt(0);
        // Centring is only meaningful if the line spans the strip: a line as narrow as its text
        // would pass the next check anywhere.
        QVERIFY(line.width() >= about.Memo1->viewport()->width() - 20); // the whole strip
        const qreal left = line.naturalTextRect().x() - line.x();
        const qreal right = line.width() - left - line.naturalTextWidth();
        QVERIFY2(qAbs(left - right) <= 2, qPrintable(QStringLiteral("left %1, right %2").arg(left).arg(right)));
    }

    void showingTwiceMakesNoSecondRows()
    {
        TAboutForm about(nullptr);
        // Counted before the first showing, so rows added by either round would show up.
        const int labels = about.findChildren<QLabel*>().size();
        for (int round = 0; round < 2; ++round) {
            // exec() blocks, so the click is queued first and runs once the dialog's own event
            // loop starts.
            QTimer::singleShot(0, &about, [&about] { about.btnClose->click(); });
            QCOMPARE(about.exec(), int(QDialog::Accepted));
        }
        QCOMPARE(about.findChildren<QLabel*>().size(), labels);
    }

    void escapeCloses()
    {
        TAboutForm about(nullptr);
        QTimer::singleShot(0, &about, [&about] { QTest::keyClick(&about, Qt::Key_Escape); });
        about.exec();
        QVERIFY(!about.isVisible());
    }

    void linkOpensTheHomePageAndKeepsTheBoxOpen()
    {
        QList<QUrl> opened;
        platform::setUrlOpener([&](const QUrl& u) { opened << u; });
        TAboutForm about(nullptr);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.Label1->text(), TAboutForm::homePage());
        QVERIFY(!TAboutForm::homePage().isEmpty());
        QTest::mouseClick(about.Label1, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(TAboutForm::homePage())});
        QVERIFY(about.isVisible());
        platform::setUrlOpener({});
    }

    // The link is as wide as its address (within its designed 193 x 13 at 11, 301) and
    // answers a left click only.
    void linkAnswersLeftClicksOnItsText()
    {
        QList<QUrl> opened;
        platform::setUrlOpener([&](const QUrl& u) { opened << u; });
        TAboutForm about(nullptr);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QLabel* link = about.Label1;
        QCOMPARE(link->pos(), QPoint(11, 301));
        QCOMPARE(link->height(), 13);
        // An address 120 wide gives a link of 120; one of 250 is held to 193.
        QCOMPARE(link->width(), std::min(193, link->fontMetrics().horizontalAdvance(link->text())));
        // Blank space right of the address, where the old 300-pixel label reached.
        const QPoint beside(link->x() + link->width() + 30, link->y() + 6);
        // Checked separately because the simulated click below goes straight to the form, without
        // looking for a child under the point.
        QCOMPARE(about.childAt(beside) == link, false);
        QTest::mouseClick(&about, Qt::LeftButton, Qt::NoModifier, beside);
        for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton})
            QTest::mouseClick(link, other);
        QVERIFY(opened.isEmpty());
        // Shows that the recorder does work, which gives the empty list above its meaning.
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        platform::setUrlOpener({});
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
