#pragma once
// The user's locale in one place: the thousands and decimal separators of money text and
// the locale's string comparisons. Read once from the system at start-up; tests set it.

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <string>

namespace platform {

class Locale {
public:
    static const Locale& current();
    // Replaces the current locale (start-up reads the system's; tests choose one).
    static void set(const QLocale& locale);

    const QLocale& qlocale() const { return locale_; }
    // UTF-8 texts of the separators, as money text holds them.
    const std::string& thousandsSeparator() const { return thousands_; }
    const std::string& decimalSeparator() const { return decimal_; }

    // The locale's case-sensitive comparison: negative, zero or positive.
    int compare(QStringView a, QStringView b) const { return caseSensitive_.compare(a, b); }
    // The locale's case-insensitive comparison.
    int compareNoCase(QStringView a, QStringView b) const { return caseInsensitive_.compare(a, b); }
    const QCollator& collator() const { return caseSensitive_; }
    QString toUpper(const QString& s) const { return locale_.toUpper(s); }

    explicit Locale(const QLocale& locale);

private:
    QLocale locale_;
    std::string thousands_;
    std::string decimal_;
    QCollator caseSensitive_;
    QCollator caseInsensitive_;
};

} // namespace platform
