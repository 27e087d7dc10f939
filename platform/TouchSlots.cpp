/*
 * Tracks touches in a fixed array whose index is the slot number handed to callers. Beginning a
 * touch claims an entry, moving updates its position, and ending or cancelling only clears its
 * used flag.
 */
#include "platform/TouchSlots.h"

#include <algorithm>

// At least one slot exists, even for a zero or negative capacity.
TouchSlots::TouchSlots(int capacity) : slots_(static_cast<size_t>(std::max(capacity, 1))) {}

std::optional<int> TouchSlots::begin(const Key& key, float x, float y) {
  if (find(key) >= 0) {
    return std::nullopt;  // a second "down" without an "up" keeps the first slot
  }
  // Scans from 0, so a freed low number is reused first: with 0 and 2 taken, the next touch gets
  // 1.
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].used) {
      slots_[i] = Slot{true, key, x, y};
      return static_cast<int>(i);
    }
  }
  return std::nullopt;
}

std::optional<int> TouchSlots::move(const Key& key, float x, float y) {
  const int slot = find(key);
  if (slot < 0) {
    return std::nullopt;
  }
  slots_[static_cast<size_t>(slot)].x = x;
  slots_[static_cast<size_t>(slot)].y = y;
  return slot;
}

std::optional<int> TouchSlots::end(const Key& key, float x, float y) {
  // Going through move stores the final position and finds the slot while it is still in use.
  const std::optional<int> slot = move(key, x, y);
  if (slot) {
    slots_[static_cast<size_t>(*slot)].used = false;
  }
  return slot;
}

std::vector<TouchSlots::Touch> TouchSlots::cancelAll() {
  std::vector<Touch> cancelled;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].used) {
      cancelled.push_back(Touch{static_cast<int>(i), slots_[i].x, slots_[i].y});
      slots_[i].used = false;
    }
  }
  return cancelled;
}

int TouchSlots::activeCount() const {
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used; }));
}

int TouchSlots::find(const Key& key) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    // A freed slot keeps its old key, so the used flag must be tested too.
    if (slots_[i].used && slots_[i].key == key) {
      return static_cast<int>(i);
    }
  }
  return -1;
}
