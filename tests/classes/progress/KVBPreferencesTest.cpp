/*
 * Exercises KVBPreferences as a whole: first run, upgrade of old data, totals over levels, the
 * score digest, seasons and reset. launch starts the game on a device that keeps its data, so two
 * launches in a row show what survives a start. Tests of old data use enter, write the preferences
 * directly and only then call startGame, because the upgrade runs during the start. The score
 * digest depends on the total score, so a test that writes a score calls setScoreHash afterwards
 * when the digest has to hold.
 */
#include "classes/progress/KVBPreferences.h"

#include <gtest/gtest.h>

#include <cmath>

#include "classes/progress/SavedProgressFixture.h"
#include "platform/Clock.h"
#include "platform/WallClock.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

using P = KVBPreferences;

class KVBPreferencesTest : public SavedProgressTest {};

TEST_F(KVBPreferencesTest, AFirstRunOpensTheFirstBoxOfEachSeasonAndOnlySeasonZero) {
  launch(deviceA);
  EXPECT_TRUE(P::isFirstLaunch());
  for (int pack = 0; pack < P::PACKS_COUNT; ++pack) {
    for (int level = 0; level < P::LEVELS_PER_PACK; ++level) {
      const bool open = level == 0 && (pack == 0 || pack == 5 || pack == 10);
      EXPECT_EQ(P::getUnlockedForPackLevel(pack, level), open ? 1 : 0) << pack << "_" << level;
    }
  }
  // The first level of boxes 5 and 10 is open, but the seasons they begin are still locked; the
  // two states are stored apart.
  EXPECT_TRUE(P::isUnlockedSeason(0));
  EXPECT_FALSE(P::isUnlockedSeason(1));
  EXPECT_FALSE(P::isUnlockedSeason(2));
  EXPECT_EQ(get("PREFS_VERSION"), PlistValue(8));
  EXPECT_EQ(get("PREFS_APP_VERSION"), PlistValue("1.0"));
  EXPECT_TRUE(get("SOUND_ON").asBoolean() && get("MUSIC_ON").asBoolean());
  EXPECT_TRUE(get("BANNER_PARAMS_64").asBoolean());
  EXPECT_TRUE(get("BANNER_PARAMS_128").isNone());
  EXPECT_EQ(get("BANNER_SYSTEM_STATE"), PlistValue(1));
  EXPECT_TRUE(prefs->is114GiftPending()) << "new players get the upgrade gift too";
  EXPECT_TRUE(prefs->isScoreHashValid());
  EXPECT_FALSE(P::shouldShowUpdatePopup());

  launch(deviceA);
  EXPECT_FALSE(P::isFirstLaunch()) << "only the first run is the first launch";
  EXPECT_FALSE(P::isFirstLaunchAfterUpdate());
  identity.version = "1.1";
  launch(deviceA);
  EXPECT_TRUE(P::isFirstLaunchAfterUpdate());
}

// A first run stopped after its first save (here, after the start-up picture)
// left data that the next start took for data from before the format's
// versions: the old upgrades ran again and the update popup greeted a new player.
TEST_F(KVBPreferencesTest, AFirstRunStoppedEarlyIsStillTheCurrentFormatNextTime) {
  launch(deviceA);
  // The users of the saved data go before the shared stores, and startGame then reads back only
  // what had reached the disk.
  prefs.reset();  // stopped: nothing more is saved
  listener.reset();
  CloudStore::resetShared();
  UserDefaults::resetStandardUserDefaults();
  startGame();
  EXPECT_FALSE(P::isFirstLaunch());
  EXPECT_FALSE(P::shouldShowUpdatePopup());
  EXPECT_FALSE(P::isFirstLaunchAfterUpdate());
}

// Data of the first format: no version, boxes in the old order.
void layOutFormatZeroData(int scoreOfOldBox7) {
  // PREFS_EXIST marks the data as not a first run, and the missing PREFS_VERSION makes it format
  // zero.
  Preferences::sharedSetBooleanForKey(true, "PREFS_EXIST");
  Preferences::sharedSetStringForKey("0.9", "PREFS_UPDATE_APP_VERSION");
  P::setUnlockedForPackLevel(1, 0, 0);
  P::setUnlockedForPackLevel(2, 7, 0);  // the only other open box
  // Each box gets a score that names it, 103 to 107, so that its new place can be found after the
  // reordering.
  for (int oldBox = 3; oldBox <= 7; ++oldBox) P::setScoreForPackLevel(100 + oldBox, oldBox, 1);
  P::setScoreForPackLevel(scoreOfOldBox7, 7, 2);
  P::setStarsForPackLevel(3, 7, 2);
}

