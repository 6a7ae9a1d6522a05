#include "platform/Dialogs.h"

#include "platform/Application.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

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
    QMessageBox box(qicon, caption, text, qbuttons, owner);
    box.setTextFormat(Qt::PlainText);
    if (buttons == MsgButtons::YesNo) {
        box.setDefaultButton(QMessageBox::Yes);
        // No question offers Cancel; Escape and the close box answer No.
        box.setEscapeButton(QMessageBox::No);
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Ok: return MsgResult::Ok;
    default: return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
    }
}

bool QtDialogs::openFileName(QWidget* owner, const QString& initialName, QString& chosen)
{
    QFileDialog dlg(owner);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // The chosen file need not exist: the open command reports a missing file itself.
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(QString::fromLatin1(kXmlFilter));
    if (!initialName.isEmpty())
        dlg.selectFile(initialName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    chosen = dlg.selectedFiles().constFirst();
    return true;
}

bool QtDialogs::saveFileName(QWidget* owner, QString& chosen)
{
    QFileDialog dlg(owner);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(QString::fromLatin1(kXmlFilter));
    // The program asks about overwriting itself, after adding a missing extension.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    chosen = dlg.selectedFiles().constFirst();
    return true;
}

bool QtDialogs::printerSetup(QWidget* owner, QPrinter& printer)
{
    QPrintDialog dlg(&printer, owner);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dlg.exec() == QDialog::Accepted;
}

} // namespace platform
