#include "gui/pt_main.h"

#include "gui/pt_AboutBox.h"
#include "core/rows/ItemModel.h"
#include "core/listformat/NameFile.h"
#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/EventFilter.h"
#include "platform/EventPump.h"
#include "platform/Idle.h"
#include "platform/InputHold.h"
#include "platform/Text.h"
#include "platform/Theme.h"
#include "core/money/MoneyLocale.h"
#include "gui/ReportView.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

bool FirstActivation = true;

namespace {

// The one file of this computer that a drag carries; empty when it carries anything else
// (several files, a web address, text).
QString listFileOf(const QMimeData* mime)
{
    const QList<QUrl> urls = mime ? mime->urls() : QList<QUrl>();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return {};
    return urls.constFirst().toLocalFile();
}

// The list and the report: a fixed-pitch family at the application font's size.
QFont fixedFont()
{
    QFont f(platform::designedFixedFamily());
    f.setStyleHint(QFont::Monospace);
    return platform::scaledFont(f, 9);
}

} // namespace

QAction* TMainForm::MakeAction(const char* objectName, const QString& caption, const QKeySequence& shortcut)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(objectName));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // Connected before the command itself, so every command, however it is started (key,
    // menu, button, program), finds the text of a cell editor left open in the list.
    connect(a, &QAction::triggered, this, &TMainForm::CommitCellEdit);
    // Enabled as its rule in the command table says (gui/Commands.cpp).
    a->setEnabled(false);
    return a;
}

