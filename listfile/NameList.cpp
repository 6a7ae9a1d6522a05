#include "listfile/NameList.h"
#include "platform/Text.h"

#include "listfile/TextEncoding.h"
#include "platform/Locale.h"

#include <QFile>
#include <QSaveFile>

std::pair<std::size_t, bool> NameList::find(const QString& name) const
{
    const platform::Locale& loc = platform::Locale::current();
    std::size_t lo = 0;
    std::size_t hi = keys_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int c = loc.compareNoCase(keys_[mid], name);
        if (c < 0)
            lo = mid + 1;
        else if (c > 0)
            hi = mid;
        else
            return {mid, true};
    }
    return {lo, false};
}

bool NameList::add(const std::string& name)
{
    if (known_.count(name))
        return false;
    const QString key = toQString(name);
    const auto [pos, found] = find(key);
    known_.insert(name);
    if (found)
        return false;
    names_.insert(names_.begin() + static_cast<std::ptrdiff_t>(pos), name);
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(pos), key);
    return true;
}

int NameList::indexOf(const std::string& name) const
{
    const auto [pos, found] = find(toQString(name));
    return found ? static_cast<int>(pos) : -1;
}

void NameList::clear()
{
    names_.clear();
    keys_.clear();
    known_.clear();
}

void NameList::addLines(const std::string& text)
{
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        std::size_t end = start;
        while (end < n && text[end] != '\r' && text[end] != '\n')
            ++end;
        add(text.substr(start, end - start));
        if (end < n && text[end] == '\r' && end + 1 < n && text[end + 1] == '\n')
            start = end + 2;
        else
            start = end + 1;
    }
}

std::string NameList::toFileText() const
{
    std::string out;
    for (const std::string& name : names_) {
        out += name;
        out += "\r\n";
    }
    return out;
}

QString loadNameFile(const QString& path, NameList& list)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    list.addLines(decodeFileText(bytes.toStdString()));
    return {};
}

QString saveNameFile(const QString& path, const NameList& list)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const std::string text = list.toFileText();
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
