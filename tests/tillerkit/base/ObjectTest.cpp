/*
 * Checks how objects are counted, freed and given named fields. Two small classes each publish a
 * static field table, and the subclass table links to its parent's, so a lookup on a Derived can
 * reach fields of both. The field tests set values by name and read the members directly. Rejected
 * writes are counted through an AssertionCapture.
 */
#include "tillerkit/base/Object.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/FieldTable.h"

namespace {

class Base : public Object {
public:
  int count = 0;
  const FieldTable* fieldTable() const override {
    static const FieldInfo fields[] = {
        {"count", FieldType::Int, [](Object& o) -> void* { return &static_cast<Base&>(o).count; }},
    };
    static const FieldTable table(fields);
    return &table;
  }
};

class Derived : public Base {
public:
  float speed = 0;
  bool on = false;
  Base* partner = nullptr;
  const FieldTable* fieldTable() const override {
    static const FieldInfo fields[] = {
        {"speed", FieldType::Float,
         [](Object& o) -> void* { return &static_cast<Derived&>(o).speed; }},
        {"on", FieldType::Bool, [](Object& o) -> void* { return &static_cast<Derived&>(o).on; }},
        {"partner", FieldType::Object,
         [](Object& o) -> void* { return &static_cast<Derived&>(o).partner; },
         [](Object& o, Object* v) {
           // A failed cast and a null argument both give a null b, so v is tested as well. Null
           // may clear the field, while an object that is no Base is refused and the old partner
           // stays.
           auto* b = dynamic_cast<Base*>(v);
           if (v != nullptr && b == nullptr) return false;
           static_cast<Derived&>(o).partner = b;
           return true;
         }},
    };
    // Passing the parent's table is what makes "count" reachable from a Derived. Without it only
    // the three fields above would be found.
    static const FieldTable table(fields, Base::fieldTable());
    return &table;
  }
};

TEST(Object, RefsShareOwnershipAndFreeAtTheLastRelease) {
  static int destroyed = 0;
  struct Probe : Object {
    ~Probe() override { ++destroyed; }
  };
  // The static counter outlives one run of the test, so a repeated run in the same process must
  // start again from zero.
  destroyed = 0;
  Ref<Probe> a = create<Probe>();
  EXPECT_EQ(a->retainCount(), 1);
  {
    Ref<Object> b = a;
    Ref<Probe> c = refCast<Probe>(b);
    // a, b and c each hold one reference. Leaving the block releases two.
    EXPECT_EQ(a->retainCount(), 3);
  }
  a = a;  // self-assignment keeps it alive
  EXPECT_EQ(destroyed, 0);
  Ref<Probe> moved = std::move(a);
  EXPECT_FALSE(a);
  moved.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(Object, FieldsAreFoundThroughTheClassChain) {
  Derived d;
  EXPECT_STREQ(d.getIVarType("count"), "i");
  EXPECT_STREQ(d.getIVarType("speed"), "f");
  EXPECT_EQ(d.getIVarType("nothing"), nullptr);
  EXPECT_EQ(d.getIVar("count"), &d.count);
  EXPECT_EQ(d.getIVar(nullptr), nullptr);

  EXPECT_TRUE(d.setIVarInt("count", 7));
  EXPECT_TRUE(d.setIVarFloat("speed", 2.5f));
  EXPECT_TRUE(d.setIVar("on", 1));
  Base other;
  EXPECT_TRUE(d.setIVarObject("partner", &other));
  EXPECT_EQ(d.count, 7);
  EXPECT_EQ(d.speed, 2.5f);
  EXPECT_TRUE(d.on);
  EXPECT_EQ(d.partner, &other);
  EXPECT_EQ(other.retainCount(), 0) << "object fields are not retained";
}

TEST(Object, UnknownNamesAndWrongKindsAreReportedAndIgnored) {
  AssertionCapture reports;
  Derived d;
  Object plain;
  EXPECT_FALSE(d.setIVarInt("nothing", 1));
  EXPECT_FALSE(d.setIVarInt("speed", 1));
  EXPECT_FALSE(d.setIVar("speed", 1));
  EXPECT_FALSE(d.setIVarObject("partner", &plain));
  EXPECT_FALSE(plain.setIVarInt("count", 1));
  // Each of the five refused calls reports exactly once.
  EXPECT_EQ(reports.count(), 5);
  EXPECT_EQ(d.speed, 0.0f);
}

}  // namespace
