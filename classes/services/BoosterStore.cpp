/*
 * Refuses every purchase through the caller's completion until another store is installed for
 * current() to hand out.
 */
#include "classes/services/BoosterStore.h"

#include "platform/Log.h"

namespace {

BoosterStore*& installed() {
  static BoosterStore* store = nullptr;
  return store;
}

}  // namespace

void BoosterStore::purchase(const std::string& /*productID*/, const Completion& done) {
  Log::info("there is no store: nothing is bought and no booster is granted");
  // The completion runs before purchase() returns, so the caller's state must be ready beforehand;
  // an empty one is skipped, since calling it would throw.
  if (done) done(Answer{false, "There is no store in this game: nothing was bought."});
}

BoosterStore& BoosterStore::current() {
  static BoosterStore standIn;
  return installed() ? *installed() : standIn;
}

void BoosterStore::install(BoosterStore* store) { installed() = store; }
