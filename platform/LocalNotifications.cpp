/*
 * Keeps the notification settings, the schedule and the badge number in one JSON file, with no
 * copy in memory. Each change loads the whole state, alters its part and writes everything back,
 * so keys it does not touch survive. The schedule passes through listOf on the way in and saveList
 * on the way out.
 */
#include "platform/LocalNotifications.h"

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/JsonParse.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PlistJson.h"

namespace {

constexpr const char* kStateFile = "local_notifications.json";

// The keys must match those written by dictionary() and toStored, or a value is lost on the next
// rewrite.
LocalNotification fromDictionary(const PlistValue& d) {
  LocalNotification n;
  n.identifier = static_cast<uint64_t>(d["identifier"].asInteger());
  n.fireDate = d["fire_date"].asReal();
  n.timeZone = d["time_zone"].asString();
  n.repeatInterval = static_cast<int>(d["repeat_interval"].asInteger());
  n.alertBody = d["alert_body"].asString();
  n.applicationIconBadgeNumber = static_cast<int>(d["badge"].asInteger());
  if (d["user_info"].type() == PlistValue::Type::Dictionary) n.userInfo = d["user_info"].asDictionary();
  return n;
}

// Adds the identifier, which dictionary() leaves out of what the push client receives.
PlistValue::Dictionary toStored(const LocalNotification& n) {
  PlistValue::Dictionary d = n.dictionary();
  d["identifier"] = static_cast<int64_t>(n.identifier);
  return d;
}

std::vector<LocalNotification> listOf(const PlistValue::Dictionary& state) {
  std::vector<LocalNotification> list;
  auto found = state.find("scheduled");
  if (found == state.end()) return list;
  for (const PlistValue& item : found->second.asArray()) list.push_back(fromDictionary(item));
  return list;
}

}  // namespace

PlistValue::Dictionary LocalNotification::dictionary() const {
  return {{"fire_date", fireDate},
          {"time_zone", timeZone},
          {"repeat_interval", repeatInterval},
          {"alert_body", alertBody},
          {"badge", applicationIconBadgeNumber},
          {"user_info", userInfo}};
}

LocalNotifications& LocalNotifications::shared() {
  static LocalNotifications notifications;
  return notifications;
}

void LocalNotifications::registerUserNotificationSettings(int types) {
  PlistValue::Dictionary state = load();
  state["types"] = types;
  save(state);
}

int LocalNotifications::registeredTypes() const {
  return static_cast<int>(load()["types"].asInteger());
}

uint64_t LocalNotifications::scheduleLocalNotification(const LocalNotification& notification) {
  PlistValue::Dictionary state = load();
  std::vector<LocalNotification> list = listOf(state);
  LocalNotification added = notification;
  // "next_identifier" holds the last number given: with 7 stored, this one gets 8 and 8 is stored.
  // Cancelling does not lower it, so a cancelled number is not handed out again. An identifier set
  // by the caller is replaced.
  added.identifier = static_cast<uint64_t>(state["next_identifier"].asInteger()) + 1;
  state["next_identifier"] = static_cast<int64_t>(added.identifier);
  list.push_back(added);
  saveList(std::move(state), list);
  return added.identifier;
}

std::vector<LocalNotification> LocalNotifications::scheduledLocalNotifications() const {
  return listOf(load());
}

void LocalNotifications::cancelLocalNotification(uint64_t identifier) {
  PlistValue::Dictionary state = load();
  std::vector<LocalNotification> list = listOf(state);
  // An unknown identifier removes nothing; the list is then written back unchanged.
  std::erase_if(list, [identifier](const LocalNotification& n) { return n.identifier == identifier; });
  saveList(std::move(state), list);
}

std::vector<LocalNotification> LocalNotifications::takeDue(double now) {
  PlistValue::Dictionary state = load();
  std::vector<LocalNotification> waiting;
  std::vector<LocalNotification> due;
  for (LocalNotification& n : listOf(state)) {
    (n.fireDate <= now ? due : waiting).push_back(std::move(n));
  }
  // With nothing due the file is not rewritten, so frequent calls cost a read but no write.
  if (!due.empty()) saveList(std::move(state), waiting);
  return due;
}

int LocalNotifications::applicationIconBadgeNumber() const {
  return static_cast<int>(load()["badge"].asInteger());
}

void LocalNotifications::setApplicationIconBadgeNumber(int number) {
  PlistValue::Dictionary state = load();
  // This top-level "badge" is the icon's current number, apart from the "badge" inside each
  // scheduled notification.
  state["badge"] = number;
  save(state);
}

PlistValue::Dictionary LocalNotifications::load() const {
  const std::optional<std::string> text = AtomicFile::read(Paths::dataFile(kStateFile));
  if (!text) return {};
  const std::optional<nlohmann::json> parsed = parseJson(*text);
  // Text that does not parse, or is not a JSON object, counts as an empty state, just like having
  // no text at all.
  if (!parsed || !parsed->is_object()) return {};
  return jsonToPlist(*parsed).asDictionary();
}

void LocalNotifications::save(const PlistValue::Dictionary& state) const {
  std::string error;
  if (!AtomicFile::write(Paths::dataFile(kStateFile), jsonText(plistToJson(state)), 0600, &error)) {
    // A failed write is logged and not reported to the caller, who carries on as if it had been
    // stored.
    Log::warning("notifications: cannot keep the schedule: " + error);
  }
}

// Takes the whole state, not just the list, so that the settings, badge and identifier counter are
// written along with it.
void LocalNotifications::saveList(PlistValue::Dictionary state,
                                  const std::vector<LocalNotification>& list) const {
  PlistValue::Array stored(list.size());
  for (size_t i = 0; i < list.size(); ++i) stored[i] = toStored(list[i]);
  state["scheduled"] = std::move(stored);
  save(state);
}
