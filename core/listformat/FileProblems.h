#pragma once
// The status texts for the program's small files, the name files and the settings file,
// when one exists but is not read or not written: the file's name, what is wrong with it and
// what was not done ("Stores.txt: not a regular file; not written"). QtCore only.

#include <QString>

#include <cstdint>

// What was not done with the file.
enum class Undone { NotRead, NotWritten };

// A pipe, a device or a folder in the file's place ("is a folder, not a file" for a folder).
QString notRegularText(const QString& path, Undone undone);
// A link that another user planted on the way; `path` is the link.
QString plantedLinkText(const QString& path, Undone undone);
// Larger than `maxBytes` (a whole number of megabytes).
QString tooLargeText(const QString& path, std::int64_t maxBytes, Undone undone);
// The file could not be read, for the system's `reason`.
QString unreadableText(const QString& path, const QString& reason, Undone undone);
// Writing the file failed, for the system's `reason`.
QString writeFailedText(const QString& path, const QString& reason);
