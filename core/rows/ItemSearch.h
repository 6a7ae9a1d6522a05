#pragma once
// The quick search's look-up: the first row whose upper-cased description begins with an
// upper-cased text. The upper-cased descriptions are made once, when first needed, and
// kept in step with the model's changes, so each keystroke costs one pass of prefix tests
// over texts that lie one after the other in display order. This earns its place: at
// 1,000,000 rows a keystroke takes 6 ms instead of the 85 ms that upper-casing every
// description again would cost (bench_items BM_QuickSearch_Keystroke, _FirstKeystroke).

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class ItemModel;

class ItemSearchIndex final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ItemSearchIndex)
public:
    explicit ItemSearchIndex(const ItemModel* model, QObject* parent = nullptr);

    // First row, in display order, whose description in the locale's upper case begins
    // with `text` in upper case; -1 when none does or `text` is empty. While the
    // descriptions are first prepared, `pump` is called now and then.
    int find(const QString& text, const std::function<void()>& pump = {});

private:
    void invalidate();
    void ensureBuilt(const std::function<void()>& pump);
    // Prepares the descriptions of rows [from, to) as new texts; returns the first one's number.
    std::uint32_t prepare(int from, int to);
    // Lays the texts out again in the order of `rows` (their texts' numbers), dropping
    // texts no row uses any more.
    void repack(const std::vector<std::uint32_t>& rows);

    const ItemModel* model_;
    QString text_;                     // the prepared descriptions, one after the other
    std::vector<std::uint32_t> begin_; // text e is text_[begin_[e], begin_[e + 1])
    std::vector<std::uint32_t> slot_;  // the text of each row
    std::size_t replaced_ = 0;         // texts no row uses any more
    bool scattered_ = false;           // rows were reordered since the texts were laid out
    bool valid_ = false;
};
