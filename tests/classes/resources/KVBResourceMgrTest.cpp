/*
 * Checks the resource manager from its static id maps up to the loading of the whole table. The
 * maps read the device flags, the locale and the candy preference at the moment of the call, so a
 * test sets up a DeviceScope before it asks them. The loading tests also point the resource folder
 * at generated content through GeneratedResources, then queue ids between initLoading and
 * loadImmediately, or load single rows with loadResource, and ask the manager what it holds. Where
 * an AssertionCapture stands, it counts the reports made from that point on, so its place among
 * the steps matters.
 */
#include "classes/resources/KVBResourceMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "classes/resources/GameResourcesFixture.h"
#include "classes/resources/ResourcePacks.h"
#include "platform/AtomicFile.h"
#include "platform/DeviceProfile.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/core/Strings.h"
#include "tillerkit/media/OALSound.h"
#include "tillerkit/media/SoundMgr.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/font/Font.h"
#include "tillerkit/visual/font/SystemFont.h"

namespace {

using M = KVBResourceMgr;

// Leaves the terminator out of the result. The array must hold RESOURCE_PACK_END, since nothing
// else stops the walk.
std::vector<int> idsOf(const int* pack) {
  std::vector<int> ids;
  for (const int* p = pack; *p != RESOURCE_PACK_END; ++p) ids.push_back(*p);
  return ids;
}

// Both ends are included: pack(0, 1) gives 0, 1, RESOURCE_PACK_END. The manager's calls take a
// bare pointer, so the vector has to be kept in a variable while its data() is in use.
std::vector<int> pack(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  ids.push_back(RESOURCE_PACK_END);
  return ids;
}

// One id can have a different picture on each kind of screen: 0 becomes 2 on retina, 3 on tall and
// 518 on a tablet. An id without a replacement, such as 488 or 53, comes back unchanged.
TEST(KVBResourceMgrMaps, RetinaIdsFollowTheScreen) {
  struct Case {
    const char* profile;
    int id;
    int mapped;
  };
  const Case cases[] = {
      {"phone", 0, 0},
      {"retina", 0, 2},
      {"tall", 0, 3},
      {"tablet", 5, 24},  // a tablet draws the retina phone's pictures
      {"tablet", 0, 518},
      {"retina", 1, 4},  // a tablet's launch picture has its shape
      {"retina", 13, 34},
      {"retina", 14, 32},
      {"retina", 18, 37},
      {"retina", 130, 151},
      {"retina", 171, 199},
      {"retina", 172, 198},
      {"retina", 237, 271},
      {"retina", 390, 391},
      {"retina", 412, 414},
      {"retina", 487, 517},
      {"retina", 488, 488},
      {"retina", 283, 283},
      {"retina", 53, 53},
      {"retina-tablet", 224, 249},
      {"retina-tablet", 0, 518},
  };
  for (const Case& c : cases) {
    // Made anew for each row, so that the flags of one profile are put back before the next one is
    // set.
    DeviceScope device(c.profile);
    EXPECT_EQ(M::handleRetinaResource(c.id), c.mapped) << c.profile << " " << c.id;
  }
}

// Every id of a standard pack maps into the high-resolution pack that
// replaces it, and the high-resolution pack holds nothing else.
TEST(KVBResourceMgrMaps, RetinaPacksHoldTheRetinaIdsOfTheirStandardPacks) {
  DeviceScope device("retina");
  // First and last id of each pack, both included; {390, 390} is a pack of one picture.
  const std::pair<int, int> ranges[] = {{0, 1},     {119, 123}, {139, 139}, {161, 187},
                                        {300, 301}, {316, 317}, {333, 333}, {390, 390},
                                        {416, 436}, {458, 485}, {486, 487}};
  std::vector<std::vector<int>> packs;
  for (const auto& [first, last] : ranges) packs.push_back(pack(first, last));
  // The start-up's interface and the pictures taken out of it to load when
  // asked for, the same of the level's, the menu's main part and its
  // selects' part.
  for (const int* listed : {ResourcePacks::startupInterface(), ResourcePacks::boosterPopups(),
                            ResourcePacks::loadingPicture(), ResourcePacks::game(),
                            ResourcePacks::levelPicturesOnRequest(), ResourcePacks::menu2(),
                            ResourcePacks::selection()}) {
    packs.push_back(idsOf(listed));
    // idsOf drops the terminator, and the loop below hands these vectors to code that walks until
    // it meets one.
    packs.back().push_back(RESOURCE_PACK_END);
  }
  for (const std::vector<int>& standard : packs) {
    // Compared as sets, because the two packs need not list their ids in the same order. Two
    // standard ids that map to one retina id count once.
    std::set<int> mapped;
    for (int id : idsOf(standard.data())) mapped.insert(M::handleRetinaResource(id));
    const std::vector<int> hd = idsOf(M::handleRetinaPack(standard.data()));
    EXPECT_EQ(std::set<int>(hd.begin(), hd.end()), mapped) << "pack " << standard[0];
  }
  // The start-up pack brings only the launch image of the screen.
  {
    // Nested in the retina scope, whose flags return when this block ends. On a tall screen 0 maps
    // to 3 and 1 to 4, so the pack must be exactly {3, 4}, without the 2 of the shorter retina
    // screen.
    DeviceScope tall("tall");
    const std::vector<int> startup = pack(0, 1);
    EXPECT_EQ(idsOf(M::handleRetinaPack(startup.data())), (std::vector<int>{3, 4}));
  }
  const std::vector<int> sounds = pack(43, 118);
  // The pointers are compared, not the contents: a pack without a high-resolution counterpart is
  // handed back as the caller's own array. The same goes for the two ids below.
  EXPECT_EQ(M::handleRetinaPack(sounds.data()), sounds.data());
  const int tallBox[] = {369, 370, RESOURCE_PACK_END};
  EXPECT_EQ(M::handleRetinaPack(tallBox), tallBox);
}

// mapResource adds the language and the candy choice to the screen's mapping. For 390 on retina,
// "de" gives 403, while the unknown "xx" falls back to 391, the plain retina id. For 226 on a
// phone, candy 1 gives 412 and candy 0 leaves 226.
TEST(KVBResourceMgrMaps, LetteringFollowsTheLocaleAndCandyTheChoice) {
  struct Case {
    const char* profile;
    const char* locale;
    int candy;
    int id;
    int mapped;
  };
  const Case cases[] = {
      {"retina", "de", 0, 390, 403},
      {"phone", "de", 0, 390, 393},
      {"phone", "ru", 0, 390, 392},
      {"retina", "ru", 0, 390, 404},
      {"retina", "br", 0, 390, 411},
      {"phone", "tr", 0, 390, 390},
      {"retina", "xx", 0, 390, 391},
      {"retina", "en", 2, 226, 415},
      {"phone", "en", 1, 226, 412},
      {"phone", "en", 0, 226, 226},
      {"retina", "en", 0, 226, 261},
      // A hand-edited choice out of range is the default candy.
      {"phone", "en", 5, 226, 226},
      {"retina", "en", 3, 226, 261},
      {"phone", "en", -1, 226, 226},
  };
  for (const Case& c : cases) {
    DeviceScope device(c.profile, c.locale);
    // Has to follow the scope, which moves to a fresh data folder and resets the user defaults; a
    // choice made earlier would belong to the store before it.
    Preferences::sharedSetIntForKey(c.candy, "PREFS_SELECTED_CANDY");
    EXPECT_EQ(M::mapResource(c.id), c.mapped) << c.profile << " " << c.locale << " " << c.id;
  }
}

// A box loads the level objects it brings and those of the boxes before it
// (their levels mix in earlier objects), nothing of later boxes.
TEST(KVBResourceMgrPacks, ABoxLoadsOnlyTheLevelObjectsOfItselfAndEarlierBoxes) {
  GeneratedResources resources;
  struct Case {
    int box;
    int queued;
    std::vector<int> loaded;
    std::vector<int> notLoaded;
  };
  // The queued counts include the objects of earlier boxes, so they grow with the box. Box 16
  // reaches 27, which is all of 161 to 187; the id lists of the other rows are samples around that
  // limit.
  const Case cases[] = {
      {0, 4, {161, 162, 163, 164}, {165, 172, 175}},
      {6, 16, {161, 171, 172, 173, 175, 176, 179, 180}, {165, 174, 177}},
      {16, 27, {165, 174, 177, 178, 181, 185, 186, 187}, {}},
  };
  for (const char* profile : {"phone", "retina"}) {
    DeviceScope device(profile);
    for (const Case& c : cases) {
      // A new manager for each case, since ids already loaded for one box are not queued again and
      // would lower the count of the next.
      KVBResourceMgr mgr;
      const std::vector<int> levelObjects = pack(161, 187);
      mgr.initLoading();
      mgr.loadResPackForPack(levelObjects.data(), c.box);
      EXPECT_EQ(mgr.loadCount(), c.queued) << profile << " box " << c.box;
      mgr.loadImmediately();
      for (int id : c.loaded) {
        // The pack is given in standard ids but stored under mapped ones: on retina, 171 has to be
        // looked up as 199.
        EXPECT_TRUE(mgr.hasResource(M::handleRetinaResource(id))) << profile << " " << id;
      }
      for (int id : c.notLoaded) {
        EXPECT_FALSE(mgr.hasResource(M::handleRetinaResource(id))) << profile << " " << id;
      }
    }
    KVBResourceMgr mgr;
    // 234 lies outside 161 to 187, so the box limit does not hold it back, even for box 0.
    EXPECT_TRUE(mgr.loadResForPack(M::handleRetinaResource(234), 0)) << "not in the pack itself";
  }
}

TEST(KVBResourceMgrPacks, ALoadedIdIsReportedAndNotQueuedAgain) {
  GeneratedResources resources;
  DeviceScope device("retina");
  KVBResourceMgr mgr;
  const int startup[] = {0, 1, RESOURCE_PACK_END};
  mgr.initLoading();
  mgr.loadPack(startup);
  mgr.loadImmediately();
  // Placed after the first load, so that it records just the second loadPack. The messages name
  // the mapped ids: 0 and 1 are 2 and 4 on retina.
  AssertionCapture reports;
  mgr.initLoading();
  mgr.loadPack(startup);
  EXPECT_EQ(mgr.loadCount(), 0);
  EXPECT_EQ(reports.messages(),
            (std::vector<std::string>{"Resource ID 2 is trying to load twice",
                                      "Resource ID 4 is trying to load twice"}));
}

TEST(KVBResourceMgrPacks, FreeingAPackFreesExactlyItsLoadedIds) {
  GeneratedResources resources;
  DeviceScope device("retina");
  KVBResourceMgr mgr;
  for (int id : {145, 150, 157, 500}) mgr.loadResource(id);
  AssertionCapture reports;
  // Two loaded ids do not make the pack present. Freeing it in that state must pass over the ids
  // that were never loaded without a report.
  EXPECT_FALSE(mgr.hasPack(ResourcePacks::selection()));
  mgr.freePack(ResourcePacks::selection());
  EXPECT_EQ(reports.count(), 0);
  EXPECT_FALSE(mgr.hasResource(145));
  EXPECT_FALSE(mgr.hasResource(157));
  EXPECT_TRUE(mgr.hasResource(150)) << "the main menu's logo base is not the selects'";
  EXPECT_TRUE(mgr.hasResource(500));
  // With 150 still loaded from the start, these four are enough for the menu's pack to count as
  // present.
  for (int id : {147, 148, 149, 151}) mgr.loadResource(id);
  EXPECT_TRUE(mgr.hasPack(ResourcePacks::menu2()));
}

// Pack ids are stored rows, already mapped: a retina row that is also the
// phone id of another picture (487 stands for 517 in a look-up) is found and
// freed as itself.
TEST(KVBResourceMgrPacks, AStoredRowIsFoundAndFreedWithoutMappingItAgain) {
  GeneratedResources resources;
  DeviceScope device("retina");
  const int row = 487;
  ASSERT_NE(M::mapResource(row), row) << "the case needs a row that a look-up maps elsewhere";
  KVBResourceMgr mgr;
  mgr.loadResource(row);
  AssertionCapture reports;
  EXPECT_TRUE(mgr.hasResource(row));
  const int pack[] = {row, RESOURCE_PACK_END};
  EXPECT_TRUE(mgr.hasPack(pack));
  mgr.freePack(pack);
  EXPECT_FALSE(mgr.hasResource(row));
  EXPECT_EQ(reports.count(), 0);
}

// The whole table loads from the generated content, each row as its kind;
// then every id resolves to a loaded resource on every device.
TEST(KVBResourceMgrTable, EveryIdLoadsForEveryDeviceProfile) {
  GeneratedResources resources;
  DeviceScope data;
  KVBResourceMgr mgr;
  // Sounds need an OpenAL context for their buffers, as in the game.
  Ref<SoundMgr> sounds = create<SoundMgr>(&mgr);
  // The loops below use the id as an index into the table, so its size must equal RESOURCES_COUNT
  // before they run.
  ASSERT_EQ(static_cast<int>(M::resourceTable().size()), M::RESOURCES_COUNT);
  AssertionCapture reports;
  mgr.initLoading();
  for (int id = 0; id < M::RESOURCES_COUNT; ++id) mgr.addResourceToLoadQueue(id);
  mgr.loadImmediately();
  EXPECT_EQ(mgr.failedCount(), 0);
  EXPECT_EQ(reports.count(), 0) << (reports.count() ? reports.messages().front() : "");
  for (int id = 0; id < M::RESOURCES_COUNT; ++id) {
    // Naming the base class goes past the override and its mapping, so that row id itself is
    // examined. The last loop calls the override instead, which maps each id for the profile in
    // force.
    Object* loaded = mgr.ResourceMgr::getResource(id).get();
    switch (M::resourceTable()[static_cast<size_t>(id)].type) {
      case RESOURCE_TYPE_IMAGE: EXPECT_NE(dynamic_cast<Texture2D*>(loaded), nullptr) << id; break;
      case RESOURCE_TYPE_FONT: EXPECT_NE(dynamic_cast<Font*>(loaded), nullptr) << id; break;
      case RESOURCE_TYPE_SOUND: EXPECT_NE(dynamic_cast<OALSound*>(loaded), nullptr) << id; break;
      default: EXPECT_NE(dynamic_cast<Strings*>(loaded), nullptr) << id; break;
    }
  }
  for (const DeviceProfile& profile : DeviceProfile::all()) {
    DeviceScope device(std::string(profile.name).c_str());
    for (int id = 0; id < M::RESOURCES_COUNT; ++id) {
      EXPECT_TRUE(mgr.getResource(id)) << profile.name << " " << id;
    }
  }
}

TEST(KVBResourceMgrTable, AFolderWithoutTheStartUpPicturesIsRefusedWithAReason) {
  TempDir dir;
  ASSERT_TRUE(AtomicFile::write(dir.file("file"), "x", 0600));
  std::filesystem::create_directory(dir.file("empty"));
  std::filesystem::create_directory(dir.file("partial"));
  ASSERT_TRUE(AtomicFile::write(dir.file("partial/Default.png"), "x", 0600));
  // An empty problem means that the folder is accepted. In "partial", Default.png is there, though
  // its content is just "x", so the complaint moves on to the next picture that is absent.
  const struct {
    std::string folder;
    std::string problem;
  } cases[] = {
      {dir.file("missing"), "the resource folder " + dir.file("missing") + " does not exist"},
      {dir.file("file"), dir.file("file") + " is not a folder"},
      {dir.file("empty"), "the resource folder " + dir.file("empty") + " is empty"},
      {dir.file("partial"), "the resource folder " + dir.file("partial") +
                                " lacks the start-up picture loaderbar_full.png"},
      {generatedResourceFolder(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(M::checkResourceFolder(c.folder), c.problem);
}

// Descriptions are read when their resource first loads, not when the
// manager is made: one that appears in between is the one used.
TEST(KVBResourceMgrTable, ADescriptionIsReadWhenItsResourceFirstLoads) {
  // Takes the first image row of the table; the search has no other end, so the table must hold
  // one.
  int id = 0;
  while (M::resourceTable()[static_cast<size_t>(id)].type != RESOURCE_TYPE_IMAGE) ++id;
  const std::string description =
      std::string(M::resourceTable()[static_cast<size_t>(id)].path) + ".info.xml";
  // The game's files, linked, without that description at first.
  TempDir folder;
  const std::filesystem::path game = generatedResourceFolder();
  for (const auto& entry : std::filesystem::directory_iterator(game)) {
    if (entry.path().filename() != description) {
      std::filesystem::create_symlink(entry.path(), folder.file(entry.path().filename().string()));
    }
  }
  GeneratedResources resources(folder.path());
  DeviceScope device;
  KVBResourceMgr mgr;
  // Added after the manager is made and before the load. A manager that had gathered descriptions
  // in its constructor would have missed it.
  std::filesystem::create_symlink(game / description, folder.file(description));
  AssertionCapture reports;
  EXPECT_TRUE(dynamic_cast<Texture2D*>(mgr.loadResource(id).get()));
  EXPECT_EQ(reports.count(), 0) << (reports.count() ? reports.messages().front() : "");
}

TEST(KVBResourceMgrTable, TheBigAndSmallFontsComeWrappedOnce) {
  GeneratedResources resources;
  DeviceScope device("retina");
  KVBResourceMgr mgr;
  // On retina, id 6 is answered from row 25, so the look-up stays empty until that row is loaded.
  // The first look-up after that makes the SystemFont around the loaded font, and a second must
  // return the same object, not another wrapper.
  EXPECT_FALSE(mgr.getResource(6)) << "nothing is wrapped before the font is loaded";
  mgr.loadResource(25);
  Ref<Object> big = mgr.getResource(6);
  EXPECT_NE(dynamic_cast<SystemFont*>(big.get()), nullptr);
  EXPECT_EQ(mgr.getResource(6), big);
  EXPECT_EQ(dynamic_cast<SystemFont*>(big.get())->firstPlaceFont.get(),
            dynamic_cast<FontGeneric*>(mgr.ResourceMgr::getResource(25).get()));
}

TEST(KVBResourceMgrTable, ADrawingIsSharedAsThePictureOfItsMappedFile) {
  GeneratedResources resources;
  int widths[2] = {0, 0};
  // Each pass has its own device and manager. The retina file is twice as wide, so the doubled
  // width shows that 416 was mapped before its drawing was read.
  for (int retina = 0; retina < 2; ++retina) {
    DeviceScope device(retina ? "retina" : "phone");
    KVBResourceMgr mgr;
    Ref<PlatformImage> drawing = mgr.UIImageFromResource(416);
    ASSERT_TRUE(drawing);
    widths[retina] = drawing->width();
  }
  EXPECT_EQ(widths[1], 2 * widths[0]);
  AssertionCapture reports;
  KVBResourceMgr mgr;
  // RESOURCES_COUNT is one past the last row: the answer is an empty reference and a single
  // report.
  EXPECT_FALSE(mgr.UIImageFromResource(M::RESOURCES_COUNT));
  EXPECT_EQ(reports.count(), 1);
}

}  // namespace
