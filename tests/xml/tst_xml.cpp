// Tests of the XML library: the parser's state machine (one table, one row per rule or
// error worth guarding), the list file as the program writes it, FindElement, the
// entity routines, and nesting deep enough to break any recursion.
#include "core/xml/ZolXMLDoc.h"

#include "GoldenList.h"

#include <QByteArray>
#include <QList>
#include <QTest>

#include <string>
#include <string_view>

using namespace ZolXMLDoc;

namespace {

// The view copies nothing, so the QByteArray must stay alive and unchanged while it is in use; a
// temporary is fine as an argument, since it lives until the call returns. The explicit size lets
// NUL bytes inside the input through.
std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Results are compared as QByteArray because Qt Test can print both sides of a failed comparison.
// The length is passed on, so a NUL does not cut the text short.
QByteArray Bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// One element and its subtree in a compact form:
//   Tag [attribute entries] "Text" (Error) @State-unless-finished {children}
// with a leading "?" on the document's Prolog. Also checks each child's Parent.
std::string Dump(const TXMLMsg& doc, const TXMLElement* e)
{
    // Dump calls itself for each level of children, so it suits the small documents of the tables;
    // deepNesting walks its million levels with a loop instead.
    std::string out;
    // The test is on identity: the mark shows which element the document holds as its Prolog,
    // wherever that element sits in the tree, as in "c{?b}".
    if (e == doc.Prolog)
        out += '?';
    out += e->Tag;
    // An entry already has the form name=value, so two attributes come out as [x=1,y=2]. Without
    // attributes the brackets are left out altogether.
    if (e->Attributes.Count() != 0) {
        out += '[';
        for (std::size_t i = 0; i != e->Attributes.Count(); ++i)
            out += (i ? "," : "") + e->Attributes[i];
        out += ']';
    }
    if (!e->Text.empty())
        out += '"' + e->Text.str() + '"';
    if (!e->Error.empty())
        out += '(' + e->Error.str() + ')';
    // State 12 is the finished state, which parse() ties to the return value of Parse. An element
    // cut off while its content is read shows up as, for example, a"unterminated"@9.
    if (e->State != 12)
        out += '@' + std::to_string(e->State);
    if (e->Children.First != nullptr) {
        out += '{';
        // The markers for a wrong Parent or Last go into the dump itself. No expected tree
        // contains them, so a broken link fails the ordinary comparison without a check of its own
        // in the tests.
        for (const TXMLElement* c = e->Children.First; c != nullptr; c = c->Next) {
            if (c->Parent != e)
                out += "<wrong parent>";
            out += Dump(doc, c);
            out += c->Next ? " " : "";
            if (c->Next == nullptr && c != e->Children.Last)
                out += "<wrong Last>";
        }
        out += '}';
    }
    return out;
}

// All top-level elements in document order, separated by " | ", after checking that
// they are chained through Parent and end at Root.
std::string DumpDocument(const TXMLMsg& doc)
{
    // Top-level elements use Parent in an unusual way: it points to the next top-level element,
    // and the last one, the root, has none. For "prolog | comment | root" the expected parents are
    // comment, root and null.
    const auto& top = doc.TopLevelElements();
    std::string out;
    for (std::size_t i = 0; i != top.size(); ++i) {
        const TXMLElement* expectedParent = i + 1 < top.size() ? top[i + 1] : nullptr;
        if (top[i]->Parent != expectedParent)
            out += "<broken chain>";
        out += (i ? " | " : "") + Dump(doc, top[i]);
    }
    // The test for an empty list comes first because back() on an empty container is undefined.
    if (top.empty() || top.back() != doc.Root)
        out += "<Root is not last>";
    return out;
}

// A list file exactly as the program writes it: CR LF line breaks, none after the end.
struct Row {
    // The fields hold plain text, before escaping, and stand in the order in which the list file
    // writes them; listFile_data fills them by position.
    bool checked;
    std::string qty, item, price, amount, store, aisle, notes;
};

// Each line break is written in front of an element or end tag rather than behind it, which is why
// nothing follows the closing ShoppingList tag.
std::string ListFile(const QList<Row>& rows)
{
    std::string s = golden::listHead();
    // The text goes in as it stands, so a caller must escape it first. YES and NO contain nothing
    // to escape.
    auto field = [&s](const char* name, const std::string& text) {
        s += std::string("\r\n <") + name + ">" + text + "</" + name + ">";
    };
    for (const Row& r : rows) {
        s += "\r\n <Purchase>";
        field("Selected", r.checked ? "YES" : "NO");
        field("Qty", XMLEscape(r.qty));
        field("Item", XMLEscape(r.item));
        field("Price", XMLEscape(r.price));
        field("Amount", XMLEscape(r.amount));
        field("Store", XMLEscape(r.store));
        field("Aisle", XMLEscape(r.aisle));
        field("Notes", XMLEscape(r.notes));
        s += "\r\n </Purchase>";
    }
    s += "\r\n</ShoppingList>";
    return s;
}

} // namespace

// The macro specializes a Qt template, so it has to stand outside the unnamed namespace and ahead
// of the first use of the type. It lets a QList<Row> travel through a test table as a column.
Q_DECLARE_METATYPE(Row)

