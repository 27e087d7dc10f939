/*
 * Checks that a selector identifies one member function and calls it on a plain Object pointer.
 * The target classes append a line to a shared log from their methods, and the tests compare that
 * log with the expected sequence. The fixture empties it before each test, since it is a global
 * that would otherwise carry entries over.
 */
#include "tillerkit/base/Selector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tillerkit/base/Diagnostics.h"

namespace {

std::vector<std::string> calls;

class Target : public Object {
public:
  void ping() { calls.push_back("ping"); }
  void pong() { calls.push_back("pong"); }
  void take(Object* param) { calls.push_back(param ? "take object" : "take null"); }
  virtual void hello() { calls.push_back("Target hello"); }
};

class PingTarget : public Target {
public:
  void hello() override { calls.push_back("Derived hello"); }
};

class Other : public Object {
public:
  void ping() { calls.push_back("other ping"); }
};

// Drops its owner's reference during the call, then still uses itself.
class SelfReleasing : public Object {
public:
  explicit SelfReleasing(Ref<Object>* owner) : owner(owner) {}
  ~SelfReleasing() override { calls.push_back("destroyed"); }
  void close() {
    // This may drop the last outside reference. Reading name on the next line works only if
    // perform keeps its own reference during the call.
    owner->reset();
    calls.push_back("closed " + name);
  }
  Ref<Object>* owner;
  std::string name = "popup";
};

class SelectorTest : public ::testing::Test {
protected:
  void SetUp() override { calls.clear(); }
};

TEST_F(SelectorTest, EqualExactlyForTheSameMemberFunction) {
  EXPECT_EQ(Selector::of(&Target::ping), Selector::of(&Target::ping));
  EXPECT_NE(Selector::of(&Target::ping), Selector::of(&Target::pong));
  EXPECT_NE(Selector::of(&Target::ping), Selector::of(&Other::ping));
  EXPECT_NE(Selector::of(&Target::take), Selector::of(&Target::ping));
  // An inherited method named through the subclass is still a pointer to a member of Target, so
  // the two selectors match.
  EXPECT_EQ(Selector::of(&PingTarget::ping), Selector::of(&Target::ping))
      << "inherited: the same function";
  EXPECT_EQ(Selector(), Selector());
  EXPECT_TRUE(Selector().isNull());
}

TEST_F(SelectorTest, PerformsWithOrWithoutTheParam) {
  Target target;
  Other param;
  Selector::of(&Target::ping).perform(&target, &param);
  Selector::of(&Target::take).perform(&target, &param);
  Selector::of(&Target::take).perform(&target, nullptr);
  PingTarget derived;
  Selector::of(&Target::hello).perform(&derived, nullptr);
  Selector().perform(&target, nullptr);
  Selector::of(&Target::ping).perform(nullptr, nullptr);
  // Six calls leave four entries: the null selector and the null target do nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"ping", "take object", "take null", "Derived hello"}));
}

TEST_F(SelectorTest, ATargetOfAnotherClassIsReportedAndSkipped) {
  AssertionCapture capture;
  Other other;
  Selector::of(&Target::ping).perform(&other, nullptr);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(capture.count(), 1);
}

TEST_F(SelectorTest, ATargetThatLosesItsLastOwnerLivesUntilTheCallReturns) {
  Ref<Object> owner;
  // The owner has to exist first because its address goes into the constructor. After this
  // statement it holds the only reference.
  owner = Ref<Object>(create<SelfReleasing>(&owner));
  Selector::of(&SelfReleasing::close).perform(owner.get(), nullptr);
  EXPECT_EQ(owner, nullptr);
  // The order is the proof: "destroyed" before "closed popup" would mean the object died inside
  // its own method.
  EXPECT_EQ(calls, (std::vector<std::string>{"closed popup", "destroyed"}));
}

}  // namespace
