#include "tillerkit/base/XMLParser.h"

#include <expat.h>
#include <memory>

namespace {

struct ExpatDeleter {
  void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

XMLParserDelegate& target(void* userData) { return *static_cast<XMLParserDelegate*>(userData); }

void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** attrs) {
  XMLNode::Attributes attributes;
  for (int i = 0; attrs[i] != nullptr && attrs[i + 1] != nullptr; i += 2) {
    attributes[attrs[i]] = attrs[i + 1];
  }
  target(userData).didStartElement(name, attributes);
}

void XMLCALL onEnd(void* userData, const XML_Char* name) { target(userData).didEndElement(name); }

void XMLCALL onText(void* userData, const XML_Char* text, int length) {
  target(userData).foundCharacters(std::string(text, static_cast<size_t>(length)));
}

// Refuses every external entity: nothing outside the document is ever read.
int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                             const XML_Char*) {
  return XML_STATUS_ERROR;
}

}  // namespace

void XMLParser::parseData(std::string_view bytes) {
  XMLParserDelegate ignore;
  XMLParserDelegate& events = delegate_ ? *delegate_ : ignore;
  if (bytes.size() > kMaxDocumentBytes) {
    events.parseErrorOccurred("document too large");
    return;
  }
  std::unique_ptr<XML_ParserStruct, ExpatDeleter> parser(XML_ParserCreate("UTF-8"));
  if (!parser) {
    events.parseErrorOccurred("out of memory");
    return;
  }
  XML_Parser p = parser.get();
  XML_SetUserData(p, &events);
  XML_SetElementHandler(p, onStart, onEnd);
  XML_SetCharacterDataHandler(p, onText);
  XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetExternalEntityRefHandler(p, onExternalEntity);
  if (XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_ERROR) {
    events.parseErrorOccurred(std::string(XML_ErrorString(XML_GetErrorCode(p))) + " at line " +
                              std::to_string(XML_GetCurrentLineNumber(p)));
  }
}
