// TMainForm's file commands: open, save, save as, save as default, save the checked
// items to a new list, start a new list, and the save-changes question.

#include "app/pt_main.h"

#include "platform/Dialogs.h"

#include <QAction>
#include <QFileInfo>

void TMainForm::InitFileCommands()
{
    OpenShoppingList1->setEnabled(true);
    connect(OpenShoppingList1, &QAction::triggered, this, [this] { OpenXMLFileExecute(OpenShoppingList1); });
}

bool TMainForm::ConfirmSaveChanges()
{
    if (!Modified)
        return true;
    return true;
}

void TMainForm::OpenXMLFileExecute(QObject* sender)
{
    if (!ConfirmSaveChanges())
        return;
    if (sender) {
        QString chosen;
        if (!dialogs().openFileName(this, fileName_, chosen))
            return;
        fileName_ = chosen;
    }
    if (!QFileInfo(fileName_).isFile()) {
        ShowStatus(QStringLiteral("Shopping List file not found."), 5000);
        return;
    }
}
