#pragma once

class QWidget;

namespace platform {

// SIGTERM, SIGINT and SIGHUP ask `window` to close, exactly as its close box does, so
// that a session ending or a script stopping the program still offers to save. On Windows
// the end of the session asks the same question (TerminationWindows.h), and a console's
// Ctrl+C, Ctrl+Break and close ask the window to close as SIGINT does.
void closeOnTerminationSignals(QWidget* window);

} // namespace platform
