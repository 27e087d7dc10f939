/*
 * Feeds a whole document to expat in one call and passes what it finds to the delegate as start,
 * text, end and error events. The expat callbacks are plain functions, so they share one
 * ParseState through the user data pointer. All delegate calls happen before parseData returns.
 */
#include "tillerkit/base/XMLParser.h"

#include <expat.h>
#include <memory>

namespace {

struct ExpatDeleter {
  void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

// What the expat callbacks see: the delegate and how deep the parser is.
struct ParseState {
  XML_Parser parser;
  XMLParserDelegate& events;
  int depth = 0;
  bool tooDeep = false;
};

ParseState& state(void* userData) { return *static_cast<ParseState*>(userData); }

void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** attrs) {
  ParseState& s = state(userData);
  // Counts before comparing, so an element at exactly kMaxDepth still passes, and one a level
  // deeper stops the parse without reaching the delegate.
  if (++s.depth > XMLParser::kMaxDepth) {
    s.tooDeep = true;
    XML_StopParser(s.parser, XML_FALSE);
    return;
  }
  XMLNode::Attributes attributes;
  // expat lists names and values in turn, ended by a null, so two attributes start at 0 and 2.
  for (int i = 0; attrs[i] != nullptr && attrs[i + 1] != nullptr; i += 2) {
    attributes[attrs[i]] = attrs[i + 1];
  }
  s.events.didStartElement(name, attributes);
}

void XMLCALL onEnd(void* userData, const XML_Char* name) {
  ParseState& s = state(userData);
  --s.depth;
  if (s.tooDeep) return;  // the element it would close was never started
  s.events.didEndElement(name);
}

// expat may split one run of text over several calls, so a delegate has to join the pieces.
void XMLCALL onText(void* userData, const XML_Char* text, int length) {
  state(userData).events.foundCharacters(std::string(text, static_cast<size_t>(length)));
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
  ParseState parseState{p, events};
  XML_SetUserData(p, &parseState);
  XML_SetElementHandler(p, onStart, onEnd);
  XML_SetCharacterDataHandler(p, onText);
  XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetExternalEntityRefHandler(p, onExternalEntity);
  // XML_TRUE marks the last piece, so a document that ends with elements still open is an error.
  const XML_Status status = XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
  // Tested first because XML_StopParser also makes XML_Parse return XML_STATUS_ERROR, whose
  // message would not mention the depth.
  if (parseState.tooDeep) {
    events.parseErrorOccurred("elements nested deeper than " + std::to_string(kMaxDepth) +
                              " levels at line " + std::to_string(XML_GetCurrentLineNumber(p)));
  } else if (status == XML_STATUS_ERROR) {
    events.parseErrorOccurred(std::string(XML_ErrorString(XML_GetErrorCode(p))) + " at line " +
                              std::to_string(XML_GetCurrentLineNumber(p)));
  }
}
