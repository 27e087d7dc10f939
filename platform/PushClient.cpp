/*
 * Keeps a push client's token, tags and tracking identifier in a JSON state file, and exchanges
 * them with a server when one is configured and a transport is set. Each change loads the whole
 * state, alters its keys and saves it again, so nothing from the file is cached between calls.
 * Requests go out as form posts, and tags in an accepted answer are written back to the same file.
 * The application key, launch options and notification lists live in memory alone.
 */
#include "platform/PushClient.h"

#include <nlohmann/json.hpp>
#include <random>

#include "platform/AtomicFile.h"
#include "platform/Config.h"
#include "platform/JsonParse.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PlistJson.h"
#include "platform/PushTransport.h"

namespace {

constexpr const char* kStateFile = "push.json";
constexpr size_t kTokenBytes = 32;

std::string hexOf(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0xf];
  }
  return text;
}

// Accepts exactly 64 lower-case hex digits, the form hexOf writes for a 32-byte token; anything
// else, an empty string included, gives nullopt.
std::optional<std::vector<uint8_t>> bytesOf(const std::string& hex) {
  if (hex.size() != kTokenBytes * 2) return std::nullopt;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const std::string pair = hex.substr(i, 2);
    // Checked before std::stoi, which would throw on "zz" and accept a pair such as "+f".
    if (pair.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(std::stoi(pair, nullptr, 16)));
  }
  return bytes;
}

// Drawn from the system's entropy, like the device identifier: two
// installations never share a token.
std::vector<uint8_t> newToken() {
  std::random_device entropy;
  std::vector<uint8_t> bytes(kTokenBytes);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(entropy() & 0xff);
  return bytes;
}

std::string tagsText(const PlistValue::Array& tags) {
  return jsonText(plistToJson(PlistValue(tags)));
}

// "<server><path>", or empty while no server is configured.
std::string serverURL(const std::string& path) {
  std::string server = Config::string("push_server_url", "");
  while (!server.empty() && server.back() == '/') server.pop_back();
  return server.empty() ? "" : server + path;
}

}  // namespace

PushClient& PushClient::shared() {
  static PushClient client;
  return client;
}

void PushClient::startSession(const std::string& applicationKey,
                              const PlistValue::Dictionary& launchOptions, bool /*locationUpdates*/,
                              bool /*appOpenInterstitial*/) {
  // Both request kinds send this key, so a session has to start before registering or asking for
  // tags; until then the field is empty.
  applicationKey_ = applicationKey;
  launchOptions_ = launchOptions;
}

// Calls the handler before returning, on the caller's thread. The token is stable across runs
// because the stored one is reused.
void PushClient::registerForRemoteNotifications(const TokenHandler& onToken) {
  PlistValue::Dictionary state = loadState();
  std::optional<std::vector<uint8_t>> token = bytesOf(state["device_token"].asString());
  // A missing entry reads as "", which bytesOf rejects, so a first run and a damaged token both
  // lead to a new one. It is saved before the handler sees it.
  if (!token) {
    token = newToken();
    state["device_token"] = hexOf(*token);
    saveState(state);
  }
  if (onToken) onToken(*token);
}

void PushClient::setTrackingIdentifier(const std::string& identifier) {
  PlistValue::Dictionary state = loadState();
  state["tracking_id"] = identifier;
  saveState(state);
}

void PushClient::registerDeviceToken(const std::string& hexToken, const PlistValue::Array& tags) {
  PlistValue::Dictionary state = loadState();
  state["registered_token"] = hexToken;
  state["tags"] = tags;
  // Saved before posting, so the registration is kept whether or not a server can be reached.
  saveState(state);
  postRegistration(hexToken, tags);
}

void PushClient::postRegistration(const std::string& hexToken, const PlistValue::Array& tags) {
  const std::string url = serverURL("/register");
  if (url.empty()) {
    Log::debug("push: no push server configured; the registration is kept locally");
    return;
  }
  if (transport_ == nullptr) {
    Log::debug("push: no transport; the registration is kept locally");
    return;
  }
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"app_key", applicationKey_},
      {"token", hexToken},
      {"tracking_id", loadState()["tracking_id"].asString()},
      {"tags", tagsText(tags)},
  };
  // The callback holds a plain pointer to this client, which must therefore still exist when the
  // answer arrives.
  transport_->postForm(url, fields, [this](bool completed, long status, const std::string& body) {
    registrationAnswered(completed, status, body);
  });
}

void PushClient::registrationAnswered(bool completed, long status, const std::string& body) {
  if (!completed || status != 200) {
    Log::debug("push: the registration was not accepted (status " + std::to_string(status) + ")");
    return;
  }
  // Status 200 alone counts as confirmation; a body without usable tags leaves the count raised
  // and the stored tags as they were.
  ++confirmed_;
  keepServerTags(body);
}

