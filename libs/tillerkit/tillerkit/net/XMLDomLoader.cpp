/*
 * Turns each answer of the base loader into at most one delegate call, parsing successful data
 * into a new document before reporting.
 */
#include "tillerkit/net/XMLDomLoader.h"

#include "tillerkit/base/Selector.h"

XMLDomLoader::XMLDomLoader() { setLoaderDelegate(this); }

void XMLDomLoader::loaderFinishedWithFromWithSuccess(const std::string* data,
                                                     const std::string& url, bool success) {
  // A failed load leaves `parser` untouched, so the tree of an earlier answer survives it.
  if (!success || data == nullptr) {
    if (delegate != nullptr) delegate->xmlLoaderFinishedWithFromWithSuccess(nullptr, url, false);
    return;
  }
  parser = create<XMLDocument>();
  parser->parseData(*data);
  // The delegate may start the next load, which replaces `parser`.
  Ref<XMLDocument> document = parser;
  if (delegate != nullptr) {
    delegate->xmlLoaderFinishedWithFromWithSuccess(document->root(), url, !document->hasErrors());
  }
}
