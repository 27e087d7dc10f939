// A level started from the menu loads only the level-object pictures of its
// box. Every shipped level must find the pictures of all its objects among
// them: an object whose picture is missing is not made at all, so the level
// would lack a bouncer or a sock that its solution needs.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameSceneFixture.h"
#include "support/GeneratedFolders.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

class ShippedLevelPicturesTest : public GameSceneTest {};

TEST_F(ShippedLevelPicturesTest, EveryLevelFindsItsObjectsPicturesInItsBoxPack) {
  launchScene("retina");
  auto* resources = dynamic_cast<KVBResourceMgr*>(Application::sharedResourceMgr());
  ASSERT_NE(resources, nullptr);
  const std::filesystem::path shipped = generatedResourceFolder();
  ResourceMgr::setResourceFolder(shipped.string());
  int levels = 0;
  for (int box = 0; box < KVBResourceMgr::BOXES_COUNT; ++box) {
    resources->freePack(ResourcePacks::levelObjects());
    resources->initLoading();
    resources->loadResPackForPack(ResourcePacks::levelObjects(), box);
    resources->loadImmediately();
    for (int level = 1; level <= 25; ++level) {
      const auto file = shipped / (std::to_string(box + 1) + "_" + std::to_string(level) + ".xml");
      if (!std::filesystem::exists(file)) continue;
      AssertionCapture reports;
      build(fileText(file));
      EXPECT_EQ(reports.messages(), std::vector<std::string>{}) << file.filename();
      scene = nullptr;
      Lantern::removeAllLanterns();
      ++levels;
    }
  }
  EXPECT_GT(levels, 0) << "no shipped level found in " << shipped;
}
