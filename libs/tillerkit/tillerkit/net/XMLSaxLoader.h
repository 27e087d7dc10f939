#pragma once

#include "tillerkit/base/XMLParser.h"
#include "tillerkit/net/Loader.h"

// Loads a document and streams it through the XML parser: the delegate gets
// the parser's events directly, during the call that delivers the answer. A
// failed load gives the delegate one parseErrorOccurred with an empty
// message.
// The loader answers its own loaderDelegate calls: set `delegate`, not the
// loader delegate.
class XMLSaxLoader : public Loader, private LoaderDelegate {
public:
  XMLSaxLoader();

  Ref<XMLParser> parser;
  XMLParserDelegate* delegate = nullptr;  // not owned

private:
  void loaderFinishedWithFromWithSuccess(const std::string* data, const std::string& url,
                                         bool success) override;
};