class TestXml : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the tests by these slots: it calls the slot ending in _data first, then runs
    // the slot of the same name once per row of the table. Renaming one of a pair cuts the link
    // between them.
    void parse_data();
    void parse();
    void parseGoesOnAcrossCalls();
    void usedUpCharacterIsWhole_data();
    void usedUpCharacterIsWhole();
    void listFile_data();
    void listFile();
    void findElement_data();
    void findElement();
    void attributesKeepOrderAndDuplicates();
    void childList();
    void escape_data();
    void escape();
    void unescape_data();
    void unescape();
    void roundTrip_data();
    void roundTrip();
    void deepNesting();
    void depthLimit();
    void manyTopLevelElementsKeptInOrder();
    void declarationsDroppedWhenNotKept();
    void attributesDroppedWhenNotKept();
    void memoryLimit_data();
    void memoryLimit();
};

void TestXml::parse_data()
{
    // The values of a row must follow the order and exact types of these columns, and QFETCH must
    // name the same ones. The result is what Parse returns: whether the root was finished, not
    // whether the text was well formed. Many rows with an error in their tree therefore expect
    // true.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("tree");

    // Top level and state 0.
    QTest::newRow("empty text leaves the root untouched") << QByteArray() << false << QByteArray("@0");
    QTest::newRow("text before the first tag is ignored")
        << QByteArray("junk > / <a/>") << true << QByteArray("a");
    // Text read so far stays in the element even though its end tag never comes, so an unfinished
    // document can still be inspected.
    QTest::newRow("text runs out in content")
        << QByteArray("<a>unterminated") << false << QByteArray("a\"unterminated\"@9");
    QTest::newRow("nothing after the root is read") << QByteArray("<a/><b>x</b>") << true << QByteArray("a");

    // State 1: the name.
    QTest::newRow("blanks before the name") << QByteArray("< a >t</a>") << true << QByteArray("a\"t\"");
    QTest::newRow("tab, CR and LF end names")
        << QByteArray("<a\tx='1'\r\ny='2'\n/>") << true << QByteArray("a[x=1,y=2]");
    QTest::newRow("empty name before > finishes the root")
        << QByteArray("<>") << true << QByteArray("(Empty tag?)");
    QTest::newRow("empty name before / finishes the root")
        << QByteArray("</a>") << true << QByteArray("(Empty tag?)");
    // The child is finished at its >, and the x that follows is used up as the character after a
    // child. That leaves y as the text of a.
    QTest::newRow("empty name in content finishes the child")
        << QByteArray("<a><>xy</a>") << true << QByteArray("a\"y\"{(Empty tag?)}");
    // The second < finishes the root at once, so the remaining "b>" is not read and the result is
    // true.
    QTest::newRow("double brackets in the root")
        << QByteArray("<a<b>") << true << QByteArray("a(Double brackets (<<) error)");
    // The second < finishes b, and c is used up as the character after it. Reading goes on in a,
    // which therefore gets ">x" as its text.
    QTest::newRow("double brackets in a child; the rest is the parent's content")
        << QByteArray("<a><b<c>x</a>") << true << QByteArray("a\">x\"{b(Double brackets (<<) error)}");

    // Comments and declarations.
    QTest::newRow("top-level comment, then the root")
        << QByteArray("<!-- note -->\n<a/>") << true << QByteArray("COMMENT --note-- | a");
    QTest::newRow("a further ! starts the declaration name again")
        << QByteArray("<!a!b>\n<c/>") << true << QByteArray("COMMENT b | c");
    QTest::newRow("< right after a top-level comment starts the next tag")
        << QByteArray("<!-- c --><a>x</a>") << true << QByteArray("COMMENT --c-- | a\"x\"");
    // The element b must come out under its own name, without the COMMENT prefix. The blank after
    // its end tag is used up, so the text of a is "z" without a leading blank.
    QTest::newRow("comment inside an element ends comment mode")
        << QByteArray("<a><!-- c --><b>y</b> z</a>") << true << QByteArray("a\"z\"{COMMENT --c-- b\"y\"}");
    // The section is read as a declaration whose name runs until the inner <. That ends it with an
    // error, y is used up after it, and "]]>" becomes text of a.
    QTest::newRow("character data section is a broken comment")
        << QByteArray("<a><![CDATA[x<y]]></a>") << true
        << QByteArray("a\"]]>\"{COMMENT [CDATA[x(Double brackets (<<) error)}");

    // Prologs.
    QTest::newRow("prolog with attributes") << QByteArray("<?xml version='1.0' encoding='UTF-8'?>\r\n<a/>")
                                            << true << QByteArray("?xml[version=1.0,encoding=UTF-8] | a");
    QTest::newRow("prolog without attributes reads its ? as a second prolog")
        << QByteArray("<?xml?>\r\n<a/>") << true << QByteArray("?xml(Duplicate prolog) | a");
    // The error finishes the root before <a/> is reached, so the root has no tag and yet the
    // result is true.
    QTest::newRow("second prolog finishes the root")
        << QByteArray("<?xml version='1.0'?>\n<?xml version='1.0'?>\n<a/>") << true
        << QByteArray("?xml[version=1.0] | (Duplicate prolog)");
    QTest::newRow("< right after the prolog starts the root")
        << QByteArray("<?xml version='1.0'?><a><b>x</b></a>") << true
        << QByteArray("?xml[version=1.0] | a{b\"x\"}");
    QTest::newRow("? in a declaration makes it the prolog")
        << QByteArray("<!a?b><c/>") << true << QByteArray("?COMMENT ab | c");
    QTest::newRow("? in a declaration after the prolog")
        << QByteArray("<?xml v='1'?>\n<!x?y>\n<a/>") << true
        << QByteArray("?xml[v=1] | COMMENT x(Duplicate prolog) | a");
    // The root loses its tag, attribute and text t but keeps b, which is now the prolog, as its
    // child. The same root object is then read again as c, so one element carries parts of two.
    QTest::newRow("prolog in content sends reading back to a reset root")
        << QByteArray("<a y='1'>t<b?></b> <c>z</c>") << true << QByteArray("c\"z\"{?b}");
    QTest::newRow("in the prolog's content every < starts an end tag")
        << QByteArray("<a><b?><>x</b>y<c/>") << true << QByteArray("c{?b}");
    // Because <? counts as an end tag here, a is finished at the > of "?>", and neither y nor the
    // real end tag is read.
    QTest::newRow("<? in content is taken as an end tag")
        << QByteArray("<a>x<?pi?>y</a>") << true << QByteArray("a\"x\"");

    // States 2, 5, 6 and 7: attributes.
    QTest::newRow("two words before = make one name")
        << QByteArray("<a b c='1'/>") << true << QByteArray("a[bc=1]");
    QTest::newRow("missing attribute name")
        << QByteArray("<a ='1'>t</a>") << true << QByteArray("a(Missing Attribute name)");
    // The y is used up as the character after the closing quote. The = then meets an empty name,
    // which finishes the root with the error and leaves t unread.
    QTest::newRow("name right after a value is used up")
        << QByteArray("<a x='1'y='2'>t</a>") << true << QByteArray("a[x=1](Missing Attribute name)");
    QTest::newRow("name without value is dropped")
        << QByteArray("<a x>t</a>") << true << QByteArray("a\"t\"");
    QTest::newRow("? closes a tag between attributes") << QByteArray("<a ?>") << true << QByteArray("a");
    // Unlike a missing attribute name, this error does not finish the element: the attribute is
    // lost, but the content t is still read.
    QTest::newRow("unquoted value before >")
        << QByteArray("<a x=1>t</a>") << true << QByteArray("a\"t\"(Incomplete attribute definition)");
    QTest::newRow("unquoted value before /")
        << QByteArray("<a x=1/>") << true << QByteArray("a(Incomplete attribute definition)");
    QTest::newRow("blanks around =") << QByteArray("<a x = '1'/>") << true << QByteArray("a[x=1]");
    QTest::newRow("the other quote is ordinary inside a value")
        << QByteArray("<a b='x > y' c=\"it's\" d='say \"hi\"'/>") << true
        << QByteArray("a[b=x > y,c=it's,d=say \"hi\"]");
    QTest::newRow("control characters dropped from values")
        << QByteArray("<a x='1\t2\r\n3'/>") << true << QByteArray("a[x=123]");
    QTest::newRow("empty value") << QByteArray("<a x=''/>") << true << QByteArray("a[x=]");
    // The dump shows no attribute, so a value that is still open has not been added to the list
    // yet; state 6 is the inside of a value.
    QTest::newRow("text runs out in a value") << QByteArray("<a x='1") << false << QByteArray("a@6");
    QTest::newRow("? after a value closes the tag")
        << QByteArray("<a x='1'?>") << true << QByteArray("a[x=1]");

    // State 8.
    QTest::newRow("empty element") << QByteArray("<a/>") << true << QByteArray("a");
    QTest::newRow("empty element with blank") << QByteArray("<a />") << true << QByteArray("a");
    QTest::newRow("blank between / and >")
        << QByteArray("<a/ >") << true << QByteArray("a(> expected following /!)");
    QTest::newRow("letter after /") << QByteArray("<a/x>") << true
                                    << QByteArray("a(> expected following /!)");

    // States 9 to 12: content, children and end tags.
    QTest::newRow("character after a child's end tag is used up")
        << QByteArray("<p>ab<i>c</i>de</p>") << true << QByteArray("p\"abe\"{i\"c\"}");
    QTest::newRow("siblings in order")
        << QByteArray("<r><a>1</a><b>2</b><c/></r>") << true << QByteArray("r{a\"1\" b\"2\" c}");
    QTest::newRow("tab and line feed dropped, blanks kept")
        << QByteArray("<a>one\ttwo\nthree</a>") << true << QByteArray("a\"onetwothree\"");
    QTest::newRow("blanks around content kept") << QByteArray("<a> x </a>") << true << QByteArray("a\" x \"");
    QTest::newRow("entities are not decoded")
        << QByteArray("<a>&amp;&lt;</a>") << true << QByteArray("a\"&amp;&lt;\"");
    QTest::newRow("end-tag name is not compared") << QByteArray("<a>x</b>") << true << QByteArray("a\"x\"");
    // Quotes have no meaning in an end tag: the > between them ends it, the root is finished, and
    // the last two characters are left unread.
    QTest::newRow("end tag ends at its first >")
        << QByteArray("<a>t</a junk='>'>") << true << QByteArray("a\"t\"");
    QTest::newRow("text runs out in an end tag") << QByteArray("<a>t</a") << false << QByteArray("a\"t\"@11");
    QTest::newRow("text runs out after <") << QByteArray("<a>t<") << false << QByteArray("a\"t\"@10");
    // The characters from { to ~ are allowed in names, and 0x7F is kept in content although it is
    // a control character. Bytes that are not valid UTF-8, such as 0x80 and 0xFF, pass through
    // unchanged.
    QTest::newRow("bytes from 0x7B up are kept")
        << QByteArray("<\xC3\xA9{|}~ x='\xC3\xBC'>\xC3\xA4\x7F\x80\xFF</\xC3\xA9>") << true
        << QByteArray("\xC3\xA9{|}~[x=\xC3\xBC]\"\xC3\xA4\x7F\x80\xFF\"");
    // The length must be given, since a plain literal would end at its NUL. The 13 bytes are 4 up
    // to x, then NUL, 0x01, y, 0x1F and z, and 4 for the end tag.
    QTest::newRow("NUL and other control bytes dropped")
        << QByteArray("<a>x\0\x01y\x1Fz</a>", 13) << true << QByteArray("a\"xyz\"");
}

