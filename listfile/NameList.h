#pragma once
// A sorted list of store or aisle names. A name equal to one already present, compared
// without regard to case (the locale's comparison), is not added: the form first added
// stays. An empty name is a name like any other.

#include <QString>

#include <cstdint>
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
    // n log n: the names are collected, sorted once and merged into the list at finish()
    // (or when the batch ends). The list must not change otherwise meanwhile.
    class Batch {
    public:
        explicit Batch(NameList& list) : list_(list) {}
        ~Batch() { finish(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void add(const std::string& name);
        void finish();

    private:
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

// Name files larger than this are not read: a store or aisle list never comes near it,
// and the names of a bigger one would not fit in the item dialog's boxes anyway.
inline constexpr std::int64_t kMaxNameFileBytes = 16 * 1024 * 1024;

// Loads a name file into `list`. A missing file is no error. When the file exists but is
// not read (not a regular file, too large, unreadable), returns a message that names the
// file and says why, else an empty text. Never waits on a pipe or a device.
QString loadNameFile(const QString& path, NameList& list);
// Writes the name file safely (complete or not at all; in place when its folder takes no
// new files). Refuses a name that is not a regular file. Returns a message that names the
// file and says why on failure, else an empty text.
QString saveNameFile(const QString& path, const NameList& list);
