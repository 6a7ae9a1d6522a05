// libFuzzer target for the XML library. Each input is
//  - parsed in one call and, split at a point chosen by the input, in two calls; both
//    must leave the same document, and every tree invariant must hold;
//  - escaped and unescaped again, which must give the input back;
//  - escaped into an element's content, parsed and unescaped, which must give the
//    input back less its control characters (what a list file round trip relies on).
#include "core/xml/ZolXMLDoc.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace ZolXMLDoc;

namespace {

// Aborting is what makes libFuzzer record the input as a crash. Since this never returns, code
// after a check may rely on what was checked.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

bool HasControl(std::string_view s)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
    // and so count as below 0x20.
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

// The match is exact, so an error text added or reworded in the parser has to be changed here too,
// or the target stops on it. Empty means no error.
bool KnownError(std::string_view e)
{
    return e.empty() || e == "Double brackets (<<) error" || e == "Duplicate prolog" ||
           e == "Missing Attribute name" || e == "Incomplete attribute definition" ||
           e == "> expected following /!" || e == "Empty tag?";
}

// Checks the invariants of every element and writes the whole document state into a
// string, without recursion (fuzz inputs nest deeply).
std::string CheckAndDump(const TXMLMsg& doc)
{
    const auto& top = doc.TopLevelElements();
    if (top.empty() || top.back() != doc.Root)
        Fail("Root is not the last top-level element");
    if (doc.Root->Parent != nullptr)
        Fail("Root has a parent");
    // Numbers the elements in the order they are visited, from 0. The dump names elements by these
    // numbers, because addresses differ between two documents with the same content.
    std::unordered_map<const TXMLElement*, std::size_t> index;
    std::string out;
    std::vector<const TXMLElement*> stack;
    for (std::size_t t = 0; t != top.size(); ++t) {
        // Top-level elements are linked upwards: each one's Parent is the next in the list, up to
        // Root, which has none. They must not be among that parent's Children as well, or the walk
        // would meet them twice.
        if (t + 1 != top.size() && top[t]->Parent != top[t + 1])
            Fail("top-level chain broken");
        if (top[t]->Next != nullptr)
            Fail("top-level element has a sibling");
        out += "#T";
        stack.push_back(top[t]);
        while (!stack.empty()) {
            const TXMLElement* e = stack.back();
            stack.pop_back();
            if (e == nullptr) { // end of a child list
                out += ")";
                continue;
            }
            // The size is taken before the insertion, so the first element gets 0. A failed
            // insertion means two links lead to the same element.
            if (!index.emplace(e, index.size()).second)
                Fail("element reachable twice");
            if (e->State > 12 || e->State == 3 || e->State == 4)
                Fail("bad state");
            if (HasControl(e->Tag) || HasControl(e->Text) || HasControl(e->AttrName) ||
                HasControl(e->AttrValue))
                Fail("control character stored");
            if (!KnownError(e->Error))
                Fail("unknown error text");
            if ((e->Children.First == nullptr) != (e->Children.Last == nullptr))
                Fail("First/Last disagree");
            out += "<" + std::to_string(e->State) + "|" + e->Tag.str() + "|" + e->Text.str() + "|" +
                   e->Error.str() + "|" + e->AttrName.str() + "|" + e->AttrValue.str() + "|" +
                   std::string(1, e->Quote);
            for (std::size_t a = 0; a != e->Attributes.Count(); ++a) {
                if (HasControl(e->Attributes[a]))
                    Fail("control character in attribute");
                out += "|@" + e->Attributes[a];
            }
            out += "(";
            // The null goes under the children, so it is popped after the last of their
            // descendants and closes the bracket. Without it, a child and a sibling could give the
            // same dump.
            stack.push_back(nullptr);
            std::vector<const TXMLElement*> children;
            const TXMLElement* last = nullptr;
            for (const TXMLElement* c = e->Children.First; c != nullptr; c = c->Next) {
                if (c->Parent != e)
                    Fail("child's parent is not its element");
                children.push_back(c);
                last = c;
            }
            if (last != e->Children.Last)
                Fail("chain does not end at Last");
            // Pushed last to first, so that the first child is popped first: for children b and c
            // the stack gives b, b's descendants, c, then the null.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(*it);
        }
    }
    // Works only after the walk above has filled the index. A pointer to an element the walk did
    // not reach fails here.
    auto position = [&](const TXMLElement* e) -> std::string {
        if (e == nullptr)
            return "none";
        auto it = index.find(e);
        if (it == index.end())
            Fail("document points at an element it does not own");
        return std::to_string(it->second);
    };
    out += "#C" + position(doc.Current) + "#P" + position(doc.Prolog) + "#I" + (doc.InComment ? "1" : "0");
    return out;
}

std::string WithoutControls(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string escaped = XMLEscape(text);
    if (XMLUnescape(escaped) != text)
        Fail("XMLUnescape(XMLEscape(x)) != x");
    if (escaped.find_first_of("<>") != std::string::npos)
        Fail("XMLEscape left a bracket");
    (void)XMLUnescape(text);

    TXMLMsg whole;
    const bool wholeResult = whole.Parse(text);
    if (wholeResult != (whole.Root->State == 12))
        Fail("result does not match the root's state");
    const std::string wholeDump = CheckAndDump(whole);

    // The last byte picks the cut, from 0 to size inclusive, so either piece may be empty. With 3
    // bytes, the last being 10, 10 % 4 = 2: two bytes, then one. Empty input has no last byte to
    // read.
    const std::size_t cut = size == 0 ? 0 : data[size - 1] % (size + 1);
    TXMLMsg pieces;
    // The result of the first piece is not checked, as the text may stop anywhere in it; only the
    // result after the second piece must match.
    pieces.Parse(text.substr(0, cut));
    const bool piecesResult = pieces.Parse(text.substr(cut));
    if (piecesResult != wholeResult || CheckAndDump(pieces) != wholeDump)
        Fail("parsing in two calls differs from one call");

    TXMLMsg field;
    // The escaped text holds no bracket, as checked above, so it can neither open a child nor
    // close f early.
    field.Parse("<f>" + escaped + "</f>");
    if (field.Root->State != 12 || field.Root->Tag != "f" || field.Root->Children.First != nullptr ||
        XMLUnescape(field.Root->Text) != WithoutControls(text))
        Fail("escaped text does not come back through the parser");
    return 0;
}