void TestXml::parse()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, result);
    QFETCH(QByteArray, tree);

    TXMLMsg doc;
    QCOMPARE(doc.Parse(View(input)), result);
    QCOMPARE(Bytes(DumpDocument(doc)), tree);
    // Ties the return value to the state of the root, so that neither can change its meaning
    // unnoticed in a row of the table.
    QCOMPARE(doc.Root->State == 12, result);
    QVERIFY(doc.Root->Parent == nullptr);
}

// A document keeps its state between calls, so a text may arrive in pieces cut at awkward places.
// The value 1 and 2 is joined to 12, and the v after the end tag of b is used up, which leaves "t"
// as the text of a.
void TestXml::parseGoesOnAcrossCalls()
{
    TXMLMsg doc;
    QVERIFY(!doc.Parse("<a x='1")); // stops inside a value
    QVERIFY(!doc.Parse("2'>t<"));   // and inside a tag in content
    QVERIFY(doc.Parse("b>u</b>v</a>"));
    QCOMPARE(Bytes(DumpDocument(doc)), QByteArray("a[x=12]\"t\"{b\"u\"}"));
    QVERIFY(doc.Parse("<c>ignored</c>")); // a finished document reads nothing more
    QCOMPARE(Bytes(DumpDocument(doc)), QByteArray("a[x=12]\"t\"{b\"u\"}"));
}

