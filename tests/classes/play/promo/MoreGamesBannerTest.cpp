#include "classes/play/promo/MoreGamesBanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/play/promo/MoreGamesBannerDelegate.h"
#include "classes/play/promo/MoreGamesBannerSystem.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/widgets/MenuArtFixture.h"
#include "libs/banners/BannerFeedFixture.h"
#include "platform/AtomicFile.h"
#include "support/GLTestContext.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/ScrollableContainer.h"
#include "tillerkit/visual/VBox.h"

namespace {

class BannerEvents : public AnalyticsEvents {
public:
  BannerEvents() { install(this); }
  ~BannerEvents() override { install(nullptr); }
  void logEvent(const std::string& name, const PlistValue::Dictionary& parameters) override {
    if (name == "BOXSEL_MOREGAMES_PRESSED") appIDs.push_back(parameters.at("app_id").asString());
  }
  std::vector<std::string> appIDs;
};

class BannerHost : public MoreGamesBannerDelegate {
public:
  void openInternalLink(const std::string& link) override { links.push_back(link); }
  std::vector<std::string> links;
};

// A shelf on the phone over the more-games slot filled from a feed whose
// pictures are red squares ("icon"), or a file that is no picture ("broken").
class MoreGamesBannerTest : public BannerFeedFixture {
protected:
  void SetUp() override {
    BannerFeedFixture::SetUp();
    AtomicFile::write(dir.file("icon.png"), icon(), 0600);
    AtomicFile::write(dir.file("broken.png"), "not a picture", 0600);
    const int pack[] = {MoreGamesBanner::ART, RESOURCE_PACK_END};
    art.resources().initLoading();
    art.resources().loadPack(pack);
    art.resources().loadImmediately();
  }
  static std::string icon() {
    RgbaImage image(64, 64);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
      image.pixels[i] = 220;
      image.pixels[i + 3] = 255;
    }
    return encodePng(image).value_or("");
  }
  Ref<MoreGamesBannerSystem> slot(const std::string& elements) {
    Ref<MoreGamesBannerSystem> system =
        BaseBannerSystem::createWithStoredBannersWithTypeLocation<MoreGamesBannerSystem>(
            "more_games", "main_menu");
    Ref<XMLDocument> document = create<XMLDocument>();
    document->parseData(changeReply(elements));
    system->cacheWithXMLNodeImagePathsList(
        document->root(), {{"icon", dir.file("icon.png")}, {"broken", dir.file("broken.png")}});
    return system;
  }
  static std::string game(int id, int weight, const std::string& picture = "icon",
                          const std::string& url = "lk:app:1000000003") {
    return banner(id, "more_games", "main_menu", picture, weight, url);
  }
  // The shelf's entries: the buttons of its column.
  static std::vector<GenericButton*> entries(MoreGamesBanner& shelf) {
    auto* scroller = dynamic_cast<ScrollableContainer*>(shelf.getChild(0));
    std::vector<GenericButton*> buttons;
    BaseElement* column = scroller->container.get();
    for (int i = 0; i < column->childsCount(); ++i) {
      if (auto* button = dynamic_cast<GenericButton*>(column->getChild(i)))
        buttons.push_back(button);
    }
    return buttons;
  }
  // The jar quad standing over an entry's icon.
  static int jarOf(GenericButton& entry) {
    BaseElement* icon = entry.getChild(0)->getChildWithName("gameIcon");
    auto* jar = dynamic_cast<Image*>(icon->getChild(icon->childsCount() - 1));
    return jar != nullptr ? jar->getDrawQuad() : -1;
  }

  MenuArtScope art{"phone"};
  GLTestContext context{320, 480};
  BannerEvents events;
  BannerHost host;
};

// The lightest game is on top; the jars take turns; a game whose picture
// does not decode has no entry and does not take a jar's turn.
TEST_F(MoreGamesBannerTest, GamesStandLightestFirstInJarsThatTakeTurns) {
  Ref<MoreGamesBannerSystem> games =
      slot(game(5, 5) + game(1, 1) + game(3, 3) + game(4, 4, "broken") + game(9, 9));
  Ref<MoreGamesBanner> shelf = games->getBannerVBoxToShow();
  std::vector<int> ids;
  std::vector<int> jars;
  for (GenericButton* entry : entries(*shelf)) {
    ids.push_back(entry->buttonID);
    jars.push_back(jarOf(*entry));
  }
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 5, 9}));
  EXPECT_EQ(jars, (std::vector<int>{4, 5, 6, 4}));
}

