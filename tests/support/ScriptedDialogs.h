#pragma once
// Dialogs with scripted answers: records every question, message and file dialog that
// the program shows, and answers from queues that the test fills. An unexpected dialog
// fails the test instead of blocking it.

#include "platform/Dialogs.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QPrinter;

struct AskedMessage {
    QString text;
    QString caption;
    platform::MsgButtons buttons;
    platform::MsgIcon icon;
};

// What a user sets in the print dialog, put on the printer as the dialog puts it; what is
// left out stays as the dialog showed it.
struct PrintChoices {
    QString pdf;           // "Print to File (PDF)" into this file
    bool allPages = false; // "All"
    int fromPage = 0;      // "Pages from ... to ..." when not 0
    int toPage = 0;
    bool selection = false; // "Selection", which the dialog offers only when there is one
    int copies = 0;         // when not 0
    std::optional<bool> collate;
    std::optional<bool> reverse; // "Reverse"
};

class ScriptedDialogs final : public platform::Dialogs {
public:
    // Answers, taken in order. A message box with only OK needs no answer.
    QList<platform::MsgResult> answers;
    // File dialog answers: an empty optional-like entry (null QString) means Cancel.
    QList<QString> openAnswers;
    QList<QString> saveAnswers;
    QList<bool> printerAnswers;
    // The choices made in each confirmed print dialog, in order (none left: none made).
    QList<PrintChoices> printChoices;
    // Called on a confirmed print dialog after the choices (a test can set the output file).
    std::function<void(QPrinter&)> onPrinterSetup;
    // Print preview answers: true presses its Print button, false closes it.
    QList<bool> previewAnswers;

    // Merge conflict answers: a choice per conflict (fewer: the rest keep both, as the
    // dialog starts), or none for Cancel.
    QList<std::optional<std::vector<platform::MergeChoice>>> mergeAnswers;
    // The list named and the conflicts shown by each merge dialog, in order.
    QList<QString> mergeListNames;
    QList<std::vector<platform::MergeConflict>> mergeConflicts;

    // Called as each message or question is asked, before it is answered: a test looks at
    // the window as the user sees it behind the message.
    std::function<void(const AskedMessage&)> onMessage;

    QList<AskedMessage> asked;
    QList<QString> openInitialNames;
    int saveDialogs = 0;
    int printerDialogs = 0;
    // Whether each print dialog offered "Selection".
    QList<bool> selectionOffered;
    // The pages each print preview showed, as its own preview engine made them.
    QList<int> previewPages;
    // Texts of dialogs that had no scripted answer.
    QStringList unexpected;

    platform::MsgResult messageBox(QWidget* owner, const QString& text, const QString& caption,
                                   platform::MsgButtons buttons, platform::MsgIcon icon) override;
    bool openFileName(QWidget* owner, const QString& initialName, QString& chosen) override;
    bool saveFileName(QWidget* owner, QString& chosen) override;
    bool printDialog(QWidget* owner, QPrinter& printer, bool offerSelection) override;
    void printPreview(QWidget* owner, QPrinter& printer, const std::function<void(QPrinter&)>& paint,
                      const std::function<bool(QWidget*)>& print) override;
    std::optional<std::vector<platform::MergeChoice>> resolveMergeConflicts(
        QWidget* owner, const QString& listName, const std::vector<platform::MergeConflict>& conflicts) override;

    // The texts of every message asked so far.
    QStringList texts() const;
};
