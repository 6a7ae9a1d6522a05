#include "platform/Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>

namespace platform {

namespace {
const QString kProgramDir = QStringLiteral(":/i18n");
const QString kProgramBase = QStringLiteral("shopping-list_");

QString programFile(const QString& language)
{
    return kProgramDir + QLatin1Char('/') + kProgramBase + language + QStringLiteral(".qm");
}
} // namespace

QString chooseLanguage(const QStringList& uiLanguages)
{
    for (const QString& wanted : uiLanguages) {
        // "de-DE", "de_DE.UTF-8" and "de" all ask for German; a country's own variant is
        // taken when there is one.
        QString name = wanted.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        const QString language = name.section(QLatin1Char('_'), 0, 0).toLower();
        if (language.isEmpty())
            continue;
        if (language == QLatin1String("en") || language == QLatin1String("c") || language == QLatin1String("posix"))
            return {};
        if (name != language && QFile::exists(programFile(name)))
            return name;
        if (QFile::exists(programFile(language)))
            return language;
    }
    return {};
}

Translations::Translations(const QStringList& uiLanguages) : language_(chooseLanguage(uiLanguages))
{
    if (language_.isEmpty())
        return;
    programInstalled_ = program_.load(programFile(language_)) && QCoreApplication::installTranslator(&program_);
    // Qt's own file for the language (or, failing that, for the language without its
    // country: the loader drops "_AT" from "qtbase_de_AT" itself).
    qtInstalled_ = qt_.load(QStringLiteral("qtbase_") + language_, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                   QCoreApplication::installTranslator(&qt_);
}

Translations::~Translations()
{
    if (qtInstalled_)
        QCoreApplication::removeTranslator(&qt_);
    if (programInstalled_)
        QCoreApplication::removeTranslator(&program_);
}

} // namespace platform
