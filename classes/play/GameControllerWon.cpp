// A won level: the saved result, the result panel and the box's closing,
// and the end-of-level work once the box has closed.

#include "classes/play/GameController.h"
#include "classes/play/promo/CrossPromoKvb3View.h"
#include "classes/progress/AchievementReporter.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/GameStrings.h"
#include "platform/Config.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/helpers/ReviewRequestDelegate.h"
#include "tillerkit/visual/Image.h"

namespace {

constexpr int kWinSound = 79;
// Levels count from 0, so the last one's index is one less than the pack's size.
constexpr int kLastLevel = KVBPreferences::LEVELS_PER_PACK - 1;
constexpr int kStarPicture = 10;
constexpr int kNoStarPicture = 11;
// The stars' marks with the blue star beside them, and without it.
constexpr int kStarMarksWithBlue = 15;
constexpr int kStarMarks = 19;
// The first of the lines picked by star count: the count is added to it, so 2 stars read string 17
// and 3 stars read string 18.
constexpr int kStringPass = 15;
constexpr float kTallShift = 88;

// The rate-the-app question's texts.
enum ReviewString : int {
  REVIEW_TITLE = 226,
  REVIEW_MESSAGE = 227,
  REVIEW_LATER = 58,
  REVIEW_NOW = 61,
  REVIEW_NEVER = 59,
};

std::string text(int index) { return gameString(gameStringID(index)); }

}  // namespace

// Call recordWin first: the stamp for an improved result depends on resultImproved_, which is set
// there. The panel gets its numbers before box_->levelWon runs, because the panel's counting reads
// them from its own fields.
void GameController::levelWonHandler() {
  LevelResultPanel* result = box_->result();
  // Hidden before crossPromo_ gets the panel, so that nothing from an earlier win stays up and
  // nothing the promotion turns on is switched off again here.
  if (BaseElement* holder = result->getChildWithName("crosspromo3_holder")) {
    holder->visible = false;
    holder->touchable = false;
  }
  if (crossPromo_) crossPromo_->levelWonHandled(result);
  // boxClosed sets this back to true, so from here until then the closing counts as still to be
  // handled.
  setBoxCloseHandled(false);
  KVBSoundMgr::sharedPlaySound(kWinSound);
  box_->touchable = true;
  showResultStars();
  result->time = gameScene->time;
  result->starBonus = gameScene->starBonus;
  result->timeBonus = gameScene->timeBonus;
  result->score = gameScene->score;
  // The level stands still and takes no touches while the box, made touchable above, has the
  // screen.
  isGamePaused = true;
  gameScene->touchable = false;
  hud_->touchable = false;
  result->shouldShowImprovedResult = resultImproved_;
  // The blue star plays no part here: three ordinary stars bring the confetti with or without it.
  result->shouldShowConfetti = gameScene->starsCollected == 3;
  const bool bannerShown = box_->levelWon(gameScene->superpowerUsed);
  showHintPanel();
  Preferences::sharedSavePreferences();
  logWin(bannerShown);
}

// The win is on the disk before anything tells of it or takes the screen: a
// run that ends right after the win, or during a promotion that follows it,
// keeps it.
void GameController::recordWin() {
  // The stored scores are checked before saveResult changes one. A mismatch marks the run, and
  // boxClosed then stops short of renewing the digest.
  if (!KVBPreferences::sharedIsScoreHashValid()) GameRoot::current().markHacked();
  // Only ever sets the mark: a later win without the blue star leaves an earlier one in place.
  if (gameScene->blueStarCollected) {
    const GameRoot& root = GameRoot::current();
    KVBPreferences::setBlueStarForPackLevel(true, root.getPack(), root.getLevel());
  }
  // Kept in a field because saveResult overwrites the old score and stars, so the panel could not
  // work out the improvement later.
  resultImproved_ = saveResult();
  unlockNextLevel();
  Preferences::sharedSavePreferences();
}

// The stars taken and the line for their number; the blue star takes the
// place beside them.
void GameController::showResultStars() {
  LevelResultPanel* result = box_->result();
  const int stars = gameScene->starsCollected;
  const bool blue = gameScene->blueStarCollected;
  if (BaseElement* blueStar = result->getChildWithName("blueStar")) blueStar->setEnabled(blue);
  for (int i = 0; i < 3; ++i) {
    auto* star = dynamic_cast<Image*>(result->getChildWithName("star" + std::to_string(i + 1)));
    if (star == nullptr) continue;
    // With 2 stars, star1 and star2 get picture 10 and star3 gets picture 11. The marks are 15 to
    // 17 beside a blue star and 19 to 21 without one.
    star->setDrawQuad(stars >= i + 1 ? kStarPicture : kNoStarPicture);
    setElementPositionWithQuadOffset(star, LevelResultPanel::RESOURCE,
                                     (blue ? kStarMarksWithBlue : kStarMarks) + i);
    // The line above sets the position afresh from the mark, so the shift does not add up from win
    // to win.
    if (IS_TALL_SCREEN) star->y += kTallShift;
  }
  if (Text* pass = result->text("passText")) pass->setString(text(kStringPass + stars));
}

