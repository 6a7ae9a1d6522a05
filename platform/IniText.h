#pragma once
// The text of a settings file in the INI form that Qt's QSettings reads and writes
// (IniFormat, Qt 6), for one string-list key. The program reads and writes its settings file
// itself, with the rules its other files follow, so it does what QSettings would: lines,
// sections and keys found as QSettings finds them, and the value of a string list escaped and
// quoted as QSettings escapes and quotes it, so that either reads what the other wrote.
// QtCore only.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <vector>

namespace platform {

class IniText {
public:
    // Takes `text` in. False when QSettings would find a format error in it (a section
    // header without its ']', a line that is neither a comment nor key=value) or it ends
    // inside quotes: such a text is not taken for a settings file.
    bool parse(QByteArray text);

    // The string list stored under `key` in `section`: the last such line, as QSettings
    // reads it. Empty when there is none.
    QStringList stringList(QByteArrayView section, QByteArrayView key) const;
    // The text with `key` of `section` set to `list`, or taken out when `list` is empty.
    // Every other line stays as it was.
    QByteArray withStringList(QByteArrayView section, QByteArrayView key, const QStringList& list) const;

    // The value text QSettings writes for a list that is not empty (items joined by ", ").
    static QByteArray listValue(const QStringList& list);
    // The list QSettings reads from a value text (one item when it holds no list).
    static QStringList readList(QByteArrayView value);

private:
    // A line as QSettings takes it: from `start` (blanks skipped) to `end`, which may hold
    // line breaks inside quotes or after a backslash.
    struct Line {
        qsizetype start = 0;
        qsizetype end = 0;
        qsizetype equals = -1; // the '=' that ends the key, or -1
    };
    struct Header {
        QByteArray name;
        Line line;
    };
    struct Entry {
        QByteArray section;
        QByteArray key;
        Line line;
    };

    QByteArray text_;
    std::vector<Header> headers_;
    std::vector<Entry> entries_;
};

} // namespace platform
