// XML documents: parsed into a tree, searched and freed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tillerkit/base/XMLDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(std::string_view(reinterpret_cast<const char*>(data), size));
  if (XMLNode* root = document->root()) {
    root->findChildWithTagNameRecursively("\x01", true);  // a name no document has: a full walk
  }
  return 0;
}
