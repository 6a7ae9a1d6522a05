#pragma once
// Files are written in UTF-8. A file that is not valid UTF-8 was made on Windows and is
// read as Windows-1252, so old lists and name files still open with their letters intact.

#include <string>
#include <string_view>

bool isValidUtf8(std::string_view bytes);
// Converts Windows-1252 bytes to UTF-8 (bytes without a character map to U+FFFD).
std::string windows1252ToUtf8(std::string_view bytes);
// The bytes as UTF-8 text: unchanged when valid UTF-8, else read as Windows-1252.
std::string decodeFileText(std::string bytes);
