// Layouts: element trees built from their XML, over in-memory atlases and a
// font, then run for a few frames so that their timelines and actions play.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/ElementFactory.h"
#include "tillerkit/visual/font/Font.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// Resources 0 to 3 are atlases of four quads, resource 4 a font.
struct LayoutResources {
  LayoutResources() {
    std::vector<AtlasQuad> quads;
    for (int i = 0; i < 4; ++i) quads.push_back({{8.0f * i, 0, 8, 8}, {1.0f * i, 0}});
    for (int id = 0; id < 4; ++id) resources.add(id, makeAtlas(32, 8, quads));
    resources.add(4, create<Font>("ABCD", makeAtlas(32, 8, quads).get(), nullptr));
    Text::registerLayoutTag();
  }
  FakeResourceMgr resources;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static LayoutResources resources;
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(std::string_view(reinterpret_cast<const char*>(data), size));
  if (document->root() == nullptr) return 0;
  Ref<ElementFactory> factory = create<ElementFactory>();
  Ref<BaseElement> root = factory->generateElement(document->root());
  if (!root) return 0;
  root->playTimeline(0);
  for (int frame = 0; frame < 8; ++frame) root->update(0.25f);
  return 0;
}
