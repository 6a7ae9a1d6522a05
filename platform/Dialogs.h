#pragma once
// The dialog seam: every question, message, file dialog and printer setup of the program
// goes through one Dialogs object owned by the application and handed to the windows.
// The program uses QtDialogs; tests install a scripted implementation.

#include <QString>

class QWidget;
class QPrinter;

namespace platform {

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Question, Information, Warning, Error };
enum class MsgResult { Ok, Yes, No, Cancel };

// The single filter of every open and save dialog.
inline constexpr const char* kXmlFilter = "XML Files (*.xml)";

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box owned by `owner` with the given text, caption, buttons and icon.
    virtual MsgResult messageBox(QWidget* owner, const QString& text, const QString& caption,
                                 MsgButtons buttons, MsgIcon icon) = 0;

    // Open dialog starting in the folder of `initialName` (a relative name: of the working
    // directory) with that name filled in. Returns false when cancelled;
    // otherwise `chosen` is the absolute path of the confirmed file (which need not exist).
    virtual bool openFileName(QWidget* owner, const QString& initialName, QString& chosen) = 0;

    // Save dialog starting with an empty name; adds no extension and asks nothing about
    // overwriting. Returns false when cancelled.
    virtual bool saveFileName(QWidget* owner, QString& chosen) = 0;

    // Printer setup (printer, paper, orientation). Returns false when cancelled.
    virtual bool printerSetup(QWidget* owner, QPrinter& printer) = 0;

    // The plain message dialog: the application title as caption, one OK button, no icon.
    void showMessage(QWidget* owner, const QString& text);
    // A failure the user must know of: the application title as caption, one OK button,
    // the warning icon.
    void showWarning(QWidget* owner, const QString& text);
    // A Yes/No question owned by `owner`; true for Yes.
    bool askYesNo(QWidget* owner, const QString& text, const QString& caption,
                  MsgIcon icon = MsgIcon::None);
};

// The real dialogs of the desktop: QMessageBox, QFileDialog, QPrintDialog.
class QtDialogs final : public Dialogs {
public:
    MsgResult messageBox(QWidget* owner, const QString& text, const QString& caption,
                         MsgButtons buttons, MsgIcon icon) override;
    bool openFileName(QWidget* owner, const QString& initialName, QString& chosen) override;
    bool saveFileName(QWidget* owner, QString& chosen) override;
    bool printerSetup(QWidget* owner, QPrinter& printer) override;
};

} // namespace platform
