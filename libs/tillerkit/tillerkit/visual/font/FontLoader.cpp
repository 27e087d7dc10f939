// Loading a bitmap font from a row of the resource table (resource type 1).
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/core/ResEntry.h"
#include "tillerkit/core/ResourceDescription.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/font/Font.h"

namespace {

// Items read in pairs, key then value; an odd last item is ignored. None
// when the description has no kerning text or an empty one.
std::optional<KerningDictionary> kerningPairs(const XMLNode* info) {
  const std::string* text = descriptionChildText(info, "kerning");
  if (text == nullptr || text->empty()) return std::nullopt;
  const std::vector<std::string> items = componentsSeparatedBy(*text, ',');
  KerningDictionary pairs;
  for (size_t i = 0; i + 1 < items.size(); i += 2) pairs[items[i]] = items[i + 1];
  return pairs;
}

}  // namespace

void Font::registerResourceLoader() {
  ResourceMgr::registerLoader(RESOURCE_TYPE_FONT, &Font::loadVariableFont);
}

Ref<Object> Font::loadVariableFont(ResourceMgr& mgr, const std::string& path, XMLNode* info) {
  if (path.empty() || info == nullptr || info->attributes.empty() || info->childCount() == 0) {
    reportAssertion("Assert");
  }
  const int charOff = descriptionIntAttr(info, "charoff");
  const int lineOff = descriptionIntAttr(info, "lineoff");
  const int space = descriptionIntAttr(info, "space");
  const std::string* chars = descriptionChildText(info, "chars");
  if (chars == nullptr) reportAssertion("Assert");
  const std::optional<KerningDictionary> kerning = kerningPairs(info);
  Ref<Texture2D> texture = mgr.loadTextureImage(path, info);
  Ref<Font> font =
      create<Font>(chars ? *chars : std::string(), texture.get(), kerning ? &*kerning : nullptr);
  // The metrics are in the picture's pixels: a magnified picture's letters
  // stand as far apart as they are magnified.
  const auto m = static_cast<float>(texture ? texture->magnification() : 1);
  font->setCharOffsetLineOffsetSpaceWidth(static_cast<float>(charOff) * m,
                                          static_cast<float>(lineOff) * m,
                                          static_cast<float>(space) * m);
  return font;
}
