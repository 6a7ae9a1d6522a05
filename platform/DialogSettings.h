#pragma once
// The program keeps no settings but its recent lists. Qt's file dialogs would keep theirs
// for the user (the last folder, the history): a file dialog reads them when it is made and
// writes them when it goes. While this lives they read nothing and what they write is kept
// nowhere: on Linux their settings file is sent to a folder that cannot exist; on Windows,
// where Qt keeps them in the registry beside other programs', theirs are set aside and put
// back as they were. Made before a file dialog, and kept until it is gone. QtCore only.

#include <memory>

namespace platform {

class NoDialogSettings {
public:
    NoDialogSettings();
    ~NoDialogSettings();
    NoDialogSettings(const NoDialogSettings&) = delete;
    NoDialogSettings& operator=(const NoDialogSettings&) = delete;

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

} // namespace platform
