/*
 * Finds start tags in two passes over the same text. Expat first checks that the whole text is
 * well-formed and notes the byte offset of each tag at the wanted depth. A plain scan from those
 * offsets then finds the spans of names and values; it checks no syntax itself, so it runs only
 * after a successful parse.
 */
#include "XmlStartTags.h"

#include <expat.h>

namespace {

// The parse's state: how deep it is and where the tags at the depth begin.
struct Walk {
  XML_Parser parser;
  int depth;
  int current = 0;
  std::vector<size_t> begins;
};

void XMLCALL onStart(void* data, const XML_Char*, const XML_Char**) {
  auto* walk = static_cast<Walk*>(data);
  // The root raises the count to 1; onEnd lowers it again, also for an empty element such as <b/>,
  // so siblings get the same depth.
  if (++walk->current == walk->depth) {
    walk->begins.push_back(static_cast<size_t>(XML_GetCurrentByteIndex(walk->parser)));
  }
}

void XMLCALL onEnd(void* data, const XML_Char*) { --static_cast<Walk*>(data)->current; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Past the name (or attribute name) that starts at `at`.
size_t nameEnd(const std::string& text, size_t at) {
  while (at < text.size() && !isSpace(text[at]) && text[at] != '=' && text[at] != '/' &&
         text[at] != '>') {
    ++at;
  }
  return at;
}

size_t spacesEnd(const std::string& text, size_t at) {
  while (at < text.size() && isSpace(text[at])) ++at;
  return at;
}

}  // namespace

std::optional<std::vector<XmlStartTags::Tag>> XmlStartTags::find(const std::string& text,
                                                                 int depth) {
  XML_Parser parser = XML_ParserCreate("UTF-8");
  Walk walk{parser, depth, 0, {}};
  XML_SetUserData(parser, &walk);
  XML_SetElementHandler(parser, onStart, onEnd);
  const bool parsed =
      XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_ERROR;
  XML_ParserFree(parser);
  if (!parsed) return std::nullopt;
  std::vector<Tag> tags;
  for (const size_t begin : walk.begins) tags.push_back(read(text, begin));
  return tags;
}

XmlStartTags::Tag XmlStartTags::read(const std::string& text, size_t begin) {
  Tag tag;
  tag.begin = begin;
  size_t at = nameEnd(text, begin + 1);
  tag.name = text.substr(begin + 1, at - begin - 1);
  tag.attributesEnd = at;
  // Values are jumped over whole, so a "/" or ">" inside one does not end the loop.
  for (at = spacesEnd(text, at); at < text.size() && text[at] != '/' && text[at] != '>';
       at = spacesEnd(text, at)) {
    Attribute attribute;
    attribute.begin = at;
    at = nameEnd(text, at);
    attribute.name = text.substr(attribute.begin, at - attribute.begin);
    // In <a x = "5"> with "<" at 0, the name ends at 4, "=" is at 5 and the quote at 7, so the
    // value spans 8 to 9.
    at = spacesEnd(text, spacesEnd(text, at) + 1);  // past "="
    const char quote = text[at];
    attribute.valueBegin = at + 1;
    attribute.valueEnd = text.find(quote, attribute.valueBegin);
    at = attribute.valueEnd + 1;
    tag.attributesEnd = at;
    tag.attributes.push_back(std::move(attribute));
  }
  return tag;
}
