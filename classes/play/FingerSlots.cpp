/*
 * Gives each touch the lowest free index and finds it again by scanning one small array, where an
 * empty optional marks a free slot. takeAll fills slots, findAll only reads them, and release and
 * clear empty them.
 */
#include "classes/play/FingerSlots.h"

std::optional<std::vector<int>> FingerSlots::takeAll(const std::vector<int>& identities) {
  std::vector<int> taken;
  for (int identity : identities) {
    int index = 0;
    while (index < COUNT && slots_[static_cast<size_t>(index)].has_value()) ++index;
    if (index == COUNT) {
      // With four slots held and two new touches, the first takes the last slot and the second
      // finds none, so the first one's slot is freed again.
      for (int earlier : taken) slots_[static_cast<size_t>(earlier)].reset();
      return std::nullopt;
    }
    slots_[static_cast<size_t>(index)] = identity;
    taken.push_back(index);
  }
  return taken;
}

std::optional<std::vector<int>> FingerSlots::findAll(const std::vector<int>& identities) const {
  std::vector<int> found;
  for (int identity : identities) {
    const std::optional<int> index = find(identity);
    if (!index) return std::nullopt;
    found.push_back(*index);
  }
  return found;
}

int FingerSlots::release(int identity) {
  const std::optional<int> index = find(identity);
  if (!index) return 0;
  slots_[static_cast<size_t>(*index)].reset();
  return *index;
}

void FingerSlots::clear() { slots_.fill(std::nullopt); }

std::optional<int> FingerSlots::holder(int index) const {
  if (index < 0 || index >= COUNT) return std::nullopt;
  return slots_[static_cast<size_t>(index)];
}

int FingerSlots::takenCount() const {
  int count = 0;
  for (const std::optional<int>& slot : slots_) count += slot.has_value() ? 1 : 0;
  return count;
}

std::optional<int> FingerSlots::find(int identity) const {
  for (int index = 0; index < COUNT; ++index) {
    // An empty optional never equals a number, so a free slot cannot match, even for identity 0.
    if (slots_[static_cast<size_t>(index)] == identity) return index;
  }
  return std::nullopt;
}
