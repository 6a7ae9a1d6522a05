#pragma once
// Dialogs with scripted answers: records every question, message and file dialog that
// the program shows, and answers from queues that the test fills. An unexpected dialog
// fails the test instead of blocking it.

#include "platform/Dialogs.h"

#include <QList>
#include <QString>

#include <functional>

struct AskedMessage {
    QString text;
    QString caption;
    platform::MsgButtons buttons;
    platform::MsgIcon icon;
};

class ScriptedDialogs final : public platform::Dialogs {
public:
    // Answers, taken in order. A message box with only OK needs no answer.
    QList<platform::MsgResult> answers;
    // File dialog answers: an empty optional-like entry (null QString) means Cancel.
    QList<QString> openAnswers;
    QList<QString> saveAnswers;
    QList<bool> printerAnswers;
    // Called on printer setup before answering (a test can set the output file).
    std::function<void(QPrinter&)> onPrinterSetup;

    QList<AskedMessage> asked;
    QList<QString> openInitialNames;
    int saveDialogs = 0;
    int printerDialogs = 0;
    // Texts of dialogs that had no scripted answer.
    QStringList unexpected;

    platform::MsgResult messageBox(QWidget* owner, const QString& text, const QString& caption,
                                   platform::MsgButtons buttons, platform::MsgIcon icon) override;
    bool openFileName(QWidget* owner, const QString& initialName, QString& chosen) override;
    bool saveFileName(QWidget* owner, QString& chosen) override;
    bool printerSetup(QWidget* owner, QPrinter& printer) override;

    // The texts of every message asked so far.
    QStringList texts() const;
};
