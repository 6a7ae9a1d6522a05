#include "ScriptedDialogs.h"

platform::MsgResult ScriptedDialogs::messageBox(QWidget*, const QString& text, const QString& caption,
                                                platform::MsgButtons buttons, platform::MsgIcon icon)
{
    asked.push_back({text, caption, buttons, icon});
    if (buttons == platform::MsgButtons::Ok)
        return platform::MsgResult::Ok;
    if (answers.isEmpty()) {
        unexpected.push_back(text);
        return platform::MsgResult::No;
    }
    return answers.takeFirst();
}

bool ScriptedDialogs::openFileName(QWidget*, const QString& initialName, QString& chosen)
{
    openInitialNames.push_back(initialName);
    if (openAnswers.isEmpty()) {
        unexpected.push_back(QStringLiteral("open dialog"));
        return false;
    }
    const QString answer = openAnswers.takeFirst();
    if (answer.isNull())
        return false;
    chosen = answer;
    return true;
}

bool ScriptedDialogs::saveFileName(QWidget*, QString& chosen)
{
    ++saveDialogs;
    if (saveAnswers.isEmpty()) {
        unexpected.push_back(QStringLiteral("save dialog"));
        return false;
    }
    const QString answer = saveAnswers.takeFirst();
    if (answer.isNull())
        return false;
    chosen = answer;
    return true;
}

bool ScriptedDialogs::printerSetup(QWidget*, QPrinter& printer)
{
    ++printerDialogs;
    if (printerAnswers.isEmpty()) {
        unexpected.push_back(QStringLiteral("printer setup"));
        return false;
    }
    const bool ok = printerAnswers.takeFirst();
    if (ok && onPrinterSetup)
        onPrinterSetup(printer);
    return ok;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const AskedMessage& m : asked)
        out.push_back(m.text);
    return out;
}
