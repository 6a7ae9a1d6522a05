#include "RecentStore.h"

#include "platform/RecentFiles.h"

#include <QCoreApplication>

#include <windows.h>

namespace {

const QString kUserRoot = QStringLiteral("HKEY_CURRENT_USER\\");

// The list's key below HKEY_CURRENT_USER.
std::wstring listKey()
{
    return platform::RecentFiles::settingsFile().mid(kUserRoot.size()).toStdWString();
}

} // namespace

std::unique_ptr<QSettings> openRecentStore()
{
    return std::make_unique<QSettings>(platform::RecentFiles::settingsFile(), QSettings::NativeFormat);
}

QByteArray storedRecentForm()
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, listKey().c_str(), L"files", RRF_RT_ANY, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return {};
    QByteArray data(static_cast<qsizetype>(size), '\0');
    if (RegGetValueW(HKEY_CURRENT_USER, listKey().c_str(), L"files", RRF_RT_ANY, &type, data.data(), &size) !=
        ERROR_SUCCESS)
        return {};
    data.truncate(static_cast<qsizetype>(size));
    return QByteArray::number(static_cast<qulonglong>(type)) + ':' + data;
}

void removeRecentStore()
{
    // The application's key, whose group the list is.
    std::wstring key = listKey();
    key.resize(key.rfind(L'\\'));
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
}

void useRecentStoreIn(const QString&)
{
    // The registry is the user's; the application's own key keeps the test's list apart,
    // and the test script clears it before the tests run.
}