// Decoding puts a replacement character in place of invalid bytes, so encoding again gives other
// bytes than before. A lone 0x80 comes back as three bytes and the comparison fails.
static bool IsUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toUtf8() == Bytes(s);
}

void TestXml::usedUpCharacterIsWhole_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("tree");

    // Each rule that uses up the character after something uses up all of its bytes.
    QTest::newRow("after a child's end tag, three bytes")
        << QByteArray("<Notes>buy <b>two</b>\xE2\x80\x94 not one</Notes>")
        << QByteArray("Notes\"buy  not one\"{b\"two\"}");
    QTest::newRow("after a child's end tag, two bytes")
        << QByteArray("<p><i>c</i>\xC3\xA9t\xC3\xA9</p>") << QByteArray("p\"t\xC3\xA9\"{i\"c\"}");
    QTest::newRow("after a child's end tag, four bytes")
        << QByteArray("<p><i>c</i>\xF0\x9F\x8D\x8Ex</p>") << QByteArray("p\"x\"{i\"c\"}");
    // The two-byte letter is what gets used up after the quote here, so y is free to start the
    // next name. In parse_data, y itself stands in that place and is lost.
    QTest::newRow("after an attribute value")
        << QByteArray("<a x='1'\xC3\xA9y='2'/>") << QByteArray("a[x=1,y=2]");
    // Two characters go: the dash, read where > should be, finishes b with the error, and x is
    // used up as the character after b. So a ends up without text.
    QTest::newRow("after a closing / that > does not follow")
        << QByteArray("<a><b/\xE2\x80\x94x</a>") << QByteArray("a{b(> expected following /!)}");
    QTest::newRow("after the prolog")
        << QByteArray("<?xml v='1'?>\xE2\x80\x94<a>\xC3\xA9</a>") << QByteArray("?xml[v=1] | a\"\xC3\xA9\"");
    // The first 0x80 is used up alone and the second stays in the text, because no lead byte ties
    // them together.
    QTest::newRow("a stray continuation byte is a character of its own")
        << QByteArray("<p><i>c</i>\x80\x80x</p>") << QByteArray("p\"\x80x\"{i\"c\"}");
    QTest::newRow("a lead byte without its continuation uses up only itself")
        << QByteArray("<p><i>c</i>\xE2x</p>") << QByteArray("p\"x\"{i\"c\"}");
}

