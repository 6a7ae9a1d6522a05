#pragma once
// The program's language: its own translation (embedded under :/i18n) and Qt's own
// (qtbase_<lang>.qm from Qt's translations folder) for the user's interface languages.

#include <QString>
#include <QStringList>
#include <QTranslator>

namespace platform {

// The language the program speaks to a user who wants `uiLanguages` (most wanted first,
// as QLocale::uiLanguages() gives them: "de-DE", "fr", "en-US"): the first of them that is
// English, the language of the program's own texts, or that the program is translated
// into. Empty for English, else the translation's language code ("de", "fr").
QString chooseLanguage(const QStringList& uiLanguages);

// While it exists, the application object (which must exist) speaks the chosen language:
// the program's translation and Qt's own for that language are installed. Qt's own is
// taken for the same language only, so that one window never mixes two languages; where
// Qt's translations are not installed, Qt's own buttons stay English.
class Translations {
public:
    explicit Translations(const QStringList& uiLanguages);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // Empty for English, else the language installed.
    QString language() const { return language_; }
    // Whether Qt's own translation for the language was found and installed.
    bool hasQtTranslation() const { return qtInstalled_; }

private:
    QString language_;
    QTranslator program_;
    QTranslator qt_;
    bool programInstalled_ = false;
    bool qtInstalled_ = false;
};

} // namespace platform
