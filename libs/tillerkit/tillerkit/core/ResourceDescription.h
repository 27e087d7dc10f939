#pragma once

#include <string>
#include <vector>

class XMLNode;

// Small readers for the resource descriptions and resource files.

// The pieces of `text` between separators: n separators give n + 1 pieces,
// empty ones included ("1,2," gives "1", "2", "").
std::vector<std::string> componentsSeparatedBy(const std::string& text, char separator);

// The attribute read as an integer; 0 (without a report) when the node or the
// attribute is missing, as an absent value reads.
int descriptionIntAttr(const XMLNode* info, const std::string& name);

// The text of the node's direct child of that name, or null when there is no
// such child. `hasChild` tells the two kinds of null apart.
const std::string* descriptionChildText(const XMLNode* info, const std::string& name,
                                        bool* hasChild = nullptr);
