/*
 * Reads calendar time from the injected clock while one is set, else from the system clock; both
 * functions share one static pointer.
 */
#include "platform/WallClock.h"

#include <chrono>

#include "platform/Clock.h"

namespace WallClock {

namespace {

const Clock*& installed() {
  static const Clock* clock = nullptr;
  return clock;
}

}  // namespace

double now() {
  if (installed() != nullptr) return installed()->now();
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void setClock(const Clock* clock) { installed() = clock; }

}  // namespace WallClock
