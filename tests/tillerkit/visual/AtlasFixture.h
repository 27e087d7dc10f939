#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/SharedObjects.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/Image.h"

// Atlas textures made in memory, and a resource manager that hands them out
// by id, for tests of images and of what is built on them.

struct AtlasQuad {
  Rectangle rect;  // pixels of the atlas
  Vector offset;   // place in the uncut picture
};

// A width x height RGBA atlas whose pixel (x, y) has the colour
// `pixel(x, y)` (0xRRGGBBAA), with those quads.
inline Ref<Texture2D> makeAtlas(
    int width, int height, const std::vector<AtlasQuad>& quads,
    const std::function<uint32_t(int, int)>& pixel = [](int, int) { return 0xFFFFFFFFu; }) {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixel(x, y);
      bytes.insert(bytes.end(), {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    }
  }
  Ref<Texture2D> texture = create<Texture2D>(bytes.data(), PIXEL_FORMAT_RGBA8888, width, height,
                                             TextureSize{double(width), double(height)});
  texture->setQuadsCapacity(static_cast<int>(quads.size()));
  for (size_t i = 0; i < quads.size(); ++i) {
    texture->setQuadAt(&quads[i].rect, static_cast<int>(i));
    texture->quadOffsets[i] = quads[i].offset;
  }
  return texture;
}

// Answers the resources it was given; the image functions read from it while
// it lives.
class FakeResourceMgr : public ResourceMgr {
public:
  FakeResourceMgr() { SharedObjects::installResourceMgr(this); }
  ~FakeResourceMgr() override { SharedObjects::installResourceMgr(nullptr); }

  std::map<int, Ref<Object>> resources;

  void add(int id, Object* object) { resources[id] = Ref<Object>(object); }

  Ref<Object> getResource(int id) override {
    auto it = resources.find(id);
    return it == resources.end() ? nullptr : it->second;
  }
};
