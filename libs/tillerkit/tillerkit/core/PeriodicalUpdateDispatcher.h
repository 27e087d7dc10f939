#pragma once

#include <utility>
#include <vector>

#include "tillerkit/base/Object.h"

class Clock;

// What an object registered for periodical updates answers.
class PeriodicalUpdateDispatcherDelegate {
public:
  virtual ~PeriodicalUpdateDispatcherDelegate() = default;
  virtual void firePeriodicalUpdate() = 0;
};

// A process-wide registry of objects that want a call at most once per 30
// minutes of wall-clock time. Screens trigger it at fixed moments; the time
// of the last firing is kept in the preferences, so the period spans restarts.
class PeriodicalUpdateDispatcher : public Object {
public:
  // The preference holding the local time of the last firing, as
  // "yyyy-MM-dd hh:mm a" in the fixed POSIX form ("2024-01-15 02:05 PM"), so
  // that a change of the device's language cannot make it unreadable.
  static constexpr const char* kLastUpdateKey = "PREFS_LAST_PERIODICAL_UPDATE";
  // What getIntervalSinceLastUpdate answers when there is no usable time.
  static constexpr double kNoLastUpdate = 2147483647.0;

  PeriodicalUpdateDispatcher();

  // The one instance, made on first use.
  static PeriodicalUpdateDispatcher* sharedDispatcher();

  // Appends the object, not retained (it must outlive the registry); null is
  // ignored. There is no duplicate check and no way to unregister.
  void registerForPeriodicalUpdates(PeriodicalUpdateDispatcherDelegate* object);

  // When more than 30 minutes passed since the last firing, calls every
  // registered object in registration order and stores the time.
  void firePeriodicalUpdate();

  // Seconds from the stored time to now; kNoLastUpdate when nothing is
  // stored, when the text cannot be read and when it lies in the future (a
  // clock set back), so that the next trigger fires and stores a fresh time.
  double getIntervalSinceLastUpdate();
  // Stores now under kLastUpdateKey (not saved to disk by itself).
  void updateLastFireTime();

  const std::vector<PeriodicalUpdateDispatcherDelegate*>& dispatchList() const {
    return dispatchList_;
  }
  void setDispatchList(std::vector<PeriodicalUpdateDispatcherDelegate*> list) {
    dispatchList_ = std::move(list);
  }

  // The source of wall-clock time: seconds since 1970-01-01 UTC. Null (the
  // default) uses the system's clock; tests pass a ManualClock. The caller
  // keeps ownership.
  void setClock(const Clock* clock) { clock_ = clock; }

private:
  double now() const;

  std::vector<PeriodicalUpdateDispatcherDelegate*> dispatchList_;
  const Clock* clock_ = nullptr;
};
