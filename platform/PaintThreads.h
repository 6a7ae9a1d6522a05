#pragma once
// Qt's raster painting hands the parts of a large fill, an image conversion or a smooth
// scaling to its global thread pool and waits for them. The pool makes its threads when
// it first needs them; one that cannot start then (the user's process limit reached, no
// address space left for its stack) takes its part with it, and the window waits for
// ever. So the pool's threads are started once, before any window, and kept for the life
// of the program: painting never needs a new thread after that.

#include <QString>

namespace platform {

// Starts and keeps the painting threads for the application object that exists now (a
// second call for the same object does nothing). False, with the reason in words in
// `failure`, when the system would not start them: the program cannot paint then.
bool startPaintingThreads(QString* failure = nullptr);

} // namespace platform
