/*
 * Keeps the signed-in player's achievement progress and passes it to the achievements service. A
 * sign-in reads the player's two record files and resends what was refused earlier; a sign-out
 * drops the player's records and queue from memory. New progress goes through record(), which
 * merges it with both records and puts the achievement in a queue whose front entry is the one in
 * flight. The service's answer moves the queue on, and a refusal is written to the stored record
 * for the next sign-in. The static operations work on the shared instance and do nothing without a
 * signed-in player.
 */
#include "GameCenter/GameCenter.h"

#include <algorithm>

#include "GameCenter/GameCenterIdentifiers.h"
#include "platform/AtomicFile.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/helpers/Device.h"

namespace {

// Returns a reference to the pointer so that the constructor and destructor can assign it. The
// pointer does not own the object.
GameCenter*& sharedInstance() {
  static GameCenter* instance = nullptr;
  return instance;
}

AchievementsService& service() { return AchievementsService::shared(); }

// The player's file as a dictionary of numbers; a missing file is empty, and
// so is one that cannot be read (after a warning): the records only spare
// reports, they never hold progress.
template <class Number>
std::map<std::string, Number> readPercentages(const std::string& path) {
  std::map<std::string, Number> percentages;
  // playerFile() gives an empty path when there is no player identifier.
  if (path.empty()) return percentages;
  std::string error;
  const std::optional<std::string> bytes = AtomicFile::read(path, &error);
  if (!bytes) {
    if (!error.empty()) Log::warning("achievement records not read: " + error);
    return percentages;
  }
  const std::optional<PlistValue> archived = KeyedArchive::unarchive(*bytes, &error);
  if (!archived || archived->type() != PlistValue::Type::Dictionary) {
    Log::warning("achievement records not read: " + (archived ? "not a dictionary" : error));
    return percentages;
  }
  for (const auto& [identifier, value] : archived->asDictionary()) {
    // An entry that is not a number is skipped and the others are kept.
    if (value.isNumber()) percentages[identifier] = static_cast<Number>(value.asReal());
  }
  return percentages;
}

// Percentages that are "nothing" leave the file as it is, while an empty dictionary is written, so
// erasing the last entry also reaches the disk. Mode 0600 lets only the file's owner read and
// write it.
template <class Number>
void writePercentages(const std::string& path,
                      const std::optional<std::map<std::string, Number>>& percentages) {
  if (path.empty() || !percentages) return;
  PlistValue::Dictionary entries;
  for (const auto& [identifier, value] : *percentages) entries[identifier] = PlistValue(value);
  std::string error;
  if (!AtomicFile::write(path, KeyedArchive::archive(PlistValue(entries)), 0600, &error)) {
    Log::warning("achievement records not saved: " + error);
  }
}

std::string playerFile(const char* prefix) {
  const std::string& player = service().playerID();
  return player.empty() ? std::string() : Paths::dataFile(prefix + hexEncode(player));
}

}  // namespace

// --- Creation ------------------------------------------------------------------------

GameCenter::GameCenter() {
  if (sharedInstance() != nullptr) reportAssertion("There is a Game Center object already");
  isAvailable_ = Device::isGameCenterSupportEnabled();
  if (!isAvailable_) return;
  sharedInstance() = this;
  achievements_.emplace();
  // Handed over before the sign-in starts, because a successful sign-in asks the service for the
  // descriptions.
  service().registerDescriptions(GameCenterIdentifiers::descriptions());
  authenticateLocalPlayer();
  std::weak_ptr<int> alive = token();
  authenticationObserver_ = service().addAuthenticationObserver([this, alive] {
    if (!alive.expired()) authenticationChanged();
  });
}

GameCenter::~GameCenter() {
  // Zero means that no observer was added, as on a device without support.
  if (authenticationObserver_ != 0) service().removeAuthenticationObserver(authenticationObserver_);
  // A second object takes over the pointer when it is made, so the first one must not clear it on
  // its way out.
  if (sharedInstance() == this) sharedInstance() = nullptr;
}

GameCenter* GameCenter::instance() { return sharedInstance(); }

// --- Signing in and out ----------------------------------------------------------------

void GameCenter::authenticateLocalPlayer() {
  std::weak_ptr<int> alive = token();
  service().setAuthenticateHandler([this, alive](bool authenticated) {
    if (!alive.expired()) authenticatedWithSuccess(authenticated);
  });
}

