#pragma once

namespace platform {

// The system beep. Every beep is counted so that tests can tell how many sounded.
void Beep();
int beepCount();

} // namespace platform
