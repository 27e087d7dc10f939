#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Gives each touch in progress a small stable number, its slot, the way a
// touch screen does: a new touch takes the first free slot, keeps it while it
// moves and frees it when it ends or is cancelled. Touches come from SDL
// fingers (a touch device and a finger id) and from the mouse, which counts
// as one more finger with a key of its own.
//
// Pure bookkeeping: callers pass ids and positions in, nothing here talks to
// SDL.
class TouchSlots {
 public:
  // Identifies one touch for as long as it lasts.
  struct Key {
    bool isMouse = false;
    std::int64_t device = 0;
    std::int64_t finger = 0;

    static Key ofMouse() { return Key{true, 0, 0}; }
    static Key ofFinger(std::int64_t touchDevice, std::int64_t fingerId) {
      return Key{false, touchDevice, fingerId};
    }
    bool operator==(const Key&) const = default;
  };

  // A touch in progress and where it was seen last.
  struct Touch {
    int slot = 0;
    float x = 0.0f;
    float y = 0.0f;
  };

  // Phone touch screens report at most this many touches at once.
  static constexpr int kDefaultCapacity = 11;

  explicit TouchSlots(int capacity = kDefaultCapacity);

  // A new touch: the first free slot, or nullopt when the touch is already
  // down or every slot is taken (the touch is then ignored until it ends).
  std::optional<int> begin(const Key& key, float x, float y);
  // The slot of a touch that moved, or nullopt when it is not down.
  std::optional<int> move(const Key& key, float x, float y);
  // Frees the slot of a touch that lifted; nullopt when it was not down.
  std::optional<int> end(const Key& key, float x, float y);
  // Frees every slot and answers the touches that were in progress, so the
  // caller can cancel them (when the window stops being active).
  std::vector<Touch> cancelAll();

  bool isDown(const Key& key) const { return find(key) >= 0; }
  int activeCount() const;

 private:
  struct Slot {
    bool used = false;
    Key key;
    float x = 0.0f;
    float y = 0.0f;
  };

  int find(const Key& key) const;

  std::vector<Slot> slots_;
};
