/*
 * Acts as its own parser delegate and turns the element events into a tree, with currentNode_
 * marking the element that is open. root_ owns the tree; the two current pointers do not own
 * anything.
 */
#include "tillerkit/base/XMLDocument.h"

#include "platform/Log.h"
#include "tillerkit/base/Diagnostics.h"

XMLDocument::XMLDocument() { setDelegate(this); }

void XMLDocument::didStartElement(const std::string& name, const XMLNode::Attributes& attributes) {
  Ref<XMLNode> node = create<XMLNode>(name, attributes, currentParent_);
  if (!root_) {
    root_ = node;
  }
  if (currentParent_ != nullptr) {
    currentParent_->addChild(node);
  }
  currentParent_ = node;
  currentNode_ = node;
}

void XMLDocument::foundCharacters(const std::string& text) {
  if (currentNode_ != nullptr) {
    currentNode_->setData(text);
  }
}

void XMLDocument::didEndElement(const std::string& /*name*/) {
  // Stepping back to the parent lets later text join it: in <a>x<b/>y</a>, a ends up with "xy".
  XMLNode* up = currentNode_ ? currentNode_->parent : nullptr;
  currentParent_ = up;
  currentNode_ = up;
}

void XMLDocument::parseErrorOccurred(const std::string& message) {
  if (sourceName_.empty()) {
    Log::debug("XML parse error: " + message);
  } else {
    Log::warning("XML parse error in " + sourceName_ + ": " + message);
  }
  reportAssertion("XML parse error");
  hasErrors_ = true;
}
