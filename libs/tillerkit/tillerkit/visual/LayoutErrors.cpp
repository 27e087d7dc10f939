/*
 * Both functions build one message and hand it to reportAssertion. A null node counts as lacking
 * the attribute and still goes to XMLNodePathDescription for the path.
 */
#include "tillerkit/visual/LayoutErrors.h"

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"

void reportLayoutError(const std::string& what, const XMLNode* node) {
  reportAssertion("XML error: " + what + ", xml stack: " + XMLNodePathDescription(node));
}

bool requireLayoutAttribute(const XMLNode* node, const std::string& name) {
  if (node != nullptr && node->hasAttr(name)) {
    return true;
  }
  reportAssertion("XML error: no attribute " + name +
                  ", xml stack: " + XMLNodePathDescription(node));
  return false;
}
