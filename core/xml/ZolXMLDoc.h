// ZolXMLDoc: a small in-memory XML document, the lenient parser that fills it,
// and the two entity routines used with list files.
//
// Texts are bytes; nothing here decodes or re-encodes them, except that where a rule uses
// up one character, a whole UTF-8 sequence is used up.
// Parse errors are stored as texts in the element where they occur; nothing throws
// except on allocation failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZolXMLDoc {

class TXMLElement;

// Children of one element in document order, chained through TXMLElement::Next.
// Owns every element on its chain. Elements a document created live in that document's
// storage: they may be chained only into that document's lists, never kept beyond it.
class TXChildList {
public:
    TXChildList() = default;
    ~TXChildList();
    TXChildList(const TXChildList&) = delete;
    TXChildList& operator=(const TXChildList&) = delete;

    // Appends element (whose Next must be null) and takes ownership. Constant time.
    TXMLElement* Add(TXMLElement* element);
    // Destroys every element on the chain with its whole subtree, then empties the list.
    // Works without recursion, so any nesting depth is safe.
    void Clear();

    TXMLElement* First = nullptr;
    TXMLElement* Last = nullptr;
};

// Attributes of one element, in the order read; each entry is "name=value".
class TAttributes {
public:
    // Appends name + "=" + value; returns the number of entries afterwards.
    std::size_t Add(std::string_view name, std::string_view value);
    void Clear()
    {
        if (Entries)
            Entries->clear();
    }
    std::size_t Count() const { return Entries ? Entries->size() : 0; }
    const std::string& operator[](std::size_t i) const { return (*Entries)[i]; }

private:
    // Created on the first Add: almost no element has attributes, and every element
    // carries this field, so an empty list should cost one pointer.
    std::unique_ptr<std::vector<std::string>> Entries;
};

// A text of an element: bytes that the document owns, seen without a copy. Most texts
// are a stretch of the parsed text itself; a text from which characters were dropped, or
// that was gathered from several pieces, lives in the document's own storage instead. Valid
// as long as the document is.
class TXText {
public:
    constexpr TXText() = default;
    constexpr TXText(const char* literal) : Data(literal), Size(static_cast<std::uint32_t>(Length(literal)))
    {
    }

    std::string_view view() const { return {Data, Size}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return Size == 0; }
    std::size_t size() const { return Size; }
    const char* data() const { return Data; }
    char front() const { return Data[0]; }
    friend bool operator==(const TXText& a, std::string_view b) { return a.view() == b; }

private:
    friend class TXMLMsg;
    static constexpr std::size_t Length(const char* s)
    {
        std::size_t n = 0;
        while (s[n] != 0)
            ++n;
        return n;
    }
    const char* Data = nullptr;
    std::uint32_t Size = 0;
    // Room at Data when the text lives in the document's storage and may grow there; 0 for
    // a stretch of the parsed text or a fixed message.
    std::uint32_t Capacity = 0;
};

class TXMLElement {
public:
    explicit TXMLElement(TXMLElement* parent) : Parent(parent) {}
    ~TXMLElement();
    TXMLElement(const TXMLElement&) = delete;
    TXMLElement& operator=(const TXMLElement&) = delete;

    std::uint8_t State = 0; // parser position in this element; 12 = finished
    char Quote = 0;         // quote that opened the attribute value being read
private:
    friend class TXChildList;
    friend class TXMLMsg;
    // Set for elements that live in a document's own storage (all that the document
    // creates); those are destroyed in place and their memory goes with the document.
    bool InDocumentStorage = false;
    // Set for elements read at the top level (the prolog, declarations, the root).
    bool TopLevel = false;

public:
    TXChildList Children;
    TXMLElement* Parent; // where reading returns when this element is finished
    TXMLElement* Next = nullptr;
    TXText Tag;
    TXText AttrName;  // parser working field
    TXText AttrValue; // parser working field
    TXText Text;
    TXText Error; // last parse error met in this element
    TAttributes Attributes;
};

class TXMLMsg {
public:
    TXMLMsg();
    ~TXMLMsg();
    TXMLMsg(const TXMLMsg&) = delete;
    TXMLMsg& operator=(const TXMLMsg&) = delete;

    // Reads text into the tree, going on from where an earlier call stopped. The document
    // keeps its own copy of the text. True when the root element was finished before the
    // text ran out.
    bool Parse(std::string_view text);
    // As Parse, without a copy: the texts of the tree are read from `text` itself, which
    // must stay alive and unchanged as long as the document.
    bool ParseBorrowed(std::string_view text);

