/*
 * Pins down an array of reference-counted objects that may hold null entries: how count and
 * capacity change, which entries shift and when objects are released. Count covers the slots in
 * use, holes included, while capacity is the number of slots allocated. Small named objects count
 * their living instances, so each test also ends with a check for leaks. Misuse is reported
 * without stopping the program, and a capture collects the messages for comparison.
 */
#include "tillerkit/base/DynamicArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tillerkit/base/Diagnostics.h"

namespace {

// An object that counts how many of its kind are alive.
class Tracked : public Object {
public:
  explicit Tracked(std::string name) : name(std::move(name)) { ++alive; }
  ~Tracked() override { --alive; }
  std::string name;
  // Shared by all the tests in the process, which is why the fixture sets it back to zero each
  // time.
  static int alive;
};
int Tracked::alive = 0;

// The entries as a readable list: names, "-" for holes.
std::vector<std::string> entries(const DynamicArray& a) {
  std::vector<std::string> out;
  // Iteration ends at the count, not the capacity, so unused slots behind the last entry do not
  // appear as holes.
  for (Object* o : a) {
    // The cast relies on the tests storing nothing but Tracked objects, and a hole has to be
    // caught before its name is read.
    out.push_back(o ? static_cast<Tracked*>(o)->name : "-");
  }
  return out;
}

class DynamicArrayTest : public ::testing::Test {
protected:
  // Declared first, so it starts the count before the fixture's objects exist
  // and checks it after they are gone.
  struct LeakCheck {
    LeakCheck() { Tracked::alive = 0; }
    // A positive number means a leak, a negative one a release too many. GoogleTest's fatal ASSERT
    // macros cannot be used in a destructor, so this is an EXPECT.
    ~LeakCheck() { EXPECT_EQ(Tracked::alive, 0) << "objects leaked or over-released"; }
  } leakCheck;