void TestXml::usedUpCharacterIsWhole()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, tree);

    TXMLMsg doc;
    QVERIFY(doc.Parse(View(input)));
    const std::string dump = DumpDocument(doc);
    QCOMPARE(Bytes(dump), tree);
    // The rows with a stray or missing continuation byte are not valid UTF-8 to begin with, so
    // this check is limited to input that is. For those, a character cut in half would show up
    // here.
    if (IsUtf8(input.toStdString()))
        QVERIFY(IsUtf8(dump));

    // The same when the text arrives in two pieces, split anywhere.
    for (qsizetype split = 1; split < input.size(); ++split) {
        // The split also falls between the bytes of a used-up character, so the parser must
        // remember across calls how much of it is still to be skipped. Return values are ignored
        // because the first piece usually ends too early; the final tree decides.
        TXMLMsg pieces;
        pieces.Parse(View(input.left(split)));
        pieces.Parse(View(input.mid(split)));
        QCOMPARE(Bytes(DumpDocument(pieces)), tree);
    }
}

void TestXml::listFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<Row>>("rows");
    QTest::newRow("no rows") << Bytes(ListFile({})) << QList<Row>{};
    // Checked and unchecked, empty fields, every character that is escaped or could be,
    // UTF-8 letters, a price with a thousands separator, long notes.
    QList<Row> purchases;
    // The seven fields are taken by position, so Row and the golden purchases must keep the same
    // order: quantity, item, price, amount, store, aisle, notes.
    for (const golden::Purchase& p : golden::kPurchases) {
        const auto& f = p.fields;
        purchases.append(Row{p.checked, std::string(f[0]), std::string(f[1]), std::string(f[2]), std::string(f[3]),
                             std::string(f[4]), std::string(f[5]), std::string(f[6])});
    }
    QTest::newRow("golden file") << Bytes(golden::fileBytes()) << purchases;
}

void TestXml::listFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<Row>, rows);
    QVERIFY2(!file.isEmpty(), "list text missing");
    TXMLMsg doc;
    QVERIFY(doc.Parse(View(file)));

    const auto& top = doc.TopLevelElements();
    QCOMPARE(top.size(), std::size_t(12)); // prolog, ten declarations, root
    QCOMPARE(doc.Prolog, top[0]);
    QCOMPARE(Bytes(Dump(doc, top[0])), QByteArray("?xml[version=1.0,encoding=UTF-8]"));
    // Blanks are dropped from declarations, so their words run together. The DOCTYPE is cut off at
    // the < of the first ELEMENT inside its bracket, which gives its error and makes the inner
    // declarations top-level elements of their own.
    const char* declarations[] = {
        "COMMENT DOCTYPEShoppingList[(Double brackets (<<) error)",
        "COMMENT ELEMENTPurchase(Selected,Qty,Item,Price,Amount,Store,Aisle,Notes)",
        "COMMENT ELEMENTSelected(#PCDATA)",
        "COMMENT ELEMENTQty(#PCDATA)",
        "COMMENT ELEMENTItem(#PCDATA)",
        "COMMENT ELEMENTPrice(#PCDATA)",
        "COMMENT ELEMENTAmount(#PCDATA)",
        "COMMENT ELEMENTStore(#PCDATA)",
        "COMMENT ELEMENTAisle(#PCDATA)",
        "COMMENT ELEMENTNotes(#PCDATA)",
    };
    for (std::size_t i = 0; i != 10; ++i) {
        QCOMPARE(Bytes(Dump(doc, top[i + 1])), QByteArray(declarations[i]));
        // The loop covers the links from the prolog up to the last declaration but one; the line
        // after it checks that the last declaration leads to the root.
        QCOMPARE(top[i]->Parent, top[i + 1]);
    }
    QCOMPARE(top[10]->Parent, doc.Root);

    QCOMPARE(doc.FindElement("ShoppingList"), doc.Root);
    QCOMPARE(doc.Root->Tag.str(), std::string("ShoppingList"));
    // Line breaks are dropped but blanks are kept, so the indentation before each Purchase leaves
    // one blank in the root. Two rows would give two blanks.
    QCOMPARE(doc.Root->Text.str(), std::string(static_cast<std::size_t>(rows.size()), ' '));
    QVERIFY(doc.Root->Error.empty());

    const TXMLElement* purchase = doc.Root->Children.First;
    for (const Row& r : rows) {
        QVERIFY(purchase != nullptr);
        QCOMPARE(purchase->Tag.str(), std::string("Purchase"));
        // Eight blanks come from the indentation before the eight fields and the ninth from the
        // one before the end tag. The character used up after each field is the CR, so no blank is
        // lost to that rule.
        QCOMPARE(purchase->Text.str(), std::string(9, ' '));
        QVERIFY(purchase->Error.empty());
        const std::pair<const char*, std::string> fields[] = {{"Selected", r.checked ? "YES" : "NO"},
                                                              {"Qty", r.qty},
                                                              {"Item", r.item},
                                                              {"Price", r.price},
                                                              {"Amount", r.amount},
                                                              {"Store", r.store},
                                                              {"Aisle", r.aisle},
                                                              {"Notes", r.notes}};
        // The expected fields and the child list are walked side by side. The null check inside
        // the loop catches a missing field, the one after it a surplus field; the purchases are
        // checked the same way.
        const TXMLElement* field = purchase->Children.First;
        for (const auto& [name, text] : fields) {
            QVERIFY(field != nullptr);
            QCOMPARE(field->Tag.str(), std::string(name));
            QCOMPARE(field->Text.str(), XMLEscape(text)); // still escaped, as written
            QCOMPARE(XMLUnescape(field->Text), text);
            QVERIFY(field->Error.empty());
            QVERIFY(field->Children.First == nullptr);
            field = field->Next;
        }
        QVERIFY(field == nullptr);
        purchase = purchase->Next;
    }
    QVERIFY(purchase == nullptr);
}

