#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The device's accounts for social networks, as the player set them up in
// the platform's settings: per account type, whether the game may use them
// and the accounts (a user name and the access token the network gave).
// They live in "accounts.json" in the data folder, mode 0600:
//   {"<type>": {"access": "granted" | "denied",
//               "accounts": [{"username": ..., "token": ...}]}}
// Access is granted unless the player denied it. Tokens are never logged
// and leave the store only for requests over TLS. A file that cannot be read
// holds no accounts. Main thread only.
class AccountStore {
public:
  // The microblogging network's account type.
  static constexpr const char* MICROBLOG = "microblog";

  struct Account {
    std::string username;
    std::string token;
  };

  // Answers through the main thread's queue, as the platform answers on a
  // thread of its own.
  void requestAccessToAccountsWithType(const std::string& type,
                                       std::function<void(bool granted)> completion) const;
  // The accounts of the type, in the order they were added.
  std::vector<Account> accountsWithAccountType(const std::string& type) const;

  // The player's own changes in the platform's settings; false (logged,
  // without the token) when the file cannot be written.
  bool addAccount(const std::string& type, const Account& account) const;
  bool setAccessGranted(const std::string& type, bool granted) const;

private:
  static std::string path();
};
