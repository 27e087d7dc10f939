/*
 * Builds the id lists that tell the resource manager what to load and free together. Each list is
 * a function-local static, filled on the first call and not changed afterwards, so the returned
 * pointer stays valid until the program ends and callers must not free it. Readers walk a list
 * until RESOURCE_PACK_END, which the two builders, ranged and listed, append. The per-box
 * functions check their index first and return null for a box that does not exist.
 */
#include "classes/resources/ResourcePacks.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/ResEntry.h"

namespace ResourcePacks {

namespace {

// The ids first to last, then the end mark.
std::vector<int> ranged(int first, int last) {
  // Both ends are included: ranged(486, 487) gives 486, 487 and the end mark.
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  ids.push_back(RESOURCE_PACK_END);
  return ids;
}

std::vector<int> listed(std::initializer_list<int> ids) {
  std::vector<int> pack(ids);
  pack.push_back(RESOURCE_PACK_END);
  return pack;
}

// Guards the array lookups in box and cover: 16 passes, while 17 or -1 is reported and refused.
bool isBox(int pack) {
  if (pack >= 0 && pack < BOXES_COUNT) return true;
  reportAssertion("Unexpected pack: " + std::to_string(pack));
  return false;
}

}  // namespace

const int* startup() {
  static const std::vector<int> pack = listed({0, 1});
  return pack.data();
}

const int* startupSounds() {
  static const std::vector<int> pack = ranged(43, 118);
  return pack.data();
}

const int* startupInterface() {
  // Leaves out 8 and 21, which belong to loadingPicture and boosterPopups; listing them here would
  // load them at start-up.
  static const std::vector<int> pack =
      listed({5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23});
  return pack.data();
}

const int* loadingPicture() {
  static const std::vector<int> pack = listed({8});
  return pack.data();
}

const int* boosterPopups() {
  static const std::vector<int> pack = listed({21});
  return pack.data();
}

const int* levelPicturesOnRequest() {
  static const std::vector<int> pack = listed({235, 237, 239, 240, 242});
  return pack.data();
}

bool loadedWhenAskedFor(int id) {
  // Searches the lists themselves, so an id added to one of these three packs is recognised
  // without a change here.
  for (const int* pack : {boosterPopups(), loadingPicture(), levelPicturesOnRequest()}) {
    for (const int* p = pack; *p != RESOURCE_PACK_END; ++p) {
      if (*p == id) return true;
    }
  }
  return false;
}

const int* music() {
  static const std::vector<int> pack = listed({388, 389});
  return pack.data();
}

const int* menu1() {
  static const std::vector<int> pack = ranged(119, 123);
  return pack.data();
}

const int* menu2() {
  static const std::vector<int> pack = ranged(126, 130);
  return pack.data();
}

std::vector<const int*> startupBatch(bool withMusic, bool withAgeQuestion) {
  // The result holds pointers to the shared static lists, not copies of them. With both flags set
  // the order is sounds, interface, menu1, menu2, menu3, music.
  std::vector<const int*> packs{startupSounds(), startupInterface(), menu1(), menu2()};
  if (withAgeQuestion) packs.push_back(menu3());
  if (withMusic) packs.push_back(music());
  return packs;
}

const int* selection() {
  static const std::vector<int> pack = listed({124, 125, 131, 132, 133, 134, 135, 136, 137, 138});
  return pack.data();
}

const int* menu3() {
  static const std::vector<int> pack = ranged(486, 487);
  return pack.data();
}

const int* album() {
  static const std::vector<int> pack = ranged(458, 485);
  return pack.data();
}

const int* gallery() {
  static const std::vector<int> pack = listed({139});
  return pack.data();
}

const int* levelObjects() {
  static const std::vector<int> pack = ranged(161, 187);
  return pack.data();
}

const int* game() {
  // The gaps at 235, 237, 239, 240 and 242 are the ids of levelPicturesOnRequest; keep the two
  // lists disjoint.
  static const std::vector<int> pack =
      listed({215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229,
              230, 231, 232, 233, 234, 236, 238, 241, 243, 244, 245, 246, 247, 248});
  return pack.data();
}

const int* levelDrawnAtOnce() {
  // Every id here is also in game(); this list marks a part of that pack and does not add to it.
  static const std::vector<int> ids = listed({219, 220, 222, 223, 224, 226, 227, 229});
  return ids.data();
}

const int* mainMenuDrawnAtOnce() {
  // Draws on three packs of the start-up batch: 5, 6 and 16 from the interface, 119 to 121 from
  // menu1, 126 and 128 from menu2.
  static const std::vector<int> ids = listed({5, 6, 16, 119, 120, 121, 126, 128});
  return ids.data();
}

const int* pollen() {
  static const std::vector<int> pack = listed({283});
  return pack.data();
}

const int* resultText() {
  static const std::vector<int> pack = listed({390});
  return pack.data();
}

const int* box(int pack, bool tallScreen) {
  static const std::array<std::vector<int>, BOXES_COUNT> boxes = [] {
    std::array<std::vector<int>, BOXES_COUNT> all;
    // Two consecutive ids per box: box 3 gets 290 and 291, and box 16 ends the run at 316 and 317,
    // just before the first cover.
    for (int b = 0; b < BOXES_COUNT; ++b) all[b] = listed({284 + 2 * b, 285 + 2 * b});
    return all;
  }();
  static const std::vector<int> tallLastBox = listed({369, 370});
  if (!isBox(pack)) return nullptr;
  if (pack == BOXES_COUNT - 1 && tallScreen) return tallLastBox.data();
  return boxes[pack].data();
}

const int* cover(int pack) {
  static const std::array<std::vector<int>, BOXES_COUNT> covers = [] {
    std::array<std::vector<int>, BOXES_COUNT> all;
    // One id per box, from 318 for box 0 to 334 for box 16. KVBLoadingView counts from the same
    // first id, so the two must change together.
    for (int b = 0; b < BOXES_COUNT; ++b) all[b] = listed({318 + b});
    return all;
  }();
  return isBox(pack) ? covers[pack].data() : nullptr;
}

}  // namespace ResourcePacks