void TestXml::findElement_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("found"); // "root", child index path such as "1.0", or "none"

    QTest::newRow("new document: empty name is the root")
        << QByteArray() << QByteArray() << QByteArray("root");
    QTest::newRow("new document: other names") << QByteArray() << QByteArray("a") << QByteArray("none");
    const QByteArray chain("<a><b><c><d/></c></b></a>");
    QTest::newRow("root") << chain << QByteArray("a") << QByteArray("root");
    QTest::newRow("child") << chain << QByteArray("b") << QByteArray("0");
    QTest::newRow("grandchild") << chain << QByteArray("c") << QByteArray("0.0");
    QTest::newRow("great-grandchild is not searched") << chain << QByteArray("d") << QByteArray("none");
    QTest::newRow("case matters") << chain << QByteArray("B") << QByteArray("none");
    QTest::newRow("prefix is no match") << chain << QByteArray("bb") << QByteArray("none");
    // The search goes through the first child and its children before it turns to the second
    // child, so a deeper match can win over a shallower one.
    QTest::newRow("grandchild under the first child beats the second child")
        << QByteArray("<r><x><k/></x><k/></r>") << QByteArray("k") << QByteArray("0.0");
    QTest::newRow("later child found after earlier subtrees")
        << QByteArray("<r><x><y/></x><k/></r>") << QByteArray("k") << QByteArray("1");
    QTest::newRow("top-level elements before the root are not searched")
        << QByteArray("<?xml v='1'?>\n<r/>") << QByteArray("xml") << QByteArray("none");
}

void TestXml::findElement()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, found);

    TXMLMsg doc;
    doc.Parse(View(input));
    // The hit is turned into a path of indexes, so a row can say which of several elements with
    // the same name is meant: "0.0" is the first child of the first child. A null hit matches
    // nothing and stays "none".
    const TXMLElement* hit = doc.FindElement(View(name));
    QByteArray where = "none";
    if (hit == doc.Root)
        where = "root";
    int i = 0;
    for (const TXMLElement* c = doc.Root->Children.First; c != nullptr; c = c->Next, ++i) {
        if (c == hit)
            where = QByteArray::number(i);
        int j = 0;
        for (const TXMLElement* g = c->Children.First; g != nullptr; g = g->Next, ++j)
            if (g == hit)
                where = QByteArray::number(i) + '.' + QByteArray::number(j);
    }
    QCOMPARE(where, found);
}

void TestXml::attributesKeepOrderAndDuplicates()
{
    TAttributes attributes;
    // Add returns the number of entries after adding, not the index of the new one. A repeated
    // name gets an entry of its own instead of replacing the first, and an empty name and value
    // are stored as "=".
    QCOMPARE(attributes.Add("n", "1"), std::size_t(1));
    QCOMPARE(attributes.Add("n", "2"), std::size_t(2));
    QCOMPARE(attributes.Add("", ""), std::size_t(3));
    QCOMPARE(attributes.Count(), std::size_t(3));
    QCOMPARE(attributes[0], std::string("n=1"));
    QCOMPARE(attributes[1], std::string("n=2"));
    QCOMPARE(attributes[2], std::string("="));
    attributes.Clear();
    QCOMPARE(attributes.Count(), std::size_t(0));
    QCOMPARE(attributes.Add("a", "b"), std::size_t(1));
}

void TestXml::childList()
{
    TXMLElement parent(nullptr);
    // Giving the parent to the constructor does not put the element into the child list; that is
    // the work of Add. Although b exists by then, First and Last are both a after the first Add.
    auto* a = new TXMLElement(&parent);
    auto* b = new TXMLElement(&parent);
    QCOMPARE(parent.Children.Add(a), a);
    QCOMPARE(parent.Children.First, a);
    QCOMPARE(parent.Children.Last, a);
    QCOMPARE(parent.Children.Add(b), b);
    QCOMPARE(parent.Children.First, a);
    QCOMPARE(parent.Children.Last, b);
    QCOMPARE(a->Next, b);
    QVERIFY(b->Next == nullptr);
    // Add returns the element it was given, which allows the chain: b gets a child and that child
    // gets one too. The last has a null Parent, and Clear must free it all the same. After Clear,
    // a and b must not be used.
    b->Children.Add(new TXMLElement(b))->Children.Add(new TXMLElement(nullptr));
    parent.Children.Clear(); // frees all four; the sanitizer build would report a leak
    QVERIFY(parent.Children.First == nullptr);
    QVERIFY(parent.Children.Last == nullptr);
}

