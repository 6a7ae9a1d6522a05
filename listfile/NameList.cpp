/*
 * Keeps names sorted and free of case-insensitive duplicates, and loads and saves them as text
 * files. names_ and keys_ are parallel vectors in the locale's order, so every insertion or merge
 * must change both alike; known_ also holds spellings that were turned away as equal to a listed
 * name. Single names go in through a binary search, many through a Batch that collects first and
 * merges in finish(). Loading decodes the file's bytes and feeds the lines to such a batch; saving
 * writes toFileText() through a QSaveFile.
 */
#include "listfile/NameList.h"
#include "platform/Text.h"

#include "listfile/TextEncoding.h"
#include "platform/FileAccess.h"
#include "platform/Locale.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

// Binary search over [lo, hi). Without a match, lo ends at the first greater key, which is the
// insertion place: for "pear" in apple, milk, tea, mid 1 moves lo to 2, mid 2 moves hi to 2, and
// the result is {2, false}.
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
    // Remembered even when an equal name is found: after "Milk", the first "MILK" costs a search,
    // the next one is settled by the hash look-up above.
    known_.insert(name);
    if (found)
        return false;
    names_.insert(names_.begin() + static_cast<std::ptrdiff_t>(pos), name);
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(pos), key);
    return true;
}

int NameList::indexOf(const std::string& name) const
{
    // known_ cannot answer this, as it holds no positions and lacks spellings not yet offered.
    const auto [pos, found] = find(toQString(name));
    return found ? static_cast<int>(pos) : -1;
}

void NameList::clear()
{
    names_.clear();
    keys_.clear();
    // Without this, add() would refuse the names just removed.
    known_.clear();
}

// The text enters known_ at once but the list only at finish(); in between, NameList::add() would
// refuse it although it is not listed yet.
void NameList::Batch::add(const std::string& name)
{
    // Texts seen before (a store repeated on many rows) cost one hash look-up.
    if (list_.known_.insert(name).second)
        fresh_.push_back(name);
}

void NameList::Batch::finish()
{
    if (fresh_.empty())
        return;
    std::vector<std::string> fresh = std::move(fresh_);
    // A moved-from vector has no guaranteed content; clearing it lets the batch be used again and
    // makes a second finish(), such as the destructor's, do nothing.
    fresh_.clear();
    std::vector<std::string>& names = list_.names_;
    std::vector<QString>& keys = list_.keys_;
    // A few names go to their places one by one; that costs less than a merge.
    if (fresh.size() * 16 < names.size()) {
        // With 1000 names listed, up to 62 new ones come this way (62 * 16 = 992) and 63 are
        // merged. An empty list always takes the merge.
        for (const std::string& name : fresh) {
            const QString key = toQString(name);
            const auto [pos, found] = list_.find(key);
            if (!found) {
                names.insert(names.begin() + static_cast<std::ptrdiff_t>(pos), name);
                keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(pos), key);
            }
        }
        return;
    }
    const platform::Locale& loc = platform::Locale::current();
    std::vector<QString> freshKeys;
    freshKeys.reserve(fresh.size());
    for (const std::string& name : fresh)
        freshKeys.push_back(toQString(name));
    // A stable sort keeps equal names in the order they came, so the first form of each
    // comes first and is the one kept, as add() would keep it.
    std::vector<std::size_t> order(fresh.size());
    // Positions are sorted instead of the texts, so one order serves both fresh and freshKeys.
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return loc.compareNoCase(freshKeys[a], freshKeys[b]) < 0;
    });

    std::vector<std::string> mergedNames;
    std::vector<QString> mergedKeys;
    mergedNames.reserve(names.size() + fresh.size());
    mergedKeys.reserve(names.size() + fresh.size());
    std::size_t old = 0;
    const QString* lastFresh = nullptr;
    // Merges two sorted runs. With apple, tea listed and milk, TEA new: apple moves over, milk
    // follows, TEA meets its equal tea and is dropped, and the loop below moves tea.
    for (const std::size_t i : order) {
        const QString& key = freshKeys[i];
        if (lastFresh && loc.compareNoCase(*lastFresh, key) == 0)
            continue; // a later form of a name just taken
        lastFresh = &key;
        int c = -1;
        while (old < names.size() && (c = loc.compareNoCase(keys[old], key)) < 0) {
            mergedNames.push_back(std::move(names[old]));
            mergedKeys.push_back(std::move(keys[old]));
            ++old;
        }
        // `old` is not advanced here; the listed name moves over with a later key or in the final
        // loop.
        if (old < names.size() && c == 0)
            continue; // the form already in the list stays
        mergedNames.push_back(std::move(fresh[i]));
        // Copied, not moved: lastFresh still points at this key and the next round compares with
        // it.
        mergedKeys.push_back(key);
    }
    for (; old < names.size(); ++old) {
        mergedNames.push_back(std::move(names[old]));
        mergedKeys.push_back(std::move(keys[old]));
    }
    names = std::move(mergedNames);
    keys = std::move(mergedKeys);
}

