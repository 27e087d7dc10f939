/*
 * Gives the steady clock's reading in seconds; only differences have meaning.
 */
#include "platform/Clock.h"

#include <chrono>

double SystemClock::now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