void TestXml::escape_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("nothing to escape")
        << QByteArray("plain 'quoted' \"text\"") << QByteArray("plain 'quoted' \"text\"");
    // The & of an inserted entity must not be escaped in turn: replacing < first and & afterwards
    // would turn "a<b" into "a&amp;lt;b".
    QTest::newRow("all three") << QByteArray("a<b & c>d") << QByteArray("a&lt;b &amp; c&gt;d");
    QTest::newRow("entity text is escaped again") << QByteArray("&amp;") << QByteArray("&amp;amp;");
    QTest::newRow("at both ends and repeated") << QByteArray("<<&>>") << QByteArray("&lt;&lt;&amp;&gt;&gt;");
    QTest::newRow("other bytes unchanged")
        << QByteArray("\x01\t\xC3\xA9\xFF") << QByteArray("\x01\t\xC3\xA9\xFF");
}

void TestXml::escape()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, escaped);
    QCOMPARE(Bytes(XMLEscape(View(plain))), escaped);
}

void TestXml::unescape_data()
{
    QTest::addColumn<QByteArray>("escaped");
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("all three") << QByteArray("a&lt;b &amp; c&gt;d") << QByteArray("a<b & c>d");
    // Replacing &amp; first and then searching the result again would give "<" here. What has been
    // replaced must be left alone, or escaped text would not come back as it was.
    QTest::newRow("replacement is not read again") << QByteArray("&amp;lt;") << QByteArray("&lt;");
    QTest::newRow("double escape undone once") << QByteArray("&amp;amp;") << QByteArray("&amp;");
    QTest::newRow("upper case kept") << QByteArray("&AMP;&Lt;") << QByteArray("&AMP;&Lt;");
    QTest::newRow("missing semicolon kept") << QByteArray("&amp &gt") << QByteArray("&amp &gt");
    QTest::newRow("character reference kept") << QByteArray("&#38;&#x3C;") << QByteArray("&#38;&#x3C;");
    QTest::newRow("other entity kept") << QByteArray("&quot;&apos;") << QByteArray("&quot;&apos;");
    // The first & starts no entity and is kept, &amp; becomes the second, and the last is kept
    // because the text ends there.
    QTest::newRow("lone ampersands") << QByteArray("&&amp;&") << QByteArray("&&&");
    QTest::newRow("cut off at the end") << QByteArray("x&lt") << QByteArray("x&lt");
}

void TestXml::unescape()
{
    QFETCH(QByteArray, escaped);
    QFETCH(QByteArray, plain);
    QCOMPARE(Bytes(XMLUnescape(View(escaped))), plain);
}

void TestXml::roundTrip_data()
{
    QTest::addColumn<QByteArray>("text");
    // All 256 byte values in ascending order, NUL included, so the round trip also covers control
    // bytes and bytes that are not valid UTF-8.
    QByteArray allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes += static_cast<char>(b);
    QTest::newRow("every byte") << allBytes;
    QTest::newRow("entity look-alikes") << QByteArray("&amp;&lt;&gt;&amp&#38;&AMP;&&;");
    QTest::newRow("brackets only") << QByteArray("<><<>>");
}

void TestXml::roundTrip()
{
    QFETCH(QByteArray, text);
    QCOMPARE(Bytes(XMLUnescape(XMLEscape(View(text)))), text);
}

void TestXml::deepNesting()
{
    // Building, reading and destroying a million levels must not touch the stack per level.
    constexpr std::size_t depth = 1'000'000;
    std::string text;
    // Seven bytes a level: three for the start tag and four for the end tag, so the text of seven
    // million bytes is built without growing in steps.
    text.reserve(depth * 7);
    for (std::size_t i = 0; i != depth; ++i)
        text += "<a>";
    for (std::size_t i = 0; i != depth; ++i)
        text += "</a>";

    TXMLMsg doc;
    QVERIFY(doc.Parse(text));
    // Counting starts at 1 for the root, and the walk is a loop because recursion in the test
    // itself could run out of stack.
    std::size_t levels = 1;
    for (const TXMLElement* e = doc.Root; e->Children.First != nullptr; e = e->Children.First)
        ++levels;
    QCOMPARE(levels, depth);
    QVERIFY(doc.FindElement("b") == nullptr);
    // doc goes out of scope here: its destructor frees every level.
}

void TestXml::depthLimit()
{
    // A document given a limit stops reading where an element would pass it, without
    // building anything deeper.
    std::string text;
    for (int i = 0; i != 1000; ++i)
        text += "<a>";
    TXMLMsg doc;
    doc.SetDepthLimit(100);
    QVERIFY(!doc.Parse(text));
    QVERIFY(doc.DepthLimitReached());
    std::size_t levels = 1;
    for (const TXMLElement* e = doc.Root; e->Children.First != nullptr; e = e->Children.First)
        ++levels;
    // The limit counts levels below the root: with 100 allowed, the root and 100 nested elements
    // make 101. The other 899 start tags add nothing to the tree.
    QCOMPARE(levels, std::size_t(101));

    TXMLMsg within;
    within.SetDepthLimit(2);
    // The element c lies two levels below the root and is just within the limit. Its second
    // occurrence shows that the depth goes down again when elements end, rather than adding up
    // over the document.
    QVERIFY(within.Parse("<a><b><c/></b><b><c>x</c></b></a>"));
    QVERIFY(!within.DepthLimitReached());
}