TEST_F(KVBPreferencesTest, FormatZeroDataIsCheckedReorderedAndGetsTheGift) {
  enter(deviceA);
  layOutFormatZeroData(P::MAX_LEVEL_SCORE);
  startGame();

  EXPECT_FALSE(P::isFirstLaunch());
  EXPECT_TRUE(P::shouldShowUpdatePopup());
  EXPECT_TRUE(P::isFirstLaunchAfterUpdate());
  EXPECT_EQ(get("PREFS_VERSION"), PlistValue(8));
  EXPECT_TRUE(get("PREFS_MAPS_SWAPPED").asBoolean());
  EXPECT_TRUE(prefs->is114GiftPending());
  EXPECT_TRUE(prefs->isScoreHashValid());

  // New boxes 3 to 7 hold the old boxes 6, 5, 7, 3, 4.
  const int oldBoxOf[] = {0, 0, 0, 6, 5, 7, 3, 4};
  for (int box = 3; box <= 7; ++box) {
    EXPECT_EQ(P::getScoreForPackLevel(box, 1), 100 + oldBoxOf[box]) << "box " << box;
  }
  EXPECT_EQ(P::getScoreForPackLevel(5, 2), P::MAX_LEVEL_SCORE) << "a plausible score stays";
  EXPECT_EQ(P::getStarsForPackLevel(5, 2), 3);
  // The old box 7's state moved to box 5, and every box below it opened.
  EXPECT_EQ(P::getUnlockedForPackLevel(5, 0), 2);
  for (int box = 1; box <= 4; ++box) EXPECT_EQ(P::getUnlockedForPackLevel(box, 0), 1) << box;
  for (int box = 6; box < P::PACKS_COUNT; ++box) EXPECT_EQ(P::getUnlockedForPackLevel(box, 0), 0);

  launch(deviceA);
  EXPECT_FALSE(P::shouldShowUpdatePopup()) << "the upgrade runs once";
  // A second reordering would move box 6 here, which now holds old box 3, and the score would read
  // 103.
  EXPECT_EQ(P::getScoreForPackLevel(3, 1), 106);
}

TEST_F(KVBPreferencesTest, FormatZeroDataWithAnImpossibleScoreIsWiped) {
  enter(deviceA);
  // One point above the limit on a single level costs all scores: the 103 to 107 of the other
  // levels go too.
  layOutFormatZeroData(P::MAX_LEVEL_SCORE + 1);
  startGame();
  EXPECT_EQ(prefs->getTotalScore(), 0);
  EXPECT_EQ(P::getStarsForPackLevel(5, 2), 0);
  EXPECT_TRUE(prefs->isScoreHashValid());
}

// A hand-edited version that is not a usable whole number counts as the
// current format: the old upgrades do not run again, nor give their gift.
TEST_F(KVBPreferencesTest, AnUnusableFormatVersionCountsAsTheCurrentOne) {
  // The value 2^32 has only zeros in its low 32 bits, so cutting it to 32 bits would turn it into
  // format zero and start the old upgrades.
  const PlistValue versions[] = {PlistValue(1e300), PlistValue(-1e300), PlistValue(std::nan("")),
                                 PlistValue(int64_t{1} << 32), PlistValue(-1)};
  for (const PlistValue& version : versions) {
    SCOPED_TRACE(testing::PrintToString(version.asReal()));
    Device device("DEVICE-C");
    launch(device);
    ASSERT_TRUE(prefs->trigger114Gift());
    set("PREFS_VERSION", version);
    launch(device);
    EXPECT_FALSE(P::shouldShowUpdatePopup());
    EXPECT_FALSE(prefs->is114GiftPending());
    EXPECT_EQ(get("PREFS_VERSION"), PlistValue(8));
    // The device is local to the round and is destroyed at its end, so the game must leave it
    // first.
    leave();
  }
}

// Taken from the calendar clock the first time it is asked for, then kept.
TEST_F(KVBPreferencesTest, TheFirstLaunchDateComesFromTheCalendarClockOnce) {
  constexpr double kNow = 1709294400;  // 2024-03-01 12:00 UTC
  ManualClock calendar(kNow);
  WallClock::setClock(&calendar);
  launch(deviceA);
  EXPECT_EQ(P::getFirstLaunchDate(), kNow);
  calendar.advance(86400);
  EXPECT_EQ(P::getFirstLaunchDate(), kNow);
  WallClock::setClock(nullptr);
}

