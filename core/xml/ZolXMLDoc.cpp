#include "core/xml/ZolXMLDoc.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace ZolXMLDoc {

namespace {

// Values of TXMLElement::State.
enum : std::uint8_t {
    BeforeTag = 0,    // before the "<" of a top-level element
    InName = 1,       // in the name after "<"
    BetweenAttrs = 2, // between attributes
    BeforeQuote = 5,  // after "=", before the opening quote
    InValue = 6,      // in a quoted attribute value
    AfterValue = 7,   // after the closing quote of a value
    ExpectClose = 8,  // after a "/" or "?" that closes a tag; ">" must follow
    InContent = 9,    // in the content
    AfterLt = 10,     // after "<" in the content
    InEndTag = 11,    // in an end tag
    Finished = 12,
};

// Control characters never reach a stored text; bytes from 0x7B up are kept so that
// letters of any 8-bit or UTF-8 text pass through unchanged.
inline bool IsNameChar(char c)
{
    return static_cast<unsigned char>(c) > 0x20;
}
inline bool IsTextChar(char c)
{
    return static_cast<unsigned char>(c) >= 0x20;
}
inline bool IsNameEnd(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Name characters that have no rule of their own in a tag name, so a run of them can be
// appended at once.
inline bool IsPlainTagChar(char c)
{
    return IsNameChar(c) && c != '/' && c != '>' && c != '!' && c != '<' && c != '?';
}
inline bool IsPlainAttrNameChar(char c)
{
    return IsNameChar(c) && c != '=' && c != '/' && c != '?' && c != '>';
}

// A character is a whole UTF-8 sequence: where a rule uses up one character, the
// continuation bytes after its lead byte go with it.
inline bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
inline std::uint8_t ContinuationCount(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0xF0 ? 3 : u >= 0xE0 ? 2 : u >= 0xC0 ? 1 : 0;
}
// Skips the continuation bytes of the character whose first byte was c; `pending` keeps
// how many may still follow at the start of the next text when this one runs out.
inline void UseUpRest(const char*& p, const char* end, char c, std::uint8_t& pending)
{
    std::uint8_t left = ContinuationCount(c);
    while (left != 0 && p != end && IsContinuation(*p)) {
        ++p;
        --left;
    }
    pending = p == end ? left : 0;
}

const char* FindOrEnd(const char* from, const char* end, char c)
{
    const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return hit ? static_cast<const char*>(hit) : end;
}

// Hands every element of the chain from `first` up to `stop`, with every subtree below
// them, to `dispose`, without recursion: a hostile text can nest elements a million deep,
// which recursion would overflow the stack on. Each element's children are spliced in
// front of the rest of the chain before the element (with no children left, so its
// destructor does not descend) is disposed of.
template <class Dispose>
void disposeChain(TXMLElement* first, const TXMLElement* stop, Dispose dispose)
{
    TXMLElement* pending = first;
    while (pending != stop) {
        TXMLElement* element = pending;
        pending = element->Next;
        if (element->Children.First != nullptr) {
            element->Children.Last->Next = pending;
            pending = element->Children.First;
            element->Children.First = nullptr;
            element->Children.Last = nullptr;
        }
        dispose(element);
    }
}

} // namespace

// ---------------------------------------------------------------- TXChildList

TXChildList::~TXChildList()
{
    Clear();
}

TXMLElement* TXChildList::Add(TXMLElement* element)
{
    if (First == nullptr)
        First = element;
    else
        Last->Next = element;
    Last = element;
    return element;
}

void TXChildList::Clear()
{
    TXMLElement* first = First;
    First = nullptr;
    Last = nullptr;
    disposeChain(first, nullptr, [](TXMLElement* element) {
        if (element->InDocumentStorage)
            element->~TXMLElement();
        else
            delete element;
    });
}

// ---------------------------------------------------------------- TAttributes

std::size_t TAttributes::Add(std::string_view name, std::string_view value)
{
    std::string entry;
    entry.reserve(name.size() + 1 + value.size());
    entry.append(name).append(1, '=').append(value);
    if (!Entries)
        Entries = std::make_unique<std::vector<std::string>>();
    Entries->push_back(std::move(entry));
    return Entries->size();
}

// ---------------------------------------------------------------- TXMLElement

TXMLElement::~TXMLElement()
{
    Children.Clear();
}

// ---------------------------------------------------------------- TXMLMsg

namespace {
// Texts are measured in 32 bits; a longer one is more than a document can hold.
std::uint32_t TextSize(std::size_t size)
{
    if (size > UINT32_MAX)
        throw std::bad_alloc();
    return static_cast<std::uint32_t>(size);
}
} // namespace

TXMLMsg::TXMLMsg()
{
    TopLevel.reserve(4);
    Root = NewRoot();
    Current = Root;
}

TXMLMsg::~TXMLMsg()
{
    // Top-level elements are no one's children; each takes its subtree with it.
    for (TXMLElement* element : TopLevel)
        element->~TXMLElement();
    std::allocator<TXMLElement> allocator;
    for (const TBlock& block : Blocks)
        allocator.deallocate(block.Begin, block.Size);
}

TXMLElement* TXMLMsg::NewElement(TXMLElement* parent)
{
    void* place;
    if (Released != nullptr) {
        place = Released;
        std::memcpy(&Released, place, sizeof Released);
    } else {
        if (Free == FreeEnd) {
            // Small documents stay small; large ones soon get blocks of a megabyte.
            const std::size_t size =
                Blocks.empty() ? 16 : std::min<std::size_t>(Blocks.back().Size * 2, 8192);
            Blocks.reserve(Blocks.size() + 1);
            TXMLElement* begin = std::allocator<TXMLElement>().allocate(size);
            Blocks.push_back({begin, size});
            Used += size * sizeof(TXMLElement);
            Free = begin;
            FreeEnd = begin + size;
        }
        place = Free;
        ++Free;
    }
    TXMLElement* element = new (place) TXMLElement(parent);
    element->InDocumentStorage = true;
    return element;
}

TXMLElement* TXMLMsg::NewRoot()
{
    // Room first, so that recording the element cannot throw and leak it; the room grows
    // by doubling, so a text of many declarations is still read in linear time.
    if (TopLevel.size() == TopLevel.capacity())
        TopLevel.reserve(TopLevel.size() * 2);
    TXMLElement* element = NewElement(nullptr);
    element->TopLevel = true;
    TopLevel.push_back(element);
    Root = element;
    return element;
}

void TXMLMsg::ReleaseChildren(TXMLElement* parent, TXMLElement* keep)
{
    TXMLElement* first = parent->Children.First;
    parent->Children.First = keep;
    if (keep == nullptr)
        parent->Children.Last = nullptr;
    // Each place goes onto the released chain, to be used again.
    disposeChain(first, keep, [this](TXMLElement* element) {
        element->~TXMLElement();
        std::memcpy(static_cast<void*>(element), &Released, sizeof Released);
        Released = element;
    });
}

void TXMLMsg::DropDeclaration(TXMLElement* element)
{
    // It is one of the last top-level elements: only the root was made after it.
    const auto at = std::find(TopLevel.rbegin(), TopLevel.rend(), element);
    if (at != TopLevel.rend())
        TopLevel.erase(std::next(at).base());
    if (Prolog != nullptr && Prolog->Parent == element)
        Prolog->Parent = nullptr;
    element->~TXMLElement();
    std::memcpy(static_cast<void*>(element), &Released, sizeof Released);
    Released = element;
}

void TXMLMsg::SetError(TXMLElement* element, const char* message)
{
    element->Error = TXText(message);
    // The prolog and declarations before the root are finished with; the root is not.
    if (!element->TopLevel || element == Root)
        ErrorInTree = true;
}

char* TXMLMsg::Allocate(std::size_t size)
{
    if (static_cast<std::size_t>(StorageEnd - StorageFree) < size) {
        // Texts are gathered in blocks of 64 KB; a larger text gets a block of its own.
        constexpr std::size_t kBlock = 64 * 1024;
        const std::size_t blockSize = std::max(size, kBlock);
        Storage.reserve(Storage.size() + 1);
        Storage.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        Used += blockSize;
        char* block = Storage.back().get();
        if (blockSize != kBlock) // keep filling the block in use
            return block;
        StorageFree = block;
        StorageEnd = block + blockSize;
    }
    char* place = StorageFree;
    StorageFree += size;
    return place;
}

void TXMLMsg::Append(TXText& text, const char* begin, const char* end)
{
    const std::size_t n = static_cast<std::size_t>(end - begin);
    if (n == 0)
        return;
    if (text.Size == 0) {
        // A new text starts as a stretch of the parsed text.
        text.Data = begin;
        text.Size = TextSize(n);
        text.Capacity = 0;
        return;
    }
    if (text.Capacity == 0 && text.Data + text.Size == begin) {
        text.Size = TextSize(text.Size + n);
        return;
    }
    if (text.Capacity != 0 && text.Capacity - text.Size >= n) {
        std::memcpy(const_cast<char*>(text.Data) + text.Size, begin, n);
        text.Size += static_cast<std::uint32_t>(n);
        return;
    }
    // Into storage with room to double, so that a text gathered from many pieces costs
    // linear time.
    const std::size_t size = text.Size + n;
    const std::uint32_t capacity = TextSize(std::max<std::size_t>(size * 2, 16));
    char* place = Allocate(capacity);
    std::memcpy(place, text.Data, text.Size);
    std::memcpy(place + text.Size, begin, n);
    text.Data = place;
    text.Size = static_cast<std::uint32_t>(size);
    text.Capacity = capacity;
}

void TXMLMsg::AppendText(TXText& text, const char* begin, const char* end)
{
    const char* run = begin;
    for (const char* q = begin; q != end; ++q) {
        if (!IsTextChar(*q)) {
            Append(text, run, q);
            run = q + 1;
        }
    }
    Append(text, run, end);
}

bool TXMLMsg::Parse(std::string_view text)
{
    if (text.empty() || Root->State == Finished || DepthStop || MemoryStop)
        return ParseBorrowed(text);
    Storage.reserve(Storage.size() + 1);
    Storage.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
    Used += text.size();
    std::memcpy(Storage.back().get(), text.data(), text.size());
    return ParseBorrowed({Storage.back().get(), text.size()});
}

bool TXMLMsg::ParseBorrowed(std::string_view text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    TXMLElement* e = Current;
    bool inComment = InComment;
    std::size_t depth = Depth;
    char c = 0;
    std::uint8_t pending = PendingContinuation;
    // The rest of a character used up at the end of the previous text.
    while (pending != 0 && p != end && IsContinuation(*p)) {
        ++p;
        --pending;
    }
    if (p != end)
        pending = 0;

        // One character at a time, through the state of the current element. The common
        // transitions jump straight to the next state's code with the next character
        // instead of going round the loop (same result, fewer unpredictable branches);
        // NEXT_IN(label) does that, or ends reading when the text has run out.
#define NEXT_IN(label)                                                                                       \
    do {                                                                                                     \
        if (p == end)                                                                                        \
            goto done;                                                                                       \
        c = *p++;                                                                                            \
        goto label;                                                                                          \
    } while (false)

    if (Root->State == Finished || DepthStop || MemoryStop)
        goto done;
    while (p != end) {
        c = *p++;
        switch (e->State) {
        case BeforeTag:
            if (!e->Tag.empty()) {
                e->Tag = {};
                e->Text = {};
                e->Error = {};
                e->AttrName = {};
                e->AttrValue = {};
                e->Attributes.Clear();
            }
            inComment = false;
            if (c == '<')
                e->State = InName;
            else
                p = FindOrEnd(p, end, '<'); // everything up to the next "<" is ignored
            break;

        case InName:
        inName:
            if (!inComment && IsNameEnd(c) && !e->Tag.empty()) {
                e->State = BetweenAttrs;
            } else if (c == '/' || c == '>') {
                if (e->Tag.empty()) {
                    SetError(e, "Empty tag?");
                    e->State = Finished;
                } else if (inComment) {
                    e->State = Finished;
                } else if (c == '/') {
                    e->State = ExpectClose;
                } else {
                    e->State = InContent;
                    NEXT_IN(inContent);
                }
            } else if (c == '!') {
                inComment = true;
                e->Tag = "COMMENT ";
                if (e == Root)
                    e->Parent = NewRoot();
            } else if (c == '<') {
                SetError(e, "Double brackets (<<) error");
                e->State = Finished;
            } else if (c == '?') {
                if (Prolog != nullptr) {
                    SetError(e, "Duplicate prolog");
                    e->State = Finished;
                } else {
                    Prolog = e;
                    if (e == Root)
                        e->Parent = NewRoot();
                }
            } else if (IsNameChar(c)) {
                const char* start = p - 1;
                while (p != end && IsPlainTagChar(*p))
                    ++p;
                // A declaration to be dropped needs none of its characters.
                if (!inComment || !e->TopLevel || KeepDeclarations)
                    Append(e->Tag, start, p);
            }
            break;

        case BetweenAttrs:
            if (c == '=') {
                if (e->AttrName.empty()) {
                    SetError(e, "Missing Attribute name");
                    e->State = Finished;
                } else {
                    e->State = BeforeQuote;
                }
            } else if (c == '/' || c == '?') {
                e->State = ExpectClose;
            } else if (c == '>') {
                e->State = InContent;
            } else if (IsNameChar(c)) {
                // Blanks are dropped without ending the name: "a b=" names "ab".
                const char* start = p - 1;
                while (p != end && IsPlainAttrNameChar(*p))
                    ++p;
                Append(e->AttrName, start, p);
            }
            break;

        case BeforeQuote:
            if (c == '/' || c == '>') {
                SetError(e, "Incomplete attribute definition");
                e->State = c == '/' ? ExpectClose : InContent;
            } else if (c == '\'' || c == '"') {
                e->Quote = c;
                e->State = InValue;
            }
            break;

        case InValue:
            if (c == e->Quote) {
                e->State = AfterValue;
                if (KeepAttributes) {
                    e->Attributes.Add(e->AttrName, e->AttrValue);
                    // The entry and its place in the list.
                    Used += 2 * sizeof(std::string) + e->AttrName.size() + 1 + e->AttrValue.size();
                }
                e->AttrName = {};
                e->AttrValue = {};
            } else {
                const char* stop = FindOrEnd(p, end, e->Quote);
                AppendText(e->AttrValue, p - 1, stop);
                p = stop;
            }
            break;

        case AfterValue:
            if (c == '/' || c == '?')
                e->State = ExpectClose;
            else if (c == '>')
                e->State = InContent;
            else {
                e->State = BetweenAttrs; // c is used up
                UseUpRest(p, end, c, pending);
            }
            break;

        case ExpectClose:
            if (c != '>') {
                SetError(e, "> expected following /!");
                UseUpRest(p, end, c, pending);
            }
            e->State = Finished;
            break;

        case InContent:
        inContent : {
            // Runs between tags are short (a field, a line break and indentation), so
            // one plain loop beats searching for "<" and then filtering separately.
            const char* q = p - 1;
            const char* run = q;
            while (q != end && *q != '<') {
                if (!IsTextChar(*q)) {
                    Append(e->Text, run, q);
                    run = q + 1;
                }
                ++q;
            }
            Append(e->Text, run, q);
            if (q == end) {
                p = end;
                break;
            }
            e->State = AfterLt;
            p = q + 1;
            NEXT_IN(afterLt);
        }

        case AfterLt:
        afterLt:
            if (!inComment && e != Prolog && c != '/' && c != '?') {
                // A start tag: the new child reads c as the first character of its name.
                if (depth >= DepthLimit || Used > MemoryLimit) {
                    (depth >= DepthLimit ? DepthStop : MemoryStop) = true;
                    --p; // c stays unread
                    goto done;
                }
                e->State = InContent;
                e = e->Children.Add(NewElement(e));
                ++depth;
                e->State = InName;
                goto inName;
            }
            e->State = InEndTag; // c is used up
            NEXT_IN(inEndTag);

        case InEndTag:
        inEndTag : {
            // End-tag names are not compared: any end tag finishes the element it is in.
            const char* close = p - 1;
            while (close != end && *close != '>')
                ++close;
            if (close == end) {
                p = end;
                break;
            }
            p = close + 1;
            e->State = Finished;
            NEXT_IN(finished);
        }

        case Finished:
        finished : {
            if (e == Root) // the root is finished: reading ends before c
                goto done;
            // A comment's mode ends with the comment, so whatever follows it (inside an
            // element or at the top level) is read normally.
            inComment = false;
            TXMLElement* parent = e->Parent;
            // The element after a top-level prolog, comment or declaration waits in state 0;
            // an element's parent waits in its content. A "<" right after a top-level one
            // starts the next top-level tag, so files without a line break there are read.
            const bool nextTopLevelTag = c == '<' && parent != nullptr && parent->State == BeforeTag;
            if (e == Prolog) {
                e = Root;
                depth = 0;
                Root->Parent = nullptr;
                Root->State = BeforeTag;
                if (nextTopLevelTag)
                    --p;
                else
                    UseUpRest(p, end, c, pending);
            } else if (parent != nullptr) {
                if (e->TopLevel && !KeepDeclarations)
                    DropDeclaration(e); // a comment or declaration before the root
                e = parent;
                if (depth != 0) // else from one top-level element to the next
                    --depth;
                if (nextTopLevelTag) {
                    --p;
                } else if (c == '<') {
                    e->State = AfterLt;
                    NEXT_IN(afterLt);
                } else {
                    UseUpRest(p, end, c, pending);
                }
            }
            break;
        }

        default: // states 3 and 4 are never set; nothing to do
            break;
        }
    }
#undef NEXT_IN

done:
    Current = e;
    InComment = inComment;
    PendingContinuation = pending;
    Depth = depth;
    return Root->State == Finished;
}

TXMLElement* TXMLMsg::FindElement(std::string_view name) const
{
    if (Root->Tag == name)
        return Root;
    for (TXMLElement* child = Root->Children.First; child != nullptr; child = child->Next) {
        if (child->Tag == name)
            return child;
        for (TXMLElement* grand = child->Children.First; grand != nullptr; grand = grand->Next)
            if (grand->Tag == name)
                return grand;
    }
    return nullptr;
}

// ---------------------------------------------------------------- entities

std::string XMLEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t run = 0;
    for (std::size_t i = 0; i != text.size(); ++i) {
        const char* entity;
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '<':
            entity = "&lt;";
            break;
        default:
            continue;
        }
        out.append(text, run, i - run).append(entity);
        run = i + 1;
    }
    out.append(text, run, text.size() - run);
    return out;
}

std::string XMLUnescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t run = 0;
    std::size_t amp = text.find('&');
    while (amp != std::string_view::npos) {
        const std::string_view rest = text.substr(amp);
        char plain = 0;
        std::size_t length = 0;
        if (rest.starts_with("&amp;")) {
            plain = '&';
            length = 5;
        } else if (rest.starts_with("&gt;")) {
            plain = '>';
            length = 4;
        } else if (rest.starts_with("&lt;")) {
            plain = '<';
            length = 4;
        }
        if (length != 0) {
            out.append(text, run, amp - run).append(1, plain);
            run = amp + length;
        }
        amp = text.find('&', amp + (length != 0 ? length : 1));
    }
    out.append(text, run, text.size() - run);
    return out;
}

} // namespace ZolXMLDoc
