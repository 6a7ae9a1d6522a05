// ZolXMLDoc: a small in-memory XML document, the lenient parser that fills it,
// and the two entity routines used with list files.
//
// Texts are std::string of bytes; nothing here decodes or re-encodes them.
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

public:
    TXChildList Children;
    TXMLElement* Parent; // where reading returns when this element is finished
    TXMLElement* Next = nullptr;
    std::string Tag;
    std::string AttrName;  // parser working field
    std::string AttrValue; // parser working field
    std::string Text;
    std::string Error; // last parse error met in this element
    TAttributes Attributes;
};

class TXMLMsg {
public:
    TXMLMsg();
    ~TXMLMsg();
    TXMLMsg(const TXMLMsg&) = delete;
    TXMLMsg& operator=(const TXMLMsg&) = delete;

    // Reads text into the tree, going on from where an earlier call stopped.
    // True when the root element was finished before the text ran out.
    bool Parse(std::string_view text);

    // Searches the root, its children and its grandchildren (in that order) for an
    // exact tag match; null when none matches.
    TXMLElement* FindElement(std::string_view name) const;

    // Every element read at the top level (prolog, comments, declarations, the root),
    // in the order created; the last one is Root.
    const std::vector<TXMLElement*>& TopLevelElements() const { return TopLevel; }

    TXMLElement* Root;
    TXMLElement* Current;
    TXMLElement* Prolog = nullptr;
    bool InComment = false;

private:
    TXMLElement* NewElement(TXMLElement* parent);
    TXMLElement* NewRoot();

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
};

// Replaces "&", ">" and "<" by "&amp;", "&gt;" and "&lt;".
std::string XMLEscape(std::string_view text);
// Replaces exactly "&amp;", "&gt;" and "&lt;" by "&", ">" and "<"; all else is kept.
std::string XMLUnescape(std::string_view text);

} // namespace ZolXMLDoc