TMainForm::TMainForm(platform::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      document_(*new ShoppingList(this)),
      Modified(document_.modified),
      ReportStale(document_.reportStale),
      ShopOrderAscending(document_.shopOrderAscending),
      ShopOrderSorted(document_.shopOrderSorted),
      RefreshPending(document_.refreshPending),
      StoreList(document_.stores()),
      AisleList(document_.aisles()),
      Items(&document_.items()),
      History(&document_.history()),
      dialogs_(dialogs)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(tr("Shopping List"));
    platform::installAccessibility();
    // No command starts halfway through long work, however its key arrives.
    platform::holdKeysDuringLongWork();
    setPalette(platform::readablePalette(palette()));
    setMinimumSize(platform::scaled(550), platform::scaled(225));
    resize(platform::scaled(717), platform::scaled(420));

    CreateControls();
    LoadNameFiles();

    InitListView();
    InitQuickSearch();
    InitReportPage();
    InitListReload();
    // Last: the commands follow the list's selection and history, and fill the menus.
    CreateCommands();
    InitRecovery();

    idle_ = new platform::IdleEvent([this] { return IdleWanted(); }, [this] {
        CheckListOnDisk(true);
        ApplicationEvents1Idle();
    }, this);

    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
    // The base class destroys the controls after this: hiding them, moving the focus and
    // closing an open cell editor send signals then, which must no longer reach a window
    // that is already half gone.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

void TMainForm::CreateControls()
{
    pnlData = new QWidget(this);
    pnlData->setObjectName(QStringLiteral("pnlData"));
    auto* dataLayout = new QVBoxLayout(pnlData);
    dataLayout->setContentsMargins(0, 0, 0, 0);

    PageControl = new QTabWidget(pnlData);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setDocumentMode(true);
    QFont tabFont = PageControl->tabBar()->font();
    tabFont.setBold(true);
    PageControl->tabBar()->setFont(tabFont);
    dataLayout->addWidget(PageControl);

    // The item page.
    tsList = new QWidget;
    tsList->setObjectName(QStringLiteral("tsList"));
    auto* listLayout = new QVBoxLayout(tsList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    List = CreateItemList(tsList);
    List->setObjectName(QStringLiteral("List"));
    List->setAccessibleName(tr("Shopping list items"));
    List->setModel(Items);
    List->setRootIsDecorated(false);
    List->setItemsExpandable(false);
    List->setUniformRowHeights(true);
    // The focus is drawn on the current cell, not across the row.
    List->setAllColumnsShowFocus(false);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setFont(fixedFont());
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    List->header()->setSectionsMovable(false);
    List->header()->setStretchLastSection(true);
    List->header()->setSectionsClickable(true);
    // The designed widths of the column table; the last column takes the rest.
    for (const ColumnSpec& c : kColumnTable)
        if (c.width > 0)
            List->header()->resizeSection(columnIndex(c.column), platform::scaled(c.width));
    listLayout->addWidget(List);

    // The quick-search panel floats over the list's top right corner.
    pnlSearch = new QFrame(tsList);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    pnlSearch->setAccessibleName(tr("Quick search"));
    pnlSearch->setAutoFillBackground(true);
    // Money green as in the item dialog; the grey labels in the theme's placeholder grey,
    // darkened or lightened as far as needed to read on the green.
    QPalette moneyGreen = pnlSearch->palette();
    const QColor green = platform::themed(QColor(192, 220, 192), moneyGreen);
    moneyGreen.setColor(QPalette::Window, green);
    moneyGreen.setColor(QPalette::Base, green);
    moneyGreen.setColor(QPalette::WindowText, platform::readableOn(moneyGreen.color(QPalette::WindowText), green));
    moneyGreen.setColor(QPalette::Text, platform::readableOn(moneyGreen.color(QPalette::Text), green));
    pnlSearch->setPalette(moneyGreen);
    QPalette grey = moneyGreen;
    grey.setColor(QPalette::WindowText,
                  platform::readableOn(platform::over(moneyGreen.color(QPalette::PlaceholderText), green), green));
    pnlSearch->setFrameShape(QFrame::StyledPanel);
    using platform::scaled;
    pnlSearch->setGeometry(scaled(568), scaled(23), scaled(111), scaled(33));
    QFont verdana(platform::designedSansFamily());
    verdana = platform::scaledFont(verdana, platform::pointsOfPixels(12));
    QFont verdanaBold = verdana;
    verdanaBold.setBold(true);
    lblSearch = new QLabel(tr("Search:"), pnlSearch);
    lblSearch->setObjectName(QStringLiteral("Label2"));
    lblSearch->setFont(verdana);
    lblSearch->setPalette(grey);
    // Wider for a longer word, up to the close mark.
    lblSearch->setGeometry(scaled(3), scaled(1), std::min(std::max(scaled(60), lblSearch->sizeHint().width()), scaled(95)),
                           scaled(14));
    lblSearchClose = new QLabel(QStringLiteral("X"), pnlSearch);
    lblSearchClose->setObjectName(QStringLiteral("Label3"));
    lblSearchClose->setAccessibleName(tr("Close the search"));
    lblSearchClose->setFont(verdanaBold);
    lblSearchClose->setPalette(grey);
    lblSearchClose->setGeometry(scaled(98), scaled(1), scaled(11), scaled(14));
    lblSearchClose->setCursor(Qt::PointingHandCursor);
    edtSearch = new QLineEdit(pnlSearch);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setAccessibleName(tr("Search"));
    edtSearch->setFrame(false);
    edtSearch->setFont(verdanaBold);
    edtSearch->setPalette(moneyGreen);
    edtSearch->setGeometry(scaled(4), scaled(15), scaled(104), scaled(16));
    pnlSearch->hide();

    // The report page.
    tsReport = new QWidget;
    tsReport->setObjectName(QStringLiteral("tsReport"));
    auto* reportLayout = new QVBoxLayout(tsReport);
    reportLayout->setContentsMargins(0, 0, 0, 0);
    rpt = new ReportView(tsReport);
    rpt->setObjectName(QStringLiteral("rpt"));
    rpt->setAccessibleName(tr("Shopping list report"));
    rpt->setFont(fixedFont());
    rpt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rpt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rpt->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tooltip colours: the tooltip yellow of a light theme.
    QPalette tip = rpt->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    rpt->setPalette(tip);
    // Tab moves on to the next control, as everywhere else in the window; Ctrl+Tab types
    // a tab into the report.
    rpt->setTabChangesFocus(true);
    filters_.install(rpt, [this](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Tab || (k->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier ||
            rpt->isReadOnly())
            return false;
        rpt->insertPlainText(QStringLiteral("\t"));
        return true;
    });
    reportLayout->addWidget(rpt);

    PageControl->addTab(tsList, tr("Select Items"));
    PageControl->addTab(tsReport, tr("View the Shopping List"));

    // The amount spent and the shopping-order button, level with the tabs.
    pnlAmtSpent = new QFrame(pnlData);
    pnlAmtSpent->setObjectName(QStringLiteral("pnlAmtSpent"));
    lblAmtSpent = new QLabel(tr("Amount spent:   "), pnlAmtSpent);
    lblAmtSpent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtAmtSpent = new QLineEdit(pnlAmtSpent);
    edtAmtSpent->setObjectName(QStringLiteral("edtAmtSpent"));
    edtAmtSpent->setAccessibleName(tr("Amount spent"));
    lblAmtSpent->setBuddy(edtAmtSpent);
    // Read-only, but Tab reaches it, so that a screen reader can read the amount (and hears
    // each new one) without leaving the keyboard.
    platform::makeValueDisplay(edtAmtSpent);
    platform::setDisplayedValue(edtAmtSpent, toQString(FormatMoney(0, currentMoneySeparators())), 0);
    edtAmtSpent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Ctrl+A belongs to the Items menu's Select All here too, as on the report.
    filters_.install(edtAmtSpent, [](QObject*, QEvent* e) {
        if (e->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(e)->matches(QKeySequence::SelectAll)) {
            e->ignore();
            return true;
        }
        return false;
    });
    // Captioned by the command it runs (CreateCommands).
    btnStoreSort = new QPushButton(pnlData);
    btnStoreSort->setObjectName(QStringLiteral("btnStoreSort"));
    btnStoreSort->setFocusPolicy(Qt::NoFocus);
    connect(edtAmtSpent, &QLineEdit::textChanged, this, [this] { PlaceTabRowControls(); });
    // Placed again whenever the data panel changes size or direction.
    filters_.install(pnlData, [this](QObject*, QEvent* e) {
        if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutDirectionChange)
            PlaceTabRowControls();
        return false;
    });
    PlaceTabRowControls();

    setCentralWidget(pnlData);

    // A list file dropped anywhere on the window opens, on the report text too (which
    // would otherwise take the file's name as text).
    setAcceptDrops(true);
    filters_.install(rpt->viewport(), [this](QObject*, QEvent* e) { return TakeListDrop(e); });

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(StatusBar1, 1);
    statusBar()->setSizeGripEnabled(true);

    StatusTimer = new QTimer(this);
    StatusTimer->setObjectName(QStringLiteral("StatusTimer"));
    StatusTimer->setInterval(5000);
    connect(StatusTimer, &QTimer::timeout, this, &TMainForm::StatusTimerTimer);
}

int TMainForm::AmountBoxWidthFor(const QString& text) const
{
    return platform::lineEditWidthFor(*edtAmtSpent, text, QSize(platform::scaled(65), platform::scaled(19)));
}

void TMainForm::PlaceTabRowControls()
{
    if (!pnlAmtSpent || !btnStoreSort)
        return;
    // The designed sizes (label 82, box 65 x 19 in a panel 22 high, button 118 x 22), grown
    // only where this platform's fonts need more for the whole text.
    using platform::scaled;
    const int gap = scaled(6);
    const Qt::LayoutDirection dir = pnlData->layoutDirection();
    // The caption's trailing blanks part it from the box; the text reads left to right
    // whatever the layout, so with the box on its left the same gap comes as a margin.
    const int blanks = lblAmtSpent->fontMetrics().horizontalAdvance(QStringLiteral("   "));
    lblAmtSpent->setContentsMargins(dir == Qt::RightToLeft ? blanks : 0, 0, 0, 0);
    const int labelWidth = std::max(scaled(82), lblAmtSpent->sizeHint().width());
    // The box widens when the amount would not fit: a sum cut short reads as another sum.
    const QSize box(std::max(scaled(65), AmountBoxWidthFor(edtAmtSpent->text())), scaled(19));
    const QSize panel(labelWidth + box.width() + scaled(6), scaled(22));
    const QSize button(std::max(scaled(118), btnStoreSort->sizeHint().width()),
                       std::max(scaled(22), btnStoreSort->sizeHint().height()));
    // The designed places (panel at 258, button 6 pixels after it), moved on when the
    // tabs are wider here than designed; mirrored in a right-to-left layout.
    const QTabBar* bar = PageControl->tabBar();
    const int x = std::max(scaled(258), bar->sizeHint().width() + gap);
    const int rowHeight = std::max(bar->sizeHint().height(), button.height());
    const int panelTop = std::max(0, (rowHeight - panel.height()) / 2);
    const int buttonTop = std::max(0, (rowHeight - button.height()) / 2);
    const QRect area = pnlData->rect();
    pnlAmtSpent->setGeometry(QStyle::visualRect(dir, area, QRect(QPoint(x, panelTop), panel)));
    const QRect inPanel(QPoint(0, 0), panel);
    lblAmtSpent->setGeometry(QStyle::visualRect(dir, inPanel, QRect(0, 0, labelWidth, panel.height())));
    edtAmtSpent->setGeometry(QStyle::visualRect(
        dir, inPanel, QRect(QPoint(labelWidth, (panel.height() - box.height()) / 2), box)));
    btnStoreSort->setGeometry(
        QStyle::visualRect(dir, area, QRect(QPoint(x + panel.width() + gap, buttonTop), button)));
    pnlAmtSpent->raise();
    btnStoreSort->raise();
    // The window is never narrower than the tab row needs.
    const int rowWidth = x + panel.width() + gap + button.width() + gap;
    setMinimumWidth(std::max(scaled(550), rowWidth));
    // A wider amount box can make the row outgrow the window as it is.
    if (width() < minimumWidth())
        resize(minimumWidth(), height());
}

void TMainForm::LoadNameFiles()
{
    // Each file on its own: one that cannot be read keeps no names from the other. Each
    // message names its file. Pipes, devices and oversized files are skipped, never waited
    // on; the messages wait until the default list is open.
    for (const auto& [name, list] : {std::pair{ShoppingList::kStoresFile, &StoreList},
                                      std::pair{ShoppingList::kAislesFile, &AisleList}}) {
        const QString error = loadNameFile(name, *list);
        if (!error.isEmpty())
            nameFileMessages_.append(error);
    }
}

void TMainForm::FormCreate()
{
    PageControl->setCurrentWidget(tsList);
    if (QFileInfo::exists(ShoppingList::kDefaultList))
        SetFileName(ShoppingList::kDefaultList);
}

bool TMainForm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        FormActivate();
        // Watches can miss a change (a network folder): a look at the file costs little.
        CheckListOnDisk(false);
    }
    return QMainWindow::event(e);
}

void TMainForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Some window systems never activate a window (a bare X server without a window
    // manager): the default list is still opened once the window is up.
    if (FirstActivation)
        QTimer::singleShot(0, this, &TMainForm::FormActivate);
}

void TMainForm::FormActivate()
{
    if (!FirstActivation)
        return;
    FirstActivation = false;
    if (startFile_.isEmpty())
        OpenXMLFileExecute(nullptr);
    else
        OpenNamedFile(startFile_);
    // A list that did not open (there is no file any more) may still have changes kept.
    if (!recoveryOffered_)
        OfferRecovery(QFileInfo(startFile_.isEmpty() ? ShoppingList::kDefaultList : startFile_).absoluteFilePath());
    for (const QString& message : std::exchange(nameFileMessages_, {}))
        ShowStatus(message, 5000);
    List->setFocus();
}

void TMainForm::SetStartFile(const QString& path)
{
    startFile_ = path;
    // The default list neither opens nor becomes the list's file: a list that cannot be
    // opened leaves an empty list that no Save writes over the default one.
    SetFileName({});
}

bool TMainForm::TakeListDrop(QEvent* e)
{
    if (e->type() != QEvent::DragEnter && e->type() != QEvent::DragMove && e->type() != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(e);
    // One file of this computer: a list is opened one at a time.
    const QString file = listFileOf(drop->mimeData());
    if (file.isEmpty() || platform::LongWork::active())
        return false;
    // Copied, never moved: the program that offers the file must not delete it.
    if (drop->possibleActions() & Qt::CopyAction)
        drop->setDropAction(Qt::CopyAction);
    else if (drop->possibleActions() & Qt::LinkAction)
        drop->setDropAction(Qt::LinkAction);
    else
        return false;
    drop->accept();
    if (e->type() == QEvent::Drop) {
        // The drop ends first, so that the program the file came from is not kept
        // waiting on the save question or the reading.
        droppedFile_ = file;
        QTimer::singleShot(0, this, &TMainForm::OpenDroppedFile);
    }
    return true;
}

void TMainForm::OpenDroppedFile()
{
    if (droppedFile_.isEmpty())
        return;
    // No command starts halfway through another one.
    if (platform::LongWork::active() || idle_->running()) {
        QTimer::singleShot(50, this, &TMainForm::OpenDroppedFile);
        return;
    }
    OpenNamedFile(std::exchange(droppedFile_, QString()));
}

void TMainForm::TellWhatDropsOpen(const QDropEvent* e)
{
    // Said as the drag comes over the window, while the pointer shows that it cannot be
    // dropped, so that the user knows why before letting go; a drop the window is still
    // handed says it too. A single file offered only to be moved is left alone.
    if (!listFileOf(e->mimeData()).isEmpty() || platform::LongWork::active())
        return;
    const QString text = tr("Drop one list file to open it.");
    if (StatusText() != text)
        ShowStatusAtOnce(text, 5000);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* e)
{
    if (TakeListDrop(e))
        return;
    // The window is asked only when nothing below the pointer took the drag (the search box
    // and the report take text).
    QMainWindow::dragEnterEvent(e);
    TellWhatDropsOpen(e);
}

void TMainForm::dragMoveEvent(QDragMoveEvent* e)
{
    if (!TakeListDrop(e))
        QMainWindow::dragMoveEvent(e);
}

void TMainForm::dropEvent(QDropEvent* e)
{
    if (TakeListDrop(e))
        return;
    QMainWindow::dropEvent(e);
    TellWhatDropsOpen(e);
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

bool TMainForm::FormCloseQuery()
{
    // The window stays open only when the user asked to save and the save did not happen.
    if (!ConfirmSaveChanges())
        return false;
    StatusTimer->stop();
    // Saved, or the user chose to lose the changes: nothing is left to recover.
    recoveryTimer_->stop();
    DropRecoveryFile();
    return true;
}

void TMainForm::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    StatusTimer->stop();
    recoveryTimer_->stop();
    StatusQueue.clear();
    StoreList.clear();
    AisleList.clear();
}

void TMainForm::ShutdownExecute() { close(); }

void TMainForm::AboutShoppingList1Click()
{
    if (AboutForm)
        AboutForm->exec();
}

QString TMainForm::StatusText() const { return StatusBar1->text(); }

void TMainForm::SetStatusText(const QString& text) { StatusBar1->setText(text); }

void TMainForm::ShowWorkStatus(const QString& text)
{
    workStatus_ = text;
    SetStatusText(text);
}

void TMainForm::EndWorkStatus()
{
    if (!workStatus_.isNull() && StatusText() == workStatus_)
        SetStatusText(statusShown_);
    workStatus_ = QString();
}

void TMainForm::EndWorkStatusWith(const QString& outcome, int displayMs)
{
    const bool covering = !workStatus_.isNull() && StatusText() == workStatus_;
    workStatus_ = QString();
    if (!outcome.isEmpty()) {
        ShowStatusAtOnce(outcome, displayMs);
        return;
    }
    // Something else has been written over the work status meanwhile: it stays.
    if (!covering)
        return;
    if (!StatusQueue.isEmpty()) {
        statusShown_ = StatusQueue.takeFirst();
        StatusTimer->start();
    } else {
        statusShown_.clear();
        StatusTimer->stop();
    }
    SetStatusText(statusShown_);
}

void TMainForm::ShowStatusAtOnce(const QString& text, int displayMs)
{
    statusShown_ = text;
    SetStatusText(text);
    StatusTimer->setInterval(displayMs);
    StatusTimer->start();
}

void TMainForm::ShowProgress(const QString& what, int permille)
{
    ShowWorkStatus(permille < 0 ? what
                                : tr("%1 %2%", "progress: what is being done, then how far it has got in percent")
                                      .arg(what, QString::number(permille / 10)));
}

void TMainForm::ShowStatus(const QString& text, int displayMs)
{
    if (text == StatusText())
        return;
    if (!StatusQueue.isEmpty() || StatusTimer->isActive()) {
        StatusQueue.append(text);
        return;
    }
    statusShown_ = text;
    SetStatusText(text);
    StatusTimer->setInterval(displayMs);
    StatusTimer->start();
}

void TMainForm::StatusTimerTimer()
{
    // Long work's own text stays until the work ends (its timers run meanwhile); the
    // messages wait behind it, in their order.
    if (!workStatus_.isNull() && StatusText() == workStatus_)
        return;
    if (!StatusQueue.isEmpty()) {
        statusShown_ = StatusQueue.takeFirst();
    } else {
        statusShown_.clear();
        StatusTimer->stop();
    }
    SetStatusText(statusShown_);
    platform::LongWork::pumpNow();
}

void TMainForm::UpdateCaption()
{
    // The file's own name: only the system's separator separates folders here (the name
    // is shown with it; elsewhere than on Windows a backslash is a character of the name),
    // and a "[*]" in it is doubled so that the window does not take it for its
    // modified-marker placeholder.
    const QString fileName = FileName();
    QString name = fileName.mid(fileName.lastIndexOf(QDir::separator()) + 1);
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(tr("Shopping List Manager - %1").arg(name));
}

bool TMainForm::IdleWanted() const
{
    return RefreshPending || PageCommandsBehind() || ListCheckWanted();
}
