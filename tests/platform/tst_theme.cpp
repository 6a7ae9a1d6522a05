// Colour arithmetic for themes: contrast as the accessibility guidelines measure it, text
// colours moved just far enough to read, designed colours turned for a dark palette.

#include "platform/Theme.h"

#include <QTest>

namespace {
const QColor kMoneyGreen(192, 220, 192);

QPalette Scheme(const QColor& window, const QColor& text)
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    return p;
}
} // namespace

class TestTheme : public QObject {
    Q_OBJECT
private slots:
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << kMoneyGreen << kMoneyGreen << 1.0;
        QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        // The designed grey labels on money green, and white text on it.
        QTest::newRow("grey on money green") << QColor(128, 128, 128) << kMoneyGreen << 2.68;
        QTest::newRow("white on money green") << QColor(Qt::white) << kMoneyGreen << 1.47;
        QTest::newRow("pure blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.59;
    }
    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(platform::contrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(platform::contrastRatio(a, b))));
    }

    // Moved no further than needed: the result reads, one step less would not, and the hue
    // stays.
    void readableOn_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("darker");
        QTest::newRow("grey on money green darkens") << QColor(128, 128, 128) << kMoneyGreen << true;
        QTest::newRow("link blue on near black lightens") << QColor(9, 134, 211) << QColor(34, 32, 32) << false;
        QTest::newRow("white on light yellow turns dark") << QColor(Qt::white) << QColor(255, 255, 220) << true;
        QTest::newRow("mid blue selection under white darkens") << QColor(48, 140, 198) << QColor(Qt::white) << true;
    }
    void readableOn()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        QFETCH(bool, darker);
        const QColor fixed = platform::readableOn(colour, background);
        QVERIFY(platform::contrastRatio(fixed, background) >= platform::kTargetContrast);
        QCOMPARE(fixed.lightnessF() < colour.lightnessF(), darker);
        const double back = darker ? 2.0 / 255 : -2.0 / 255;
        QColor lessMoved = QColor::fromHslF(fixed.hslHueF() < 0 ? 0 : fixed.hslHueF(), fixed.hslSaturationF(),
                                            float(fixed.lightnessF() + back));
        QVERIFY(platform::contrastRatio(lessMoved, background) < platform::kTargetContrast);
        if (colour.hslSaturation() > 10 && fixed.lightness() > 10 && fixed.lightness() < 245)
            QVERIFY(qAbs(fixed.hslHue() - colour.hslHue()) <= 2);
        // A colour that already reads is left alone.
        const QColor reads = platform::contrastRatio(Qt::black, background) > 10 ? QColor(Qt::black) : QColor(Qt::white);
        QCOMPARE(platform::readableOn(reads, background), reads);
    }

    void themedColours()
    {
        const QPalette light = Scheme(QColor(239, 239, 239), Qt::black);
        const QPalette dark = Scheme(QColor(34, 32, 32), Qt::white);
        QVERIFY(!platform::isDark(light));
        QVERIFY(platform::isDark(dark));
        // As designed in a light theme.
        QCOMPARE(platform::themed(kMoneyGreen, light), kMoneyGreen);
        // In a dark one: still green, dark enough for the theme's white text, and
        // near-white turns into the window's own darkness.
        const QColor green = platform::themed(kMoneyGreen, dark);
        QVERIFY(green.green() > green.red() && green.green() > green.blue());
        QVERIFY(platform::contrastRatio(Qt::white, green) >= platform::kReadableContrast);
        const QColor cream = platform::themed(QColor(255, 251, 240), dark);
        QVERIFY(platform::contrastRatio(cream, dark.color(QPalette::Window)) < 1.3);
        QVERIFY(qAbs(cream.red() - cream.blue()) < 24); // a faint tint stays faint
        QImage picture(2, 1, QImage::Format_RGB32);
        picture.setPixel(0, 0, QColor(255, 251, 240).rgb());
        picture.setPixel(1, 0, QColor(40, 90, 40).rgb());
        const QImage turned = platform::themed(picture, dark);
        QVERIFY(QColor(turned.pixel(0, 0)).lightness() < QColor(turned.pixel(1, 0)).lightness());
        QCOMPARE(platform::themed(picture, light), picture);
    }

    // Every text role of a palette reads after the guard; the selection keeps its text
    // colour and moves its background.
    void readablePalette()
    {
        QPalette p;
        p.setColor(QPalette::Window, QColor(239, 239, 239));
        p.setColor(QPalette::WindowText, QColor(170, 170, 170));
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        p.setColor(QPalette::Highlight, QColor(48, 140, 198));
        p.setColor(QPalette::HighlightedText, Qt::white);
        const QPalette fixed = platform::readablePalette(p);
        QVERIFY(platform::contrastRatio(fixed.color(QPalette::WindowText), fixed.color(QPalette::Window)) >= 4.5);
        QCOMPARE(fixed.color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(fixed.color(QPalette::HighlightedText), QColor(Qt::white));
        QVERIFY(platform::contrastRatio(Qt::white, fixed.color(QPalette::Highlight)) >= 4.5);
        QCOMPARE(fixed.color(QPalette::Disabled, QPalette::WindowText), p.color(QPalette::Disabled, QPalette::WindowText));
    }
};

QTEST_GUILESS_MAIN(TestTheme)
#include "tst_theme.moc"
