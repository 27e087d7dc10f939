/*
 * Builds the popups that list achievements and leaderboard scores from the game's own strings and
 * pictures. The achievement list is put together from the tables of GameCenterIdentifiers, split
 * into earned and not earned by the percentages passed in, and turned into rows; the score popup
 * looks up one best score per box and makes a row of it. Nothing is kept between calls, so a popup
 * shows the state it was created with and has to be created again to show newer progress.
 */
#include "classes/menu/GameCenterLists.h"

#include <algorithm>

#include "GameCenter/GameCenter.h"
#include "GameCenter/GameCenterIdentifiers.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/font/FontGeneric.h"
#include "tillerkit/visual/font/Text.h"

namespace GameCenterLists {

namespace {

using Ids = GameCenterIdentifiers;

// Numbers of the game's strings. A name with several titles stands for the first of a run, and
// code reaches the others by adding an index, so the gaps matter: BLADES covers 412 to 414, just
// before STARS_TEXT at 415.
enum Strings : int {
  FIRST_BOX_NAME = 71,
  ACHIEVEMENTS = 404,
  LEADERBOARDS = 405,
  ACHIEVEMENTS_EARNED = 406,
  NO_SCORE = 407,
  YOUR_SCORES = 408,
  BOX_DONE_TEXT = 409,
  BOX_PERFECT = 410,
  BOX_PERFECT_TEXT = 411,
  BLADES = 412,  // bronze, silver, golden
  STARS_TEXT = 415,
  ROPE_CUTTERS = 416,  // three titles
  ROPES_TEXT = 419,
  POP_TITLES = 420,  // two titles
  BUBBLES_TEXT = 422,
  WEB_TITLES = 423,
  SPIDERS_TEXT = 425,
  LOST_TITLES = 426,
  CANDIES_LOST_TEXT = 428,
  SWEET_REUNION = 429,
  CANDIES_UNITED_TEXT = 430,
  SOCK_JUGGLER = 431,
  SOCKS_TEXT = 432,
  SWIFT_SLICER = 433,
  SWIFT_SLICER_TEXT = 434,
  SLICE_MASTER = 435,
  SLICE_MASTER_TEXT = 436,
  LIP_SMACKER = 437,
  LIP_SMACKER_TEXT = 438,
};

// The pictures of an achievement's row (resource 16).
constexpr int kMedal = 8;
constexpr int kMedalLocked = 9;
// Texts of what is not reached yet are drawn faded.
constexpr float kFaded = 0.55f;

std::string text(int index) { return gameString(gameStringID(index)); }

std::string boxName(int box) { return text(FIRST_BOX_NAME + box); }

// Achievements earned at a count: the first title string of the family and
// the format of how each is earned.
void addCounted(std::vector<AchievementEntry>& list,
                std::span<const GameCenterIdentifiers::CounterAchievement> family, int firstTitle,
                int detailFormat) {
  // The position in the family picks the title and the count fills the format. The third blade, i
  // = 2, takes title 412 + 2 = 414 and string 415 with its own count put in.
  for (std::size_t i = 0; i < family.size(); ++i) {
    list.push_back(
        {Ids::identifier(family[i].achievement.suffix), text(firstTitle + static_cast<int>(i)),
         formatGameString(gameStringID(detailFormat), {std::to_string(family[i].count)})});
  }
}

void addSingle(std::vector<AchievementEntry>& list, const GameCenterIdentifiers::Achievement& a,
               int title, int detail) {
  list.push_back({Ids::identifier(a.suffix), text(title), text(detail)});
}

// Wrapped to the width; a word longer than the width is scaled down to it,
// from its left edge.
Ref<Text> leftText(const std::string& string, float width, float alpha) {
  // Created empty, because the real string is set together with the width it has to wrap to.
  Ref<Text> line = Text::createWithFontAndString(MenuArt::SMALL_FONT, "");
  line->setAlignment(LEFT);
  line->setStringAndWidth(string, width);
  const float wide = line->getRealWidth();
  // Wrapping cannot break inside a word, so the real width may still exceed the limit. A word 200
  // wide in a width of 150 is scaled by 0.75.
  if (wide > width) {
    line->setScale(width / wide);
    line->scaleInRotationCenter = true;
    // The centre is moved half a width to the left, so that the scaling keeps the left edge in
    // line with the other rows.
    line->rotationCenterX = -line->width / 2;
  }
  line->color.a = alpha;
  return line;
}

// The medal (gold, or grey with a padlock) beside the title and how it is
// earned.
Ref<BaseElement> achievementRow(const AchievementEntry& entry, bool earned) {
  const float width = ListPopup::rowWidth();
  const float gap = byDevice(8, 16, 32);
  Ref<BaseElement> row = create<BaseElement>();
  Ref<Image> medal =
      Image::createWithResIDQuad(MenuArt::AUDIO_ICONS, earned ? kMedal : kMedalLocked);
  // Without the picture the medal counts as 0 wide and the row is made of its texts alone.
  const float medalWidth = medal ? medal->width : 0;
  const float alpha = earned ? 1 : kFaded;
  // The two texts as two lines of one text: the font's boxes overlap by its
  // line offset.
  Ref<FontGeneric> font = Text::fontForResource(MenuArt::SMALL_FONT);
  const float lineOffset = font ? font->getLineOffset() : 0;
  Ref<VBox> texts = create<VBox>(lineOffset, LEFT, width - medalWidth - gap);
  texts->addChild(leftText(entry.title, texts->width, alpha).get());
  // The detail is fainter than its title in both states: 0.55 against 1 when earned, about 0.3
  // against 0.55 when not.
  texts->addChild(leftText(entry.detail, texts->width, alpha * kFaded).get());
  texts->x = medalWidth + gap;
  // Both parts are centred vertically, so the row takes the height of the taller one.
  row->setSize(Vector{width, std::max(texts->height, medal ? medal->height : 0)});
  texts->setAnchors(LEFT | VCENTER);
  row->addChild(texts.get());
  if (medal) {
    medal->setAnchors(LEFT | VCENTER);
    row->addChild(medal.get());
  }
  return row;
}

// The box's name, and the score on the right or the word that there is none.
Ref<BaseElement> scoreRow(int box, const int64_t* score) {
  const float width = ListPopup::rowWidth();
  const float gap = byDevice(8, 16, 32);
  // A null pointer means there is no score; a score of 0 is a real one and is shown as a number.
  Ref<Text> value =
      Text::createWithFontAndString(score != nullptr ? MenuArt::BIG_FONT : MenuArt::SMALL_FONT,
                                    score != nullptr ? std::to_string(*score) : text(NO_SCORE));
  value->setAlignment(RIGHT);
  value->color.a = score != nullptr ? 1 : kFaded;
  // The value takes at most half the row, shrunk from its right edge: the
  // name keeps room for its words.
  const float valueWidth = std::min(value->width, width / 2);
  // In a row 300 wide, a value 200 wide is limited to 150 and scaled by 0.75. The centre at plus
  // half its width keeps the right edge in place.
  if (value->width > valueWidth) {
    value->setScale(valueWidth / value->width);
    value->scaleInRotationCenter = true;
    value->rotationCenterX = value->width / 2;
  }
  // The name wraps in what the limited value leaves over: 300 - 150 - 16 = 134 with the middle
  // gap.
  Ref<Text> name = leftText(boxName(box), width - valueWidth - gap, 1);
  Ref<BaseElement> row = create<BaseElement>();
  row->setSize(Vector{width, std::max(name->height, value->height)});
  name->setAnchors(LEFT | VCENTER);
  value->setAnchors(RIGHT | VCENTER);
  row->addChild(name.get());
  row->addChild(value.get());
  return row;
}

}  // namespace

std::vector<AchievementEntry> achievements() {
  std::vector<AchievementEntry> list;
  for (int box = 0; box < Ids::BOXES_COUNT; ++box) {
    list.push_back(
        {Ids::identifier(Ids::boxCompleted(box)->suffix), boxName(box), text(BOX_DONE_TEXT)});
  }
  // A second loop, so that the perfect boxes follow the completed ones as a group instead of
  // alternating with them.
  for (int box = 0; box < Ids::BOXES_COUNT; ++box) {
    list.push_back({Ids::identifier(Ids::boxPerfect(box)->suffix),
                    formatGameString(gameStringID(BOX_PERFECT), {boxName(box)}),
                    text(BOX_PERFECT_TEXT)});
  }
  addCounted(list, Ids::blades(), BLADES, STARS_TEXT);
  addCounted(list, Ids::ropesCut(), ROPE_CUTTERS, ROPES_TEXT);
  addSingle(list, Ids::swiftSlicer(), SWIFT_SLICER, SWIFT_SLICER_TEXT);
  addSingle(list, Ids::sliceMaster(), SLICE_MASTER, SLICE_MASTER_TEXT);
  addCounted(list, Ids::bubblesPopped(), POP_TITLES, BUBBLES_TEXT);
  addCounted(list, Ids::spidersBusted(), WEB_TITLES, SPIDERS_TEXT);
  addCounted(list, Ids::candiesLost(), LOST_TITLES, CANDIES_LOST_TEXT);
  // This title and the sock one below have a single string each before their detail text. A second
  // entry in either family would take the detail format as its title.
  addCounted(list, Ids::candiesUnited(), SWEET_REUNION, CANDIES_UNITED_TEXT);
  addCounted(list, Ids::socksUsed(), SOCK_JUGGLER, SOCKS_TEXT);
  addSingle(list, Ids::lipSmacker(), LIP_SMACKER, LIP_SMACKER_TEXT);
  return list;
}

Ref<ListPopup> createAchievementsPopup(const std::map<std::string, double>& percents) {
  std::vector<AchievementEntry> list = achievements();
  auto earned = [&percents](const AchievementEntry& entry) {
    // An achievement without a reported percentage counts as not earned.
    auto found = percents.find(entry.identifier);
    return found != percents.end() && found->second >= GameCenter::kComplete;
  };
  // A stable partition keeps the game's order inside both groups; the rows below are then made in
  // this order.
  std::stable_partition(list.begin(), list.end(), earned);
  std::vector<Ref<BaseElement>> rows;
  int count = 0;
  for (const AchievementEntry& entry : list) {
    const bool done = earned(entry);
    count += done ? 1 : 0;
    rows.push_back(achievementRow(entry, done));
  }
  Ref<ListPopup> popup =
      create<ListPopup>(text(ACHIEVEMENTS),
                        formatGameString(gameStringID(ACHIEVEMENTS_EARNED),
                                         {std::to_string(count), std::to_string(list.size())}),
                        rows);
  popup->setName("achievements");
  return popup;
}

Ref<ListPopup> createLeaderboardsPopup(const std::vector<AchievementsService::ScoreReport>& scores,
                                       const std::string& player) {
  std::vector<Ref<BaseElement>> rows;
  for (int box = 0; box < Ids::BOXES_COUNT; ++box) {
    const std::string leaderboard = Ids::identifier(Ids::boxLeaderboardSuffix(box));
    // Points into the caller's scores, which stay unchanged while the row is made from it.
    const AchievementsService::ScoreReport* best = nullptr;
    for (const AchievementsService::ScoreReport& score : scores) {
      if (score.player != player || score.leaderboard != leaderboard) continue;
      // Strictly greater, so of equal scores the first reported is kept. Reports of 300, 500 and
      // 500 give the second one.
      if (best == nullptr || score.value > best->value) best = &score;
    }
    // A box without a report still gets its row, with the word for no score.
    rows.push_back(scoreRow(box, best != nullptr ? &best->value : nullptr));
  }
  Ref<ListPopup> popup = create<ListPopup>(text(LEADERBOARDS), text(YOUR_SCORES), rows);
  popup->setName("leaderboards");
  return popup;
}

}  // namespace GameCenterLists
