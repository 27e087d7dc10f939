/*
 * Serves the game's resources by id on top of the engine's manager: loading, freeing and look-ups
 * work on ids already mapped for the screen, the language and the candy. A pack is swapped as a
 * whole for the screen and then mapped id by id for language and candy, while a single id goes
 * through mapResource. Descriptions and font wrappers are filled in on demand, each group under
 * its own mutex.
 */
#include "classes/resources/KVBResourceMgr.h"

#include <optional>

#include "classes/resources/ResourcePacks.h"
#include "platform/OperationQueue.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/media/OALSound.h"
#include "tillerkit/support/ImageDecoder.h"
#include "tillerkit/support/TextureUpload.h"
#include "tillerkit/visual/font/Font.h"
#include "tillerkit/visual/font/SystemFont.h"

namespace {

constexpr int kBigFont = 6;
constexpr int kSmallFont = 7;

bool hasDescription(const ResEntry& row) {
  return row.type == RESOURCE_TYPE_IMAGE || row.type == RESOURCE_TYPE_FONT;
}

// The description the content build wrote beside the file, or none.
std::optional<std::string> descriptionFile(const std::string& file) {
  const std::optional<std::vector<std::uint8_t>> bytes =
      ResourceMgr::getBundleFile(file + ".info.xml");
  if (!bytes) {
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

KVBResourceMgr::KVBResourceMgr() : cacheWrites_(std::make_unique<OperationQueue>(1)) {
  Font::registerResourceLoader();
  OALSound::registerResourceLoader();
  const std::span<const ResEntry> table = resourceTable();
  rows_.assign(table.begin(), table.end());
  descriptions_.resize(rows_.size());
  descriptionsRead_.assign(rows_.size(), false);
  // The pointer leads into rows_, so rows_ must not grow or shrink from here on.
  setResList(rows_.data(), static_cast<int>(rows_.size()));
}

// The wait has to happen in this body: once it ends, rows_ and the descriptions are destroyed,
// before the base class's own destructor runs.
KVBResourceMgr::~KVBResourceMgr() { waitForBackgroundLoading(); }

// A missing description leaves the row without one; loading it reports.
const char* KVBResourceMgr::resourceDescription(int id) {
  const auto index = static_cast<std::size_t>(id);
  std::lock_guard<std::mutex> lock(descriptionsMutex_);
  if (!descriptionsRead_[index]) {
    // Set before the file is tried, so a missing file is looked for once and not at every call.
    descriptionsRead_[index] = true;
    if (hasDescription(rows_[index])) descriptions_[index] = descriptionFile(rows_[index].path);
  }
  // The text outlives the lock: an entry is written at most once and the vector keeps its size, so
  // the pointer holds as long as the manager.
  return descriptions_[index] ? descriptions_[index]->c_str() : nullptr;
}

Ref<Object> KVBResourceMgr::getResource(int id) {
  const int mapped = mapResource(id);
  Ref<Object> resource = ResourceMgr::getResource(mapped);
  // Loaded here, where its screen first asks for it; only on the main
  // thread, which alone asks for such pictures.
  if (!resource && ResourcePacks::loadedWhenAskedFor(id) && onTextureThread()) {
    resource = loadResource(mapped);
  }
  // Tests the id asked for, not the mapped one: with high-resolution art 6 becomes 25 and 7
  // becomes 26, and both must still come wrapped.
  if (id == kBigFont || id == kSmallFont) {
    return runTimeFont(id, resource);
  }
  return resource;
}

// The wrapper is made at the first look-up that finds the font loaded, and
// kept for the run: texts hold on to it and to its run-time glyphs.
Ref<Object> KVBResourceMgr::runTimeFont(int requestedId, const Ref<Object>& font) {
  // Comes before the wrapper is looked at, so a font that is not loaded gives null even if its
  // wrapper was made earlier.
  if (!font) {
    return nullptr;
  }
  const int fontID = requestedId == kBigFont ? 0 : 1;
  std::lock_guard<std::mutex> lock(fontsMutex_);
  Ref<FontGeneric>& wrapper = runTimeFonts_[fontID];
  if (!wrapper) {
    wrapper = Ref<FontGeneric>(create<SystemFont>(fontID, dynamic_cast<FontGeneric*>(font.get())));
  }
  return Ref<Object>(wrapper);
}

Ref<Object> KVBResourceMgr::sharedGetResource(int id) {
  ResourceMgr* shared = Application::sharedResourceMgr();
  if (shared == nullptr) {
    reportAssertion();
    return nullptr;
  }
  return shared->getResource(id);
}

std::string KVBResourceMgr::sharedGetString(StringID stringId) {
  static const std::string kPlaceholder = "placeholder";
  ResourceMgr* shared = Application::sharedResourceMgr();
  if (shared == nullptr) {
    reportAssertion();
    return kPlaceholder;
  }
  const std::optional<std::string> text = shared->getString(stringId);
  return text && !text->empty() ? *text : kPlaceholder;
}

void KVBResourceMgr::loadPack(const int* pack) { loadMappedPack(pack, -1); }

void KVBResourceMgr::loadResPackForPack(const int* pack, int box) {
  // A negative box must stop here, since loadMappedPack takes it to mean no box and would queue
  // the whole pack.
  if (box < 0 || box >= BOXES_COUNT) {
    reportAssertion("Unexpected pack: " + std::to_string(box));
    return;
  }
  loadMappedPack(pack, box);
}

// Queues the mapped ids of the pack; with a box (0 or more) only its
// level-object pictures.
void KVBResourceMgr::loadMappedPack(const int* pack, int box) {
  if (pack == nullptr) {
    reportAssertion();
    return;
  }
  // The swapped pack already holds high-resolution ids, so only the language and candy map is left
  // to apply: a pack starting with 390 becomes 391, and with locale "de" 403 is queued.
  for (const int* p = handleRetinaPack(pack); *p != RESOURCE_PACK_END; ++p) {
    const int id = handleLocalizedResource(*p);
    if (box >= 0 && !loadResForPack(id, box)) {
      continue;
    }
    if (hasResource(id)) {
      reportAssertion("Resource ID " + std::to_string(id) + " is trying to load twice");
    } else {
      addResourceToLoadQueue(id);
    }
  }
}

void KVBResourceMgr::markDrawnAtOnce(const int* ids) {
  if (ids == nullptr) {
    reportAssertion();
    return;
  }
  std::vector<int> mapped;
  // These ids are mapped one by one, as the list need not be a pack that has a high-resolution
  // twin.
  for (const int* p = ids; *p != RESOURCE_PACK_END; ++p) mapped.push_back(mapResource(*p));
  mapped.push_back(RESOURCE_PACK_END);
  ResourceMgr::markDrawnAtOnce(mapped.data());
}

void KVBResourceMgr::freePack(const int* pack) {
  if (pack == nullptr) {
    reportAssertion();
    return;
  }
  std::vector<int> ids;
  for (const int* p = handleRetinaPack(pack); *p != RESOURCE_PACK_END; ++p) {
    // Mapped with the candy and locale of this moment, so the ids match those loaded only while
    // both are unchanged: on a plain screen candy 0 loads 226, but candy 2 gives 413.
    ids.push_back(handleLocalizedResource(*p));
  }
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    if (hasResource(*it)) {
      freeResource(*it);
    }
  }
}

bool KVBResourceMgr::hasPack(const int* pack) {
  if (pack == nullptr) {
    reportAssertion();
    return false;
  }
  for (const int* p = handleRetinaPack(pack); *p != RESOURCE_PACK_END; ++p) {
    // After loadResPackForPack this is false if the box left out a picture of the pack that is not
    // loaded otherwise.
    if (!hasResource(handleLocalizedResource(*p))) return false;
  }
  return true;
}

Ref<PlatformImage> KVBResourceMgr::UIImageFromResource(int id) {
  const int mapped = mapResource(id);
  // Must precede resourceDescription, which indexes its vectors without a range check.
  if (resList() == nullptr || mapped < 0 || mapped >= resListCount()) {
    reportAssertion();
    return nullptr;
  }
  const ResEntry& row = resList()[mapped];
  if (resourceDescription(mapped) == nullptr || row.path == nullptr) {
    reportAssertion();
    return nullptr;
  }
  const std::optional<std::string> full = fullPathFromRelativePath(row.path);
  if (!full) {
    reportAssertion(std::string("Resource file not found: ") + row.path);
    return nullptr;
  }
  return decodeImageFile(*full);
}
