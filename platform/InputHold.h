#pragma once
// Keys that reach the program while long work runs wait until it has ended (see
// EventPump.h). The long work's pumping holds back only the window system's own input
// queue: a key event that arrives as a posted event (the accessibility bridge posts every
// key again once the screen reader has seen it; input tools and test drivers post theirs)
// or that is delivered at once would otherwise start a command halfway through the work,
// such as a save of the rows before the sort that is running has put them in order, or a
// change of a row that the sort's thread is reading.

namespace platform {

// Installs the hold on the application (once; later calls do nothing). While long work
// runs, key presses and releases are taken out of the way, with no shortcut triggered by
// them, and are posted again, in the order they came, once it has ended. While a modal
// dialog or a popup is open, keys come as usual: a question must never go deaf, and the
// window below takes no keys then anyway.
void holdKeysDuringLongWork();

} // namespace platform
