#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/JsonLinesFile.h"

// The platform's achievements service: a local player who is signed in or
// not, achievements kept per player as percentages complete, leaderboard
// scores, and the banner that announces a completed achievement. What it
// accepts is recorded in the data folder, one JSON line each:
// "achievements.jsonl" ({"player", "identifier", "percent"}),
// "leaderboards.jsonl" ({"player", "leaderboard", "score"}) and
// "achievement_banners.jsonl" ({"player", "identifier", "title"}); a
// player's achievements are the highest percentage recorded for each.
//
// The local player is the configuration entry "game_center_player_id" (an
// empty entry: nobody can sign in). There is no sign-in screen: setting the
// authenticate handler signs the player in. Every answer arrives through the
// main thread's queue, as the platform's completion handlers do, so callers
// see them on a later drain. Main thread only.
class AchievementsService {
public:
  struct Achievement {
    std::string identifier;
    double percentComplete = 0;
  };
  // What the game declared of an achievement: the banner shows its title.
  struct Description {
    std::string identifier;
    std::string title;
  };
  struct Report {
    std::string player;
    std::string identifier;
    double percentComplete = 0;
  };
  struct ScoreReport {
    std::string player;
    std::string leaderboard;
    int64_t value = 0;
  };

  using AuthenticateHandler = std::function<void(bool authenticated)>;
  // Told whether the request failed.
  using Completion = std::function<void(bool failed)>;
  using AchievementsHandler =
      std::function<void(const std::vector<Achievement>& achievements, bool failed)>;
  using DescriptionsHandler = std::function<void(const std::vector<Description>& descriptions)>;

  AchievementsService();

  static AchievementsService& shared();

  // --- The local player ---
  // Signs the local player in, when there is one, and tells the handler
  // whether a player is signed in.
  void setAuthenticateHandler(AuthenticateHandler handler);
  bool isAuthenticated() const { return !player_.empty(); }
  // The signed-in player's identifier; "" when none is.
  const std::string& playerID() const { return player_; }
  // Called after every later change of the signed-in player.
  uint64_t addAuthenticationObserver(std::function<void()> observer);
  void removeAuthenticationObserver(uint64_t id);
  // The player signs in or out in the platform's settings.
  void signIn();
  void signOut();

  // --- Achievements and leaderboards of the signed-in player ---
  void loadAchievements(AchievementsHandler handler);
  // The game's achievements as declared to the service.
  void registerDescriptions(std::vector<Description> descriptions);
  void loadAchievementDescriptions(DescriptionsHandler handler);
  // Fails while nobody is signed in or the service cannot be reached.
  void reportAchievement(const Achievement& achievement, Completion done);
  void reportScore(const std::string& leaderboard, int64_t value, Completion done);
  // Announces the achievement over the screen.
  void showAchievementBanner(const Description& description);

  // While unreachable (no network), loads and reports fail.
  void setReachable(bool reachable) { reachable_ = reachable; }

  // What the records hold, oldest first.
  std::vector<Report> reports() const;
  std::vector<ScoreReport> scores() const;
  std::vector<Description> bannersShown() const;

  // Signs out and forgets handlers, observers and descriptions (tests).
  void reset();

private:
  void notifyObservers();

  JsonLinesFile achievements_;
  JsonLinesFile leaderboards_;
  JsonLinesFile banners_;
  std::string player_;
  bool reachable_ = true;
  std::vector<Description> descriptions_;
  std::map<uint64_t, std::function<void()>> observers_;
  uint64_t nextObserver_ = 1;
};
