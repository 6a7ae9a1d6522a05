#include "platform/DialogSettings.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <map>

namespace platform {

namespace {
// Where Qt's file dialogs keep their settings on Windows: the registry, under
// HKEY_CURRENT_USER\Software\QtProject\OrganizationDefaults, shared by every Qt program.
const QString kOrganization = QStringLiteral("QtProject");
const QString kGroup = QStringLiteral("FileDialog");
} // namespace

struct NoDialogSettings::Kept {
    bool there = false;
    std::map<QString, QVariant> values;
};

NoDialogSettings::NoDialogSettings() : kept_(std::make_unique<Kept>())
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganization);
    kept_->there = settings.childGroups().contains(kGroup);
    if (!kept_->there)
        return;
    settings.beginGroup(kGroup);
    for (const QString& key : settings.allKeys())
        kept_->values.emplace(key, settings.value(key));
    settings.endGroup();
    // Nothing an earlier run (or another program) left is read by the dialog.
    settings.remove(kGroup);
}

NoDialogSettings::~NoDialogSettings()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganization);
    settings.remove(kGroup);
    if (!kept_->there)
        return;
    settings.beginGroup(kGroup);
    for (const auto& [key, value] : kept_->values)
        settings.setValue(key, value);
}

} // namespace platform
