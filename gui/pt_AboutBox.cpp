#include "gui/pt_AboutBox.h"

#include "platform/Accessibility.h"
#include "platform/Desktop.h"
#include "platform/Theme.h"
#include "platform/VersionInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QEvent>
#include <QUrl>

#include <algorithm>

#ifndef SLM_HOME_PAGE
#define SLM_HOME_PAGE ""
#endif

namespace {
const char* const kRowCaptions[3] = {QT_TRANSLATE_NOOP("TAboutForm", "Version/Build:"),
                                     QT_TRANSLATE_NOOP("TAboutForm", "File Name:"),
                                     QT_TRANSLATE_NOOP("TAboutForm", "File Date:")};

const char* const kTerms = QT_TRANSLATE_NOOP(
    "TAboutForm",
    "Free to use and to give away for household use, with no warranty of any kind: check "
    "your list before you go shopping. Your lists stay on your computer.");
} // namespace

// The picture and the icon are compiled into a static library, whose resources must be
// registered by hand.
static void initResources() { Q_INIT_RESOURCE(about); }

void initAboutResources() { initResources(); }

QString TAboutForm::homePage() { return QStringLiteral(SLM_HOME_PAGE); }

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent)
{
    CreateControls();
    const auto info = platform::programVersionInfo();
    FormCreate(info ? &*info : nullptr);
}

TAboutForm::TAboutForm(const platform::VersionInfo* info, QWidget* parent) : QDialog(parent)
{
    CreateControls();
    FormCreate(info);
}

