#pragma once

#include <functional>
#include <string>

// Buying boosters for money. This game has no store: the stand-in that
// answers until a real one is installed grants nothing and says so, so that
// no booster is ever counted without a confirmed purchase.
class BoosterStore {
public:
  struct Answer {
    bool granted = false;
    std::string message;  // for the player's log, never a format string
  };
  using Completion = std::function<void(const Answer&)>;

  virtual ~BoosterStore() = default;
  // Asks for the product; `done` hears the answer on the main thread (the
  // stand-in answers at once). Boosters are counted by the caller only when
  // the answer grants them.
  virtual void purchase(const std::string& productID, const Completion& done);

  static BoosterStore& current();
  // Not owned; null goes back to the stand-in.
  static void install(BoosterStore* store);
};
