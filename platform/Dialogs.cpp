#include "platform/Dialogs.h"

#include "platform/Application.h"
#include "platform/DialogSettings.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QAction>
#include <QActionGroup>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>

#include <algorithm>
#include <memory>

namespace platform {

namespace {
// A Yes/No question cannot be dismissed: Escape and the window's close box do nothing,
// so only a button answers it.
class QuestionBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->matches(QKeySequence::Cancel)) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

void startInWorkingDirectory(QFileDialog& dlg) { dlg.setDirectory(QDir::currentPath()); }

// Qt gives the preview the size its contents ask for, but never more than two thirds of
// the screen: at a scale of 2 that is narrower than the tool bar, whose last buttons
// (Page Setup, Print) then hide behind an extension arrow. This preview opens wide enough
// for the whole tool bar, as far as the screen allows; its height stays as Qt makes it.
class PrintPreviewDialog final : public QPrintPreviewDialog {
public:
    using QPrintPreviewDialog::QPrintPreviewDialog;

protected:
    // Qt sizes the window as it is shown, and QDialog centres it over its owner in
    // showEvent, so the width is set between the two.
    void showEvent(QShowEvent* e) override
    {
        if (!e->spontaneous())
            fitToolBar();
        QPrintPreviewDialog::showEvent(e);
    }

private:
    void fitToolBar()
    {
        const QToolBar* bar = findChild<QToolBar*>();
        if (!bar)
            return;
        const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
        const int wanted = bar->sizeHint().width() + margins.left() + margins.right();
        const QScreen* shownOn = screen();
        if (!shownOn)
            return;
        const QRect available = shownOn->availableGeometry();
        const int w = std::min(std::max(width(), wanted), available.width());
        const int h = std::min(height(), available.height());
        if (w != width() || h != height())
            resize(w, h);
    }
};

// The print preview's Print button: the last action of its tool bar, the first of a group
// of two (with Page Setup).
QAction* previewPrintAction(const QPrintPreviewDialog& dlg)
{
    for (const QToolBar* bar : dlg.findChildren<QToolBar*>()) {
        const QList<QAction*> actions = bar->actions();
        if (actions.isEmpty())
            continue;
        QAction* last = actions.constLast();
        const QActionGroup* group = last->actionGroup();
        if (group && group->actions().size() == 2 && group->actions().constFirst() == last)
            return last;
    }
    return nullptr;
}

// Whether printing to the PDF file `text` (as the print dialog's file box holds it) may go
// ahead: not into a folder, and over an existing file only once the user agreed. Nothing is
// opened: the printout refuses what it must not write itself (a planted link, a pipe).
bool printFileAccepted(QPrintDialog& dlg, Dialogs& dialogs, const QString& text)
{
    // Where the print dialog puts a relative name.
    const QString path = QDir::isRelativePath(text) ? QDir::homePath() + QLatin1Char('/') + text : text;
    const QFileInfo file(path);
    if (file.isDir()) {
        dialogs.showWarning(&dlg, QCoreApplication::translate(
                                      "platform::Dialogs", "%1 is a folder, not a file.\nPlease choose a file to print to.")
                                      .arg(path));
        return false;
    }
    return !file.isFile() || dialogs.askOverwrite(&dlg, path);
}

// The print dialog's Print button checks a PDF file by opening it to append: through any
// link, a planted one too; where a link leads nowhere that makes a file there (and then
// deletes the link), and on a pipe it waits for a reader for ever. The file is checked here
// without opening it instead; the dialog's own checks, which look at the file only while its
// file box is enabled, then run with the box disabled. A dialog not made as this expects
// keeps its own check (the printout still refuses a planted link).
void checkPrintFileUnopened(QPrintDialog& dlg, Dialogs& dialogs)
{
    auto* buttons = dlg.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* fileBox = dlg.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!buttons || !fileBox || !QObject::disconnect(buttons, SIGNAL(accepted()), &dlg, nullptr))
        return;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&dlg, &dialogs, fileBox] {
        const bool toFile = fileBox->isEnabled();
        if (toFile && !printFileAccepted(dlg, dialogs, fileBox->text()))
            return;
        fileBox->setEnabled(false);
        if (!QMetaObject::invokeMethod(&dlg, "_q_checkFields"))
            dlg.accept();
        fileBox->setEnabled(toFile);
    });
}
// A scroll area that asks for room for all it holds; the dialog then shrinks it to the screen.
class ConflictArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const QSize inner = widget() ? widget()->sizeHint() : QSize();
        const int frame = 2 * frameWidth();
        return {inner.width() + frame + verticalScrollBar()->sizeHint().width(), inner.height() + frame};
    }
};

