#pragma once

class Clock;

// The calendar time: seconds since 1970-01-01 UTC, the time of dates that are
// saved (first launch, reminders, analytics records). Injectable so that
// tests can set the date. Main thread only.
namespace WallClock {

double now();
// A clock that answers seconds since 1970, not owned; null restores the
// system's calendar clock.
void setClock(const Clock* clock);

}  // namespace WallClock
