#pragma once
// A sorted list of store or aisle names. A name equal to one already present, compared
// without regard to case (the locale's comparison), is not added: the form first added
// stays. An empty name is a name like any other.

#include <QString>

#include <string>
#include <unordered_set>
#include <vector>

class NameList {
public:
    // Adds the name in its sorted place unless an equal one is present; true when added.
    bool add(const std::string& name);
    // Index of the first name equal to `name` without regard to case, or -1.
    int indexOf(const std::string& name) const;

    int count() const { return static_cast<int>(names_.size()); }
    const std::string& operator[](int i) const { return names_[static_cast<std::size_t>(i)]; }
    const std::vector<std::string>& names() const { return names_; }
    void clear();

    // Adds many names in one go, with the same result as add() on each in turn, in
    // n log n: the names are collected, sorted once and merged into the list by finish().
    // The list must not change otherwise meanwhile. A batch that ends unfinished (an
    // exception on the way) adds nothing.
    class Batch {
    public:
        explicit Batch(NameList& list) : list_(list) {}
        ~Batch() { forget(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void add(const std::string& name);
        // Merges the names collected. Should memory run out, the list stays as it was
        // before the batch and the exception passes on.
        void finish();

    private:
        // Drops the names collected, from the list's memory of known texts too.
        void forget() noexcept;
        void merge();

        NameList& list_;
        std::vector<std::string> fresh_;
    };

    // Adds every line of a name file's text. Lines end in CR LF, CR or LF; a last line
    // without a line break counts too; nothing is trimmed.
    void addLines(const std::string& text);
    // The name file's text: every name followed by CR LF, in sorted order.
    std::string toFileText() const;

private:
    // Position where `name` belongs, and whether an equal name sits there.
    std::pair<std::size_t, bool> find(const QString& name) const;

    std::vector<std::string> names_;
    std::vector<QString> keys_; // names_ as QString, for the locale comparison
    // Texts already known to be present (exactly or as an equal name): reading a huge list
    // repeats a few store names many times, and these need no locale comparison.
    std::unordered_set<std::string> known_;
};
