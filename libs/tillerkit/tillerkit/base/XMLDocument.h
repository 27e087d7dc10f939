#pragma once

#include "tillerkit/base/XMLParser.h"

// Builds the XMLNode tree of a document. Parse errors are reported ("XML parse
// error") and set hasErrors(); the tree keeps what was built before the error.
// A document read from a file is given the file's name first: its parse
// errors are then logged as warnings naming it (seen at the default log level).
class XMLDocument : public XMLParser, private XMLParserDelegate {
public:
  XMLDocument();

  // The first element of the document, or null.
  XMLNode* root() const { return root_.get(); }
  bool hasErrors() const { return hasErrors_; }
  void setHasErrors(bool value) { hasErrors_ = value; }
  // Where the bytes come from (a file name), for the log; "" when unnamed.
  void setSourceName(const std::string& name) { sourceName_ = name; }

private:
  void didStartElement(const std::string& name, const XMLNode::Attributes& attributes) override;
  void foundCharacters(const std::string& text) override;
  void didEndElement(const std::string& name) override;
  void parseErrorOccurred(const std::string& message) override;

  Ref<XMLNode> root_;
  XMLNode* currentParent_ = nullptr;
  XMLNode* currentNode_ = nullptr;
  bool hasErrors_ = false;
  std::string sourceName_;
};
