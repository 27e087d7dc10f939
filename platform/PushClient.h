#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlistValue.h"

class PushTransport;

// The push and messaging client. The game starts its session, asks it for a
// device token, and hands it the token with the device's tags; the client
// registers them with the push server in one form POST to "<server>/register"
// (the configuration entry "push_server_url"; none is sent while it is
// empty). The server may answer with tags of its own, {"tags": {...}}, which
// the client keeps: the "gift" tag announces a free booster gift. The game
// also asks the server for the device's tags at any time and sets one back
// once it has used it.
//
// State that outlives the run (the device token, the tags, the tracking
// identifier) is kept in "push.json" in the data folder, mode 0600; the
// application key is kept in memory only and never written or logged.
// Notifications handed over by the game are kept in memory for the run.
// Main thread only.
class PushClient {
 public:
  using TokenHandler = std::function<void(const std::vector<uint8_t>& token)>;
  using TagHandler = std::function<void(const std::optional<std::string>& value)>;

  static PushClient& shared();

  // Not owned; null: nothing can be posted.
  void setTransport(PushTransport* transport) { transport_ = transport; }

  // Location updates and the application-open interstitial are not offered:
  // both flags are kept only.
  void startSession(const std::string& applicationKey, const PlistValue::Dictionary& launchOptions,
                    bool locationUpdates, bool appOpenInterstitial);
  bool isSessionStarted() const { return !applicationKey_.empty(); }
  const PlistValue::Dictionary& launchOptions() const { return launchOptions_; }

  // The device token: 32 random bytes made once per installation and kept.
  // Answers through the handler before returning.
  void registerForRemoteNotifications(const TokenHandler& onToken);

  void setTrackingIdentifier(const std::string& identifier);
  // Keeps the token (lower-case hex) and the tags ({"name", "value", "type"}
  // dictionaries) and posts them to the server.
  void registerDeviceToken(const std::string& hexToken, const PlistValue::Array& tags);

  // A tag's value: the server's tags first, then those the game registered;
  // none when neither has it.
  std::optional<std::string> tagValue(const std::string& name) const;

  // Asks the push server for the device's tags (a form POST of the token to
  // "<server>/tags", answered with {"tags": {...}}), keeps them and answers
  // the named tag's value: none when the server has none, does not answer,
  // or no server or transport is set. The handler runs once, where the
  // transport delivers (the main thread for the program's transport).
  void requestTagValue(const std::string& name, TagHandler onValue);
  // Sets a tag of the device on the push server ("<server>/tags/set" with the
  // name, value and type) and keeps the value as the server's at once.
  void setTagValue(const std::string& name, const std::string& value, const std::string& type);

  void handleReceivedNotification(const PlistValue::Dictionary& payload);
  void handleAcceptedLocalNotification(const PlistValue::Dictionary& notification);
  const std::vector<PlistValue::Dictionary>& receivedNotifications() const { return received_; }
  const std::vector<PlistValue::Dictionary>& acceptedLocalNotifications() const {
    return accepted_;
  }

  // Registrations posted and answered with a completed 200 in this run.
  int confirmedRegistrations() const { return confirmed_; }

  // Forgets the run's session and notifications (tests).
  void reset();

 private:
  PlistValue::Dictionary loadState() const;
  void saveState(const PlistValue::Dictionary& state) const;
  void postRegistration(const std::string& hexToken, const PlistValue::Array& tags);
  void registrationAnswered(bool completed, long status, const std::string& body);
  // Keeps the {"tags": {...}} of a server's reply; false when it has none.
  bool keepServerTags(const std::string& body);
  // The fields that name the device to the server.
  std::vector<std::pair<std::string, std::string>> deviceFields();

  PushTransport* transport_ = nullptr;
  std::string applicationKey_;
  PlistValue::Dictionary launchOptions_;
  std::vector<PlistValue::Dictionary> received_;
  std::vector<PlistValue::Dictionary> accepted_;
  int confirmed_ = 0;
};
