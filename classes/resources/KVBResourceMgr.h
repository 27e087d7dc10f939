#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/DeviceProfile.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/support/PlatformImage.h"
#include "tillerkit/visual/font/FontGeneric.h"

class OperationQueue;

// The game's resource manager: the game's table of 519 resources, and the
// translation of resource ids for the screen (the high-resolution variant of
// a picture on retina screens and tablets), for the language (the localised result
// lettering) and for the candy the player chose. Packs are loaded and freed
// through that translation; a level loads only the level-object pictures its
// box uses; pictures kept as a JPEG plus an alpha picture are combined once
// and cached as raw texture files in the data folder, which a later start
// reads at the first drawing.
//
// The table holds file names and kinds; the description of each picture and
// font (pixel format, file format, atlas quads and offsets, font metrics)
// is read from the "<file>.info.xml" that the content build writes beside
// the file, so the content manifest is the only place that says what a
// picture holds. It is read when the resource first loads, not at start:
// the first frame needs a handful of the hundreds of descriptions. Set the resource folder before
// constructing.
//
// The application makes it through its factory:
//   Ref<ResourceMgr> GameApp::createResourceMgr() { return create<KVBResourceMgr>(); }
// and the class operations act on the application's shared resource manager.
class KVBResourceMgr : public ResourceMgr {
public:
  static constexpr int RESOURCES_COUNT = 519;
  static constexpr int BOXES_COUNT = 17;
  // The string table every game text comes from.
  static constexpr int STRINGS_RESOURCE_ID = 53;

  // Registers the font and sound loaders and sets the game's table.
  KVBResourceMgr();
  // Waits for a background batch: it reads this manager's table.
  ~KVBResourceMgr() override;

  // The game's table: file names and kinds by id, without descriptions.
  static std::span<const ResEntry> resourceTable();
  // "" when the folder holds what the game needs to start (the start-up
  // pictures of every screen); else one line saying what is wrong.
  static std::string checkResourceFolder(const std::string& folder);
  // The full paths of the pictures the start-up screen shows and loads on
  // the device, as the launch maps its packs from the device's flags: the
  // launch picture and the loading bar (the first frame's), then the PNG
  // pictures of the menu's batch, in its order. To decode ahead.
  static std::vector<std::string> startupPictureFiles(const DeviceProfile& device);

  // --- Id maps (pure functions of the id, the device flags, the locale and
  // the candy preference) ---
  // On a retina screen or a tablet (art scale 2) the high-resolution id of
  // a picture, else the id.
  static int handleRetinaResource(int id);
  // There, the high-resolution pack that replaces a pack (known by its
  // first id), else the pack itself. The answer lives for the run.
  static const int* handleRetinaPack(const int* pack);
  // The result lettering of the locale and the candy the player chose.
  static int handleLocalizedResource(int id);
  // Both maps, the retina one first.
  static int mapResource(int id);

  // --- Look-ups ---
  // The loaded resource of the mapped id. The big and small fonts (6 and 7)
  // come wrapped, from their first look-up on, in a run-time font that adds
  // the letters they lack.
  Ref<Object> getResource(int id) override;
  static Ref<Object> sharedGetResource(int id);
  // The shared manager's string, "placeholder" when it is empty or missing.
  static std::string sharedGetString(StringID stringId);

  // --- Packs ---
  // Queues the mapped ids of the pack; an id already loaded is reported and
  // left out.
  void loadPack(const int* pack) override;
  // Marks the mapped ids.
  void markDrawnAtOnce(const int* ids) override;
  // Frees the loaded mapped ids of the pack, last to first.
  void freePack(const int* pack) override;
  // Whether every mapped id of the pack is loaded.
  bool hasPack(const int* pack) override;
  // Whether the id is the mapped id of a level-object picture that the box or
  // an earlier box brings (a box's levels mix in the objects of earlier boxes).
  bool loadResForPack(int id, int box);
  // loadPack for the ids that loadResForPack accepts.
  void loadResPackForPack(const int* pack, int box);

  // --- Pictures ---
  // The ".jpeg" combined with its "_alpha.png", through the cache in the
  // data folder's "caches".
  Ref<Texture2D> loadJPEGWithAlpha(const std::string& path, int pixelFormat) override;
  // The cache file of a ".jpeg" path.
  static std::string processedCachePath(const std::string& path);
  // Returns once the cache files of the pictures loaded so far are written.
  void finishCacheWrites();
  // The decoded picture of the file of the mapped id (PNG or JPEG files).
  Ref<PlatformImage> UIImageFromResource(int id);

private:
  void loadMappedPack(const int* pack, int box);
  Ref<Object> runTimeFont(int requestedId, const Ref<Object>& font);
  const char* resourceDescription(int id) override;

  std::vector<ResEntry> rows_;
  // By id, read when first asked for (none when the row has none or its
  // file is missing); guarded by descriptionsMutex_.
  std::vector<std::optional<std::string>> descriptions_;
  std::vector<bool> descriptionsRead_;
  std::mutex descriptionsMutex_;
  std::mutex fontsMutex_;
  Ref<FontGeneric> runTimeFonts_[2];  // around fonts 6 and 7
  // Writes the combined pictures' cache files one after another, off the
  // loading: a batch never waits for a picture's compression.
  std::unique_ptr<OperationQueue> cacheWrites_;
};
