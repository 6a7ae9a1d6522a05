#pragma once
// Dialogs for benchmarks that drive the main window: every question is answered No and
// every file dialog cancelled, so that nothing waits for a person.

#include "platform/Dialogs.h"

class SilentDialogs final : public platform::Dialogs {
public:
    platform::MsgResult messageBox(QWidget*, const QString&, const QString&, platform::MsgButtons buttons,
                                   platform::MsgIcon) override
    {
        return buttons == platform::MsgButtons::Ok ? platform::MsgResult::Ok : platform::MsgResult::No;
    }
    bool openFileName(QWidget*, const QString&, QString&) override { return false; }
    bool saveFileName(QWidget*, QString&) override { return false; }
    bool printDialog(QWidget*, QPrinter&, bool) override { return false; }
    void printPreview(QWidget*, QPrinter&, const std::function<void(QPrinter&)>&,
                      const std::function<bool(QWidget*)>&) override
    {
    }
    std::optional<std::vector<platform::MergeChoice>> resolveMergeConflicts(
        QWidget*, const QString&, const std::vector<platform::MergeConflict>&) override
    {
        return std::nullopt;
    }
};
