#include "classes/play/LevelResultPanel.h"

#include <gtest/gtest.h>

#include "classes/play/Confetti.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArtFixture.h"
#include "platform/Random.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// The panel of a won level on the phone, counted in frames of 1/4 s (a
// step of 0.2 s then takes one frame).
class LevelResultPanelTest : public ::testing::Test {
protected:
  static constexpr float kFrame = 0.25f;

  LevelResultPanelTest() {
    const int pack[] = {228, 229, 230, 236, 390, RESOURCE_PACK_END};
    art.resources().initLoading();
    art.resources().loadPack(pack);
    art.resources().loadImmediately();
    panel = create<LevelResultPanel>(nullptr);
    panel->time = 59.5f;
    panel->starBonus = 3000;
    panel->timeBonus = 1200;
  }

  std::string shown(const char* name) {
    Text* text = panel->text(name);
    return text != nullptr && text->isEnabled() ? text->getString().value_or("") : "(hidden)";
  }

  MenuArtScope art{"phone"};
  Ref<LevelResultPanel> panel;
};

// The star bonus runs down into the score, then the time does, then the
// closing line comes and the stamp of a beaten result.
TEST_F(LevelResultPanelTest, TheScoreCountsUpFromTheStarBonusAndTheTime) {
  panel->shouldShowImprovedResult = true;
  panel->start(false);
  EXPECT_TRUE(panel->isEnabled());
  const std::string starBonus = gameString(gameStringID(21));
  const std::string time = gameString(gameStringID(20));
  const struct {
    int frame;  // counted from 1
    int step;
    const char* title;
    const char* value;
    const char* score;
  } rows[] = {
      {1, 1, "(hidden)", "(hidden)", "(hidden)"},  // set up: nothing shown yet
      {5, 2, "Star bonus", "3000", "(hidden)"},    // faded in
      {6, 2, "Star bonus", "2250", "750"},
      {8, 2, "Star bonus", "750", "2250"},
      {9, 3, "Star bonus", "0", "3000"},
      {10, 4, "Time", "1:00", "3000"},  // 59.5 s shows as a whole minute
      {12, 5, "Time", "0:45", "3300"},
      {15, 6, "Time", "0:00", "4200"},
      {16, 7, "Your score", "", "4200"},
  };
  int frame = 0;
  for (const auto& row : rows) {
    while (frame < row.frame) {
      panel->count(kFrame);
      ++frame;
    }
    SCOPED_TRACE(row.frame);
    EXPECT_EQ(panel->raState, row.step);
    const std::string title = std::string(row.title) == "Star bonus" ? starBonus
                              : std::string(row.title) == "Time"     ? time
                              : std::string(row.title) == "Your score"
                                  ? gameString(gameStringID(22))
                                  : row.title;
    EXPECT_EQ(shown("dataTitle"), title);
    EXPECT_EQ(shown("dataValue"), row.value);
    EXPECT_EQ(shown("scoreValue"), row.score);
    EXPECT_FALSE(panel->stamp->isEnabled());
  }
  panel->count(kFrame);
  EXPECT_EQ(panel->raState, LevelResultPanel::STEP_FINISHED);
  EXPECT_TRUE(panel->stamp->isEnabled()) << "a beaten result is stamped";
  EXPECT_EQ(panel->cscore, 4200);
}

// After a booster only its line fades in, during the last 0.2 s of the first
// second; no score and no stamp.
TEST_F(LevelResultPanelTest, AfterABoosterOnlyTheBoosterLineShows) {
  panel->shouldShowImprovedResult = true;
  panel->start(true);
  panel->count(kFrame);
  panel->count(kFrame);
  EXPECT_EQ(panel->raState, LevelResultPanel::STEP_BOOSTER_LINE);
  EXPECT_EQ(panel->text("dataTitle")->color.a, 0) << "not yet faded in";
  for (int i = 0; i < 3; ++i) panel->count(kFrame);
  EXPECT_EQ(panel->raState, LevelResultPanel::STEP_FINISHED);
  EXPECT_EQ(shown("dataTitle"), gameString(gameStringID(145)));
  EXPECT_EQ(panel->text("dataTitle")->color.a, 1);
  EXPECT_EQ(shown("dataValue"), "(hidden)");
  EXPECT_EQ(shown("scoreValue"), "(hidden)");
  for (int i = 0; i < 20; ++i) panel->count(kFrame);
  EXPECT_FALSE(panel->stamp->isEnabled());
}