void GameCenter::authenticatedWithSuccess(bool success) {
  if (success) {
    signedIn(true);
  } else {
    signedOut();
  }
}

// Signs in without asking for the descriptions again: signedOut() keeps the list that an earlier
// sign-in loaded.
void GameCenter::authenticationChanged() {
  if (service().isAuthenticated()) {
    signedIn(false);
  } else {
    signedOut();
  }
}

// The order matters: both records must be in memory before the stored reports go out, since
// record() merges with them and saves them. The achievements start as an empty dictionary, not as
// "nothing", because the lookups and the service's answer need one to fill.
void GameCenter::signedIn(bool withDescriptions) {
  isLoggedIn_ = true;
  achievements_.emplace();
  storedAchievements_.reset();
  loadAchievements();
  loadStoredAchievements();
  loadCachedAchievements();
  if (withDescriptions) loadAchievementsDescriptions();
  reportStoredAchievements();
}

// Nothing is saved here, as each change to the records is written when it is made. With the queue
// empty and the records gone, a late answer to a report neither sends another one nor stores a
// refusal.
void GameCenter::signedOut() {
  isLoggedIn_ = false;
  achievements_.reset();
  storedAchievements_.reset();
  cachedAchievements_.reset();
  achievementsQueue_.clear();
}

// --- Records -----------------------------------------------------------------------------

void GameCenter::loadAchievements() {
  std::weak_ptr<int> alive = token();
  service().loadAchievements(
      [this, alive](const std::vector<AchievementsService::Achievement>& list, bool failed) {
        // A sign-out may come before the answer, and then there is no dictionary to fill.
        if (alive.expired() || failed || !achievements_) return;
        for (const AchievementsService::Achievement& a : list) {
          (*achievements_)[a.identifier] = std::make_shared<AchievementsService::Achievement>(a);
        }
      });
}

void GameCenter::loadAchievementsDescriptions() {
  std::weak_ptr<int> alive = token();
  service().loadAchievementDescriptions(
      [this, alive](const std::vector<AchievementsService::Description>& list) {
        if (!alive.expired()) achievementDescriptions_ = list;
      });
}

void GameCenter::loadStoredAchievements() {
  storedAchievements_ = readPercentages<double>(getStoredAchievementsPath());
}

void GameCenter::saveStoredAchievements() {
  writePercentages(getStoredAchievementsPath(), storedAchievements_);
}

std::string GameCenter::getStoredAchievementsPath() const {
  return playerFile("storedAchievements2_");
}

void GameCenter::loadCachedAchievements() {
  cachedAchievements_ = readPercentages<float>(getCachedAchievementsPath());
}

void GameCenter::saveCachedAchievements() {
  writePercentages(getCachedAchievementsPath(), cachedAchievements_);
}

std::string GameCenter::getCachedAchievementsPath() const {
  return playerFile("cachedAchievements_");
}

// --- Reporting -----------------------------------------------------------------------------

GameCenter::AchievementRef GameCenter::getAchievementForIdentifier(const std::string& identifier) {
  GameCenter* self = instance();
  if (self == nullptr || !self->isLoggedIn_ || !self->achievements_) return nullptr;
  // The lookup inserts a null reference for an unknown identifier, and the lines below fill it in
  // place.
  AchievementRef& achievement = (*self->achievements_)[identifier];
  if (!achievement) {
    achievement = std::make_shared<AchievementsService::Achievement>();
    achievement->identifier = identifier;
  }
  return achievement;
}

void GameCenter::reportAchievementIdentifierPercentComplete(const std::string& identifier,
                                                            float percent) {
  GameCenter* self = instance();
  if (self == nullptr || !self->isLoggedIn_) return;
  AchievementRef achievement = getAchievementForIdentifier(identifier);
  if (achievement) self->record(achievement, percent);
}

