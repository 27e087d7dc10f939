#include "tillerkit/core/PeriodicalUpdateDispatcher.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/Clock.h"
#include "tillerkit/core/Preferences.h"

namespace {

constexpr double kPeriodMinutes = 30;

// The stored text is written and read by hand rather than through the C
// library's locale-dependent time formatting: the day-period marker must stay
// "AM"/"PM" whatever the process's locale.
std::string formatLocalTime(double secondsSince1970) {
  time_t t = static_cast<time_t>(std::floor(secondsSince1970));
  struct tm local {};
  if (localtime_r(&t, &local) == nullptr) {
    return std::string();
  }
  int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d %s", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, hour12, local.tm_min,
                local.tm_hour < 12 ? "AM" : "PM");
  return text;
}

int digitsAt(const std::string& text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Whether the text has exactly the stored shape "dddd-dd-dd dd:dd AM|PM".
bool hasStoredShape(const std::string& text) {
  static constexpr char kShape[] = "dddd-dd-dd dd:dd ";
  constexpr size_t kLength = sizeof kShape - 1 + 2;
  if (text.size() != kLength) {
    return false;
  }
  for (size_t i = 0; i + 1 < sizeof kShape; ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) {
      return false;
    }
  }
  std::string marker = text.substr(kLength - 2);
  return marker == "AM" || marker == "PM";
}

// Reads a stored time back as seconds since 1970; false when the text is not
// a real local time in the stored form.
bool parseLocalTime(const std::string& text, double& secondsSince1970) {
  if (!hasStoredShape(text)) {
    return false;
  }
  int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
  int hour12 = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2);
  bool pm = text[17] == 'P';
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour12 < 1 || hour12 > 12 || minute > 59) {
    return false;
  }
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour12 % 12 + (pm ? 12 : 0);
  local.tm_min = minute;
  local.tm_isdst = -1;  // whichever applies on that date
  time_t t = mktime(&local);
  // mktime rolls impossible dates (February 30) over; those are unreadable.
  if (t == static_cast<time_t>(-1) || local.tm_mday != day || local.tm_mon != month - 1) {
    return false;
  }
  secondsSince1970 = static_cast<double>(t);
  return true;
}

}  // namespace

PeriodicalUpdateDispatcher::PeriodicalUpdateDispatcher() = default;

PeriodicalUpdateDispatcher* PeriodicalUpdateDispatcher::sharedDispatcher() {
  static const Ref<PeriodicalUpdateDispatcher> shared = create<PeriodicalUpdateDispatcher>();
  return shared.get();
}

void PeriodicalUpdateDispatcher::registerForPeriodicalUpdates(
    PeriodicalUpdateDispatcherDelegate* object) {
  if (object != nullptr) {
    dispatchList_.push_back(object);
  }
}

void PeriodicalUpdateDispatcher::firePeriodicalUpdate() {
  double interval = getIntervalSinceLastUpdate();
  if (interval / 60 <= kPeriodMinutes) {
    return;
  }
  // A copy: an object may register another while it is being called.
  std::vector<PeriodicalUpdateDispatcherDelegate*> list = dispatchList_;
  for (PeriodicalUpdateDispatcherDelegate* object : list) {
    object->firePeriodicalUpdate();
  }
  updateLastFireTime();
}

double PeriodicalUpdateDispatcher::getIntervalSinceLastUpdate() {
  PlistValue stored = Preferences::sharedGetStringForKey(kLastUpdateKey);
  double last = 0;
  if (stored.isNone() || !parseLocalTime(stored.asString(), last)) {
    return kNoLastUpdate;
  }
  double interval = now() - last;
  return interval < 0 ? kNoLastUpdate : interval;
}

void PeriodicalUpdateDispatcher::updateLastFireTime() {
  Preferences::sharedSetStringForKey(formatLocalTime(now()), kLastUpdateKey);
}

double PeriodicalUpdateDispatcher::now() const {
  if (clock_ != nullptr) {
    return clock_->now();
  }
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}
