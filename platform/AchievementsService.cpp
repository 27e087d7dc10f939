/*
 * Acts as a local achievements service on top of three JSON-lines files: reports and banners are
 * appended, and loads rebuild their result from the lines. Being signed in means only that player_
 * is not empty; that and reachable_ decide whether achievement loads, reports and scores succeed.
 * Each request works out its result during the call and posts just the delivery, so signing out
 * afterwards does not change an answer already on its way. signIn and signOut also queue a round
 * of calls to the observers.
 */
#include "platform/AchievementsService.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"

namespace {

// The one player of this installation unless the configuration names
// another.
constexpr const char* kDefaultPlayer = "G:local";

// Handlers go through here rather than being called directly, so a caller's remaining code runs
// before its handler does.
void answer(std::function<void()> call) { MainThreadQueue::shared().post(std::move(call)); }

std::string stringField(const nlohmann::json& line, const char* name) {
  return line.is_object() && line.contains(name) && line[name].is_string()
             ? line[name].get<std::string>()
             : std::string();
}

// Guards the number conversions in reports and scores, which throw on a value of another type.
// Integers and fractions both pass.
bool hasNumber(const nlohmann::json& line, const char* name) {
  return line.is_object() && line.contains(name) && line[name].is_number();
}

}  // namespace

AchievementsService::AchievementsService()
    : achievements_("achievements.jsonl"),
      leaderboards_("leaderboards.jsonl"),
      banners_("achievement_banners.jsonl") {}

AchievementsService& AchievementsService::shared() {
  static AchievementsService service;
  return service;
}

void AchievementsService::setAuthenticateHandler(AuthenticateHandler handler) {
  // Read before the handler is tested, so a null handler still signs the player in.
  player_ = Config::string("game_center_player_id", kDefaultPlayer);
  if (!handler) return;
  answer([handler, authenticated = isAuthenticated()] { handler(authenticated); });
}

uint64_t AchievementsService::addAuthenticationObserver(std::function<void()> observer) {
  // Ids count up from 1 and reset does not restart them, so an id kept from before a reset cannot
  // remove a newer observer.
  observers_[nextObserver_] = std::move(observer);
  return nextObserver_++;
}

void AchievementsService::removeAuthenticationObserver(uint64_t id) { observers_.erase(id); }

void AchievementsService::signIn() {
  player_ = Config::string("game_center_player_id", kDefaultPlayer);
  notifyObservers();
}

void AchievementsService::signOut() {
  player_.clear();
  notifyObservers();
}

// On the queue, like the platform's notification; an observer removed
// meanwhile is not called.
void AchievementsService::notifyObservers() {
  // The task uses this when it runs, so the service must outlive the queue's pending tasks; the
  // shared instance lasts until the program exits.
  answer([this] {
    // Observers may add or remove observers while being called, which could invalidate a loop over
    // the live map. The copy also keeps a function alive while it removes itself. One added during
    // the round waits for the next change.
    const std::map<uint64_t, std::function<void()>> snapshot = observers_;
    for (const auto& [id, observer] : snapshot) {
      if (observers_.count(id) != 0) observer();
    }
  });
}

void AchievementsService::loadAchievements(AchievementsHandler handler) {
  std::vector<Achievement> list;
  const bool failed = !reachable_ || !isAuthenticated();
  if (!failed) {
    std::map<std::string, double> highest;
    for (const Report& report : reports()) {
      if (report.player != player_) continue;
      // A new identifier starts at 0, and lower reports never reduce the value: 30, 80, 50 gives
      // 80. The map also makes the list come out sorted by identifier.
      double& percent = highest[report.identifier];
      percent = std::max(percent, report.percentComplete);
    }
    for (const auto& [identifier, percent] : highest) list.push_back({identifier, percent});
  }
  answer([handler = std::move(handler), list, failed] { handler(list, failed); });
}

void AchievementsService::registerDescriptions(std::vector<Description> descriptions) {
  descriptions_ = std::move(descriptions);
}

void AchievementsService::loadAchievementDescriptions(DescriptionsHandler handler) {
  // Depends on reachability alone, not on a signed-in player. The handler gets no failure flag, so
  // an unreachable service shows up as an empty list.
  std::vector<Description> list = reachable_ ? descriptions_ : std::vector<Description>();
  answer([handler = std::move(handler), list] { handler(list); });
}

void AchievementsService::reportAchievement(const Achievement& achievement, Completion done) {
  // The tests run left to right and stop at the first that fails, so a refused report writes no
  // line. An append that does not succeed counts as a failure as well.
  const bool failed = !reachable_ || !isAuthenticated() ||
                      !achievements_.append({{"player", player_},
                                             {"identifier", achievement.identifier},
                                             {"percent", achievement.percentComplete}});
  answer([done = std::move(done), failed] {
    if (done) done(failed);
  });
}

void AchievementsService::reportScore(const std::string& leaderboard, int64_t value,
                                      Completion done) {
  // Each accepted score becomes a line of its own, even when lower than an earlier one; scores
  // returns them all without picking a best.
  const bool failed =
      !reachable_ || !isAuthenticated() ||
      !leaderboards_.append({{"player", player_}, {"leaderboard", leaderboard}, {"score", value}});
  answer([done = std::move(done), failed] {
    if (done) done(failed);
  });
}

void AchievementsService::showAchievementBanner(const Description& description) {
  Log::info("achievement: " + description.title);
  // Recorded whether or not anyone is signed in or the service is reachable, so the player field
  // can be empty.
  banners_.append(
      {{"player", player_}, {"identifier", description.identifier}, {"title", description.title}});
}

std::vector<AchievementsService::Report> AchievementsService::reports() const {
  std::vector<Report> list;
  for (const nlohmann::json& line : achievements_.readAll()) {
    const std::string identifier = stringField(line, "identifier");
    // Only the identifier and percentage are required. A line without a player is kept with "",
    // which loadAchievements never matches, as it needs a signed-in player.
    if (identifier.empty() || !hasNumber(line, "percent")) continue;
    list.push_back({stringField(line, "player"), identifier, line["percent"].get<double>()});
  }
  return list;
}

std::vector<AchievementsService::ScoreReport> AchievementsService::scores() const {
  std::vector<ScoreReport> list;
  for (const nlohmann::json& line : leaderboards_.readAll()) {
    const std::string leaderboard = stringField(line, "leaderboard");
    if (leaderboard.empty() || !hasNumber(line, "score")) continue;
    // A fractional score loses its fraction: 12.7 is read as 12.
    list.push_back({stringField(line, "player"), leaderboard, line["score"].get<int64_t>()});
  }
  return list;
}

std::vector<AchievementsService::Description> AchievementsService::bannersShown() const {
  std::vector<Description> list;
  for (const nlohmann::json& line : banners_.readAll()) {
    // Nothing is filtered here: a line lacking these fields still yields an entry, with empty
    // strings.
    list.push_back({stringField(line, "identifier"), stringField(line, "title")});
  }
  return list;
}

// The recorded files are left alone, so reports, scores and bannersShown still return earlier
// lines. Answers already queued are still delivered, but a queued observer round finds nobody to
// call.
void AchievementsService::reset() {
  player_.clear();
  reachable_ = true;
  descriptions_.clear();
  observers_.clear();
}