void TestXml::manyTopLevelElementsKeptInOrder()
{
    constexpr int count = 20'000;
    std::string text = "<?xml v='1'?>\n";
    for (int i = 0; i != count; ++i)
        text += "<!d" + std::to_string(i) + ">\n";
    text += "<a/>";
    TXMLMsg doc;
    QVERIFY(doc.Parse(text));
    const auto& top = doc.TopLevelElements();
    // The two beyond the declarations are the prolog at index 0 and the root at the end, so
    // declaration i is found at index i + 1.
    QCOMPARE(top.size(), std::size_t(count + 2));
    QCOMPARE(top.front(), doc.Prolog);
    for (int i = 0; i != count; ++i) {
        QCOMPARE(std::string(top[std::size_t(i) + 1]->Tag), "COMMENT d" + std::to_string(i));
        QCOMPARE(top[std::size_t(i)]->Parent, top[std::size_t(i) + 1]);
    }
    QCOMPARE(top.back(), doc.Root);
    QCOMPARE(std::string(doc.Root->Tag), std::string("a"));
}

void TestXml::declarationsDroppedWhenNotKept()
{
    // Declarations before the root take no memory once read: a hundred times as many
    // leave the document exactly as large.
    const auto text = [](int count) {
        std::string t = "<?xml v='1'?><!DOCTYPE a [ <!ELEMENT a (#PCDATA)> ]>";
        for (int i = 0; i != count; ++i)
            t += "<!d" + std::to_string(i) + ">\n";
        return t + "<a>x</a>";
    };
    // The texts are declared before the documents and so are destroyed after them; whatever a
    // document keeps from a borrowed text stays valid for its whole life.
    const std::string fewText = text(100);
    const std::string manyText = text(10'000);
    TXMLMsg few;
    TXMLMsg many;
    // The switch is set before parsing, so that it applies to the declarations from the first one
    // on.
    few.SetKeepDeclarations(false);
    many.SetKeepDeclarations(false);
    QVERIFY(few.ParseBorrowed(fewText));
    QVERIFY(many.ParseBorrowed(manyText));
    QCOMPARE(many.MemoryUsed(), few.MemoryUsed());
    QCOMPARE(many.TopLevelElements().size(), std::size_t(2));
    QCOMPARE(many.TopLevelElements().front(), many.Prolog);
    QCOMPARE(many.TopLevelElements().back(), many.Root);
    QCOMPARE(std::string(many.Prolog->Tag), std::string("xml"));
    QCOMPARE(std::string(many.Root->Text), std::string("x"));
    // The DOCTYPE has a < inside its bracket, which listFile sees recorded as a double bracket
    // error when declarations are kept. When they are dropped, it must not count as an error of
    // the document.
    QVERIFY(!many.ErrorMet());
}

void TestXml::attributesDroppedWhenNotKept()
{
    TXMLMsg doc;
    doc.SetKeepAttributes(false);
    // Both the root and a nested element have attributes, with both kinds of quotes. They must
    // still be read past correctly, or the text of d would not come out whole.
    QVERIFY(doc.Parse("<a b='1' c=\"2\"><d e='3'>t</d></a>"));
    QCOMPARE(doc.Root->Attributes.Count(), std::size_t(0));
    QCOMPARE(doc.Root->Children.First->Attributes.Count(), std::size_t(0));
    QCOMPARE(std::string(doc.Root->Children.First->Text), std::string("t"));
}

void TestXml::memoryLimit_data()
{
    QTest::addColumn<QByteArray>("inner"); // repeated inside the root
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("reached");
    // Little text for much tree: an element per four bytes.
    QTest::newRow("empty elements") << QByteArray("<a/>") << 100'000 << true;
    // About 700,000 bytes of text. Two megabytes allow some 41 bytes for each of the 50,000
    // elements, and the two empty attributes of each count towards that.
    QTest::newRow("attributes") << QByteArray("<a x='' y=''/>") << 50'000 << true;
    // At 47 bytes each this is 470,000 bytes of text, more than in the first row, yet with a tenth
    // of its elements. The limit therefore has to follow the size of the tree, not the length of
    // the text.
    QTest::newRow("the same text in a few elements") << QByteArray("<a>0123456789012345678901234567890123456789</a>")
                                                      << 10'000 << false;
}

void TestXml::memoryLimit()
{
    QFETCH(QByteArray, inner);
    QFETCH(int, times);
    QFETCH(bool, reached);
    const std::string text = "<r>" + inner.repeated(times).toStdString() + "</r>";
    constexpr std::size_t limit = 2 * 1024 * 1024;
    TXMLMsg doc;
    doc.SetMemoryLimit(limit);
    // Hitting the limit makes the parse fail, and MemoryLimitReached tells this apart from a text
    // that merely ran out.
    QCOMPARE(doc.ParseBorrowed(text), !reached);
    QCOMPARE(doc.MemoryLimitReached(), reached);
    // Reading stops at the first start tag past the limit: one block of elements more at most.
    QVERIFY2(doc.MemoryUsed() < limit + 1024 * 1024, qPrintable(QString::number(doc.MemoryUsed())));
    // Nothing more is read once it stopped.
    if (reached) {
        const std::size_t used = doc.MemoryUsed();
        QVERIFY(!doc.ParseBorrowed("<b/><b/>"));
        QCOMPARE(doc.MemoryUsed(), used);
    }
}

// The tests need no event loop, so this main creates no application object. The moc output is
// included below because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_APPLESS_MAIN(TestXml)
#include "tst_xml.moc"
