/*
 * Checks parsing into a node tree, attribute reading, searching, and the limits that stop hostile
 * or broken input. Most tests feed text through the parse helper and inspect the tree from the
 * root. Failures show up twice, as hasErrors on the document and as a captured report, and the
 * nodes built before the failure stay available. The last test builds its tree by hand because the
 * parser refuses such depth.
 */
#include "tillerkit/base/XMLDocument.h"

#include <gtest/gtest.h>

#include "support/SmallStack.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

Ref<XMLDocument> parse(const std::string& text) {
  auto doc = create<XMLDocument>();
  doc->parseData(text);
  return doc;
}

TEST(XMLDocument, TextAfterAChildBelongsToTheParent) {
  auto doc = parse("<a x=\"1\"><b>t</b>u</a>");
  XMLNode* a = doc->root();
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(doc->hasErrors());
  EXPECT_EQ(a->name, "a");
  EXPECT_EQ(a->data, "u");
  ASSERT_EQ(a->childCount(), 1);
  EXPECT_EQ(a->childAt(0)->data, "t");
  EXPECT_EQ(a->childAt(0)->parent, a);
  EXPECT_EQ(a->intAttr("x"), 1);
  EXPECT_FALSE(a->childAt(0)->childs) << "no child array until a first child";
}

TEST(XMLDocument, TextInSeveralPiecesIsJoined) {
  auto doc = parse("<a>fish &amp; chips &#x41;<![CDATA[ <raw> ]]></a>");
  // The entity gives "&", the reference 0x41 gives "A", and the CDATA section keeps its spaces and
  // angle brackets as plain text. All the pieces land in one string.
  EXPECT_EQ(doc->root()->data, "fish & chips A <raw> ");
}

TEST(XMLDocument, SearchIsDepthFirstInDocumentOrder) {
  auto doc = parse("<r><a><x id='deep'/></a><x id='direct'/></r>");
  XMLNode* r = doc->root();
  // Without recursion only direct children count, so the nested x is passed over. With recursion
  // the whole subtree of a comes before its later sibling, so "deep" wins.
  EXPECT_EQ(r->findChildWithTagNameRecursively("x", false)->stringAttr("id"), "direct");
  EXPECT_EQ(r->findChildWithTagNameRecursively("x", true)->stringAttr("id"), "deep");
  EXPECT_EQ(r->findChildWithTagNameRecursively("missing", true), nullptr);
  XMLNode* deep = r->findChildWithTagNameRecursively("x", true);
  EXPECT_EQ(XMLNodePathDescription(deep), "x<-a<-r");
  EXPECT_EQ(XMLNodePathDescription(nullptr), "");
}

TEST(XMLDocument, MissingAttributesReadAsNothing) {
  AssertionCapture reports;
  auto doc = parse("<a n=' 42px' f='-0.5' e='' big='99999999999'/>");
  XMLNode* a = doc->root();
  EXPECT_FALSE(a->hasAttr("none"));
  EXPECT_EQ(reports.count(), 0) << "hasAttr never reports";
  EXPECT_EQ(a->stringAttr("none"), "");
  EXPECT_EQ(a->intAttr("none"), 0);
  // The string read and the integer read of the absent attribute report once each.
  EXPECT_EQ(reports.count(), 2);
  // Leading space is skipped and reading stops at the first character that is no digit, so " 42px"
  // gives 42. A value too large for an int is held at the maximum.
  EXPECT_EQ(a->intAttr("n"), 42);
  EXPECT_EQ(a->floatAttr("f"), -0.5f);
  EXPECT_EQ(a->intAttr("e"), 0);
  EXPECT_EQ(a->intAttr("big"), 2147483647);
  // Words are no numbers, even those a number reader takes for one.
  for (const char* word : {"nan", "-inf", "Infinity", "info", "1e39"}) {
    // 1e39 has the form of a number but exceeds the largest float, about 3.4e38, so it reads as
    // zero too.
    EXPECT_EQ(xmlFloatValue(word), 0.0f) << word;
  }
}

