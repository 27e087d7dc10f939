#pragma once

#include <string>

#include "tillerkit/base/FrameworkTypes.h"

class XMLNode;

// One element of a level file with the readings its attributes get. A
// missing attribute reads as 0, NO or "" without a report (level files leave
// out what they do not need).
class LevelElement {
public:
  // `verticalOffset` is added to every y read through position().
  LevelElement(XMLNode* node, float verticalOffset)
      : node_(node), verticalOffset_(verticalOffset) {}

  XMLNode* node() const { return node_; }
  const std::string& name() const;
  bool has(const std::string& attribute) const;
  // The text; "" when missing.
  std::string text(const std::string& attribute) const;
  // The leading whole number of the text (10.7 gives 10); 0 when missing or
  // not a number.
  int integer(const std::string& attribute) const;
  float number(const std::string& attribute) const;
  // YES only for the exact text "true".
  bool isTrue(const std::string& attribute) const;
  // YES when the text starts, after blanks, a sign and zeros, with Y, y, T,
  // t or a digit 1 to 9.
  bool boolean(const std::string& attribute) const;
  // (s × int "x", s × int "y" + the vertical offset), s the device scale:
  // fractions in the file are dropped before scaling.
  Vector position() const;

private:
  XMLNode* node_;
  float verticalOffset_;
};
