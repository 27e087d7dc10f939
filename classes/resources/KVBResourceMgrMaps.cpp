// KVBResourceMgr: the id maps (screen, language, candy) and the per-box
// lists of level-object pictures.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/resources/ResourcePacks.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/CurrentLocale.h"

namespace {

// Standard ids first..last have the high-resolution ids hdFirst.. in order.
struct RetinaRange {
  int first;
  int last;
  int hdFirst;
};

// Id 0 (the launch image) depends on the screen and is mapped apart. Ids
// 18, 130 and 237 map as well, since their high-resolution packs hold 37,
// 151 and 271.
constexpr RetinaRange kRetinaRanges[] = {
    {1, 1, 4},       {5, 12, 24},     {13, 13, 34},    {14, 15, 32},    {16, 17, 35},
    {18, 18, 37},    {19, 23, 38},    {119, 129, 140}, {130, 130, 151}, {131, 139, 152},
    {161, 170, 188}, {171, 171, 199}, {172, 172, 198}, {173, 187, 200}, {215, 215, 258},
    {216, 217, 253}, {218, 218, 252}, {219, 221, 255}, {222, 222, 259}, {223, 223, 251},
    {224, 225, 249}, {226, 226, 261}, {227, 227, 260}, {228, 236, 262}, {237, 237, 271},
    {238, 248, 272}, {284, 317, 335}, {318, 334, 371}, {390, 390, 391}, {412, 413, 414},
    {416, 436, 437}, {458, 487, 488},
};

constexpr int kLaunchImage = 0;
constexpr int kLaunchImageRetina = 2;
constexpr int kLaunchImageTall = 3;
// The tablets' launch image: their screen's shape, so that no part of it
// (the loading bar's slot at its foot) falls off their screen.
constexpr int kLaunchImageTablet = 518;

constexpr int kCandy = 226;
constexpr int kCandyRetina = 261;
constexpr int kResultLettering = 390;
constexpr int kResultLetteringRetina = 391;

// The result lettering of each locale that has its own.
struct LetteringRow {
  const char* locale;
  int standard;
  int retina;
};

constexpr LetteringRow kLettering[] = {
    {"ru", 392, 404}, {"de", 393, 403}, {"fr", 394, 402}, {"zh", 395, 405}, {"nl", 396, 406},
    {"ko", 397, 407}, {"ja", 398, 408}, {"it", 399, 409}, {"es", 400, 410}, {"br", 401, 411},
};

// The standard ids of the level-object pictures that each box brings: a
// box's levels use its own objects and mix in those of the boxes before it,
// so a box loads what it and every earlier box bring.
const std::vector<int> kBoxObjects[KVBResourceMgr::BOXES_COUNT] = {
    {234, 161, 162, 163, 164},            // paper: tutorial signs, plain spikes
    {},                                   // velvet: bubbles (game pictures)
    {175},                                // tin: pumps
    {176},                                // wizard: socks
    {},                                   // heart: candy halves (game pictures)
    {171, 172, 166, 167, 168, 169, 170},  // puzzle: wheels, sliders, rotatable spikes
    {173, 179, 180},                      // present: spiders, bouncers
    {},                                   // comet: gravity switch (game pictures)
    {174, 165},                           // workshop: belts, electric spikes
    {177},                                // hive: bees
    {178},                                // disco: discs
    {181, 182},                           // haunted: ghosts
    {183},                                // boiler: steam tubes
    {184, 186, 187},                      // lamp: lanterns, light bulbs, sleep letters
    {},                                   // pantry: weights and rockets (game and pump pictures)
    {185},                                // cushion: box gaps
    {},                                   // clockwork: everything before
};

// A pack of the ids first..last, ended by RESOURCE_PACK_END.
std::vector<int> idRange(int first, int last) {
  std::vector<int> pack;
  for (int id = first; id <= last; ++id) {
    pack.push_back(id);
  }
  pack.push_back(RESOURCE_PACK_END);
  return pack;
}

// The high-resolution packs by the first id of the pack they replace.
std::map<int, std::vector<int>> makeRetinaPacks() {
  std::map<int, std::vector<int>> packs{
      {5, {24, 25, 26, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 41, 42, RESOURCE_PACK_END}},
      {8, idRange(27, 27)},
      {21, idRange(40, 40)},
      {119, idRange(140, 144)},
      {126, idRange(147, 151)},
      {124, {145, 146, 152, 153, 154, 155, 156, 157, 158, 159, RESOURCE_PACK_END}},
      {139, idRange(160, 160)},
      {161, idRange(188, 214)},
      {215,
       {249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263,
        264, 265, 266, 267, 268, 270, 272, 275, 277, 278, 279, 280, 281, 282, RESOURCE_PACK_END}},
      {235, {269, 271, 273, 274, 276, RESOURCE_PACK_END}},
      {316, idRange(367, 368)},
      {390, idRange(391, 391)},
      {416, idRange(437, 457)},
      // The album's pictures; the age popup's two follow them in the
      // high-resolution rows, but load with the start-up menu as their own
      // pack, so the album's pack must not hold them.
      {458, idRange(488, 515)},
      {486, idRange(516, 517)},
  };
  for (int box = 0; box < 16; ++box) {
    packs[284 + 2 * box] = idRange(335 + 2 * box, 336 + 2 * box);
  }
  for (int cover = 0; cover < KVBResourceMgr::BOXES_COUNT; ++cover) {
    packs[318 + cover] = idRange(371 + cover, 371 + cover);
  }
  return packs;
}

const std::map<int, std::vector<int>>& retinaPacks() {
  static const std::map<int, std::vector<int>> packs = makeRetinaPacks();
  return packs;
}

int localizedLettering(int id) {
  const std::string locale = currentLocale();
  for (const LetteringRow& row : kLettering) {
    if (locale == row.locale) {
      return id == kResultLettering ? row.standard : row.retina;
    }
  }
  return id;
}

// The launch image of a screen finer than the plain phone's: the one whose
// shape is the screen's.
int launchImageFor(bool tall, bool tablet) {
  if (tablet) return kLaunchImageTablet;
  return tall ? kLaunchImageTall : kLaunchImageRetina;
}

// The start-up pack of such a screen: the one launch image it shows, not
// every high-resolution one, and the loading bar.
const int* retinaStartupPack(bool tall, bool tablet) {
  static const int retinaStartup[] = {kLaunchImageRetina, 4, RESOURCE_PACK_END};
  static const int tallStartup[] = {kLaunchImageTall, 4, RESOURCE_PACK_END};
  static const int tabletStartup[] = {kLaunchImageTablet, 4, RESOURCE_PACK_END};
  if (tablet) return tabletStartup;
  return tall ? tallStartup : retinaStartup;
}

// The pack that replaces `pack` on a screen of that art and shape: with the
// retina phone's art (art scale 2) its high-resolution pack, the launch
// pack by the screen's shape; else the pack itself.
const int* packForScreen(const int* pack, bool retinaArt, bool tall, bool tablet) {
  if (!retinaArt || pack == nullptr) {
    return pack;
  }
  if (pack[0] == kLaunchImage) {
    return retinaStartupPack(tall, tablet);
  }
  const auto& packs = retinaPacks();
  const auto found = packs.find(pack[0]);
  return found == packs.end() ? pack : found->second.data();
}

bool isPngFile(const std::string& path) {
  return path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
}

}  // namespace

