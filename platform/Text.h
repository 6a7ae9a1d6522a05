#pragma once
// Texts are UTF-8 std::string in the core and QString in the widgets: convert here.

#include <QString>

#include <string>
#include <string_view>

inline QString toQString(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string toUtf8(const QString& s)
{
    return s.toStdString();
}
