#pragma once

#include <string>
#include <string_view>

#include "tillerkit/base/Object.h"
#include "tillerkit/base/XMLNode.h"

// Receives the events of an XMLParser, in document order. All optional.
class XMLParserDelegate {
public:
  virtual ~XMLParserDelegate() = default;
  virtual void didStartElement(const std::string& /*name*/,
                               const XMLNode::Attributes& /*attributes*/) {}
  virtual void foundCharacters(const std::string& /*text*/) {}
  virtual void didEndElement(const std::string& /*name*/) {}
  // The parser stops after an error.
  virtual void parseErrorOccurred(const std::string& /*message*/) {}
};

// A thin holder of the event-driven XML parser (expat). External entities are
// never resolved, documents larger than kMaxDocumentBytes are refused and
// parsing stops with an error at an element nested deeper than kMaxDepth, so
// a file or a server reply cannot make the parser read other files, grow
// without bound or build a tree too deep for its readers' recursion.
class XMLParser : public Object {
public:
  static constexpr size_t kMaxDocumentBytes = 16 * 1024 * 1024;
  static constexpr int kMaxDepth = 256;

  XMLParser() = default;

  // Runs the parser over the bytes to the end (or to the first error),
  // sending its events to the delegate.
  void parseData(std::string_view bytes);

  XMLParserDelegate* delegate() const { return delegate_; }
  void setDelegate(XMLParserDelegate* delegate) { delegate_ = delegate; }

private:
  XMLParserDelegate* delegate_ = nullptr;  // not owned
};
