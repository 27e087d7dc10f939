#pragma once

#include <string>

#include "tillerkit/core/Preferences.h"

// The game's preferences store: the player's progress (scores, stars, blue
// stars, unlocked levels, seasons, drawings, launch and session counters) and
// counters (superpowers, hints, candy magnets, gifts) with their integrity
// digests, all kept in the process-wide preferences store.
//
// Made once at launch; construction brings saved data of any older format up
// to format 8. Almost every operation is static and acts on the process-wide
// store; the in-memory launch flags belong to the most recently made
// instance (the application's shared preferences).
//
// Per-level setters do not save (the application saves when it resigns
// active); counter setters save at once. Counters never go below 0: a spend
// larger than what is held is reported and refused.
//
// The operations live in several files by topic: construction and upgrades
// (KVBPreferences.cpp), levels, boxes, seasons and drawings
// (KVBPreferencesProgress.cpp), launch and session values and flags
// (KVBPreferencesFlags.cpp), booster counters and gifts
// (KVBPreferencesCounters.cpp) and the integrity digests
// (KVBPreferencesIntegrity.cpp).
class KVBPreferences : public Preferences {
public:
  static constexpr int PACKS_COUNT = 17;
  static constexpr int LEVELS_PER_PACK = 25;
  static constexpr int SEASONS_COUNT = 3;
  static constexpr int DRAWINGS_COUNT = 21;
  static constexpr int PREFS_FORMAT_VERSION = 8;
  // A level score above this cannot be earned; saved data with one is forged.
  static constexpr int MAX_LEVEL_SCORE = 5999;
  // A box whose scores add up to this or more is forged too.
  static constexpr int PACK_SCORE_LIMIT = 150000;

  // Binds to the store, initialises it on the first run or upgrades older
  // data, and becomes the shared preferences.
  KVBPreferences();
  ~KVBPreferences() override;

  // In-memory launch flags (not saved).
  bool firstLaunch = false;             // this run is the installation's first
  bool showUpdatePopup = false;         // data predate format 8: upgrade gift popup due
  bool playLevelScroll = false;         // always false
  bool firstLaunchAfterUpdate = false;  // the application version changed since the last run

  // Every level and drawing back to its first-run state (counters other than
  // the upgrade gift are kept). Does not save.
  void resetToDefaults();
  void resetMusicSound();
  // Converts data saved before boxes 3 to 7 were reordered.
  void swapMaps();

  // --- Levels (value first, then box and level; setters do not save) ---
  static int getScoreForPackLevel(int pack, int level);
  static void setScoreForPackLevel(int score, int pack, int level);
  static int getStarsForPackLevel(int pack, int level);
  static void setStarsForPackLevel(int stars, int pack, int level);
  // The level's unlock state, 0 to 3; level 0 carries the box's state.
  static int getUnlockedForPackLevel(int pack, int level);
  static void setUnlockedForPackLevel(int unlocked, int pack, int level);
  static int getAttemptsForPackLevel(int pack, int level);
  static void setAttemptsForPackLevel(int attempts, int pack, int level);
  static int getWinsForPackLevel(int pack, int level);
  static void setWinsForPackLevel(int wins, int pack, int level);
  static bool getBlueStarForPackLevel(int pack, int level);
  static void setBlueStarForPackLevel(bool taken, int pack, int level);

  // --- Totals ---
  // Stars plus one per blue star over the box's levels.
  static int getTotalStarsInPack(int pack);
  static int getTotalStarsInSeason(int season);
  static int getTotalStars();
  static int getTotalBlueStarsForPack(int pack);
  static int getTotalBlueStars();
  static void incTotalBlueStars();
  static int getTotalCompletedLevels();
  static int getTotalCompletedLevelsInPack(int pack);
  static bool isPackPerfect(int pack);
  int getTotalScore();

  // --- Boxes and seasons ---
  static int getSeasonForPack(int pack);
  static int getSeasonFirstPack(int season);
  static int getPosIdForPack(int pack);
  static int getPackForPosID(int position);
  static int getLastPackForSeason(int season);
  static void setLastPackForSeason(int pack, int season);
  static bool isUnlockedSeason(int season);
  static void setSeasonUnlockedUnlocked(int season, bool unlocked);
  static void updateSeasonsUnlockState();

  // --- Drawings ---
  static void setDrawingUnlocked(int drawing, int unlocked);
  static int getDrawingUnlocked(int drawing);
  static int getNewDrawingsCounter();
  static void setNewDrawingsCounter(int count);
  static void increaseNewDrawingsCounter();
  static bool showDrawing(int drawing);

  // --- Candy skin ---
  static constexpr int CANDY_SKINS_COUNT = 3;
  // The chosen skin, 0 to 2; a stored value out of range (hand-edited) reads
  // as 0, the default skin.
  static int getSelectedCandy();

  // --- Launch and session ---
  // Seconds since 1970; the first launch date is stored on first request.
  static double getFirstLaunchDate();
  static void setFirstLaunchDate(double secondsSince1970);
  static double getLastLaunchDate();
  static void setLastLaunchDate(double secondsSince1970);
  static std::string getFirstAppVersion();
  static int getGameSessionsCount();
  static void setGameSessionsCount(int count);
  static int getResultScreenShownCount();
  static void setResultScreenShownCount(int count);
  static bool isCurtainBannerWasForcedInThisSession();
  static void setCurtainBannerWasForcedInThisSession(bool forced);
  // "box-level" of the last level played, "" when none.
  static std::string getLastPackAndLevel();
  static void setLastPackAndLevel(const std::string& packAndLevel);
  static bool isFirstLaunch();
  static void setFirstLaunch(bool first);
  static bool shouldShowUpdatePopup();
  static void disableUpdatePopup();
  static bool shouldPlayLevelScroll();
  static void disablePlayLevelScroll();
  static bool shouldShowNewCartoonPopup();
  static void setShouldShowNewCartoonPopup(bool show);
  static int getCountOfCartoons();
  static void setCountOfCartoons(int count);
  static bool getUserSawVideoplayer();
  static void setUserSawVideoplayer(bool saw);
  static bool shouldHideSocialNetworks();
  static bool shouldCleanGCCache();
  static bool isFirstLaunchAfterUpdate();
  // The device identifier followed by the bundle identifier.
  static std::string uniqueApplicationID();

