#pragma once

#include <array>
#include <optional>
#include <vector>

// The five finger indexes the level scene knows (0 to 4), each held by the
// identity of the platform touch that owns it, from its touch-down to its end.
//
// A call's touches are taken or found all together: when one of them cannot
// be (a sixth finger, a moved touch that holds no slot), none is, and the
// slots that the call's earlier touches took are free again, so the scene
// never hears of fingers it was not told went down.
class FingerSlots {
public:
  static constexpr int COUNT = 5;

  // The indexes the touch-downs take, first free slot first, in order; none
  // (and nothing taken) when the slots run out.
  std::optional<std::vector<int>> takeAll(const std::vector<int>& identities);
  // The indexes the moved touches hold; none when one holds no slot.
  std::optional<std::vector<int>> findAll(const std::vector<int>& identities) const;
  // The index an ending touch held, now free; 0 when it held none.
  int release(int identity);
  // Every slot free.
  void clear();
  // The identity holding the index, or none.
  std::optional<int> holder(int index) const;
  int takenCount() const;

private:
  std::optional<int> find(int identity) const;

  std::array<std::optional<int>, COUNT> slots_{};
};
