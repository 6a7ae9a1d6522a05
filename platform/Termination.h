#pragma once

class QWidget;

namespace platform {

// SIGTERM, SIGINT and SIGHUP ask `window` to close, exactly as its close box does, so
// that a session ending or a script stopping the program still offers to save.
void closeOnTerminationSignals(QWidget* window);

} // namespace platform
