/*
 * Keeps accounts and the access choice of each account type in one JSON file, which is read afresh
 * on every call, so no state is held in between. A change loads the whole object, amends the entry
 * of one type and writes everything back, which preserves the other types. No lock spans those
 * steps, so two changes must not overlap. Lookups return directly, while the access answer is
 * posted to the main thread's queue.
 */
#include "platform/AccountStore.h"

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/JsonParse.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"

namespace {

// Read and write for the owner alone, since the file holds access tokens.
constexpr mode_t kPrivate = 0600;

// The file's object; an empty one when it is missing or unreadable.
nlohmann::json readStore(const std::string& path) {
  const std::optional<std::string> bytes = AtomicFile::read(path);
  if (!bytes) return nlohmann::json::object();
  std::optional<nlohmann::json> store = parseJson(*bytes);
  // Valid JSON of another kind, such as an array, is turned away too, because callers look entries
  // up by type name and that needs an object.
  if (!store || !store->is_object()) {
    Log::warning("accounts: the account file is not readable");
    return nlohmann::json::object();
  }
  return std::move(*store);
}

nlohmann::json& typeEntry(nlohmann::json& store, const std::string& type) {
  // Indexing a missing key creates a null entry, so this covers both a new type and a value of the
  // wrong kind. The reference returned points into store and lasts no longer than it.
  if (!store[type].is_object()) store[type] = nlohmann::json::object();
  return store[type];
}

bool writeStore(const std::string& path, const nlohmann::json& store) {
  std::string error;
  Paths::makeDirs(Paths::dataDir());
  if (!AtomicFile::write(path, store.dump(2) + "\n", kPrivate, &error)) {
    Log::warning("accounts: not saved: " + error);
    return false;
  }
  return true;
}

// A field that is missing or not a string reads as "", so callers need no separate check for
// malformed entries.
std::string stringField(const nlohmann::json& object, const char* name) {
  return object.contains(name) && object[name].is_string() ? object[name].get<std::string>()
                                                           : std::string();
}

}  // namespace

std::string AccountStore::path() { return Paths::dataFile("accounts.json"); }

void AccountStore::requestAccessToAccountsWithType(
    const std::string& type, std::function<void(bool granted)> completion) const {
  const nlohmann::json store = readStore(path());
  const bool denied = store.contains(type) && store[type].is_object() &&
                      stringField(store[type], "access") == "denied";
  // The answer is settled before posting: a change of access made before the queue runs does not
  // alter it.
  MainThreadQueue::shared().post([completion = std::move(completion), denied] {
    if (completion) completion(!denied);
  });
}

std::vector<AccountStore::Account> AccountStore::accountsWithAccountType(
    const std::string& type) const {
  std::vector<Account> accounts;
  const nlohmann::json store = readStore(path());
  if (!store.contains(type) || !store[type].is_object()) return accounts;
  const nlohmann::json& list = store[type].value("accounts", nlohmann::json::array());
  if (!list.is_array()) return accounts;
  for (const nlohmann::json& entry : list) {
    if (!entry.is_object()) continue;
    Account account{stringField(entry, "username"), stringField(entry, "token")};
    // An entry without a token is skipped, while one without a user name is kept.
    if (!account.token.empty()) accounts.push_back(std::move(account));
  }
  return accounts;
}

bool AccountStore::addAccount(const std::string& type, const Account& account) const {
  nlohmann::json store = readStore(path());
  nlohmann::json& entry = typeEntry(store, type);
  if (!entry["accounts"].is_array()) entry["accounts"] = nlohmann::json::array();
  // Appended without comparing, so adding the same user name twice stores two entries.
  entry["accounts"].push_back({{"username", account.username}, {"token", account.token}});
  return writeStore(path(), store);
}

bool AccountStore::setAccessGranted(const std::string& type, bool granted) const {
  nlohmann::json store = readStore(path());
  typeEntry(store, type)["access"] = granted ? "granted" : "denied";
  return writeStore(path(), store);
}
