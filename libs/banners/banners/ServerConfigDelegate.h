#pragma once

#include <string>
#include <vector>

#include "tillerkit/base/Object.h"

class XMLNode;

// A client of the configuration feed: it adds its own query pairs to the
// request and reads its own elements from every valid document.
class ServerConfigDelegate : public Object {
public:
  // The document's root; it lives for the call only.
  virtual void onXmlLoadedFromServer(XMLNode* root) = 0;
  // "name=value" pairs, already escaped for a URL query; none by default.
  virtual std::vector<std::string> getRequestParams() { return {}; }
};