TEST_F(KVBPreferencesTest, TotalsAddUpPerBoxAndSeason) {
  launch(deviceA);
  // box, level, stars, blue star, wins
  const struct {
    int pack, level, stars;
    bool blue;
    int wins;
  } levels[] = {{0, 0, 3, true, 1}, {0, 1, 2, false, 2}, {6, 4, 1, true, 1}, {16, 24, 3, false, 0}};
  for (const auto& l : levels) {
    P::setStarsForPackLevel(l.stars, l.pack, l.level);
    P::setBlueStarForPackLevel(l.blue, l.pack, l.level);
    P::setWinsForPackLevel(l.wins, l.pack, l.level);
  }
  // Blue stars count as one star each: box 0 has 3 + 2 + 1 = 6 and box 6 has 1 + 1 = 2, and with
  // the 3 of box 16 the total is 11.
  EXPECT_EQ(P::getTotalStarsInPack(0), 6);
  EXPECT_EQ(P::getTotalStarsInPack(6), 2);
  EXPECT_EQ(P::getTotalStarsInSeason(0), 6);
  EXPECT_EQ(P::getTotalStarsInSeason(1), 2);
  EXPECT_EQ(P::getTotalStarsInSeason(2), 3);
  EXPECT_EQ(P::getTotalStarsInSeason(3), 0);
  EXPECT_EQ(P::getTotalStars(), 11);
  EXPECT_EQ(P::getTotalBlueStarsForPack(0), 1);
  // A level is completed when it has at least one win, however many: box 0 counts 2 levels for 3
  // wins, and level 24 of box 16 counts for nothing despite its 3 stars.
  EXPECT_EQ(P::getTotalCompletedLevelsInPack(0), 2);
  EXPECT_EQ(P::getTotalCompletedLevels(), 3);
  EXPECT_TRUE(P::atLeastOneBlueStarGained());
  EXPECT_FALSE(P::isPackPerfect(0));
  for (int level = 0; level < P::LEVELS_PER_PACK; ++level) P::setStarsForPackLevel(3, 2, level);
  EXPECT_TRUE(P::isPackPerfect(2));
}

TEST_F(KVBPreferencesTest, TheScoreDigestFollowsTheTotalScore) {
  launch(deviceA);
  P::setScoreForPackLevel(1200, 0, 0);
  P::setScoreForPackLevel(34, 9, 3);
  EXPECT_FALSE(prefs->isScoreHashValid()) << "a score written without a new digest";
  prefs->setScoreHash();
  EXPECT_TRUE(prefs->isScoreHashValid());
  // The digest is the MD5 of the total as decimal text: 1200 + 34 gives "1234".
  EXPECT_EQ(get("PREFS_SCORE_HASH"), PlistValue(md5HexString("1234")));
  P::setScoreForPackLevel(5999, 0, 0);
  EXPECT_FALSE(prefs->isScoreHashValid());
}

TEST_F(KVBPreferencesTest, LockedSeasonsListBoxNineSecond) {
  launch(deviceA);
  // While seasons are locked, box 9 takes position 6 and pushes box 6 to 7. getPackForPosID has to
  // follow the same order as getPosIdForPack, before and after the seasons open.
  EXPECT_EQ(P::getPosIdForPack(9), 6);
  EXPECT_EQ(P::getPackForPosID(6), 9);
  EXPECT_EQ(P::getPosIdForPack(6), 7);
  P::updateSeasonsUnlockState();
  for (int season = 0; season < P::SEASONS_COUNT; ++season) {
    EXPECT_TRUE(P::isUnlockedSeason(season));
  }
  EXPECT_EQ(P::getPosIdForPack(9), 9);
  EXPECT_EQ(P::getPackForPosID(6), 6);

  // Values out of range come back as the nearer end, 0 or 19.
  const struct { int stored, read; } lastPacks[] = {{-3, 0}, {4, 4}, {25, 19}};
  for (const auto& c : lastPacks) {
    P::setLastPackForSeason(c.stored, 1);
    EXPECT_EQ(P::getLastPackForSeason(1), c.read) << c.stored;
  }

  AssertionCapture reports;
  // Box 17 raises a report and still gets an answer, season 2, so a caller goes on with a usable
  // value.
  EXPECT_EQ(P::getSeasonForPack(17), 2);
  EXPECT_EQ(reports.count(), 1);
}

TEST_F(KVBPreferencesTest, AResetAfterStartReopensTheSeasons) {
  launch(deviceA);
  P::setScoreForPackLevel(300, 1, 1);
  P::setDrawingUnlocked(3, 1);
  prefs->resetToDefaults();
  EXPECT_EQ(P::getScoreForPackLevel(1, 1), 0);
  EXPECT_EQ(P::getDrawingUnlocked(3), 0);
  // Unlike a first run, which leaves season 2 locked, a reset of a running game leaves it open.
  EXPECT_TRUE(P::isUnlockedSeason(2));
  EXPECT_TRUE(prefs->isScoreHashValid());
}

}  // namespace
