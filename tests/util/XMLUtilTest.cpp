/*
 * Checks the XML helpers for validity, walking between siblings, copying without one child, and
 * file input and output. The trees are parsed from short literals, and results are compared by
 * structure rather than by text, except for the start of the written file. Failure has two forms
 * that callers must tell apart: a null result for something absent, and an exception for a null
 * source or broken XML.
 */
#include "util/XMLUtil.h"

#include "platform/filesystem/File.h"
#include "platform/lang/Error.h"
#include "platform/lang/XMLList.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using platform::lang::XML;
using platform::lang::XMLPtr;
using util::XMLUtil;

namespace {
// There is no whitespace between the tags, so b, c and d sit at child indexes 0, 1 and 2.
XMLPtr bcd() {
    return XML::parse("<a><b/><c/><d/></a>");
}
// Turns a null node into a readable name, so a failed lookup shows up in the comparison instead of
// dereferencing null.
std::string nameOf(const XMLPtr& x) {
    return x ? x->localName() : "<null>";
}
} // namespace

TEST(XMLUtil, IsValidXMLOnlyForElements) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"<a/>", true},       {"<a x='1'><b>t</b></a>", true},
        {"just text", false}, {"", false},
        {"<a>", false},       {"<a></b>", false},
    };
    // Malformed markup must give false here; an escaping exception would fail the test.
    for (const Case& c : cases)
        EXPECT_EQ(XMLUtil::isValidXML(c.text), c.valid) << c.text;
}

TEST(XMLUtil, WalksBetweenSiblings) {
    XMLPtr a = bcd();
    XMLPtr b = a->children()->at(0), c = a->children()->at(1), d = a->children()->at(2);
    EXPECT_EQ(nameOf(XMLUtil::getNextSibling(c)), "d");
    EXPECT_EQ(nameOf(XMLUtil::getPreviousSibling(c)), "b");
    EXPECT_EQ(XMLUtil::getPreviousSibling(b), nullptr);
    EXPECT_EQ(XMLUtil::getNextSibling(d), nullptr);
    // The root has no parent and therefore no siblings.
    EXPECT_EQ(XMLUtil::getNextSibling(a), nullptr);
    // The second argument is an offset from the node itself, so even the largest 32-bit value must
    // simply run off the end and give null.
    EXPECT_EQ(XMLUtil::getSiblingByIndex(b, 2147483647), nullptr);
    EXPECT_EQ(XMLUtil::getSiblingByIndex(nullptr, 1), nullptr);
}

TEST(XMLUtil, SiblingsIncludeTextNodes) {
    XMLPtr a = XML::parse("<a><b/>text<c/></a>");
    XMLPtr next = XMLUtil::getNextSibling(a->children()->at(0));
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->nodeKind(), XMLUtil::TEXT);
    // The text takes up a position of its own, which puts c two steps after b instead of one.
    EXPECT_EQ(nameOf(XMLUtil::getSiblingByIndex(a->children()->at(0), 2)), "c");
}

TEST(XMLUtil, DeleteByIndexDropsOneChildAndKeepsTheRest) {
    XMLPtr source = XML::parse("<a k=\"v\"><b/><c>t</c><d/></a>");
    XMLPtr less = XMLUtil::deleteByIndex(source, 1);
    EXPECT_TRUE(less->equals(*XML::parse("<a k=\"v\"><b/><d/></a>")));
    // The source keeps its three children, because the result is a separate tree.
    EXPECT_EQ(source->children()->length(), 3);
    // None of these matches a child index of 0, 1 or 2, so nothing is dropped; 0.5 is not rounded
    // to a neighbour.
    for (double index : {5.0, -1.0, 0.5})
        EXPECT_TRUE(XMLUtil::deleteByIndex(source, index)->equals(*source)) << index;
}

TEST(XMLUtil, DeleteByIndexKeepsAttributeValuesThatNeedEscaping) {
    XMLPtr source = XML::parse("<a q='say \"hi\"' lt=\"a&lt;b&amp;c\" n=\"line&#xA;two\"><b/><c/></a>");
    XMLPtr less = XMLUtil::deleteByIndex(source, 0);
    EXPECT_EQ(less->attributeValue("q"), "say \"hi\"");
    EXPECT_EQ(less->attributeValue("lt"), "a<b&c");
    // XML parsers turn a literal line break in an attribute into a space, so if the copy goes
    // through text, the break survives only as a character reference.
    EXPECT_EQ(less->attributeValue("n"), "line\ntwo");
    EXPECT_TRUE(
        less->equals(*XML::parse("<a q='say \"hi\"' lt=\"a&lt;b&amp;c\" n=\"line&#xA;two\"><c/></a>")));
}

TEST(XMLUtil, DeleteByIndexWritesLocalNamesOnly) {
    XMLPtr source = XML::parse("<p:a xmlns:p=\"urn:p\" p:k=\"1\"><p:b/><p:c/></p:a>");
    XMLPtr less = XMLUtil::deleteByIndex(source, 0);
    EXPECT_EQ(less->name(), "a");
    // The prefix and the namespace are both lost, on the element as well as on its attribute and
    // child.
    EXPECT_EQ(less->namespaceURI(), "");
    EXPECT_EQ(less->attributeValue("k"), "1");
    ASSERT_EQ(less->children()->length(), 1);
    EXPECT_EQ(less->children()->at(0)->localName(), "c");
    EXPECT_THROW(XMLUtil::deleteByIndex(nullptr, 0), platform::lang::TypeError);
}

TEST(XMLUtil, WritesAndReadsFiles) {
    test::TempFolder dir;
    std::string path = dir / "conf/version.xml";
    // A missing file reads as null, whereas a file with broken content throws, as checked at the
    // end.
    EXPECT_EQ(XMLUtil::readXML(path), nullptr);

    XMLPtr xml = XML::parse(
        "<config v=\"1 &amp; 2\"><item id=\"x\">\u4E2D\u6587 &lt;text&gt;</item><empty/></config>");
    XMLUtil::writeXML(path, xml);
    std::string written = test::TempFolder::read(path);
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(written.rfind(std::string(XMLUtil::kDeclaration) + "\n<config", 0), 0u) << written;
    XMLPtr back = XMLUtil::readXML(path);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->equals(*xml));

    test::TempFolder::write(path, "<broken>");
    EXPECT_THROW(XMLUtil::readXML(path), platform::lang::XMLParseError);
}