// Replaces the stored server tags as a whole: a name absent from the answer is gone afterwards.
// Returns false, with the state untouched, unless the body is an object whose "tags" is an object
// too.
bool PushClient::keepServerTags(const std::string& body) {
  const std::optional<nlohmann::json> answer = parseJson(body);
  // The order matters: a const JSON object may be indexed only with a key it has, so contains
  // comes before the look-up.
  if (!answer || !answer->is_object() || !answer->contains("tags") ||
      !(*answer)["tags"].is_object()) {
    return false;
  }
  // Loaded now and not when the request was sent, so changes saved in between are kept.
  PlistValue::Dictionary state = loadState();
  state["server_tags"] = jsonToPlist((*answer)["tags"]);
  saveState(state);
  return true;
}

std::vector<std::pair<std::string, std::string>> PushClient::deviceFields() {
  const PlistValue::Dictionary state = loadState();
  const auto text = [&](const char* key) {
    return state.count(key) ? state.at(key).asString() : std::string();
  };
  const std::string registered = text("registered_token");
  // The token registered with the server identifies the device; the locally drawn one stands in
  // until a registration has been made.
  return {{"app_key", applicationKey_},
          {"token", registered.empty() ? text("device_token") : registered}};
}

// Without a server or transport the handler gets nullopt at once, even if a value is stored
// locally. Otherwise the answer's tags are stored first and tagValue then reads them, so a name
// the server left out can still be found among the registered tags.
void PushClient::requestTagValue(const std::string& name, TagHandler onValue) {
  const std::string url = serverURL("/tags");
  if (url.empty() || transport_ == nullptr) {
    if (onValue) onValue(std::nullopt);
    return;
  }
  transport_->postForm(url, deviceFields(),
                       [this, name, onValue](bool completed, long status, const std::string& body) {
                         const bool kept = completed && status == 200 && keepServerTags(body);
                         if (onValue) onValue(kept ? tagValue(name) : std::nullopt);
                       });
}

// Stores the value locally first, so tagValue returns it right away. A refusal by the server is
// logged and the local value stays, until a later answer with tags replaces the table.
void PushClient::setTagValue(const std::string& name, const std::string& value,
                             const std::string& type) {
  PlistValue::Dictionary state = loadState();
  PlistValue::Dictionary serverTags =
      state.count("server_tags") ? state["server_tags"].asDictionary() : PlistValue::Dictionary();
  serverTags[name] = value;
  state["server_tags"] = serverTags;
  saveState(state);
  const std::string url = serverURL("/tags/set");
  if (url.empty() || transport_ == nullptr) return;
  std::vector<std::pair<std::string, std::string>> fields = deviceFields();
  // The type goes to the server alone; the local copy is always a string.
  fields.insert(fields.end(), {{"name", name}, {"value", value}, {"type", type}});
  transport_->postForm(url, fields, [](bool completed, long status, const std::string&) {
    if (!completed || status != 200) {
      Log::debug("push: the server did not take the tag (status " + std::to_string(status) + ")");
    }
  });
}

// Looks in the server's tags first, then in those given at registration. Numbers come back as
// integer text: 3 gives "3", 2.7 gives "2" and true gives "1". A server value of another kind,
// null for example, falls through to the registered tags.
std::optional<std::string> PushClient::tagValue(const std::string& name) const {
  const PlistValue::Dictionary state = loadState();
  const PlistValue& server = state.count("server_tags") ? state.at("server_tags")[name] : PlistValue();
  if (server.type() == PlistValue::Type::String) return server.asString();
  if (server.isNumber()) return std::to_string(server.asInteger());
  if (state.count("tags") == 0) return std::nullopt;
  // Registered tags are a list of dictionaries with "name" and "value", and the first match wins.
  for (const PlistValue& tag : state.at("tags").asArray()) {
    if (tag["name"].asString() != name) continue;
    const PlistValue& value = tag["value"];
    if (value.type() == PlistValue::Type::String) return value.asString();
    return std::to_string(value.asInteger());
  }
  return std::nullopt;
}

void PushClient::handleReceivedNotification(const PlistValue::Dictionary& payload) {
  received_.push_back(payload);
}

void PushClient::handleAcceptedLocalNotification(const PlistValue::Dictionary& notification) {
  accepted_.push_back(notification);
}

// Clears the in-memory session. The state file and the transport stay, so the device token and
// tags survive.
void PushClient::reset() {
  applicationKey_.clear();
  launchOptions_.clear();
  received_.clear();
  accepted_.clear();
  confirmed_ = 0;
}

// A missing file, broken JSON and a top level that is not an object all read as an empty state,
// which the next save then writes over.
PlistValue::Dictionary PushClient::loadState() const {
  const std::optional<std::string> text = AtomicFile::read(Paths::dataFile(kStateFile));
  if (!text) return {};
  const std::optional<nlohmann::json> parsed = parseJson(*text);
  if (!parsed || !parsed->is_object()) return {};
  return jsonToPlist(*parsed).asDictionary();
}

void PushClient::saveState(const PlistValue::Dictionary& state) const {
  std::string error;
  // Mode 0600 keeps the tokens readable by the owner alone. A failed write is only logged, and the
  // change is then lost, as no copy remains in memory.
  if (!AtomicFile::write(Paths::dataFile(kStateFile), jsonText(plistToJson(state)), 0600, &error)) {
    Log::warning("push: cannot keep the client's state: " + error);
  }
}
