#pragma once

#include <string>

class XMLNode;

// The reports of layout readers (the element factory and the layout
// constructors of the element classes). Both name the node's place in its
// document (XMLNodePathDescription) and go to the assertion routine; the
// reader then goes on with a default.

// "XML error: <what>, xml stack: <path of node>".
void reportLayoutError(const std::string& what, const XMLNode* node);

// True when the node has the attribute; otherwise reports
// "XML error: no attribute <name>, xml stack: <path of node>" and answers false.
bool requireLayoutAttribute(const XMLNode* node, const std::string& name);
