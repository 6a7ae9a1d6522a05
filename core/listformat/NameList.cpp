#include "core/listformat/NameList.h"
#include "platform/Text.h"

#include "platform/Locale.h"

#include <algorithm>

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
    QString key = toQString(name);
    const auto [pos, found] = find(key);
    if (!found) {
        // Everything that can fail comes before the list changes: the two vectors always
        // stay alike.
        std::string copy = name;
        // Room grows by half again, not by one: room for exactly one more made every add
        // copy the whole list.
        const auto roomFor = [](auto& v) {
            if (v.size() == v.capacity())
                v.reserve(std::max<std::size_t>(16, v.capacity() + v.capacity() / 2));
        };
        roomFor(names_);
        roomFor(keys_);
        names_.insert(names_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(copy));
        keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(key));
    }
    // Known only once the list holds it (a text missing from here is merely looked up).
    known_.insert(name);
    return !found;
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

void NameList::Batch::add(const std::string& name)
{
    // Texts seen before (a store repeated on many rows) cost one hash look-up.
    if (list_.known_.count(name))
        return;
    fresh_.push_back(name);
    list_.known_.insert(fresh_.back());
}

void NameList::Batch::forget() noexcept
{
    // A text may be known only when the list holds its name: each one collected here is
    // forgotten again (one that did reach the list is then merely looked up the next time).
    for (const std::string& name : fresh_)
        list_.known_.erase(name);
    fresh_.clear();
}

void NameList::Batch::finish()
{
    if (fresh_.empty())
        return;
    try {
        merge();
    } catch (...) {
        forget();
        throw;
    }
    fresh_.clear();
}

void NameList::Batch::merge()
{
    std::vector<std::string>& fresh = fresh_;
    std::vector<std::string>& names = list_.names_;
    std::vector<QString>& keys = list_.keys_;
    // A few names go to their places one by one; that costs less than a merge. Each one
    // that is added leaves the list whole, whatever fails after it.
    if (fresh.size() * 16 < names.size()) {
        names.reserve(names.size() + fresh.size());
        keys.reserve(keys.size() + fresh.size());
        for (std::string& name : fresh) {
            QString key = toQString(name);
            const auto [pos, found] = list_.find(key);
            if (!found) {
                names.insert(names.begin() + static_cast<std::ptrdiff_t>(pos), std::move(name));
                keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(pos), std::move(key));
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
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return loc.compareNoCase(freshKeys[a], freshKeys[b]) < 0;
    });

    // Every comparison is made while planning the merged order; the list is then rebuilt
    // by moves alone, which cannot fail, so it is never left half merged.
    struct Source {
        bool fresh;
        std::size_t index;
    };
    std::vector<Source> plan;
    plan.reserve(names.size() + fresh.size());
    std::size_t old = 0;
    const QString* lastFresh = nullptr;
    for (const std::size_t i : order) {
        const QString& key = freshKeys[i];
        if (lastFresh && loc.compareNoCase(*lastFresh, key) == 0)
            continue; // a later form of a name just taken
        lastFresh = &key;
        int c = -1;
        while (old < names.size() && (c = loc.compareNoCase(keys[old], key)) < 0)
            plan.push_back({false, old++});
        if (old < names.size() && c == 0)
            continue; // the form already in the list stays
        plan.push_back({true, i});
    }
    for (; old < names.size(); ++old)
        plan.push_back({false, old});
    std::vector<std::string> mergedNames;
    std::vector<QString> mergedKeys;
    mergedNames.reserve(plan.size());
    mergedKeys.reserve(plan.size());
    for (const Source& from : plan) {
        if (from.fresh) {
            mergedNames.push_back(std::move(fresh[from.index]));
            mergedKeys.push_back(std::move(freshKeys[from.index]));
        } else {
            mergedNames.push_back(std::move(names[from.index]));
            mergedKeys.push_back(std::move(keys[from.index]));
        }
    }
    names.swap(mergedNames);
    keys.swap(mergedKeys);
}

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
        if (end < n && text[end] == '\r' && end + 1 < n && text[end + 1] == '\n')
            start = end + 2;
        else
            start = end + 1;
    }
    batch.finish();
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
