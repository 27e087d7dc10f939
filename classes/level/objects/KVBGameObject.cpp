#include "classes/level/objects/KVBGameObject.h"

#include <string>

#include "classes/level/objects/KVBMover.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"

namespace {

float floatAttrOrZero(const XMLNode& node, const char* name) {
  return node.hasAttr(name) ? node.floatAttr(name) : 0.0f;
}

}  // namespace

void KVBGameObject::parseMover(XMLNode* xml) {
  if (xml == nullptr) {
    reportAssertion("Assert");
    return;
  }
  rotation = floatAttrOrZero(*xml, "angle");
  if (!xml->hasAttr("path")) {
    return;
  }
  const std::string path = xml->stringAttr("path");
  const float f = IS_RETINA ? 2.0f : 1.0f;
  Ref<KVBMover> pathMover = ::create<KVBMover>(
      KVBMover::pathCapacityFor(path), static_cast<int>(floatAttrOrZero(*xml, "moveSpeed") * f),
      static_cast<int>(floatAttrOrZero(*xml, "rotateSpeed")));
  pathMover->angle = rotation;
  pathMover->setPathFromStringAndStart(path, Vector{x, y});
  setMover(pathMover);
  pathMover->start();
}
