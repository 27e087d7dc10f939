/*
 * Feeds sequences of touch events to TouchSlots and checks which slot each one answers. The
 * sequences are tables of steps; apply() turns a step into the matching call and its answer into a
 * list, so single slots, ignored events and cancelling are all compared the same way. Two further
 * tests check that the device is part of a touch's key and that cancelled touches carry their last
 * position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/TouchSlots.h"

namespace {

using Key = TouchSlots::Key;

enum class Op { Down, Move, Up, CancelAll };

// One event and the slots it should answer: the touch's slot, nothing when
// the event is ignored, or every slot cancelled.
struct Step {
  Op op;
  Key key;
  std::vector<int> slots;
};

// The steps of a case act on one TouchSlots in turn, so each expected slot depends on the steps
// before it.
struct Case {
  const char* name;
  int capacity;
  std::vector<Step> steps;
};

const Key mouse = Key::ofMouse();
// The device is fixed at 1, so in the tables the id alone tells fingers apart.
Key finger(int id) { return Key::ofFinger(1, id); }

std::vector<int> apply(TouchSlots& touches, const Step& step) {
  std::optional<int> slot;
  switch (step.op) {
    case Op::Down: slot = touches.begin(step.key, 0, 0); break;
    case Op::Move: slot = touches.move(step.key, 0, 0); break;
    case Op::Up: slot = touches.end(step.key, 0, 0); break;
    // The step's key is not used here; the tables give one only to fill the field. Slots are
    // compared in the order cancelAll() returns them.
    case Op::CancelAll: {
      std::vector<int> cancelled;
      for (const TouchSlots::Touch& t : touches.cancelAll()) {
        cancelled.push_back(t.slot);
      }
      return cancelled;
    }
  }
  return slot ? std::vector<int>{*slot} : std::vector<int>{};
}

TEST(TouchSlots, EventSequencesGetStableSlots) {
  // In the first case finger 1 frees slot 0 while fingers 2 and 3 keep 1 and 2, so finger 4 gets
  // 0; finger 1, back after finger 2 has gone, gets 1 and not its old slot.
  const std::vector<Case> cases{
      {"a new touch takes the first free slot",
       11,
       {{Op::Down, finger(1), {0}},
        {Op::Down, finger(2), {1}},
        {Op::Down, finger(3), {2}},
        {Op::Up, finger(1), {0}},
        {Op::Move, finger(3), {2}},
        {Op::Down, finger(4), {0}},
        {Op::Up, finger(2), {1}},
        {Op::Down, finger(1), {1}}}},
      {"the mouse is one more finger",
       11,
       {{Op::Down, mouse, {0}},
        {Op::Down, finger(7), {1}},
        {Op::Move, mouse, {0}},
        {Op::Up, mouse, {0}},
        {Op::Move, finger(7), {1}},
        {Op::Move, mouse, {}},
        {Op::Down, mouse, {0}}}},
      {"cancelling frees every slot",
       11,
       {{Op::Down, finger(1), {0}},
        {Op::Down, mouse, {1}},
        {Op::CancelAll, mouse, {0, 1}},
        {Op::Move, finger(1), {}},
        {Op::Up, mouse, {}},
        {Op::Down, finger(2), {0}},
        {Op::CancelAll, mouse, {0}},
        {Op::CancelAll, mouse, {}}}},
      {"events of touches that are not down are ignored",
       11,
       {{Op::Move, finger(1), {}},
        {Op::Up, finger(1), {}},
        {Op::Down, finger(1), {0}},
        {Op::Down, finger(1), {}},
        {Op::Up, finger(1), {0}}}},
      {"a touch beyond the last slot waits for nothing",
       2,
       {{Op::Down, finger(1), {0}},
        {Op::Down, finger(2), {1}},
        {Op::Down, finger(3), {}},
        {Op::Move, finger(3), {}},
        {Op::Up, finger(1), {0}},
        {Op::Down, finger(4), {0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so no slot stays taken from the one before.
    TouchSlots touches(c.capacity);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(apply(touches, c.steps[i]), c.steps[i].slots) << "step " << i;
    }
  }
}

TEST(TouchSlots, SameFingerIdOnTwoDevicesIsTwoTouches) {
  TouchSlots touches;
  EXPECT_EQ(touches.begin(Key::ofFinger(1, 5), 0, 0), 0);
  // If the finger id alone were the key, this would be a second press of a touch already down and
  // be ignored.
  EXPECT_EQ(touches.begin(Key::ofFinger(2, 5), 0, 0), 1);
  EXPECT_EQ(touches.activeCount(), 2);
}

TEST(TouchSlots, CancelledTouchesKeepTheirLastPosition) {
  TouchSlots touches;
  touches.begin(mouse, 1, 2);
  touches.move(mouse, 30, 40);
  const std::vector<TouchSlots::Touch> cancelled = touches.cancelAll();
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].x, 30);
  EXPECT_EQ(cancelled[0].y, 40);
  EXPECT_FALSE(touches.isDown(mouse));
}

}  // namespace
