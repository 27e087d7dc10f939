#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AchievementsService.h"
#include "tillerkit/base/Object.h"

// The one object through which the game talks to the platform's
// achievements service: it signs the local player in, reports achievements
// as a percentage complete, keeps per-player records so that a report the
// service refused is sent again at the next sign-in and a completed
// achievement is announced once, and reports leaderboard scores.
//
// The records of a player live in two keyed archives in the data folder,
// named with the player's identifier in hex (any identifier then makes a
// safe file name): "storedAchievements2_<hex>" (reports waiting to be sent
// again, percentages as doubles) and "cachedAchievements_<hex>" (the highest
// percentage recorded on this device, as floats).
//
// States: unavailable (the device has no support: no instance, every class
// operation does nothing), signed out and signed in; the service moves it
// between the last two. Main thread only: the service answers through the
// main thread's queue. An answer that arrives after the object is gone is
// dropped.
class GameCenter : public Object {
public:
  using AchievementRef = std::shared_ptr<AchievementsService::Achievement>;
  // A dictionary that may be "nothing" (signed out).
  using Percentages = std::optional<std::map<std::string, float>>;
  using StoredPercentages = std::optional<std::map<std::string, double>>;

  static constexpr float kComplete = 100;

  // Becomes the instance when the device supports the service (a second one
  // is reported and made all the same) and signs the player in.
  GameCenter();
  ~GameCenter() override;

  // The one object, or null when none was made on a supported device.
  static GameCenter* instance();
  // The player's achievement object, made when there is none yet; null
  // without an instance or a signed-in player.
  static AchievementRef getAchievementForIdentifier(const std::string& identifier);
  // Records the progress and, unless the achievement was complete already
  // and nothing waits to be sent again, queues the report; announces an
  // achievement this device sees completed for the first time.
  static void reportAchievementIdentifierPercentComplete(const std::string& identifier,
                                                         float percent);
  // Sends the reports the service refused before.
  static void reportStoredAchievements();
  // Reports the score when a player is signed in; the outcome is ignored.
  static void reportScoreForCategory(int64_t score, const std::string& category);

  bool isAvailable() const { return isAvailable_; }
  bool isLoggedIn() const { return isLoggedIn_; }

  void authenticateLocalPlayer();
  void authenticatedWithSuccess(bool success);
  void authenticationChanged();

  void loadAchievements();
  void loadAchievementsDescriptions();
  void loadStoredAchievements();
  void saveStoredAchievements();
  std::string getStoredAchievementsPath() const;
  void loadCachedAchievements();
  void saveCachedAchievements();
  std::string getCachedAchievementsPath() const;

  void addAchievementToQueue(const AchievementRef& achievement);
  // The service answered for `answered`: it leaves the queue when it is the
  // first entry (after a sign-out the queue no longer holds it), and the next
  // one is sent.
  void removeAchievementFromQueue(const AchievementRef& answered);
  void reportAchievement(const AchievementRef& achievement);

  const Percentages& cachedAchievementsDictionary() const { return cachedAchievements_; }
  const StoredPercentages& storedAchievementsDictionary() const { return storedAchievements_; }
  size_t queuedAchievementsCount() const { return achievementsQueue_.size(); }

private:
  void signedIn(bool withDescriptions);
  void signedOut();
  // Reports that follow a change of records (Algorithms: steps 2 to 7).
  void record(const AchievementRef& achievement, float percent);
  void announce(const std::string& identifier);
  std::weak_ptr<int> token() const { return alive_; }

  bool isAvailable_ = false;
  bool isLoggedIn_ = false;
  Percentages cachedAchievements_;
  std::optional<std::map<std::string, AchievementRef>> achievements_;
  StoredPercentages storedAchievements_;
  std::vector<AchievementsService::Description> achievementDescriptions_;
  std::deque<AchievementRef> achievementsQueue_;
  uint64_t authenticationObserver_ = 0;
  // Answers check it: the object may be gone when they arrive.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
