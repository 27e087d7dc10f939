#include "tillerkit/base/XMLNode.h"

#include <charconv>
#include <climits>

#include "tillerkit/base/Diagnostics.h"

XMLNode::XMLNode(const std::string& name, const Attributes& attributes, XMLNode* parent)
    : parent(parent), name(name), attributes(attributes) {}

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
  for (int i = 0; i < childCount(); ++i) {
    XMLNode* child = childAt(i);
    if (child == nullptr) {
      continue;
    }
    if (child->name == tagName) {
      return child;
    }
    if (recursively && child->childCount() > 0) {
      if (XMLNode* found = child->findChildWithTagNameRecursively(tagName, true)) {
        return found;
      }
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
  return ec == std::errc() && stop != p ? value : 0.0f;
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
