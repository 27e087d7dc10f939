/*
 * Checks what a DOM loader hands its delegate for a readable document, a broken one and a missing
 * one. The fixture writes documents into a temporary folder set as the resource folder, the tests
 * load them by bare name, and a recording delegate keeps the answer. The tests look at the
 * delegate straight after the load call, so the answer has to come before that call returns.
 */
#include "tillerkit/net/XMLDomLoader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/ResourceMgr.h"

namespace {

class RecordingDelegate : public XMLDomLoaderDelegate {
public:
  void xmlLoaderFinishedWithFromWithSuccess(XMLNode* root, const std::string& url,
                                            bool success) override {
    ++calls;
    lastRoot = root;
    lastUrl = url;
    lastSuccess = success;
  }
  int calls = 0;
  XMLNode* lastRoot = nullptr;
  std::string lastUrl;
  bool lastSuccess = false;
};

class XMLDomLoaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResourceMgr::setResourceFolder(dir.path());
    loader->delegate = &delegate;
  }
  void TearDown() override { ResourceMgr::setResourceFolder(""); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name)) << text;
  }

  // Members are destroyed in reverse order: the loader goes before the delegate it points to, and
  // the folder goes last.
  TempDir dir;
  RecordingDelegate delegate;
  Ref<XMLDomLoader> loader = create<XMLDomLoader>();
};

TEST_F(XMLDomLoaderTest, TheTreeOutlivesTheCallUntilTheNextAnswer) {
  write("a.xml", "<map w=\"320\"><candy/></map>");
  loader->loadFromBundle("a.xml");
  ASSERT_EQ(delegate.calls, 1);
  EXPECT_TRUE(delegate.lastSuccess);
  EXPECT_EQ(delegate.lastUrl, "a.xml");
  ASSERT_NE(delegate.lastRoot, nullptr);
  EXPECT_EQ(delegate.lastRoot, loader->parser->root());
  EXPECT_EQ(loader->parser->root()->intAttr("w"), 320);
  EXPECT_EQ(loader->parser->root()->childAt(0)->name, "candy");
}

TEST_F(XMLDomLoaderTest, ABrokenDocumentGivesTheTreeReadSoFarAndNo) {
  write("broken.xml", "<map><candy/><star>");
  AssertionCapture capture;
  loader->loadFromBundle("broken.xml");
  EXPECT_FALSE(delegate.lastSuccess);
  ASSERT_NE(delegate.lastRoot, nullptr);
  EXPECT_EQ(delegate.lastRoot->name, "map");

  // The same loader is used again, so a root left over from the broken document would show up
  // here.
  loader->loadFromBundle("missing.xml");
  EXPECT_EQ(delegate.calls, 2);
  EXPECT_FALSE(delegate.lastSuccess);
  EXPECT_EQ(delegate.lastRoot, nullptr);
}

}  // namespace
