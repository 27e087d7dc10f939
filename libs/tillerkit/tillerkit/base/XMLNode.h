#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/base/Object.h"

// One element of an XML document: name, attributes, text and children in
// document order. Every XML file of the program (resource descriptions,
// string tables, layouts, levels, feeds) is read into a tree of these.
class XMLNode : public Object {
public:
  using Attributes = std::map<std::string, std::string>;

  XMLNode(const std::string& name, const Attributes& attributes, XMLNode* parent);
  // Frees the subtree without recursion, however deep it is.
  ~XMLNode() override;

  // Appends a child, creating the child array first.
  void addChild(XMLNode* node);
  // Appends text to the node's data.
  void setData(const std::string& text);

  // The first child with that name; when recursive, each child that does not
  // match is searched the same way before its next sibling (depth first).
  XMLNode* findChildWithTagNameRecursively(const std::string& tagName, bool recursively) const;

  bool hasAttr(const std::string& attrName) const;
  // The attribute's text; a missing one is reported and reads as "".
  std::string stringAttr(const std::string& attrName) const;
  // The attribute read as a number the way the platform reads one: leading
  // blanks and an optional sign, then as many digits as there are; 0 when
  // missing or not a number.
  int intAttr(const std::string& attrName) const;
  float floatAttr(const std::string& attrName) const;

  int childCount() const { return childs ? childs->count() : 0; }
  XMLNode* childAt(int i) const;

  XMLNode* parent;  // not owned; null for the root
  std::string name;
  Attributes attributes;
  // All text directly inside the element, before and after its children, in
  // document order; none when the element holds no text.
  std::optional<std::string> data;
  Ref<DynamicArray> childs;  // made with the first child

private:
  // Moves references to the children into `into` and drops the child array.
  void takeChildren(std::vector<Ref<XMLNode>>& into);
};

// The names from the node up to the root joined by "<-", the node's own first;
// "" for none. Used in error messages about level and layout files.
std::string XMLNodePathDescription(const XMLNode* node);

// Reads a number from text the way attributes are read: the leading number
// after blanks and a '+'; 0 when there is none, and for a float that is not
// finite (words such as "nan" and "inf" are texts).
int xmlIntValue(const std::string& text);
float xmlFloatValue(const std::string& text);