// The star bonus stands at its own place each time the counting starts,
// moved right of its title only as far as an overlap needs: where an
// earlier win's overlap fix left it does not count (a booster win never
// reaches the step that puts it back).
TEST_F(LevelResultPanelTest, TheStarBonusStartsFromItsOwnPlaceEveryWin) {
  Ref<BaseElement> probe = create<BaseElement>();
  setElementPositionWithQuadOffset(probe.get(), LevelResultPanel::RESOURCE, 3);
  for (int win = 0; win < 3; ++win) {
    SCOPED_TRACE(win);
    panel->text("dataValue")->x += 40;  // where an earlier overlap fix left it
    panel->start(true);
    panel->count(kFrame);
    const Text& title = *panel->text("dataTitle");
    const Text& value = *panel->text("dataValue");
    const float d = getRelativeQuadOffset(LevelResultPanel::RESOURCE, 2, 3).x;
    const float gap = d - title.width / 2 - value.width / 2;
    EXPECT_NEAR(value.x - probe->x, gap < 0 ? -gap + 5 : 0, 0.01f);
  }
}

// The next button nudges the player: its pressed look flashes twice.
TEST_F(LevelResultPanelTest, TheNextButtonFlashesItsPressedLook) {
  BaseElement* next = panel->getChildWithName("next button");
  ASSERT_NE(next, nullptr);
  BaseElement* pressed = next->getChild(1);
  next->playTimeline(2);
  const struct {
    float at;  // seconds after the start
    bool shown;
  } rows[] = {{0.1f, false}, {5.1f, true}, {5.4f, false}, {6.4f, true}, {6.7f, false}};
  float now = 0;
  for (const auto& row : rows) {
    next->update(row.at - now);
    now = row.at;
    EXPECT_EQ(pressed->visible, row.shown) << row.at << " s";
  }
}

TEST(LevelResultPanelTime, ShowsMinutesAndSecondsRounded) {
  const struct {
    float seconds;
    const char* shown;
  } cases[] = {{0, "0:00"}, {59.4f, "0:59"}, {59.5f, "1:00"}, {125, "2:05"}, {3600.4f, "60:00"}};
  for (const auto& c : cases) EXPECT_EQ(LevelResultPanel::timeText(c.seconds), c.shown);
}

// Seventy pieces grow in over 0.3 s along the panel's top and fall; each
// cycles through one run of nine frames.
TEST_F(LevelResultPanelTest, ConfettiGrowsInAndFalls) {
  Random random(11);
  panel->showConfetti(random);
  ASSERT_EQ(panel->confettiAnims->childsCount(), LevelResultPanel::CONFETTI_PIECES);
  std::vector<float> startY;
  for (int i = 0; i < panel->confettiAnims->childsCount(); ++i) {
    startY.push_back(panel->confettiAnims->getChild(i)->y);
  }
  for (int i = 0; i < 6; ++i) panel->confettiAnims->update(0.05f);
  for (int i = 0; i < panel->confettiAnims->childsCount(); ++i) {
    auto* piece = dynamic_cast<Confetti*>(panel->confettiAnims->getChild(i));
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(piece->scaleX, 1, 1e-4f);
    EXPECT_GE(piece->y, startY[i]);
    EXPECT_GE(startY[i], -20);
    EXPECT_LE(startY[i], 50);
    const int run = piece->getDrawQuad() / Confetti::FRAMES_PER_RUN;
    for (int j = 0; j < 9; ++j) {
      piece->update(0.05f);
      EXPECT_EQ(piece->getDrawQuad() / Confetti::FRAMES_PER_RUN, run);
    }
  }
  panel->close();
  EXPECT_EQ(panel->confettiAnims->childsCount(), 0);
  EXPECT_FALSE(panel->isEnabled());
}

}  // namespace