// An empty line adds an empty name, so "a\r\n\r\nb" gives "a", "" and "b". A break at the very end
// adds nothing more. The names reach the list when the batch is destroyed on return.
void NameList::addLines(const std::string& text)
{
    Batch batch(*this);
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        std::size_t end = start;
        while (end < n && text[end] != '\r' && text[end] != '\n')
            ++end;
        batch.add(text.substr(start, end - start));
        // CR LF must count as one break, or every such line would add an empty name.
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

namespace {
// The name a message shows: the file as the user knows it, without a leading "./".
QString shownName(const QString& path)
{
    return path.startsWith(QLatin1String("./")) ? path.mid(2) : path;
}

QString problem(const QString& path, const QString& reason)
{
    // The file's name, then what is wrong with it.
    return QCoreApplication::translate("NameList", "%1: %2").arg(shownName(path), reason);
}
} // namespace

// Adds to what the list already holds; on every path that does not read the file, the list stays
// as it was.
QString loadNameFile(const QString& path, NameList& list)
{
    std::string bytes;
    const platform::FileRead read = platform::readRegularFile(path, kMaxNameFileBytes, bytes);
    switch (read.status) {
    case platform::FileRead::Ok:
        break;
    case platform::FileRead::Missing:
        return {};
    case platform::FileRead::NotRegular:
        return problem(path, platform::kindOf(path) == platform::FileKind::Directory
                                 ? QCoreApplication::translate("NameList", "is a folder, not a file; not read")
                                 : QCoreApplication::translate("NameList", "not a regular file; not read"));
    case platform::FileRead::TooLarge:
        return problem(path,
                       QCoreApplication::translate("NameList", "larger than %1 MB; not read").arg(kMaxNameFileBytes / (1024 * 1024)));
    case platform::FileRead::Failed:
        return problem(path, read.reason);
    }
    list.addLines(decodeFileText(std::move(bytes)));
    return {};
}

QString saveNameFile(const QString& path, const NameList& list)
{
    // Only a file is replaced: never a folder, a pipe or a device.
    const platform::FileKind kind = platform::kindOf(path);
    if (kind == platform::FileKind::Directory)
        return problem(path, QCoreApplication::translate("NameList", "is a folder, not a file; not written"));
    if (kind == platform::FileKind::Other)
        return problem(path, QCoreApplication::translate("NameList", "not a regular file; not written"));
    // The text goes to a temporary file that replaces the target in commit(); the fallback allows
    // writing in place where no temporary file can be created.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return problem(path, file.errorString());
    const std::string text = list.toFileText();
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.flush()) {
        // Taken before cancelWriting(), which sets an error text of its own.
        const QString error = file.errorString();
        file.cancelWriting();
        return problem(path, error);
    }
    if (!file.commit())
        return problem(path, file.errorString());
    return {};
}
