/*
 * Keeps upper-cased copies of the descriptions in one string, with a table from row to text, and
 * answers a prefix search by testing them in row order. The first search for a non-empty text
 * builds them; until then the model's signals are ignored. Afterwards an edit or insertion appends
 * new texts at the end and a sort rearranges the table alone, so row order and text order can
 * drift apart until repack joins them again. A reset or a row move discards everything, and the
 * next search rebuilds it.
 */
#include "core/rows/ItemSearch.h"

#include "core/rows/ItemModel.h"
#include "platform/Locale.h"
#include "platform/Text.h"

#include <algorithm>
#include <numeric>

namespace {
// Descriptions are upper-cased this many at a time, joined by line breaks: one call of the
// locale's case mapping instead of one per row. A line break stops every context the
// mapping looks at, so each comes out as it would alone.
constexpr int kBatch = 2048;
} // namespace

ItemSearchIndex::ItemSearchIndex(const ItemModel* model, QObject* parent) : QObject(parent), model_(model)
{
    connect(model, &ItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                if (!valid_)
                    return;
                if (from.column() > columnIndex(Column::Item) || to.column() < columnIndex(Column::Item))
                    return;
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
                    return;
                // An edited row gets a new text at the end; its old one stays behind, unused, and
                // is counted.
                for (int r = from.row(); r <= to.row(); ++r) {
                    slot_[static_cast<std::size_t>(r)] = prepare(r, r + 1);
                    ++replaced_;
                }
                // With 1,000 rows the limit is 1,524 unused texts. Letting them pile up first
                // spreads the cost of copying all texts over many edits.
                if (replaced_ > slot_.size() / 2 + 1024)
                    repack(slot_);
            });
    connect(model, &ItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (!valid_)
            return;
        // The new texts are numbered consecutively: three rows inserted when ten texts exist get
        // 10, 11 and 12.
        const std::uint32_t e = prepare(first, last + 1);
        std::vector<std::uint32_t> added(static_cast<std::size_t>(last - first + 1));
        std::iota(added.begin(), added.end(), e);
        slot_.insert(slot_.begin() + first, added.begin(), added.end());
    });
    connect(model, &ItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (!valid_)
            return;
        slot_.erase(slot_.begin() + first, slot_.begin() + last + 1);
        replaced_ += static_cast<std::size_t>(last - first + 1);
    });
    // The texts follow their rows through a sort; the next search lays them out in the new
    // order first, so that it reads them one after the other again.
    connect(model, &ItemModel::rowsReordered, this, [this](const std::vector<int>& order) {
        if (!valid_)
            return;
        std::vector<std::uint32_t> rows(order.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            rows[k] = slot_[static_cast<std::size_t>(order[k])];
        slot_ = std::move(rows);
        scattered_ = true;
    });
    connect(model, &ItemModel::modelReset, this, &ItemSearchIndex::invalidate);
    connect(model, &ItemModel::rowsMoved, this, &ItemSearchIndex::invalidate);
}

void ItemSearchIndex::invalidate()
{
    valid_ = false;
    text_ = QString();
    // Swapping with a temporary gives the memory back, which clear() would not.
    std::vector<std::uint32_t>().swap(begin_);
    std::vector<std::uint32_t>().swap(slot_);
    replaced_ = 0;
    scattered_ = false;
}

