/*
 * Builds a fixed-size dialog showing a picture, the terms, a clickable address and the program's
 * version data. Both constructors first lay out the fixed controls in CreateControls, then hand
 * the version data to FormCreate, which measures its rows from Memo1, so that order must hold. The
 * version data is read only during construction: its texts go into the row fields and no pointer
 * to it is kept. The address displayed and the one opened both come from homePage.
 */
#include "about/pt_AboutBox.h"

#include "platform/Desktop.h"
#include "platform/EventFilter.h"
#include "platform/VersionInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextDocument>
#include <QTextOption>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QEvent>
#include <QUrl>

#include <algorithm>

#ifndef SLM_HOME_PAGE
// A build that defines its own value must give a string literal, because QStringLiteral in
// homePage accepts nothing else.
#define SLM_HOME_PAGE ""
#endif

namespace {
// Same order as the values array in FormCreate: caption and value are paired by index alone.
const char* const kRowCaptions[3] = {"Version/Build:", "File Name:", "File Date:"};

const char* const kTerms =
    "Free to use and to give away for household use, with no warranty of any kind: check "
    "your list before you go shopping. Your lists stay on your computer.";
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
    // A null pointer stands for no version data. The pointer is into the local info, which lives
    // until FormCreate returns.
    FormCreate(info ? &*info : nullptr);
}

TAboutForm::TAboutForm(const platform::VersionInfo* info, QWidget* parent) : QDialog(parent)
{
    CreateControls();
    FormCreate(info);
}

void TAboutForm::CreateControls()
{
    // Has to precede the icon and picture below: a path starting with :/ finds nothing until its
    // resources are registered.
    initAboutResources();
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About Velmor's Shopping List Manager..."));
    // The controls sit at absolute pixel positions with no layout, so the size must not change.
    setFixedSize(410, 330);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/about/shopping-list.png")));
    setAutoFillBackground(true);
    QPalette cream = palette();
    cream.setColor(QPalette::Window, QColor(255, 251, 240));
    setPalette(cream);

    // Created first so that it lies beneath the controls made after it; siblings stack in order of
    // creation. The labels' transparent backgrounds let it show through.
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(2, 1, 407, 325);
    Image2->setScaledContents(true);
    Image2->setPixmap(QPixmap(QStringLiteral(":/about/about.jpg")));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(134, 116, 241, 6);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette info = Memo1->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    Memo1->setPalette(info);

    btnClose = new QPushButton(QStringLiteral("OK"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(325, 297, 76, 25);
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &TAboutForm::btnCloseClick);

    QFont linkFont(QStringLiteral("DejaVu Sans"));
    linkFont.setPixelSize(11);
    linkFont.setUnderline(true);
    Label1 = new QLabel(homePage(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(linkFont);
    Label1->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));
    // The font is already set here, so the size hint below measures the text as it will be drawn.
    Label1->setCursor(Qt::PointingHandCursor);
    // As wide as its text, within the designed 193 x 13 at (11, 301), so that a click
    // beside the address opens nothing.
    Label1->setGeometry(11, 301, std::min(193, Label1->sizeHint().width()), 13);
    // A left click opens the link: press and release of the left button on the label.
    filters_.install(Label1, [this](QObject*, QEvent* e) {
        if (e->type() == QEvent::MouseButtonRelease) {
            const auto* me = static_cast<QMouseEvent*>(e);
            // The label still receives the release after the pointer is dragged off it, so the
            // position is checked too.
            if (me->button() == Qt::LeftButton && Label1->rect().contains(me->position().toPoint()))
                Label1Click();
        }
        // False lets the label go on to handle the event itself.
        return false;
    });

    Label2 = new QLabel(QString::fromUtf8(kTerms), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(37, 223, 322, 60);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    Label2->setStyleSheet(QStringLiteral("background: transparent;"));

    btnClose->setFocus();
}

void TAboutForm::FormCreate(const platform::VersionInfo* info)
{
    if (!info) {
        // The strip is only a few pixels high: grow it so that the line can be read.
        Memo1->setGeometry(Memo1->x(), Memo1->y(), Memo1->width(), 22);
        // QPlainTextEdit has no alignment setter of its own, so the text is centred through its
        // document.
        Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
        Memo1->setPlainText(QStringLiteral("No version information found"));
        return;
    }
    // With Memo1 at y 116 and 6 high, the rows start at 142, 162 and 182; the last field ends at
    // 201, above the terms at 223.
    const int top0 = Memo1->y() + Memo1->height() + 20;
    // All captions are measured before any field is placed, so that the fields share one left
    // edge.
    int widest = 0;
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kRowCaptions[i]), this);
        label->setStyleSheet(QStringLiteral("background: transparent;"));
        label->adjustSize();
        label->move(Memo1->x() + 5, top0 + 20 * i);
        widest = std::max(widest, label->width());
        RowLabels[i] = label;
    }
    const QString values[3] = {info->fileVersion, info->originalFileName,
                               platform::formatFileDate(info->fileDate)};
    for (int i = 0; i < 3; ++i) {
        auto* field = new QLineEdit(values[i], this);
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        // The fields' right edge stays at Memo1's, x 375: if the widest caption is 80, they start
        // at 224 and are 151 wide.
        field->setGeometry(Memo1->x() + widest + 10, top0 + 20 * i, Memo1->width() - widest - 10, 19);
        // Shows the start of a value too long for its field, rather than its end.
        field->setCursorPosition(0);
        RowFields[i] = field;
    }
}

void TAboutForm::Label1Click() { platform::openUrl(QUrl(homePage())); }

void TAboutForm::btnCloseClick() { accept(); }