// The items the window and the file changed differently, each with both versions and what
// to keep of it. Every choice starts at Keep both, so that OK alone loses nothing.
class MergeConflictsDialog final : public QDialog {
public:
    MergeConflictsDialog(QWidget* owner, const QString& listName, const std::vector<MergeConflict>& conflicts)
        : QDialog(owner)
    {
        setObjectName(QStringLiteral("MergeConflicts"));
        setWindowTitle(QCoreApplication::translate("platform::Dialogs", "Merge Changes into %1").arg(listName));
        auto* layout = new QVBoxLayout(this);
        auto* explanation = new QLabel(QCoreApplication::translate(
                                           "platform::Dialogs",
                                           "%1 was changed on disk while this window held unsaved changes. Both "
                                           "are merged, but these items were changed differently on the two "
                                           "sides. Choose what to keep of each: Keep both keeps the two versions "
                                           "as separate items.")
                                           .arg(listName),
                                       this);
        explanation->setObjectName(QStringLiteral("explanation"));
        explanation->setTextFormat(Qt::PlainText);
        explanation->setWordWrap(true);
        layout->addWidget(explanation);

        auto* area = new ConflictArea(this);
        area->setObjectName(QStringLiteral("conflicts"));
        area->setAccessibleName(
            QCoreApplication::translate("platform::Dialogs", "Items changed on both sides"));
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* inner = new QWidget(area);
        auto* items = new QVBoxLayout(inner);
        // Wide enough to read a version on a line or two, at any scale the screen allows.
        inner->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
        for (const MergeConflict& c : conflicts) {
            auto* box = new QGroupBox(c.item, inner);
            box->setAccessibleName(c.item);
            auto* boxLayout = new QVBoxLayout(box);
            const QString versions[] = {
                QCoreApplication::translate("platform::Dialogs", "This window: %1").arg(c.mine),
                QCoreApplication::translate("platform::Dialogs", "The file: %1").arg(c.theirs)};
            for (const QString& version : versions) {
                auto* label = new QLabel(version, box);
                label->setTextFormat(Qt::PlainText);
                label->setWordWrap(true);
                label->setAccessibleName(version);
                boxLayout->addWidget(label);
            }
            auto* group = new QButtonGroup(box);
            const std::pair<MergeChoice, const char*> options[] = {
                {MergeChoice::KeepBoth, QT_TRANSLATE_NOOP("platform::Dialogs", "Keep &both")},
                {MergeChoice::KeepMine, QT_TRANSLATE_NOOP("platform::Dialogs", "Keep &mine")},
                {MergeChoice::KeepTheirs, QT_TRANSLATE_NOOP("platform::Dialogs", "Keep &theirs")},
            };
            auto* row = new QHBoxLayout;
            for (const auto& [choice, caption] : options) {
                const QString text = QCoreApplication::translate("platform::Dialogs", caption);
                auto* radio = new QRadioButton(text, box);
                radio->setAccessibleName(QString(text).remove(QLatin1Char('&')));
                radio->setAccessibleDescription(c.item);
                radio->setChecked(choice == MergeChoice::KeepBoth);
                group->addButton(radio, static_cast<int>(choice));
                row->addWidget(radio);
            }
            row->addStretch();
            boxLayout->addLayout(row);
            items->addWidget(box);
            groups_.push_back(group);
        }
        items->addStretch();
        area->setWidget(inner);
        layout->addWidget(area, 1);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        buttons->button(QDialogButtonBox::Ok)->setDefault(true);
        // The first choice has the keyboard, so that the arrows change it at once.
        if (!groups_.empty())
            groups_.front()->checkedButton()->setFocus();
    }

    std::vector<MergeChoice> choices() const
    {
        std::vector<MergeChoice> out;
        for (const QButtonGroup* group : groups_)
            out.push_back(static_cast<MergeChoice>(group->checkedId()));
        return out;
    }

protected:
    // As large as its contents ask, but never beyond the screen: the list of items scrolls.
    void showEvent(QShowEvent* e) override
    {
        if (!e->spontaneous()) {
            if (const QScreen* shownOn = screen()) {
                const QRect available = shownOn->availableGeometry();
                const QSize frame = frameGeometry().size() - size();
                const QSize wanted = sizeHint();
                resize(std::min(wanted.width(), available.width() - frame.width()),
                       std::min(wanted.height(), available.height() - frame.height()));
            }
        }
        QDialog::showEvent(e);
    }

private:
    std::vector<QButtonGroup*> groups_;
};
} // namespace

void Dialogs::showMessage(QWidget* owner, const QString& text)
{
    messageBox(owner, text, applicationTitle(), MsgButtons::Ok, MsgIcon::None);
}

