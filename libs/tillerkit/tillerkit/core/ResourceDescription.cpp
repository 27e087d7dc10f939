/*
 * Splits text and reads attributes and child text from XML nodes, with a null node read like one
 * that lacks the attribute or child.
 */
#include "tillerkit/core/ResourceDescription.h"

#include "tillerkit/base/XMLNode.h"

std::vector<std::string> componentsSeparatedBy(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    if (end == std::string::npos) {
      // The tail is added even when empty, so empty text gives one empty piece.
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

int descriptionIntAttr(const XMLNode* info, const std::string& name) {
  if (info == nullptr || !info->hasAttr(name)) {
    return 0;
  }
  return info->intAttr(name);
}

const std::string* descriptionChildText(const XMLNode* info, const std::string& name,
                                        bool* hasChild) {
  const XMLNode* child = info ? info->findChildWithTagNameRecursively(name, false) : nullptr;
  if (hasChild != nullptr) {
    *hasChild = child != nullptr;
  }
  // Points into the child's own data, so the result must not outlive the node.
  return child && child->data ? &*child->data : nullptr;
}
