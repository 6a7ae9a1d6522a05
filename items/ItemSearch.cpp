/*
 * Finds rows by a prefix of the item cell, ignoring case, through a cache of upper-cased keys
 * built on the first search. While valid_ is set, keys_[r] belongs to model row r: the signal
 * handlers patch the affected keys, or drop the whole cache when rows may have been renumbered.
 * While it is unset, edits, insertions and removals are ignored, since the next search rebuilds
 * every key.
 */
#include "items/ItemSearch.h"

#include "items/ItemModel.h"
#include "platform/Locale.h"

ItemSearchIndex::ItemSearchIndex(const ItemModel* model, QObject* parent) : QObject(parent), model_(model)
{
    connect(model, &ItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                if (!valid_)
                    return;
                if (from.column() > ItemModel::ColItem || to.column() < ItemModel::ColItem)
                    return;
                // An empty role list means that any role may have changed, so it counts as a text
                // change.
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
                    return;
                for (int r = from.row(); r <= to.row(); ++r)
                    keys_[static_cast<std::size_t>(r)] = keyOf(r);
            });
    connect(model, &ItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (!valid_)
            return;
        std::vector<QString> added;
        for (int r = first; r <= last; ++r)
            added.push_back(keyOf(r));
        // A single insertion shifts the later keys only once.
        keys_.insert(keys_.begin() + first, added.begin(), added.end());
    });
    connect(model, &ItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        // last is inclusive but erase takes a half-open range, hence the + 1.
        if (valid_)
            keys_.erase(keys_.begin() + first, keys_.begin() + last + 1);
    });
    connect(model, &ItemModel::modelReset, this, &ItemSearchIndex::invalidate);
    connect(model, &ItemModel::layoutChanged, this, &ItemSearchIndex::invalidate);
    connect(model, &ItemModel::rowsMoved, this, &ItemSearchIndex::invalidate);
}

void ItemSearchIndex::invalidate()
{
    valid_ = false;
    keys_.clear();
    // clear alone keeps the capacity; this asks for the memory back too.
    keys_.shrink_to_fit();
}

QString ItemSearchIndex::keyOf(int row) const
{
    const std::string_view item = model_->row(row).cell(CellItem);
    return platform::Locale::current().toUpper(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
}

void ItemSearchIndex::ensureBuilt()
{
    if (valid_)
        return;
    keys_.clear();
    keys_.reserve(static_cast<std::size_t>(model_->size()));
    for (int r = 0; r < model_->size(); ++r)
        keys_.push_back(keyOf(r));
    valid_ = true;
}

int ItemSearchIndex::find(const QString& text)
{
    if (text.isEmpty())
        return -1;
    // The same upper-casing as in keyOf, without which the prefix test would depend on case.
    const QString t = platform::Locale::current().toUpper(text);
    ensureBuilt();
    for (std::size_t r = 0; r < keys_.size(); ++r) {
        if (keys_[r].startsWith(t))
            return static_cast<int>(r);
    }
    return -1;
}
