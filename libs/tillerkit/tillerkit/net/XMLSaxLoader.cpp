/*
 * Passes each successful answer through a parser kept between loads.
 */
#include "tillerkit/net/XMLSaxLoader.h"

XMLSaxLoader::XMLSaxLoader() : parser(create<XMLParser>()) { setLoaderDelegate(this); }

void XMLSaxLoader::loaderFinishedWithFromWithSuccess(const std::string* data,
                                                     const std::string& /*url*/, bool success) {
  if (!success || data == nullptr) {
    if (delegate != nullptr) delegate->parseErrorOccurred("");
    return;
  }
  // This reference keeps the parser alive if a delegate callback replaces `parser` or releases the
  // loader.
  Ref<XMLParser> running = parser;
  running->setDelegate(delegate);
  running->parseData(*data);
}
