/*
 * Reads the attributes of one level element as text, numbers, flags or a position. The typed
 * readings all start from text(), so a missing attribute reaches them as an empty string. The node
 * is neither checked for null nor owned, so it must outlive this object.
 */
#include "classes/level/LevelElement.h"

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/XMLNode.h"

const std::string& LevelElement::name() const { return node_->name; }

bool LevelElement::has(const std::string& attribute) const { return node_->hasAttr(attribute); }

std::string LevelElement::text(const std::string& attribute) const {
  auto it = node_->attributes.find(attribute);
  return it == node_->attributes.end() ? std::string() : it->second;
}

int LevelElement::integer(const std::string& attribute) const {
  return xmlIntValue(text(attribute));
}

float LevelElement::number(const std::string& attribute) const {
  return xmlFloatValue(text(attribute));
}

bool LevelElement::isTrue(const std::string& attribute) const { return text(attribute) == "true"; }

bool LevelElement::boolean(const std::string& attribute) const {
  const std::string value = text(attribute);
  size_t i = value.find_first_not_of(" \t\n\r");
  if (i == std::string::npos) return false;
  if (value[i] == '+' || value[i] == '-') ++i;
  while (i < value.size() && value[i] == '0') ++i;
  // Nothing but zeros gives false, as "-0" does; " +007" stops at the 7 and gives true.
  if (i >= value.size()) return false;
  const char c = value[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

Vector LevelElement::position() const {
  const float s = static_cast<float>(deviceScale());
  // At a device scale of 2, an x of "10.7" gives 20, not 21.4.
  return Vector{s * static_cast<float>(integer("x")),
                s * static_cast<float>(integer("y")) + verticalOffset_};
}
