#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The start tags of a document's elements at one depth, where they stand in
// the raw text, with the spans of their attributes: the level tool writes a
// changed value over the old one in place, so that the rest of the file
// stays byte for byte as it was.
class XmlStartTags {
public:
  struct Attribute {
    std::string name;
    size_t begin = 0;       // where its name starts
    size_t valueBegin = 0;  // its value, without the quotes
    size_t valueEnd = 0;    // just past the value (at the closing quote)
  };
  struct Tag {
    std::string name;
    size_t begin = 0;          // at its "<"
    size_t attributesEnd = 0;  // just past the last attribute (or the name)
    std::vector<Attribute> attributes;
  };

  // The tags of the elements at `depth` (the root element at 1), in document
  // order; nullopt when the text is not well-formed XML.
  static std::optional<std::vector<Tag>> find(const std::string& text, int depth);

private:
  // Reads the name and attributes of the well-formed start tag at `begin`.
  static Tag read(const std::string& text, size_t begin);
};
