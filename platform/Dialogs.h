#pragma once
// The dialog seam: every question, message, file dialog and printer setup of the program
// goes through one Dialogs object owned by the application and handed to the windows.
// The program uses QtDialogs; tests install a scripted implementation.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;
class QPrinter;

namespace platform {

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Question, Information, Warning, Error };
enum class MsgResult { Ok, Yes, No, Cancel };

// The single filter of every open and save dialog.
inline constexpr const char* kXmlFilter = QT_TRANSLATE_NOOP("platform::Dialogs", "XML Files (*.xml)");

// An item that the window and the file on disk changed differently, as a save that merges
// them shows it: its name and each side's version, described (or "(deleted)").
struct MergeConflict {
    QString item;
    QString mine;   // the window's version
    QString theirs; // the file's version
};
// What to keep of a conflict. Keeping both loses nothing, so it is where every choice starts.
enum class MergeChoice { KeepBoth, KeepMine, KeepTheirs };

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

    // The print dialog: a printer or a PDF file, paper and orientation, which pages, how many
    // copies, collated or not, in which order; "Selection" too when `offerSelection`. The
    // choices are left on `printer`. Returns false when cancelled.
    virtual bool printDialog(QWidget* owner, QPrinter& printer, bool offerSelection) = 0;

    // The print preview of what `paint` draws on `printer` (again whenever the user changes
    // the orientation or paper there). Its Print button calls `print` with the preview as
    // owner, which returns true when printing went ahead; the preview then closes.
    virtual void printPreview(QWidget* owner, QPrinter& printer, const std::function<void(QPrinter&)>& paint,
                              const std::function<bool(QWidget*)>& print) = 0;

    // Asks, for each item of `conflicts`, which version a save of the list `listName` keeps.
    // One choice per conflict, in order; none when cancelled (the save does not happen).
    virtual std::optional<std::vector<MergeChoice>> resolveMergeConflicts(
        QWidget* owner, const QString& listName, const std::vector<MergeConflict>& conflicts) = 0;

    // The plain message dialog: the application title as caption, one OK button, no icon.
    void showMessage(QWidget* owner, const QString& text);
    // A failure the user must know of: the application title as caption, one OK button,
    // the warning icon.
    void showWarning(QWidget* owner, const QString& text);
    // A Yes/No question owned by `owner`; true for Yes.
    bool askYesNo(QWidget* owner, const QString& text, const QString& caption,
                  MsgIcon icon = MsgIcon::None);
    // "`name` already exists.  Overwrite it now?", as Save As and Print to a file ask it.
    bool askOverwrite(QWidget* owner, const QString& name);
};

// The real dialogs of the desktop: QMessageBox, QFileDialog, QPrintDialog,
// QPrintPreviewDialog.
class QtDialogs final : public Dialogs {
public:
    MsgResult messageBox(QWidget* owner, const QString& text, const QString& caption,
                         MsgButtons buttons, MsgIcon icon) override;
    bool openFileName(QWidget* owner, const QString& initialName, QString& chosen) override;
    bool saveFileName(QWidget* owner, QString& chosen) override;
    bool printDialog(QWidget* owner, QPrinter& printer, bool offerSelection) override;
    void printPreview(QWidget* owner, QPrinter& printer, const std::function<void(QPrinter&)>& paint,
                      const std::function<bool(QWidget*)>& print) override;
    std::optional<std::vector<MergeChoice>> resolveMergeConflicts(
        QWidget* owner, const QString& listName, const std::vector<MergeConflict>& conflicts) override;
};

} // namespace platform
