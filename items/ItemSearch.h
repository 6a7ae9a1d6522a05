#pragma once
// The quick search's look-up: the first row whose upper-cased description begins with an
// upper-cased text. The upper-cased descriptions are made once, when first needed, and
// kept in step with the model's changes, so each keystroke costs one pass of prefix tests.

#include <QObject>
#include <QString>

#include <vector>

class ItemModel;

class ItemSearchIndex final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ItemSearchIndex)
public:
    explicit ItemSearchIndex(const ItemModel* model, QObject* parent = nullptr);

    // First row, in display order, whose description in the locale's upper case begins
    // with `text` in upper case; -1 when none does or `text` is empty.
    int find(const QString& text);

private:
    void invalidate();
    void ensureBuilt();
    QString keyOf(int row) const;

    const ItemModel* model_;
    std::vector<QString> keys_;
    bool valid_ = false;
};