std::uint32_t ItemSearchIndex::prepare(int from, int to)
{
    // begin_ holds one entry more than there are texts, so that text e ends where e + 1 begins;
    // the leading 0 starts text 0.
    if (begin_.empty())
        begin_.push_back(0);
    const auto first = static_cast<std::uint32_t>(begin_.size() - 1);
    const platform::Locale& locale = platform::Locale::current();
    QString batch;
    auto flush = [&](int count) {
        // The batch's texts are separated by line breaks; the last one ends the batch.
        const QString upper = locale.toUpper(batch);
        qsizetype at = 0;
        for (int i = 0; i < count; ++i) {
            // "AB\nC" with a count of 2 gives "AB", then finds no further break and takes "C" up
            // to the end.
            qsizetype end = upper.indexOf(QLatin1Char('\n'), at);
            if (end < 0)
                end = upper.size();
            text_.append(QStringView(upper).mid(at, end - at));
            begin_.push_back(static_cast<std::uint32_t>(text_.size()));
            at = end + 1;
        }
        batch.clear();
    };
    int inBatch = 0;
    for (int r = from; r < to; ++r) {
        const std::string_view item = model_->row(r).cell(Cell::Item);
        // Inside a batch its break would be taken for a separator and shift the texts after it.
        // The waiting batch is flushed first to keep the texts in row order.
        if (item.find('\n') != std::string_view::npos) {
            // A description with a line break of its own is upper-cased alone.
            if (inBatch > 0)
                flush(inBatch);
            inBatch = 0;
            text_.append(locale.toUpper(toQString(item)));
            begin_.push_back(static_cast<std::uint32_t>(text_.size()));
            continue;
        }
        // The count decides, not whether the batch is empty: an empty description followed by "A"
        // must give "\nA", or the two rows would share one text.
        if (inBatch > 0)
            batch.append(QLatin1Char('\n'));
        batch.append(toQString(item));
        if (++inBatch == kBatch) {
            flush(inBatch);
            inBatch = 0;
        }
    }
    if (inBatch > 0)
        flush(inBatch);
    return first;
}

void ItemSearchIndex::repack(const std::vector<std::uint32_t>& rows)
{
    std::size_t size = 0;
    for (const std::uint32_t e : rows)
        size += begin_[e + 1] - begin_[e];
    QString packed;
    packed.reserve(static_cast<qsizetype>(size));
    std::vector<std::uint32_t> begins;
    begins.reserve(rows.size() + 1);
    begins.push_back(0);
    for (const std::uint32_t e : rows) {
        packed.append(QStringView(text_).mid(begin_[e], begin_[e + 1] - begin_[e]));
        begins.push_back(static_cast<std::uint32_t>(packed.size()));
    }
    text_ = std::move(packed);
    begin_ = std::move(begins);
    // `rows` may be slot_ itself, so slot_ is overwritten after the last read of it. Row k now
    // uses text k.
    slot_.resize(rows.size());
    std::iota(slot_.begin(), slot_.end(), 0u);
    replaced_ = 0;
    scattered_ = false;
}

void ItemSearchIndex::ensureBuilt(const std::function<void()>& pump)
{
    if (valid_)
        return;
    invalidate();
    const int n = model_->size();
    text_.reserve(static_cast<qsizetype>(n) * 16);
    slot_.reserve(static_cast<std::size_t>(n));
    // 5,000 rows take three rounds, with `pump` called after each. valid_ stays false until the
    // last is done.
    for (int from = 0; from < n; from += kBatch) {
        const int to = std::min(n, from + kBatch);
        const std::uint32_t first = prepare(from, to);
        for (int r = from; r < to; ++r)
            slot_.push_back(first + static_cast<std::uint32_t>(r - from));
        if (pump)
            pump();
    }
    text_.squeeze();
    valid_ = true;
}

int ItemSearchIndex::find(const QString& text, const std::function<void()>& pump)
{
    if (text.isEmpty())
        return -1;
    const QString t = platform::Locale::current().toUpper(text);
    ensureBuilt(pump);
    // This must come before the pointer to the texts is taken, since repacking replaces the
    // string.
    if (scattered_)
        repack(slot_);
    const QChar* all = text_.constData();
    for (std::size_t r = 0; r < slot_.size(); ++r) {
        const std::uint32_t e = slot_[r];
        const QStringView entry(all + begin_[e], begin_[e + 1] - begin_[e]);
        if (entry.startsWith(t))
            return static_cast<int>(r);
    }
    return -1;
}
