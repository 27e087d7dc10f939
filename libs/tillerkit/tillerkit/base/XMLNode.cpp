#include "tillerkit/base/XMLNode.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "tillerkit/base/Diagnostics.h"

XMLNode::XMLNode(const std::string& name, const Attributes& attributes, XMLNode* parent)
    : parent(parent), name(name), attributes(attributes) {}

XMLNode::~XMLNode() {
  // A deep tree freed child by child would take one stack frame per level:
  // children that only this tree still holds are emptied here, in a loop,
  // before their own destructor runs.
  std::vector<Ref<XMLNode>> pending;
  takeChildren(pending);
  while (!pending.empty()) {
    Ref<XMLNode> node = std::move(pending.back());
    pending.pop_back();
    if (node->retainCount() == 1) {
      node->takeChildren(pending);
    }
  }
}

void XMLNode::takeChildren(std::vector<Ref<XMLNode>>& into) {
  for (int i = 0; i < childCount(); ++i) {
    if (XMLNode* child = childAt(i)) {
      into.emplace_back(child);
    }
  }
  childs.reset();
}

void XMLNode::addChild(XMLNode* node) {
  if (!childs) {
    childs = create<DynamicArray>();
  }
  childs->addObject(node);
}

void XMLNode::setData(const std::string& text) {
  if (data) {
    *data += text;
  } else {
    data = text;
  }
}

XMLNode* XMLNode::childAt(int i) const {
  return childs ? static_cast<XMLNode*>(childs->objectAtIndex(i)) : nullptr;
}

XMLNode* XMLNode::findChildWithTagNameRecursively(const std::string& tagName,
                                                  bool recursively) const {
  // Depth first in document order with a stack of (node, next child) instead
  // of recursion, so that the depth of the tree never meets the stack's.
  std::vector<std::pair<const XMLNode*, int>> stack{{this, 0}};
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    if (next >= node->childCount()) {
      stack.pop_back();
      continue;
    }
    XMLNode* child = node->childAt(next++);
    if (child == nullptr) {
      continue;
    }
    if (child->name == tagName) {
      return child;
    }
    if (recursively && child->childCount() > 0) {
      stack.emplace_back(child, 0);
    }
  }
  return nullptr;
}

bool XMLNode::hasAttr(const std::string& attrName) const { return attributes.count(attrName) > 0; }

std::string XMLNode::stringAttr(const std::string& attrName) const {
  auto it = attributes.find(attrName);
  if (it == attributes.end()) {
    reportAssertion("Assert");
    return "";
  }
  return it->second;
}

int XMLNode::intAttr(const std::string& attrName) const {
  return xmlIntValue(stringAttr(attrName));
}

float XMLNode::floatAttr(const std::string& attrName) const {
  return xmlFloatValue(stringAttr(attrName));
}

namespace {

// The text after leading blanks and a '+' sign, which from_chars refuses.
const char* numberStart(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
  if (*p == '+') ++p;
  return p;
}

}  // namespace

int xmlIntValue(const std::string& text) {
  const char* p = numberStart(text);
  const char* end = text.c_str() + text.size();
  long long value = 0;
  auto [stop, ec] = std::from_chars(p, end, value);
  if (ec == std::errc::result_out_of_range) {
    return *p == '-' ? INT_MIN : INT_MAX;
  }
  if (ec != std::errc() || stop == p) {
    return 0;
  }
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float xmlFloatValue(const std::string& text) {
  const char* p = numberStart(text);
  const char* end = text.c_str() + text.size();
  float value = 0;
  // Parsed without the process locale: "0.5" means a half everywhere.
  auto [stop, ec] = std::from_chars(p, end, value);
  // "nan", "inf" and words that start so ("info") are texts, not numbers.
  return ec == std::errc() && stop != p && std::isfinite(value) ? value : 0.0f;
}

std::string XMLNodePathDescription(const XMLNode* node) {
  std::string path;
  for (const XMLNode* n = node; n != nullptr; n = n->parent) {
    if (!path.empty()) {
      path += "<-";
    }
    path += n->name;
  }
  return path;
}