void Dialogs::showWarning(QWidget* owner, const QString& text)
{
    messageBox(owner, text, applicationTitle(), MsgButtons::Ok, MsgIcon::Warning);
}

bool Dialogs::askYesNo(QWidget* owner, const QString& text, const QString& caption, MsgIcon icon)
{
    return messageBox(owner, text, caption, MsgButtons::YesNo, icon) == MsgResult::Yes;
}

bool Dialogs::askOverwrite(QWidget* owner, const QString& name)
{
    return askYesNo(owner,
                    QCoreApplication::translate("platform::Dialogs", "%1 already exists.  Overwrite it now?").arg(name),
                    QCoreApplication::translate("platform::Dialogs", "Overwrite Existing File?"));
}

MsgResult QtDialogs::messageBox(QWidget* owner, const QString& text, const QString& caption,
                                MsgButtons buttons, MsgIcon icon)
{
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::None: qicon = QMessageBox::NoIcon; break;
    case MsgIcon::Question: qicon = QMessageBox::Question; break;
    case MsgIcon::Information: qicon = QMessageBox::Information; break;
    case MsgIcon::Warning: qicon = QMessageBox::Warning; break;
    case MsgIcon::Error: qicon = QMessageBox::Critical; break;
    }
    const auto qbuttons = buttons == MsgButtons::YesNo ? (QMessageBox::Yes | QMessageBox::No)
                                                       : QMessageBox::StandardButtons(QMessageBox::Ok);
    std::unique_ptr<QMessageBox> box;
    if (buttons == MsgButtons::YesNo)
        box = std::make_unique<QuestionBox>(qicon, caption, text, qbuttons, owner);
    else
        box = std::make_unique<QMessageBox>(qicon, caption, text, qbuttons, owner);
    box->setTextFormat(Qt::PlainText);
    if (buttons == MsgButtons::YesNo)
        box->setDefaultButton(QMessageBox::Yes);
    switch (box->exec()) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Ok: return MsgResult::Ok;
    default: return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
    }
}

bool QtDialogs::openFileName(QWidget* owner, const QString& initialName, QString& chosen)
{
    // The dialog keeps nothing: it starts where the program puts it, never where an earlier
    // run left it.
    const NoDialogSettings noSettings;
    QFileDialog dlg(owner);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // The chosen file need not exist: the open command reports a missing file itself.
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(QCoreApplication::translate("platform::Dialogs", kXmlFilter));
    // In the working directory, or in the folder of the file named (the current list's).
    startInWorkingDirectory(dlg);
    if (!initialName.isEmpty())
        dlg.selectFile(initialName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    chosen = dlg.selectedFiles().constFirst();
    return true;
}

bool QtDialogs::saveFileName(QWidget* owner, QString& chosen)
{
    const NoDialogSettings noSettings;
    QFileDialog dlg(owner);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(QCoreApplication::translate("platform::Dialogs", kXmlFilter));
    startInWorkingDirectory(dlg);
    // The program asks about overwriting itself, after adding a missing extension.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    chosen = dlg.selectedFiles().constFirst();
    return true;
}

bool QtDialogs::printDialog(QWidget* owner, QPrinter& printer, bool offerSelection)
{
    QPrintDialog dlg(&printer, owner);
    // The program's paginator honours the pages, copies, collation and order chosen; a
    // report view has no current page.
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
        QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize;
    if (offerSelection)
        options |= QAbstractPrintDialog::PrintSelection;
    dlg.setOptions(options);
    checkPrintFileUnopened(dlg, *this);
    return dlg.exec() == QDialog::Accepted;
}

void QtDialogs::printPreview(QWidget* owner, QPrinter& printer, const std::function<void(QPrinter&)>& paint,
                             const std::function<bool(QWidget*)>& print)
{
    PrintPreviewDialog dlg(&printer, owner);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&paint](QPrinter* p) { paint(*p); });
    // The preview's own Print button would ask in a print dialog of its own and print
    // through the preview; it asks and prints as the Print command does instead.
    if (QAction* button = previewPrintAction(dlg)) {
        QObject::disconnect(button, &QAction::triggered, &dlg, nullptr);
        QObject::connect(button, &QAction::triggered, &dlg, [&dlg, &print] {
            if (print(&dlg))
                dlg.accept();
        });
    }
    dlg.exec();
}

std::optional<std::vector<MergeChoice>> QtDialogs::resolveMergeConflicts(QWidget* owner, const QString& listName,
                                                                         const std::vector<MergeConflict>& conflicts)
{
    MergeConflictsDialog dlg(owner, listName, conflicts);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.choices();
}

} // namespace platform