  // These four are alive throughout unless a test resets one, so the alive counts in the tests
  // start from 4.
  Ref<Tracked> A = create<Tracked>("A"), B = create<Tracked>("B"), C = create<Tracked>("C"),
               D = create<Tracked>("D");
};

TEST_F(DynamicArrayTest, HolesStayAndAreNotReused) {
  auto a = create<DynamicArray>();
  a->addObject(A);
  a->addObject(B);
  a->addObject(C);
  a->setObjectAt(nullptr, 1);
  // Appending goes behind the last used slot, so D lands at 3 although slot 1 is free.
  EXPECT_EQ(a->addObject(D), 3);
  EXPECT_EQ(a->count(), 4);
  EXPECT_EQ(entries(*a), (std::vector<std::string>{"A", "-", "C", "D"}));
  EXPECT_EQ(a->getFirstEmptyIndex(), 1);
}

TEST_F(DynamicArrayTest, CountAndCapacityAfterEachOperation) {
  struct Case {
    const char* what;
    std::function<void(DynamicArray&, Object*)> run;
    int count;
    int capacity;
  };
  // The expected numbers follow from a default of ten slots and a step of ten. Writing at 10 needs
  // 10 + 1 slots plus the step, which is 21, and inserting into ten full slots needs one more plus
  // the step, again 21.
  const std::vector<Case> cases = {
      {"null stored at 7 still counts", [](DynamicArray& a, Object*) { a.setObjectAt(nullptr, 7); },
       8, 10},
      {"write at 10 grows to k+1+step", [](DynamicArray& a, Object* o) { a.setObjectAt(o, 10); },
       11, 21},
      {"insert into a full array grows by 1+step",
       [](DynamicArray& a, Object* o) {
         for (int i = 0; i < 10; ++i) a.addObject(o);
         a.insertObjectAtIndex(o, 0);
       },
       11, 21},
      {"remove all empties",
       [](DynamicArray& a, Object* o) {
         a.addObject(o);
         a.addObject(o);
         a.removeAllObjects();
       },
       0, 10},
      {"unset all keeps the count",
       [](DynamicArray& a, Object* o) {
         a.addObject(o);
         a.addObject(o);
         a.unsetAll();
       },
       2, 10},
  };
  for (const Case& c : cases) {
    auto a = create<DynamicArray>();
    c.run(*a, A);
    EXPECT_EQ(a->count(), c.count) << c.what;
    EXPECT_EQ(a->capacity(), c.capacity) << c.what;
  }
}

TEST_F(DynamicArrayTest, RemoveAndInsertShiftEntries) {
  auto a = create<DynamicArray>(3);
  a->addObject(A);
  a->addObject(B);
  a->addObject(C);
  a->insertObjectAtIndex(D, 1);
  EXPECT_EQ(entries(*a), (std::vector<std::string>{"A", "D", "B", "C"}));
  EXPECT_EQ(a->capacity(), 4);  // full array of 3 with step 0 grows by one

  Tracked* removed = A.get();
  A.reset();  // the array holds the last reference now
  a->removeObjectAtIndex(0);
  // Four objects become three. A missing release would leave four.
  EXPECT_EQ(Tracked::alive, 3) << "the removed object is released exactly once";
  (void)removed;
  EXPECT_EQ(entries(*a), (std::vector<std::string>{"D", "B", "C"}));
  EXPECT_EQ(a->count(), 3);

  // The fixture still holds B, so the second call passes a living object that is merely no longer
  // in the array.
  a->removeObject(B);
  EXPECT_EQ(entries(*a), (std::vector<std::string>{"D", "C"}));
  a->removeObject(B);  // absent: nothing
  EXPECT_EQ(a->count(), 2);
}

TEST_F(DynamicArrayTest, StoringTheSameObjectAgainKeepsItAlive) {
  auto a = create<DynamicArray>();
  // The raw pointer holds no reference, which leaves the array as the only owner. If the second
  // store released the old entry before retaining the new one, it would destroy the very object
  // being stored.
  Tracked* raw = new Tracked("only");
  a->setObjectAt(raw, 0);
  a->setObjectAt(raw, 0);
  // Four from the fixture and this one. The check is fatal because the next lines read through
  // raw, which would dangle if the object were gone.
  ASSERT_EQ(Tracked::alive, 5);
  EXPECT_EQ(raw->retainCount(), 1);
  EXPECT_EQ(static_cast<Tracked*>(a->objectAtIndex(0))->name, "only");
}

TEST_F(DynamicArrayTest, LookupsSearchTheWholeCapacity) {
  auto a = create<DynamicArray>();
  a->addObject(A);
  a->addObject(B);
  EXPECT_EQ(a->getObjectIndex(nullptr), 2) << "the first null entry, past the count";
  EXPECT_EQ(a->getObjectIndex(B), 1);
  EXPECT_EQ(a->getObjectIndex(C), -1);
  EXPECT_EQ(a->firstObject(), A.get());
  EXPECT_EQ(a->lastObject(), B.get());
  a->removeAllObjects();
  EXPECT_EQ(a->lastObject(), nullptr);
  EXPECT_EQ(a->count(), 0);
}

TEST_F(DynamicArrayTest, BadIndicesAreReportedAndChangeNothing) {
  AssertionCapture reports;
  auto a = create<DynamicArray>();
  a->addObject(A);
  EXPECT_EQ(a->objectAtIndex(10), nullptr);
  EXPECT_EQ(a->objectAtIndex(-1), nullptr);
  a->setObjectAt(B, -2);
  a->insertObjectAtIndex(B, 5);
  a->removeObjectAtIndex(3);
  a->unsetObjectAtIndex(40);
  a->unsetObjectAtIndex(4);  // an empty entry
  EXPECT_EQ(entries(*a), (std::vector<std::string>{"A"}));
  // The size in the messages is the capacity, but inserting at 5 and removing at 3 are refused
  // because they lie past the count of 1. Unsetting 4 is within the capacity and only finds an
  // empty entry, hence the plain message.
  EXPECT_EQ(reports.messages(),
            (std::vector<std::string>{"k = 10, size = 10", "k = -1, size = 10", "k = -2, size = 10",
                                      "k = 5, size = 10", "k = 3, size = 10", "k = 40, size = 10",
                                      "Assert"}));
  // A capacity of zero is the eighth report, and the array still gets at least one slot.
  auto tooSmall = create<DynamicArray>(0);
  EXPECT_EQ(reports.count(), 8);
  EXPECT_GE(tooSmall->capacity(), 1);
}

TEST_F(DynamicArrayTest, ChangingTheArrayWhileLoopingEndsTheLoop) {
  AssertionCapture reports;
  auto a = create<DynamicArray>();
  a->addObject(A);
  a->addObject(B);
  a->addObject(C);
  int visited = 0;
  // The body changes the array during the first pass. The loop notices this when it goes on,
  // reports it once and ends without visiting B or C.
  for (Object* o : *a) {
    ++visited;
    if (o == A.get()) {
      a->removeObjectAtIndex(0);
    }
  }
  EXPECT_EQ(visited, 1);
  EXPECT_EQ(reports.count(), 1);
}

TEST_F(DynamicArrayTest, ReleasesEverythingItHolds) {
  {
    auto a = create<DynamicArray>();
    a->addObject(new Tracked("x"));
    // Slot 30 lies beyond the default capacity, so the array has to grow, and x must survive that
    // and still be released once at the end.
    a->setObjectAt(new Tracked("y"), 30);
    EXPECT_EQ(Tracked::alive, 6);
  }
  EXPECT_EQ(Tracked::alive, 4);
}

}  // namespace