// Merges three sources. With percent 40, a stored 70 and a cached 60, the achievement is raised to
// 70, the stored entry is erased, 70 becomes the cached value and a report of 70 is queued. With
// percent 30, nothing stored and a cached 55, the value becomes 55.
void GameCenter::record(const AchievementRef& achievement, float percent) {
  const std::string& identifier = achievement->identifier;
  // Read before the next line overwrites the percentage; afterwards the earlier completion could
  // not be told.
  bool report = achievement->percentComplete < kComplete;
  achievement->percentComplete = percent > kComplete ? kComplete : percent;
  // A report refused before goes out again, merged with this one.
  const double stored = storedAchievements_ && storedAchievements_->count(identifier) != 0
                            ? storedAchievements_->at(identifier)
                            : 0;
  if (stored > 0) {
    if (stored > achievement->percentComplete) {
      achievement->percentComplete = std::min<double>(kComplete, stored);
    }
    // The entry leaves the record before the report is sent; if the service refuses again, the
    // answer in reportAchievement() puts it back.
    storedAchievements_->erase(identifier);
    saveStoredAchievements();
    report = true;
  }
  // This device never reports less than it has recorded.
  const float cached = cachedAchievements_ && cachedAchievements_->count(identifier) != 0
                           ? cachedAchievements_->at(identifier)
                           : 0;
  const float value = std::max(static_cast<float>(achievement->percentComplete), cached);
  if (cachedAchievements_) (*cachedAchievements_)[identifier] = value;
  achievement->percentComplete = value;
  saveCachedAchievements();
  if (!report) return;
  addAchievementToQueue(achievement);
  // `cached` still holds the value from before this call: going from 80 to 100 announces, and a
  // later 100 finds 100 and stays quiet.
  if (cached < kComplete && value >= kComplete) announce(identifier);
}

// Shows no banner when the identifier is not among the descriptions, which is also the case until
// they have been loaded.
void GameCenter::announce(const std::string& identifier) {
  for (const AchievementsService::Description& description : achievementDescriptions_) {
    if (description.identifier == identifier) {
      service().showAchievementBanner(description);
      return;
    }
  }
}

void GameCenter::reportStoredAchievements() {
  GameCenter* self = instance();
  if (self == nullptr || !self->isLoggedIn_ || !self->storedAchievements_) return;
  // Walks a copy, because record() erases entries from the live dictionary during the loop.
  const std::map<std::string, double> snapshot = *self->storedAchievements_;
  for (const auto& [identifier, percent] : snapshot) {
    if (percent > 0) {
      reportAchievementIdentifierPercentComplete(identifier, static_cast<float>(percent));
    } else if (self->storedAchievements_) {
      // An entry of zero or less holds nothing to send, and record() would not erase it, so it is
      // removed here.
      self->storedAchievements_->erase(identifier);
      self->saveStoredAchievements();
    }
  }
}

void GameCenter::reportScoreForCategory(int64_t score, const std::string& category) {
  GameCenter* self = instance();
  if (self == nullptr || !self->isLoggedIn_) return;
  service().reportScore(category, score, nullptr);
}

// --- The queue: one report at a time, in order ---------------------------------------------

void GameCenter::addAchievementToQueue(const AchievementRef& achievement) {
  achievementsQueue_.push_back(achievement);
  // With more than one entry an earlier report is still unanswered, and its answer will send this
  // one in turn.
  if (achievementsQueue_.size() == 1) reportAchievement(achievement);
}

void GameCenter::removeAchievementFromQueue(const AchievementRef& answered) {
  // Compares the objects themselves, not their identifiers. An achievement queued twice leaves one
  // entry at a time, and its second report carries the percentage it has by then.
  if (achievementsQueue_.empty() || achievementsQueue_.front() != answered) return;
  achievementsQueue_.pop_front();
  if (!achievementsQueue_.empty()) reportAchievement(achievementsQueue_.front());
}

void GameCenter::reportAchievement(const AchievementRef& achievement) {
  if (!isLoggedIn_) return;
  achievement->percentComplete = std::min<double>(achievement->percentComplete, kComplete);
  std::weak_ptr<int> alive = token();
  // The callback shares ownership of the achievement, which therefore lives until the answer even
  // if the dictionary is dropped.
  service().reportAchievement(*achievement, [this, alive, achievement](bool failed) {
    if (alive.expired()) return;
    // Done for a refusal as well, so that one failed report does not hold up those behind it.
    removeAchievementFromQueue(achievement);
    if (!failed || !storedAchievements_) return;
    (*storedAchievements_)[achievement->identifier] = achievement->percentComplete;
    saveStoredAchievements();
  });
}
