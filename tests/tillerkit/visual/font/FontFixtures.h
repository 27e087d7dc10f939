#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tillerkit/base/UnicodeText.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/SharedObjects.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/font/Font.h"

// A bitmap font whose glyph i is a cell of widths[i] x height, side by side
// in one opaque white atlas (so every glyph paints its whole cell).
inline Ref<Font> makeCellFont(const std::u32string& chars, const std::vector<float>& widths,
                              float height, const KerningDictionary* kerning = nullptr) {
  float atlasWidth = 0;
  for (float w : widths) atlasWidth += w;
  const int texW = std::max(1, static_cast<int>(atlasWidth + 0.999f));
  const int texH = std::max(1, static_cast<int>(height));
  std::vector<std::uint8_t> white(static_cast<size_t>(texW) * texH * 4, 255);
  Ref<Texture2D> texture = create<Texture2D>(white.data(), PIXEL_FORMAT_RGBA8888, texW, texH,
                                             TextureSize{double(texW), double(texH)});
  texture->setQuadsCapacity(static_cast<int>(widths.size()));
  float x = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    const Rectangle rect{x, 0, widths[i], height};
    texture->setQuadAt(&rect, static_cast<int>(i));
    x += widths[i];
  }
  std::string utf8;
  for (char32_t c : chars) utf8 += toUtf8(c);
  return create<Font>(utf8, texture.get(), kerning);
}

// Every character the same width.
inline Ref<Font> makeCellFont(const std::u32string& chars, float width, float height) {
  return makeCellFont(chars, std::vector<float>(chars.size(), width), height);
}

// A resource manager that answers fonts (and strings) from tables, installed
// as the image resource manager while it lives.
class FontResources : public ResourceMgr {
public:
  FontResources() { SharedObjects::installResourceMgr(this); }
  ~FontResources() override { SharedObjects::installResourceMgr(nullptr); }

  Ref<Object> getResource(int id) override {
    auto it = fonts.find(id);
    return it == fonts.end() ? nullptr : Ref<Object>(it->second.get());
  }

  std::map<int, Ref<FontGeneric>> fonts;
};
