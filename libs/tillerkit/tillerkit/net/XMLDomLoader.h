#pragma once

#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/net/Loader.h"

// Told the tree of a loaded XML document.
class XMLDomLoaderDelegate {
public:
  virtual ~XMLDomLoaderDelegate() = default;
  // `root` is the document's first element, or null; success is NO when the
  // load failed or the document has errors (the tree then holds what was
  // read before the first error).
  virtual void xmlLoaderFinishedWithFromWithSuccess(XMLNode* root, const std::string& url,
                                                    bool success) = 0;
};

// Loads a document (level files, feeds) and parses it into an XMLNode tree.
// The tree stays valid after the call, until the next answer arrives or the
// loader goes away.
// The loader answers its own loaderDelegate calls: set `delegate`, not the
// loader delegate.
class XMLDomLoader : public Loader, private LoaderDelegate {
public:
  XMLDomLoader();

  Ref<XMLDocument> parser;                 // the document of the last answer
  XMLDomLoaderDelegate* delegate = nullptr;  // not owned

private:
  void loaderFinishedWithFromWithSuccess(const std::string* data, const std::string& url,
                                         bool success) override;
};