// Every screen finer than the plain phone's draws the retina phone's
// pictures (a retina tablet magnifies them): the art follows the device
// scale, not the retina flag.
int KVBResourceMgr::handleRetinaResource(int id) {
  if (artScale() == 1) {
    return id;
  }
  if (id == kLaunchImage) {
    return launchImageFor(IS_TALL_SCREEN, IS_IPAD);
  }
  for (const RetinaRange& range : kRetinaRanges) {
    if (id >= range.first && id <= range.last) {
      return range.hdFirst + (id - range.first);
    }
  }
  return id;
}

const int* KVBResourceMgr::handleRetinaPack(const int* pack) {
  return packForScreen(pack, artScale() != 1, IS_TALL_SCREEN, IS_IPAD);
}

// The start-up pack as a whole, then the PNGs of the batch in queue order:
// the batch's other pictures are raw files, read at their upload, or JPEGs
// combined with their alpha picture. The age popup's pictures, which the
// batch loads only where the start may ask the age (known once the
// preferences are read, after this), decode with the batch. No PNG of the batch is mapped by the
// language or the candy, so the pack maps are all it takes.
std::vector<std::string> KVBResourceMgr::startupPictureFiles(const DeviceProfile& device) {
  const bool retinaArt = device.isRetina || device.isIPad;
  std::vector<std::string> files;
  const auto addFiles = [&](const int* pack, bool onlyPng) {
    for (const int* id = packForScreen(pack, retinaArt, device.isTall, device.isIPad);
         *id != RESOURCE_PACK_END; ++id) {
      const char* path = resourceTable()[*id].path;
      if (onlyPng && !isPngFile(path)) continue;
      if (std::optional<std::string> full = fullPathFromRelativePath(path)) {
        files.push_back(*full);
      }
    }
  };
  addFiles(ResourcePacks::startup(), false);
  for (const int* pack : ResourcePacks::startupBatch(false, false)) addFiles(pack, true);
  return files;
}

int KVBResourceMgr::handleLocalizedResource(int id) {
  if (id == kCandy || id == kCandyRetina) {
    const int candy = KVBPreferences::getSelectedCandy();
    if (candy >= 1) {
      return (id == kCandy ? 411 : 413) + candy;
    }
    return id;
  }
  if (id == kResultLettering || id == kResultLetteringRetina) {
    return localizedLettering(id);
  }
  return id;
}

int KVBResourceMgr::mapResource(int id) {
  return handleLocalizedResource(handleRetinaResource(id));
}

bool KVBResourceMgr::loadResForPack(int id, int box) {
  if (box < 0 || box >= BOXES_COUNT) {
    reportAssertion("Unexpected pack: " + std::to_string(box));
    return false;
  }
  for (int b = 0; b <= box; ++b) {
    for (int object : kBoxObjects[b]) {
      if (id == handleRetinaResource(object)) {
        return true;
      }
    }
  }
  return false;
}
