#include "platform/IniText.h"

#include <QString>

namespace platform {
namespace {

constexpr QByteArrayView kByteOrderMark = "\xef\xbb\xbf";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

struct Scan {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1;
    bool openQuote = false;
};

// The next line from `pos`, as QSettings reads one: a ';' at its start makes the rest of
// the physical line a comment, one after it (outside quotes) ends the line; a line break
// ends it except inside quotes or after a backslash. False at the end of the text.
bool nextLine(QByteArrayView text, qsizetype& pos, Scan& line)
{
    const qsizetype n = text.size();
    qsizetype start = pos;
    while (start < n && isSpace(text[start]))
        ++start;
    qsizetype equals = -1;
    bool inQuotes = false;
    qsizetype i = start;
    while (i < n) {
        const char c = text[i++];
        if (c == '=') {
            if (!inQuotes && equals < 0)
                equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < n) {
                const char escaped = text[i++];
                if (i < n && ((escaped == '\n' && text[i] == '\r') || (escaped == '\r' && text[i] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < n && text[i] != '\n' && text[i] != '\r')
                    ++i;
                while (i < n && isSpace(text[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line = {start, i, equals, inQuotes};
    return i > start;
}

// Just past the line break at `pos`, if one is there.
qsizetype pastLineBreak(QByteArrayView text, qsizetype pos)
{
    if (text.sliced(pos).startsWith("\r\n"))
        return pos + 2;
    return pos < text.size() && (text[pos] == '\n' || text[pos] == '\r') ? pos + 1 : pos;
}

// One item as QSettings turns the text it read into a value: "@@" stands for a leading
// '@', "@Invalid()" for no value (false), and the other '@' forms it writes for a text
// hold the text in brackets.
bool itemValue(QString& item)
{
    if (!item.startsWith(QLatin1Char('@')))
        return true;
    if (item.endsWith(QLatin1Char(')'))) {
        if (item == QLatin1String("@Invalid()"))
            return false;
        for (const QLatin1String form : {QLatin1String("@String("), QLatin1String("@ByteArray(")})
            if (item.startsWith(form)) {
                item = item.mid(form.size()).chopped(1);
                return true;
            }
    }
    if (item.startsWith(QLatin1String("@@")))
        item.remove(0, 1);
    return true;
}

void appendEscaped(const QString& name, QByteArray& out)
{
    // A text that begins with '@' would be taken for one of QSettings' own forms.
    const QString item = name.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + name : name;
    const qsizetype begin = out.size();
    bool quoted = false;
    // After a \x escape a hex digit would be read as part of it, so it is escaped too.
    bool escapeHexDigit = false;
    for (qsizetype i = 0; i < item.size(); ++i) {
        const char16_t c = item[i].unicode();
        if (c == ';' || c == ',' || c == '=')
            quoted = true;
        if (escapeHexDigit && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case '\0':
            out += "\\0";
            escapeHexDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1F) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeHexDigit = true;
            } else if (c < 0x80) {
                out += char(c);
            } else {
                // A run of other characters as UTF-8, surrogate pairs kept together.
                qsizetype j = i + 1;
                while (j < item.size() && item[j].unicode() >= 0x80)
                    ++j;
                out += QStringView(item).sliced(i, j - i).toUtf8();
                i = j - 1;
            }
        }
    }
    if (quoted || (out.size() > begin && (out[begin] == ' ' || out.back() == ' '))) {
        out.insert(begin, '"');
        out += '"';
    }
}

} // namespace

bool IniText::parse(QByteArray text)
{
    text_ = std::move(text);
    headers_.clear();
    entries_.clear();
    const QByteArrayView view(text_);
    qsizetype pos = view.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    QByteArray section;
    Scan scan;
    while (nextLine(view, pos, scan)) {
        if (scan.openQuote)
            return false;
        const Line line{scan.start, scan.end, scan.equals};
        const QByteArrayView content = view.sliced(line.start, line.end - line.start);
        if (content.startsWith('[')) {
            const qsizetype close = content.indexOf(']');
            if (close < 0)
                return false;
            section = content.sliced(1, close - 1).trimmed().toByteArray();
            headers_.push_back({section, line});
        } else if (line.equals < 0) {
            return false;
        } else {
            entries_.push_back(
                {section, view.sliced(line.start, line.equals - line.start).trimmed().toByteArray(), line});
        }
    }
    return true;
}

QStringList IniText::stringList(QByteArrayView section, QByteArrayView key) const
{
    for (auto it = entries_.crbegin(); it != entries_.crend(); ++it)
        if (it->section == section && it->key == key)
            return readList(
                QByteArrayView(text_).sliced(it->line.equals + 1, it->line.end - it->line.equals - 1));
    return {};
}

QByteArray IniText::withStringList(QByteArrayView section, QByteArrayView key, const QStringList& list) const
{
    const QByteArray line = list.isEmpty() ? QByteArray() : key.toByteArray() + '=' + listValue(list);
    // Every line of the key goes; the new one takes the place of the first.
    QByteArray out;
    qsizetype copied = 0;
    bool placed = list.isEmpty();
    for (const Entry& entry : entries_) {
        if (entry.section != section || entry.key != key)
            continue;
        out += QByteArrayView(text_).sliced(copied, entry.line.start - copied);
        if (!placed) {
            // Blanks before a comment on the same line stay.
            qsizetype end = entry.line.end;
            while (end > entry.line.equals + 1 && isBlank(text_[end - 1]))
                --end;
            out += line;
            placed = true;
            copied = end;
        } else {
            copied = pastLineBreak(text_, entry.line.end);
        }
    }
    out += QByteArrayView(text_).sliced(copied);
    if (placed)
        return out;
    // A new line goes just below the section's header, or into a new section at the end.
    for (const Header& header : headers_) {
        if (header.name != section)
            continue;
        qsizetype at = header.line.end;
        while (at < out.size() && out[at] != '\n' && out[at] != '\r')
            ++at;
        const bool lastLine = at == out.size();
        at = pastLineBreak(out, at);
        return out.insert(at, (lastLine ? "\n" : "") + line + '\n');
    }
    if (!out.isEmpty() && QByteArrayView(out) != kByteOrderMark) {
        if (!out.endsWith('\n') && !out.endsWith('\r'))
            out += '\n';
        out += '\n';
    }
    return out + '[' + section.toByteArray() + "]\n" + line + '\n';
}

QByteArray IniText::listValue(const QStringList& list)
{
    QByteArray out;
    for (const QString& item : list) {
        if (!out.isEmpty())
            out += ", ";
        appendEscaped(item, out);
    }
    return out;
}

QStringList IniText::readList(QByteArrayView text)
{
    // As QSettings reads a value: blanks around an item that is not quoted are dropped,
    // quotes keep commas and blanks, a backslash starts an escape (\n, \x41, \101, ...) or
    // joins the next line; an unknown escape is dropped.
    QStringList items;
    QString item;
    bool inQuotes = false;
    bool quoted = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    qsizetype kept = 0; // the blanks before this are part of the item
    const auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
        kept = item.size();
    };
    const auto chopBlanks = [&] {
        if (quoted)
            return;
        qsizetype end = item.size();
        while (end > kept && (item[end - 1] == u' ' || item[end - 1] == u'\t'))
            --end;
        item.truncate(end);
    };
    skipBlanks();
    bool atEnd = false; // an escape cut short by the end keeps the blanks before it
    while (i < n) {
        const char c = text[i];
        if (c == '\\') {
            if (++i >= n) {
                atEnd = true;
                break;
            }
            const char e = text[i++];
            static constexpr char kSimple[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                                  {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                                  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool simple = false;
            for (const auto& code : kSimple)
                if (e == code[0]) {
                    item += QLatin1Char(code[1]);
                    simple = true;
                }
            if (!simple && (e == 'x' || (e >= '0' && e <= '7'))) {
                const bool hex = e == 'x';
                if (hex && i >= n) {
                    atEnd = true;
                    break;
                }
                const auto isDigit = [hex](char d) {
                    return hex ? isHexDigit(char16_t(d)) : d >= '0' && d <= '7';
                };
                // "\x" without a digit is dropped; the value is cut to 16 bits, as QSettings cuts it.
                if (!hex || isDigit(text[i])) {
                    char32_t value = hex ? 0 : char32_t(e - '0');
                    for (; i < n && isDigit(text[i]); ++i)
                        value = value * (hex ? 16 : 8) + char32_t(hexValue(text[i]));
                    item += QChar(char16_t(value));
                }
            } else if (!simple && (e == '\n' || e == '\r')) {
                if (i < n && (text[i] == '\n' || text[i] == '\r') && text[i] != e)
                    ++i;
            }
            kept = item.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            chopBlanks();
            items << item;
            item.clear();
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            qsizetype j = i + 1;
            while (j < n && text[j] != '\\' && text[j] != '"' && text[j] != ',')
                ++j;
            item += QString::fromUtf8(text.sliced(i, j - i));
            i = j;
        }
    }
    if (!atEnd)
        chopBlanks();
    // Without a comma the whole text is one item, as QSettings reads a single text.
    items << item;
    QStringList out;
    for (QString& value : items)
        if (itemValue(value))
            out << value;
    return out;
}

} // namespace platform
