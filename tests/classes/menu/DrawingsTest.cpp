#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "classes/app/LaunchedGame.h"
#include "classes/level/objects/Drawing.h"
#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/ElementTree.h"
#include "platform/PngWriter.h"
#include "tillerkit/helpers/ApplicationFunctionality.h"
#include "tillerkit/visual/RectangleElement.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

namespace {

using P = KVBPreferences;

// The drawings album of a retina phone with pictures 3 and 5 found, for an
// adult or a child.
class DrawingsTest : public GameTest {
protected:
  void start(bool adult) {
    ASSERT_TRUE(launch({}, "retina").ready()) << game->error();
    P::setAttemptsForPackLevel(1, 0, 0);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    P::setAgeRestrictionsProcessed();
    if (adult) P::turnAgeRestrictionsOff();
    P::setDrawingUnlocked(3, 1);
    P::setDrawingUnlocked(5, 1);
    menu = game->menu();
    menu->recreateDrawings();
    menu->showView(MENU_VIEW_DRAWINGS);
    game->frames(1);
  }
  View* view() { return menu->activeView(); }
  // The album's thumbnails by their place on the wall.
  std::map<int, Drawing*> thumbnails() {
    std::map<int, Drawing*> found;
    int place = 20;
    findElement(view(), [&](BaseElement* e) {
      if (auto* drawing = dynamic_cast<Drawing*>(e)) found[place--] = drawing;
      return false;
    });
    return found;
  }
  // Opens the picture's popup with a tap on its thumbnail.
  Drawing* open(int place) {
    Drawing* drawing = thumbnails()[place];
    EXPECT_TRUE(tapOn(*view(), *drawing));
    game->frames(60);
    EXPECT_TRUE(drawing->isOpen());
    return drawing;
  }
  static std::vector<std::filesystem::path> exported(const char* extension) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = ApplicationFunctionality::exportFolder();
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == extension) files.push_back(entry.path());
    }
    return files;
  }

  MenuController* menu = nullptr;
};

// Found pictures show themselves; the rest are locked, except picture 0,
// which the social page unlocks, or which a child has at once.
TEST_F(DrawingsTest, TheAlbumShowsTheFoundPictures) {
  const struct {
    bool adult;
    int first;
    const char* count;
  } cases[] = {{true, Drawing::SOCIAL_PAGE, "2"}, {false, 0, "3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.adult);
    TempDir installation;
    Paths::setDataDir(installation.path());
    UserDefaults::resetStandardUserDefaults();
    start(c.adult);
    const std::map<int, Drawing*> album = thumbnails();
    ASSERT_EQ(album.size(), 21u);
    for (const auto& [place, drawing] : album) {
      const int expected = place == 0                 ? c.first
                           : place == 3 || place == 5 ? place
                                                      : Drawing::LOCKED;
      EXPECT_EQ(drawing->picture(), expected) << place;
    }
    const std::string count = dynamic_cast<Text*>(menu->totalFound)->getString().value_or("");
    EXPECT_EQ(count.rfind(c.count, 0), 0u) << count;
    EXPECT_NE(count.find("21"), std::string::npos) << count;
    quit();
  }
}

// Sharing composes the canvas and the picture at the retina size and writes
// them with their text into the export folder; a tap then closes the popup.
TEST_F(DrawingsTest, SharingWritesThePictureOnItsCanvas) {
  start(true);
  Drawing* drawing = open(3);
  ASSERT_NE(drawing->popupRoot(), nullptr);
  GenericButton* share = findButton(drawing->popupRoot(), Drawing::SHARE_BUTTON);
  ASSERT_NE(share, nullptr);
  EXPECT_TRUE(share->visible);
  ASSERT_TRUE(tapOn(*view(), *share));

  const auto pictures = exported(".png");
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(exported(".txt").size(), 2u) << "the message and the game's address";
  const std::optional<RgbaImage> picture = readPng(pictures[0]);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 500);
  EXPECT_EQ(picture->height, 640);
  // The drawing covers the canvas's mat from (80, 120): its own first pixel
  // (the ink of its border) lies there, the canvas's cream around it.
  const std::uint8_t* border = picture->at(82, 122);
  const std::uint8_t* mat = picture->at(60, 200);
  EXPECT_LT(border[0] + border[1] + border[2], mat[0] + mat[1] + mat[2] - 150);
  EXPECT_EQ(picture->at(250, 300)[3], 255);

  EXPECT_TRUE(view()->onTouchDownXY(20, 20));
  view()->onTouchUpXY(20, 20);
  game->frames(60);
  EXPECT_FALSE(drawing->isOpen());
}

// A child sees no share button, and pressing where it is shares nothing.
TEST_F(DrawingsTest, AChildCannotShare) {
  start(false);
  Drawing* drawing = open(3);
  GenericButton* share = findButton(drawing->popupRoot(), Drawing::SHARE_BUTTON);
  ASSERT_NE(share, nullptr);
  EXPECT_FALSE(share->visible);
  tapOn(*view(), *share);
  EXPECT_TRUE(exported(".png").empty());
  EXPECT_TRUE(drawing->isOpen());
}

}  // namespace
