// ElementFactory: the registry of layout tags and the element-tree loader.
#include <map>
#include <mutex>
#include <optional>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/DeferredResource.h"
#include "tillerkit/core/ResEntry.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/visual/ElementFactory.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/HBox.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/VBox.h"

namespace {

// Base chains longer than this are taken for a cycle.
constexpr int kMaxBaseChain = 32;

// An entry with an empty constructor passes the lookup on to baseTag. When a constructor is set
// the lookup stops there and baseTag is not read.
struct TagEntry {
  ElementFactory::LayoutConstructor constructor;
  std::string baseTag;
};

Ref<BaseElement> plainElement(XMLNode* /*node*/) {
  return create<BaseElement>();
}

// The framework's element classes. Classes without a layout constructor of
// their own are built by their nearest base's.
std::map<std::string, TagEntry> builtInTags() {
  // These five tags carry constructors of their own, so every built-in base chain ends at one of
  // them.
  std::map<std::string, TagEntry> tags{
      {"BaseElement", {&plainElement, ""}},
      {"Image", {&Image::createFromXML, "BaseElement"}},
      {"GenericButton", {&GenericButton::createFromXML, "BaseElement"}},
      {"VBox", {&VBox::createFromXML, "BaseElement"}},
      {"HBox", {&HBox::createFromXML, "BaseElement"}},
  };
  const char* const imageKinds[] = {"TiledImage",
                                    "HorizontallyTiledImage",
                                    "VerticallyTiledImage",
                                    "StretchableImage",
                                    "Animation",
                                    "TouchImage"};
  for (const char* tag : imageKinds) {
    tags[tag] = TagEntry{nullptr, "Image"};
  }
  // This chain takes two hops: GameObject leads to Animation, which has no constructor either,
  // then to Image, whose constructor builds the node. The result is therefore a plain Image
  // instance.
  tags["GameObject"] = TagEntry{nullptr, "Animation"};
  // The screens' root views and the plain element kinds.
  const char* const elementKinds[] = {
      "View",           "GameView",        "MenuView",       "StartupView",      "ImageMultiDrawer",
      "AnimationsPool", "AnimationHelper", "ToggleButton",   "TouchBaseElement", "RectangleElement",
      "CircleElement",  "LineElement",     "BlackoutElement"};
  for (const char* tag : elementKinds) {
    tags[tag] = TagEntry{nullptr, "BaseElement"};
  }
  // Scrolling, tile maps and particle systems, with their bases.
  const char* const derivedKinds[][2] = {{"ScrollableContainer", "BaseElement"},
                                         {"Scrollbar", "BaseElement"},
                                         {"BulletScrollbar", "Scrollbar"},
                                         {"TileMap", "BaseElement"},
                                         {"Particles", "BaseElement"},
                                         {"MultiParticles", "Particles"},
                                         {"RotateableMultiParticles", "MultiParticles"}};
  for (const auto& kind : derivedKinds) {
    // Bases are stored as names and followed only at lookup, so a row may stand before its base.
    // RotateableMultiParticles goes through MultiParticles and Particles to BaseElement, which is
    // the fourth tag looked up.
    tags[kind[0]] = TagEntry{nullptr, kind[1]};
  }
  return tags;
}

std::mutex registryMutex;

// Guarded by registryMutex.
std::map<std::string, TagEntry>& registry() {
  // The map is filled on first use, so the built-in tags are in place before the first
  // registration is stored and cannot overwrite it.
  static std::map<std::string, TagEntry> tags = builtInTags();
  return tags;
}

}  // namespace

void ElementFactory::registerLayoutTag(const std::string& tag, LayoutConstructor constructor,
                                       const std::string& baseTag) {
  // An entry needs a constructor or a base to lead anywhere. The base need not be registered yet,
  // because its name is not checked here.
  if (tag.empty() || (!constructor && baseTag.empty())) {
    reportAssertion("Assert");
    return;
  }
  std::lock_guard<std::mutex> lock(registryMutex);
  // The whole entry is replaced, base included. Tags built through this one get the new
  // constructor from their next lookup on, since nothing resolved is cached.
  registry()[tag] = TagEntry{std::move(constructor), baseTag};
}

ElementFactory::LayoutConstructor ElementFactory::layoutConstructorForTag(const std::string& tag) {
  // The lock covers the whole walk, so a registration on another thread cannot change the chain
  // halfway. The constructor is returned as a copy and runs after the lock is released, so it may
  // use the registry itself.
  std::lock_guard<std::mutex> lock(registryMutex);
  const std::map<std::string, TagEntry>& tags = registry();
  std::string current = tag;
  for (int step = 0; step < kMaxBaseChain; ++step) {
    auto it = tags.find(current);
    if (it == tags.end()) {
      // An unregistered tag and a chain that reaches an unregistered base both end here, with an
      // empty function and no report.
      return nullptr;
    }
    if (it->second.constructor) {
      return it->second.constructor;
    }
    current = it->second.baseTag;
  }
  // Reached after 32 tags without a constructor, for example when A names B as its base and B
  // names A.
  reportAssertion("Assert");
  return nullptr;
}

namespace {

Ref<Object> loadElementTree(const std::string& path) {
  const std::optional<std::vector<uint8_t>> bytes = ResourceMgr::getBundleFile(path);
  if (!bytes) {
    reportAssertion("Resource file not found: " + path);
    return nullptr;
  }
  Ref<XMLDocument> document = create<XMLDocument>();
  document->setSourceName(path);
  document->parseData(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (document->hasErrors()) {
    return nullptr;  // reported by the parser
  }
  // Checking the root at load time means the deferred build below always has a node to start from.
  if (document->root() == nullptr) {
    reportAssertion("Layout file without elements: " + path);
    return nullptr;
  }
  // The tree is built on the main thread: its texts change the shared
  // run-time fonts, which the main thread draws with.
  return create<DeferredResource>([document]() -> Ref<Object> {
    // The captured Ref keeps the parsed document alive until the build runs. Each run makes a
    // factory of its own, so builds do not share pending links or nesting depth.
    Ref<ElementFactory> factory = create<ElementFactory>();
    return factory->generateElement(document->root());
  });
}

}  // namespace

void ElementFactory::registerElementResourceLoader() {
  // The path alone decides what is loaded; the manager and the row's XML node are ignored.
  ResourceMgr::registerLoader(RESOURCE_TYPE_ELEMENT,
                              [](ResourceMgr&, const std::string& path, XMLNode*) -> Ref<Object> {
                                return loadElementTree(path);
                              });
}