// A press logs the game by its short name when it is one of the maker's,
// else by its store id or link, and follows the link; a game gone meanwhile
// does nothing.
TEST_F(MoreGamesBannerTest, APressFollowsTheGamesLink) {
  Ref<MoreGamesBannerSystem> games = slot(game(1, 1) + game(2, 2, "icon", "lk:app:42") +
                                          game(3, 3, "icon", "https://example.org/x"));
  Ref<MoreGamesBanner> shelf = games->getBannerVBoxToShow();
  shelf->delegate = &host;
  for (int id : {1, 2, 3, 77}) shelf->onButtonPressed(id);
  EXPECT_EQ(events.appIDs, (std::vector<std::string>{"kvb3", "42", "https://example.org/x"}));
  EXPECT_EQ(host.links,
            (std::vector<std::string>{"lk:app:1000000003", "lk:app:42", "https://example.org/x"}));
}

// Drawn, the shelf shows each game's icon inside its jar on the board.
TEST_F(MoreGamesBannerTest, TheShelfShowsTheGamesIcons) {
  ASSERT_TRUE(context.ready()) << context.error();
  // The column is cut to its window in screen space.
  const int orientation = SCREEN_ORIENTATION;
  SCREEN_ORIENTATION = ORIENTATION_PORTRAIT;
  Ref<MoreGamesBannerSystem> games = slot(game(1, 1) + game(2, 2));
  Ref<BaseElement> screen = create<BaseElement>();
  screen->width = SCREEN_WIDTH;
  screen->height = SCREEN_HEIGHT;
  screen->addChild(games->getBannerVBoxToShow().get());
  // The column places its entries in the first frame and draws those in
  // its window from the next on.
  for (int i = 0; i < 30; ++i) {
    screen->update(1.0f / 60);
    context.clear(0, 0, 0, 1);
    screen->draw();
  }
  const RgbaImage image = context.pixels();
  int iconRed = 0;
  int board = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgba p = pixelAt(image, x, y);
      iconRed += p.r > 150 && p.g < 90 && p.b < 90;
      board += p.r > 150 && p.g > 120;
    }
  }
  EXPECT_GT(iconRed, 2 * 40 * 40) << "two icons";
  EXPECT_GT(board, 2 * 200 * 60) << "two boards";
  SCREEN_ORIENTATION = orientation;
}

// A drag that starts on the shelf moves the shelf when it runs upright and
// leaves it for the box list behind when it runs sideways.
TEST_F(MoreGamesBannerTest, SidewaysDragsAreTheBoxListsUprightOnesTheShelfs) {
  Ref<MoreGamesBannerSystem> games = slot(game(1, 1) + game(2, 2) + game(3, 3) + game(4, 4));
  Ref<BaseElement> row = create<BaseElement>();
  row->width = 4 * SCREEN_WIDTH;
  row->height = SCREEN_HEIGHT;
  Ref<ScrollableContainer> list =
      create<ScrollableContainer>(SCREEN_WIDTH, SCREEN_HEIGHT, row.get());
  Ref<MoreGamesBanner> shelf = games->getBannerVBoxToShow();
  shelf->setBackScrollable(list.get());
  row->addChild(shelf.get());
  for (int i = 0; i < 2; ++i) {
    list->update(1.0f / 60);
    list->draw();
  }
  auto* scroller = dynamic_cast<ScrollableContainer*>(shelf->getChild(0));
  const float cx = scroller->drawX + scroller->width / 2;
  const float cy = scroller->drawY + scroller->height / 2;

  EXPECT_TRUE(scroller->onTouchDownXY(cx, cy));
  for (int step = 1; step <= 4; ++step) {
    EXPECT_FALSE(scroller->onTouchMoveXY(cx - 10.0f * step, cy + step)) << step;
  }
  EXPECT_EQ(scroller->getScroll().y, 0) << "sideways: the shelf stays";
  scroller->onTouchUpXY(cx - 40, cy + 4);

  scroller->onTouchDownXY(cx, cy);
  for (int step = 1; step <= 4; ++step) scroller->onTouchMoveXY(cx + step, cy - 15.0f * step);
  scroller->onTouchUpXY(cx + 4, cy - 60);
  EXPECT_GT(scroller->getScroll().y, 0) << "upright: the shelf scrolls";
  EXPECT_FALSE(scroller->onTouchMoveXY(cx, cy)) << "no touch in progress";
}

}  // namespace
