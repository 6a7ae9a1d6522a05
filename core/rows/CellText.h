#pragma once
// What a cell may hold: exactly what a list file keeps. The file's reader drops line breaks
// and tabs, and XML allows no other character below U+0020, nor U+FFFE and U+FFFF. So a
// line break (CR, LF or CR LF) or a tab becomes one space and the rest of those characters
// are dropped: in the boxes as the user types or pastes, and by the writer for any text
// that holds them all the same. Texts are UTF-8; everything else is kept as it is.

#include <string>
#include <string_view>

// True when the text holds nothing that CleanCellText would change.
bool IsCleanCellText(std::string_view text);
std::string CleanCellText(std::string_view text);
