#pragma once
// Files are written in UTF-8. Reading decodes sequence by sequence: every valid UTF-8
// sequence stays as it is, and only a byte that is part of no valid sequence is read as
// Windows-1252, so lists made on Windows open with their letters intact and one stray
// byte in a UTF-8 file garbles nothing else. A file that begins with a UTF-16 byte-order
// mark (as Windows editors write "Unicode" text) is read as UTF-16 of that byte order.

#include <string>
#include <string_view>

bool isValidUtf8(std::string_view bytes);
// Converts Windows-1252 bytes to UTF-8. The five bytes Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become U+0081 and so on, so every byte maps to a character.
std::string windows1252ToUtf8(std::string_view bytes);
// UTF-16 (little- or big-endian, after its byte-order mark) as UTF-8. A surrogate without
// its partner, and an odd last byte, become U+FFFD.
std::string utf16ToUtf8(std::string_view units, bool bigEndian);
// The bytes as UTF-8 text, without byte-order marks at the start: UTF-16 when a UTF-16 byte-order mark
// opens them, otherwise valid UTF-8 sequences kept and every other byte read as
// Windows-1252. Works in the buffer it is given: valid UTF-8 (the common case) is returned
// as it came, without a copy.
std::string decodeFileText(std::string bytes);