TEST(XMLDocument, BrokenDocumentsReportAndKeepWhatWasBuilt) {
  AssertionCapture reports;
  auto doc = parse("<a><b>text</b><c>");
  EXPECT_TRUE(doc->hasErrors());
  ASSERT_NE(doc->root(), nullptr);
  // The c element was opened but never closed, and still counts as a child beside b.
  EXPECT_EQ(doc->root()->childCount(), 2);
  EXPECT_EQ(reports.messages(), std::vector<std::string>{"XML parse error"});
  EXPECT_TRUE(parse("")->hasErrors());
  EXPECT_TRUE(parse(std::string(XMLParser::kMaxDocumentBytes + 1, ' '))->hasErrors());
}

TEST(XMLDocument, ExternalEntitiesAreNeverRead) {
  AssertionCapture reports;
  auto doc = parse(
      "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>");
  ASSERT_NE(doc->root(), nullptr);
  EXPECT_EQ(doc->root()->data.value_or("").find("root:"), std::string::npos);
  EXPECT_TRUE(doc->hasErrors());
}

TEST(XMLDocument, EntityExpansionBombsAreStopped) {
  std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e0 \"xxxxxxxxxxxxxxxxxxxx\">";
  for (int i = 1; i < 10; ++i) {
    std::string prev = "&e" + std::to_string(i - 1) + ";";
    // Each entity refers to the previous one ten times. From 20 characters in e0, e9 would expand
    // to 20 times 10^9, or 20 billion characters.
    bomb += "<!ENTITY e" + std::to_string(i) + " \"" + prev + prev + prev + prev + prev + prev +
            prev + prev + prev + prev + "\">";
  }
  bomb += "]><a>&e9;</a>";
  AssertionCapture reports;
  auto doc = parse(bomb);
  EXPECT_TRUE(doc->hasErrors());
}

std::string nested(int depth) {
  std::string text;
  // Each level costs seven bytes, three for the opening tag and four for the closing one.
  for (int i = 0; i < depth; ++i) text += "<n>";
  for (int i = 0; i < depth; ++i) text += "</n>";
  return text;
}

TEST(XMLDocument, DocumentsNestedDeeperThanTheLimitAreRefused) {
  AssertionCapture reports;
  // The limit itself is allowed: exactly kMaxDepth open elements parse without a report.
  auto atLimit = parse(nested(XMLParser::kMaxDepth));
  EXPECT_FALSE(atLimit->hasErrors());
  EXPECT_EQ(reports.count(), 0);
  // 200,000 levels in a 1.4 MB file: refused at the limit, no crash.
  auto tooDeep = parse(nested(200000));
  EXPECT_TRUE(tooDeep->hasErrors());
  EXPECT_EQ(reports.messages(), std::vector<std::string>{"XML parse error"});
  ASSERT_NE(tooDeep->root(), nullptr);
  EXPECT_EQ(tooDeep->root()->findChildWithTagNameRecursively("missing", true), nullptr);
}

TEST(XMLDocument, ADeepTreeIsSearchedAndFreedWithoutRecursion) {
  // Built by hand (deeper than any parsed document may be), searched and
  // freed on a small stack, where one frame per level would overflow.
  Ref<XMLNode> keptLeaf;
  XMLNode* found = nullptr;
  runWithSmallStack([&] {
    Ref<XMLNode> root = create<XMLNode>("n", XMLNode::Attributes{}, nullptr);
    XMLNode* node = root;
    for (int i = 0; i < 50000; ++i) {
      Ref<XMLNode> child = create<XMLNode>(i == 49999 ? "leaf" : "n", XMLNode::Attributes{}, node);
      // The parent must take the child here, because the local reference ends with this pass and
      // node is only a raw pointer.
      node->addChild(child);
      node = child;
    }
    // This reference outlives the lambda. The root is released when the lambda returns, so the
    // whole chain is freed while still on the small stack.
    keptLeaf = node;
    found = root->findChildWithTagNameRecursively("leaf", true);
  });
  EXPECT_EQ(found, keptLeaf.get());
  EXPECT_EQ(keptLeaf->name, "leaf") << "a node someone else holds outlives its tree";
}

}  // namespace