    // Searches the root, its children and its grandchildren (in that order) for an
    // exact tag match; null when none matches.
    TXMLElement* FindElement(std::string_view name) const;

    // Every element read at the top level (prolog, comments, declarations, the root),
    // in the order created; the last one is Root. Declarations dropped as they were read
    // (SetKeepDeclarations) are not among them.
    const std::vector<TXMLElement*>& TopLevelElements() const { return TopLevel; }

    // True once an error was stored in the root or an element below it. Errors in the
    // prolog and the declarations before the root (a list file's document type always has
    // one) do not count.
    bool ErrorMet() const { return ErrorInTree; }

    // Elements may be nested at most `levels` below the root. Reading stops, with the
    // root unfinished, where a start tag would pass that; nothing deeper is built.
    void SetDepthLimit(std::size_t levels) { DepthLimit = levels; }
    bool DepthLimitReached() const { return DepthStop; }

    // The document may hold about `bytes` of memory (its elements, their texts and
    // attributes). Reading stops, with the root unfinished, at the first start tag after
    // it holds more; so a text that makes a huge tree out of little text is read no further.
    void SetMemoryLimit(std::size_t bytes) { MemoryLimit = bytes; }
    bool MemoryLimitReached() const { return MemoryStop; }
    // What the document holds now, as the limit counts it.
    std::size_t MemoryUsed() const { return Used; }

    // For readers that use neither: attributes are not kept (they are read and dropped),
    // and comments and declarations before the root are dropped as soon as each is read
    // (a prolog stays). Must be set before reading.
    void SetKeepAttributes(bool keep) { KeepAttributes = keep; }
    void SetKeepDeclarations(bool keep) { KeepDeclarations = keep; }

    // Destroys the children of `parent` that come before `keep` (all of them when keep is
    // null), each with its subtree; elements read later reuse their places. For a reader
    // that takes finished elements while the text is still being read, so that a large
    // text never has its whole tree in memory. Neither Current nor any element on its way
    // to the root may be among them.
    void ReleaseChildren(TXMLElement* parent, TXMLElement* keep);

    TXMLElement* Root;
    TXMLElement* Current;
    TXMLElement* Prolog = nullptr;
    bool InComment = false;

private:
    TXMLElement* NewElement(TXMLElement* parent);
    TXMLElement* NewRoot();
    void SetError(TXMLElement* element, const char* message);
    // Appends [begin, end) to a text, as a stretch of the parsed text while the pieces
    // follow each other there, else in the document's storage.
    void Append(TXText& text, const char* begin, const char* end);
    // Appends the text characters of [begin, end), dropping control characters.
    void AppendText(TXText& text, const char* begin, const char* end);
    char* Allocate(std::size_t size);

    std::vector<TXMLElement*> TopLevel; // owned
    // Elements are carved out of large blocks: one allocation per block instead of one
    // per element, which matters for lists of a million purchases.
    struct TBlock {
        TXMLElement* Begin;
        std::size_t Size;
    };
    std::vector<TBlock> Blocks;
    TXMLElement* Free = nullptr; // next unused place in the last block
    TXMLElement* FreeEnd = nullptr;
    void* Released = nullptr; // places of released elements, chained through their first bytes
    // Storage for texts that are not stretches of a parsed text, and copies of the texts
    // given to Parse.
    std::vector<std::unique_ptr<char[]>> Storage;
    char* StorageFree = nullptr;
    char* StorageEnd = nullptr;
    // Continuation bytes of a used-up character that may still open the next text.
    std::uint8_t PendingContinuation = 0;
    bool ErrorInTree = false;
    bool DepthStop = false;
    bool MemoryStop = false;
    bool KeepAttributes = true;
    bool KeepDeclarations = true;
    std::size_t Depth = 0; // levels of Current below the top level
    std::size_t DepthLimit = static_cast<std::size_t>(-1);
    std::size_t Used = 0; // bytes of element blocks, text storage and attributes
    std::size_t MemoryLimit = static_cast<std::size_t>(-1);
    // Drops a finished comment or declaration read before the root.
    void DropDeclaration(TXMLElement* element);
};

// Replaces "&", ">" and "<" by "&amp;", "&gt;" and "&lt;".
std::string XMLEscape(std::string_view text);
// Replaces exactly "&amp;", "&gt;" and "&lt;" by "&", ">" and "<"; all else is kept.
std::string XMLUnescape(std::string_view text);

} // namespace ZolXMLDoc