void TAboutForm::CreateControls()
{
    using platform::scaled;
    initAboutResources();
    platform::installAccessibility();
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(tr("About Velmor's Shopping List Manager..."));
    // The designed 410 x 330 at a 9-point font, larger with a larger font.
    setFixedSize(scaled(410), scaled(330));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/about/shopping-list.png")));
    setAutoFillBackground(true);
    // Cream, and the picture as drawn, in a light theme; in a dark one both turned as dark
    // as the theme's windows, so that the theme's light text reads on them.
    QPalette cream = platform::readablePalette(palette());
    cream.setColor(QPalette::Window, platform::themed(QColor(255, 251, 240), cream));
    setPalette(cream);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAccessibleName(tr("Shopping List Manager"));
    Image2->setAccessibleDescription(
        tr("A shopping cart beside the words: Plan the trip, tick it off, spend less."));
    Image2->setGeometry(scaled(QRect(2, 1, 407, 325)));
    Image2->setScaledContents(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(tr("Version information"));
    Memo1->setGeometry(scaled(QRect(134, 116, 241, 6)));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette info = Memo1->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    info.setColor(QPalette::Text, info.color(QPalette::ToolTipText));
    Memo1->setPalette(info);

    btnClose = new QPushButton(tr("OK"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    {
        // Right and bottom edges as designed; wider only for a caption that needs it.
        const QFontMetrics fm = btnClose->fontMetrics();
        const int w = std::max(scaled(76), fm.horizontalAdvance(btnClose->text()) + fm.height());
        const int h = std::max(scaled(25), fm.height() + scaled(8));
        btnClose->setGeometry(scaled(401) - w, scaled(322) - h, w, h);
    }
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &TAboutForm::btnCloseClick);

    QFont linkFont(platform::designedSansFamily());
    linkFont = platform::scaledFont(linkFont, platform::pointsOfPixels(11));
    linkFont.setUnderline(true);
    auto* link = new platform::LinkLabel(homePage(), this);
    Label1 = link;
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(linkFont);
    // As wide as its whole text, so that a click beside the address opens nothing; never
    // under the OK button.
    const int linkWidth = std::min(Label1->sizeHint().width(), btnClose->x() - scaled(8) - scaled(11));
    Label1->setGeometry(scaled(11), scaled(301), linkWidth, std::max(scaled(13), Label1->sizeHint().height()));
    connect(link, &platform::LinkLabel::activated, this, &TAboutForm::Label1Click);
    setTabOrder(btnClose, Label1);

    Label2 = new QLabel(tr(kTerms), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    {
        const QRect terms = scaled(QRect(37, 223, 322, 60));
        Label2->setGeometry(terms.x(), terms.y(), terms.width(),
                            std::max(terms.height(), Label2->heightForWidth(terms.width())));
    }

    btnClose->setFocus();
}

void TAboutForm::showEvent(QShowEvent* event)
{
    ShowPicture();
    QDialog::showEvent(event);
}

void TAboutForm::ShowPicture()
{
    if (!picture_.isNull())
        return;
    picture_ = platform::themed(QImage(QStringLiteral(":/about/about.jpg")), palette());
    Image2->setPixmap(QPixmap::fromImage(picture_));
    // The link colour, as far from the picture under it as reading needs; the texts too.
    QPalette linkPalette = Label1->palette();
    linkPalette.setColor(QPalette::Link,
                         platform::readableOn(linkPalette.color(QPalette::Link), BackdropUnder(Label1->geometry())));
    Label1->setPalette(linkPalette);
    ReadableOnPicture(Label2);
    for (QLabel* label : RowLabels)
        if (label)
            ReadableOnPicture(label);
}

QColor TAboutForm::BackdropUnder(const QRect& area) const
{
    // The picture is stretched over Image2; the mean colour of what lies under `area`.
    const QRect on = area.intersected(Image2->geometry());
    if (on.isEmpty() || picture_.isNull())
        return palette().color(QPalette::Window);
    const double sx = double(picture_.width()) / Image2->width();
    const double sy = double(picture_.height()) / Image2->height();
    const QRect inPicture(int((on.x() - Image2->x()) * sx), int((on.y() - Image2->y()) * sy),
                          std::max(1, int(on.width() * sx)), std::max(1, int(on.height() * sy)));
    double r = 0, g = 0, b = 0;
    int n = 0;
    const QRect clipped = inPicture.intersected(picture_.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QRgb p = picture_.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    }
    if (n == 0)
        return palette().color(QPalette::Window);
    return QColor(int(r / n), int(g / n), int(b / n));
}

void TAboutForm::ReadableOnPicture(QWidget* w) const
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText,
               platform::readableOn(p.color(QPalette::WindowText), BackdropUnder(w->geometry())));
    w->setPalette(p);
}

void TAboutForm::FormCreate(const platform::VersionInfo* info)
{
    using platform::scaled;
    if (!info) {
        // The strip is only a few pixels high: grow it so that the line can be read.
        Memo1->setGeometry(Memo1->x(), Memo1->y(), Memo1->width(),
                           std::max(scaled(22), Memo1->fontMetrics().height() + scaled(6)));
        Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
        Memo1->setPlainText(tr("No version information found"));
        return;
    }
    const int top0 = Memo1->y() + Memo1->height() + scaled(20);
    const int pitch = scaled(20);
    int widest = 0;
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(tr(kRowCaptions[i]), this);
        label->setObjectName(QStringLiteral("RowLabel%1").arg(i));
        label->adjustSize();
        widest = std::max(widest, label->width());
        RowLabels[i] = label;
    }
    const QString values[3] = {info->fileVersion, info->originalFileName,
                               platform::formatFileDate(info->fileDate)};
    const QSize fieldSize(Memo1->width() - widest - scaled(10), scaled(19));
    int needed = 0;
    for (int i = 0; i < 3; ++i) {
        auto* field = new QLineEdit(values[i], this);
        field->setObjectName(QStringLiteral("RowField%1").arg(i));
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        needed = std::max(needed, platform::lineEditWidthFor(*field, values[i], fieldSize));
        RowFields[i] = field;
    }
    // The rows keep their designed place and right edge; where longer captions leave the
    // fields too narrow for their texts, the rows start further left, no further than the
    // text below them.
    const int shift = std::clamp(needed - fieldSize.width(), 0, Memo1->x() + scaled(5) - scaled(37));
    const int left = Memo1->x() + scaled(5) - shift;
    const int fieldX = left + widest + scaled(5);
    for (int i = 0; i < 3; ++i) {
        RowLabels[i]->move(left, top0 + pitch * i);
        QLineEdit* field = RowFields[i];
        field->setGeometry(fieldX, top0 + pitch * i, Memo1->x() + Memo1->width() - fieldX, fieldSize.height());
        field->setCursorPosition(0);
        // Each field is named by its caption.
        RowLabels[i]->setBuddy(field);
    }
}

void TAboutForm::Label1Click() { platform::openUrl(QUrl(homePage())); }

void TAboutForm::btnCloseClick() { accept(); }
