/*
 * Parses small documents and reads them back as nodes, lists, script values and printed markup.
 * Navigation goes from a parsed root through lists, which are empty rather than null when nothing
 * matches. Several tests print a tree, parse the result and compare it; that works because the
 * indentation added by printing is blank text, which parsing drops or trims.
 */
#include "platform/lang/XML.h"
#include "platform/lang/Error.h"
#include "platform/lang/Value.h"
#include "platform/lang/XMLList.h"

#include <gtest/gtest.h>

using platform::lang::Value;
using platform::lang::XML;
using platform::lang::XMLList;
using platform::lang::XMLParseError;

TEST(XML, ParsesElementsAndTextAndRejectsMalformedMarkup) {
    // Input without markup, even empty input, becomes a text node. The rejected rows cover an
    // unclosed and a mismatched tag, an unquoted attribute, a second root, text before the root
    // and an unclosed comment.
    struct Case {
        const char* text;
        const char* kind; // nullptr: a parse error
    } cases[] = {
        {"<a/>", "element"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a><b/></a>", "element"},
        {"\xEF\xBB\xBF<a/>", "element"},
        {"plain text", "text"},
        {"", "text"},
        {"<a>", nullptr},
        {"<a></b>", nullptr},
        {"<a x=1/>", nullptr},
        {"<a/><b/>", nullptr},
        {"text <a/>", nullptr},
        {"<a><!-- open comment</a>", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.kind) {
            EXPECT_STREQ(XML::parse(c.text)->nodeKind(), c.kind);
        } else {
            EXPECT_THROW(XML::parse(c.text), XMLParseError);
        }
    }
}

TEST(XML, ParseErrorIsTheRuntimeTypeErrorWithItsPlace) {
    try {
        // The handler names TypeError, so what parse throws must also be catchable as that type,
        // not just as XMLParseError.
        XML::parse("<root><a></root>");
        FAIL();
    } catch (const platform::lang::TypeError& e) {
        EXPECT_EQ(e.errorID(), 1085);
        EXPECT_STREQ(e.name(), "TypeError");
        EXPECT_NE(e.message().find("at byte"), std::string::npos) << e.message();
    }
}

TEST(XML, DropsCommentsInstructionsAndBlankTextAndTrimsText) {
    auto x = XML::parse(
        "<r>\n  <!-- note -->\n  <?pi data?>\n  <a>&#x20; padded  </a>\n  <b><![CDATA[ <raw> & ]]></b>\n"
        "  one <!-- splits -->two\n&#x20;</r>");
    auto kids = x->children();
    // The three children are a, b and one text. The dropped comment does not split the text around
    // it: "one " and "two" join before trimming. Space written as &#x20; is trimmed like a raw
    // one.
    ASSERT_EQ(kids->length(), 3);
    EXPECT_EQ(kids->at(0)->toString(), "padded");
    // CDATA becomes an ordinary text node: its markup stays literal, and its outer blanks are
    // trimmed too.
    EXPECT_STREQ(kids->at(1)->children()->at(0)->nodeKind(), "text");
    EXPECT_EQ(kids->at(1)->toString(), "<raw> &");
    EXPECT_STREQ(kids->at(2)->nodeKind(), "text");
    EXPECT_EQ(kids->at(2)->toString(), "one two");
    // Printed with indentation and parsed again, the texts stay the same.
    EXPECT_TRUE(XML::parse(x->toXMLString())->equals(*x));
}

TEST(XML, AttributesInDocumentOrderWithLocalNames) {
    auto x = XML::parse(R"(<item xmlns:p="urn:p" zeta="1" p:alpha="2" mid="false"/>)");
    auto attrs = x->attributes();
    ASSERT_EQ(attrs->length(), 3); // the namespace declaration is no attribute
    EXPECT_EQ(attrs->at(0)->localName(), "zeta");
    EXPECT_EQ(attrs->at(1)->localName(), "alpha");
    // The name keeps the prefix that localName leaves out. Lookups such as attributeValue("alpha")
    // below match the local name, so they need no prefix.
    EXPECT_EQ(attrs->at(1)->name(), "p:alpha");
    EXPECT_EQ(attrs->at(1)->namespaceURI(), "urn:p");
    EXPECT_STREQ(attrs->at(2)->nodeKind(), "attribute");
    EXPECT_EQ(attrs->at(2)->parent()->localName(), "item");

    // Compared with text, an attribute compares by its value; a missing one reads empty.
    EXPECT_TRUE(Value(x->attribute("mid")).looseEquals(Value("false")));
    EXPECT_FALSE(Value(x->attribute("zeta")).looseEquals(Value("false")));
    EXPECT_EQ(x->attribute("none")->length(), 0);
    EXPECT_EQ(x->attributeValue("alpha"), "2");
    // In reads by key, a leading @ selects an attribute instead of a child element.
    EXPECT_EQ(Value(x).get("@zeta").toString(), "1");
}

TEST(XML, ChildrenSiblingsAndParents) {
    auto x = XML::parse("<a>lead<b/><c/><d/></a>");
    auto kids = x->children();
    ASSERT_EQ(kids->length(), 4);
    auto c = x->child("c")->at(0);
    // The index counts text nodes as well: lead is 0, b is 1 and c is 2. By contrast, elements()
    // leaves the text out and finds three.
    EXPECT_EQ(c->childIndex(), 2);
    EXPECT_EQ(c->parent()->localName(), "a");
    EXPECT_EQ(kids->at(0)->childIndex(), 0);
    EXPECT_EQ(x->parent(), nullptr);
    // A root belongs to no parent, so it has no position and reports -1.
    EXPECT_EQ(x->childIndex(), -1);
    EXPECT_EQ(x->elements()->length(), 3);
    EXPECT_EQ(x->child("missing")->length(), 0);
    // The tree stays alive through any node of it.
    auto d = XML::parse("<p><q/></p>")->child("q")->at(0);
    EXPECT_EQ(d->parent()->localName(), "p");
}

TEST(XML, ReadingByKeyAsText) {
    auto table =
        XML::parse("<lang><hello>Hello</hello><twice>one</twice><twice>two</twice><rich><b>x</b></rich>"
                   "</lang>");
    Value root(table);
    EXPECT_EQ(root.get("hello").toString(), "Hello");
    // A missing key reads as empty text, not as "undefined", so has() is what tells a missing
    // element from an empty one.
    EXPECT_EQ(root.get("missing").toString(), "");
    // Several elements under one key read as their markup, one per line.
    EXPECT_EQ(root.get("twice").toString(), "<twice>one</twice>\n<twice>two</twice>");
    // An element holding just text reads as that text; one with child elements reads as its
    // markup.
    EXPECT_EQ(root.get("rich").toString(), "<rich>\n  <b>x</b>\n</rich>");
    EXPECT_EQ(root.get("twice").get("1").toString(), "two");
    EXPECT_TRUE(root.has("hello"));
    EXPECT_FALSE(root.has("missing"));
}

TEST(XML, DefaultNamespaceKeepsLocalNames) {
    auto d = XML::parse(R"(<application xmlns="urn:app/2.0"><id>lab</id><versionNumber>3.1.0</versionNumber>
                           </application>)");
    // The lookup uses the bare local name, although the default namespace applies to this element.
    auto v = d->child("versionNumber")->at(0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->localName(), "versionNumber");
    EXPECT_EQ(v->namespaceURI(), "urn:app/2.0");
    EXPECT_EQ(v->toString(), "3.1.0");
    // Printed or copied alone, the element keeps its namespace.
    EXPECT_EQ(v->toXMLString(), R"(<versionNumber xmlns="urn:app/2.0">3.1.0</versionNumber>)");
    EXPECT_EQ(v->copy()->namespaceURI(), "urn:app/2.0");
}

TEST(XML, ToXMLStringIndentsAndEscapesAndParsesBackEqual) {
    auto x = XML::parse("<r a=\"q&quot;&lt;&amp;&#xA;\"><e/><t>1 &lt; 2 &amp; 3</t>mixed</r>");
    std::string printed = x->toXMLString();
    // The line feed in the attribute must be printed as a reference, since an XML parser turns a
    // raw one in an attribute into a space. The text "mixed" gets a line of its own, and the
    // blanks this adds are trimmed on reading.
    EXPECT_EQ(printed, "<r a=\"q&quot;&lt;&amp;&#xA;\">\n  <e/>\n  <t>1 &lt; 2 &amp; 3</t>\n  mixed\n</r>");
    auto back = XML::parse(printed);
    EXPECT_TRUE(back->equals(*x));
    EXPECT_EQ(back->attributeValue("a"), "q\"<&\n");
    EXPECT_FALSE(back->equals(*XML::parse("<r a=\"other\"><e/><t>1 &lt; 2 &amp; 3</t>mixed</r>")));
    // Attribute order does not count in equals, though attributes() keeps it.
    EXPECT_TRUE(XML::parse("<x b=\"2\" a=\"1\"/>")->equals(*XML::parse("<x a=\"1\" b=\"2\"/>")));
    // A carriage return in text survives, though reading turns a raw one into a line feed.
    auto cr = XML::parse("<t>a&#xD;b</t>");
    EXPECT_EQ(cr->toString(), "a\rb");
    EXPECT_EQ(XML::parse(cr->toXMLString())->toString(), "a\rb");
    // Text that starts with U+FEFF is not taken for a byte-order mark when read back.
    auto marked = XML::parse("\t\xEF\xBB\xBFx");
    // The tab keeps U+FEFF from being the first thing in the input, so it stays part of the text
    // while the tab is trimmed.
    ASSERT_STREQ(marked->nodeKind(), XML::TEXT);
    EXPECT_EQ(marked->toString(), "\xEF\xBB\xBFx");
    EXPECT_EQ(XML::parse(marked->toXMLString())->toString(), "\xEF\xBB\xBFx");
}

TEST(XML, CopyIsDeepAndDetached) {
    auto x = XML::parse("<a><b k=\"v\"><c>t</c></b></a>");
    auto b = x->child("b")->at(0);
    auto copy = b->copy();
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_TRUE(copy->equals(*b));
    EXPECT_EQ(copy->toXMLString(), b->toXMLString());
    // Letting go of the original tree shows that the copy shares no nodes that depend on it.
    x.reset();
    b.reset();
    EXPECT_EQ(copy->child("c")->toString(), "t");
}

TEST(XML, RefusesNestingPastTheLimit) {
    std::string deep;
    // The <= opens one element more than the limit allows.
    for (int i = 0; i <= XML::kMaxDepth; ++i)
        deep += "<a>";
    for (int i = 0; i <= XML::kMaxDepth; ++i)
        deep += "</a>";
    EXPECT_THROW(XML::parse(deep), XMLParseError);
    // Cutting 3 characters from the front and 4 from the back removes one <a> and one </a>, which
    // leaves nesting of exactly kMaxDepth.
    EXPECT_NO_THROW(XML::parse(deep.substr(3, deep.size() - 7)));
}

TEST(XML, ListNavigationChainsThroughTemporaryLists) {
    auto x = XML::parse("<font><pages><page file=\"a.png\"/><page file=\"b.png\"/></pages><pages>"
                        "<page file=\"c.png\"/></pages></font>");
    // Each step applies to every item of the list before it: two pages elements, then three page
    // elements, then their three file attributes. The lists in between are temporaries, so the
    // result must not depend on their staying alive.
    auto files = x->child("pages")->child("page")->attribute("file");
    ASSERT_EQ(files->length(), 3);
    EXPECT_EQ(files->at(2)->toString(), "c.png");
    EXPECT_EQ(x->elements()->elements("page")->length(), 3);
}
