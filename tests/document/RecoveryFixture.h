#pragma once
// What the recovery-file tests share: rows, a header, and a state home of the test's own.

#include "TestSystem.h"
#include "core/document/RecoveryFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

inline const MoneySeparators kSeps{",", "."};
inline const QString kVersion = QStringLiteral("1.4.0");

inline ItemRow makeRow(bool checked, const std::string& qty, const std::string& item, const std::string& price,
                       const std::string& store = {})
{
    return ItemRow(checked, false, ItemRow::Cells{qty, item, price, "", store, "", ""});
}

inline recovery::Header header(const QString& listPath)
{
    return {listPath, QDateTime::fromMSecsSinceEpoch(1767225600123, Qt::UTC), kVersion};
}

// Points the state home (XDG_STATE_HOME; on Windows LOCALAPPDATA) at another folder, or
// unsets it, while it lives.
class StateHome {
public:
    explicit StateHome(const QString& path)
        : name_(testsystem::stateHomeVariable()), saved_(qgetenv(name_)), was_(qEnvironmentVariableIsSet(name_))
    {
        if (path.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, QFile::encodeName(path));
    }
    ~StateHome()
    {
        if (was_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;

private:
    const char* name_;
    QByteArray saved_;
    bool was_;
};