  // --- Integrity of the total score ---
  bool isScoreHashValid();
  void setScoreHash();
  // isScoreHashValid and setScoreHash on the shared preferences (the digest
  // depends on the store only).
  static bool sharedIsScoreHashValid();
  static void sharedSetScoreHash();

  // --- Superpowers ---
  // Bought plus upgrade-gift superpowers, after both digests are checked.
  static int getSuperpowersCount();
  // Adds a delta; a spend takes bought superpowers first, then gift ones.
  // False when nothing changed (digest broken, or the spend was refused).
  static bool alterSuperpowersCount(int delta);
  static void resetSuperpowersCount();
  static bool isSuperpowerHashValid();
  static void setSuperpowerHash();
  static bool isSuperpowerHashValidForValue(const std::string& hash, int value);
  static std::string superpowerStringForValue(int value);
  static void incSuperpowersTotalGifted(int n);
  // True when the tip's bit was already set; otherwise sets it.
  static bool setTipShownFlagForPower(int bit);
  static bool atLeastOneBlueStarGained();
  static bool getSuperpowerTutorialShown();
  static void setSuperpowerTutorialShown(bool shown);
  static bool isUnlimitedSuperpowersEnabled();

  // The upgrade gift of three superpowers.
  bool is114SuperpowerHashValid();
  void set114SuperpowerHash();
  void zero114SuperpowersCount();
  bool is114GiftPending();
  bool trigger114Gift();

  // The free gift announced by the push service.
  std::string giftHash();
  bool isGiftHashCorrect();
  void storeFreeSuperpowersGiftHash(const std::string& hash);
  void resetGiftState();

  // --- Hints (no digest) ---
  static int getHintsCount();
  // False when a spend larger than the hints held was refused.
  static bool alterHintsCount(int delta);
  // Adds n to the hints used in total and saves.
  static void useHint(int n);
  static int getUsedHints();
  static bool getHintUsedForPackLevel(int pack, int level);
  static void setHintUsedPackLevel(bool used, int pack, int level);
  static int getHintPopupTimes();
  static int getHintPopupSessionTimes();
  static void showedHintPopup();
  static int getHintPromoTimes();
  static int getHintPromoSessionTimes();
  static void showedHintPromo();
  static bool isUnlimitedHintsEnabled();

  // --- Candy magnets ---
  static int getMagnetsCount();
  // A negative count is reported and refused.
  static void setMagnetsCount(int count);
  // False when nothing changed (digest broken, or the spend was refused).
  static bool alterCandyMagnetCount(int delta);
  static void resetCandyMagnetCount();
  static bool isCandyMagnetHashValid();
  static void setCandyMagnetHash();
  static std::string candyMagnetStringForValue(int value);
  // Adds to an integer key without saving.
  static void incrementIntForKeyBy(const std::string& key, int amount);
  static bool isMagnetTutorialShowed();
  static void setMagnetTutorialShowed();
  static bool isUnlimitedMagnetsEnabled();

  // --- Age, tracking and notification flags ---
  static bool isAgeRestrictionsProcessed();
  static void setAgeRestrictionsProcessed();
  static void turnAgeRestrictionsOff();
  static bool isAgeRestrictionsOff();
  static void setAgeIsSentToServer(bool sent);
  static void setUserCoppaAge(int age);
  static int userCoppaAge();
  static bool isOurTrackingEnabled();
  static bool isOurTrackingPassed();
  static void setOurTrackingPassed(bool passed);
  static bool getCurtainInPauseMenuOpened();
  static void setCurtainInPauseMenuOpened(bool opened);
  static bool isRegisteredForNotification();
  static void setRegisteredForNotification();
  static void setAskedForNotificationOnLevel(int level);
  static bool isAskedForNotificationOnLevel(int level);
  static bool isPeopleAnalyticsEnabled();
  static bool isEventAnalyticsEnabled();
  static bool isExternalAdsEnabled();

  // The shared preferences: the instance made last, null when none lives.
  static KVBPreferences*& sharedInstance();

private:
  void initialiseFirstRun();
  int savedFormatVersion();
  void upgradeSavedData();
  void setServerParameterDefaults();
  static bool savedScoresArePlausible();
  static void resetLevelsAndDrawings();
  static void makeUpgradeGiftPending();

  // The bodies of the instance operations on counters and digests, callable
  // from the static ones whether or not the shared preferences exist yet.
  static int totalScore();
  static bool scoreHashHolds();
  static void renewScoreHash();
  static bool upgradeGiftHashHolds();
  static void renewUpgradeGiftHash();
  static void zeroUpgradeGift();
  static std::string currentGiftHash();
  static bool giftHashHolds();
  static void clearGiftState();
  static std::string counterDigest(int value);
  static std::string upgradeGiftDigest();

  // Set once construction has finished: resetToDefaults then also reopens
  // the seasons, as it does for the menu's reset.
  bool constructed_ = false;
};