// A better score counts only without superpowers; more stars always do.
bool GameController::saveResult() {
  const GameRoot& root = GameRoot::current();
  const int pack = root.getPack();
  const int level = root.getLevel();
  // The old values are read before any write, since both comparisons and the improved flag need
  // them.
  const int savedScore = KVBPreferences::getScoreForPackLevel(pack, level);
  const int savedStars = KVBPreferences::getStarsForPackLevel(pack, level);
  const int wins = KVBPreferences::getWinsForPackLevel(pack, level);
  bool improved = false;
  if (gameScene->score > savedScore && !gameScene->superpowerUsed) {
    KVBPreferences::setScoreForPackLevel(gameScene->score, pack, level);
    // A first result is stored but is no improvement: a saved score of 0 beaten by 5000 leaves the
    // flag false, while 5000 beaten by 6000 sets it. The stars follow the same rule.
    improved = improved || savedScore >= 1;
  }
  if (gameScene->starsCollected > savedStars) {
    KVBPreferences::setStarsForPackLevel(gameScene->starsCollected, pack, level);
    improved = improved || savedStars >= 1;
  }
  // Every recorded win counts, whether or not it was better and whether or not a superpower was
  // used.
  KVBPreferences::setWinsForPackLevel(wins + 1, pack, level);
  GameRoot::current().setWinsInCurrentSession(GameRoot::current().winsInCurrentSession() + 1);
  return improved;
}

// Below three saved stars the panel offers a hint, sliding down after 1 s.
void GameController::showHintPanel() {
  const GameRoot& root = GameRoot::current();
  BaseElement* panel = box_->result()->getChildWithName("hintPanel");
  if (panel == nullptr) return;
  // These are the saved stars, which recordWin has already updated. A level that once gave three
  // stars gets no offer, even if this win took only one.
  const bool offered = KVBPreferences::getStarsForPackLevel(root.getPack(), root.getLevel()) < 3;
  panel->visible = offered;
  panel->touchable = offered;
  if (!offered) return;
  if (Text* counter = box_->result()->text("hintCounter")) {
    counter->setString(counterText(unlimited.hints() ? 0 : KVBPreferences::getHintsCount()));
  }
  panel->playTimeline(0);
  // Comes before the event, which reads the promotion's counts and so reports them as they stand
  // after this showing.
  KVBPreferences::showedHintPromo();
  AnalyticsEvents::current().logEvent(
      "CUSTOM_HINTPROMORESULT_SHOWN",
      {{"level", PlistValue(packAndLevel("%i_%i"))},
       {"times", PlistValue(KVBPreferences::getHintPromoTimes())},
       {"times_session", PlistValue(KVBPreferences::getHintPromoSessionTimes())}});
}

void GameController::logWin(bool bannerShown) {
  const PlistValue stars(gameScene->starsCollected);
  const PlistValue blue(gameScene->blueStarCollected);
  AnalyticsEvents::current().logEvent("LEVWONSCR_SCREEN_SHOWN",
                                      {{"stars_collected_on_level", stars},
                                       {"blue_star_collected", blue},
                                       {"banner_zovi_shown", PlistValue(bannerShown)}});
  // Pack and level are joined by a dash here but by an underscore in the hint event, so the two
  // values do not compare as equal text.
  AnalyticsEvents::current().logEvent("LEVSCR_LEVEL_WON",
                                      {{"level", PlistValue(packAndLevel("%d-%d"))},
                                       {"stars_collected_on_level", stars},
                                       {"blue_star_collected", blue},
                                       {"hint", PlistValue(playHint_)}});
}

void GameController::boxClosed() {
  setBoxCloseHandled(true);
  const GameRoot& root = GameRoot::current();
  const int pack = root.getPack();
  // After a pack's last level the question is skipped, and shouldAskForReview is not even called.
  if (root.getLevel() != kLastLevel && shouldAskForReview()) {
    showReviewRequest(text(REVIEW_TITLE), text(REVIEW_MESSAGE), text(REVIEW_LATER),
                      text(REVIEW_NOW), text(REVIEW_NEVER),
                      static_cast<int>(Config::integer("app_store_id", 0)));
  }
  // Achievements are reported and saved for a marked run too; only the steps after the check below
  // are withheld from it.
  AchievementReporter::boxClosed(pack, root.getLevel());
  Preferences::sharedSavePreferences();
  // A run whose saved scores were tampered with renews no digest and
  // reports no box score.
  if (root.isMarkedHacked()) return;
  // The digest is renewed after the win's scores are in place, then saved, so that the next win's
  // check compares matching values.
  KVBPreferences::sharedSetScoreHash();
  Preferences::sharedSavePreferences();
  AchievementReporter::reportBoxScore(pack);
}

void GameController::checkForBoxPerfect(int pack) { AchievementReporter::checkForBoxPerfect(pack); }
