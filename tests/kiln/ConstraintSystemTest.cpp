#include "kiln/ConstraintSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/gl/GLBackend.h"
#include "support/GLTestContext.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

Ref<ConstraintedPoint> restingPointAt(float x, float y) {
  auto p = create<ConstraintedPoint>();
  p->pos = vect(x, y);
  p->disableGravity = true;
  return p;
}

// The anchor (index 0) is pinned and its own constraint asks it to move; the
// next point starts 30 away with rest length 10, so each pass halves its
// error of 20.
TEST(ConstraintSystem, APinnedPartStaysAndItsNeighbourHalvesTheErrorEachPass) {
  struct Case {
    int passes;
    float end;
  } cases[] = {{1, 20}, {2, 15}, {3, 12.5f}};
  for (const Case& c : cases) {
    auto system = create<ConstraintSystem>();
    auto anchor = restingPointAt(0, 0), part = restingPointAt(30, 0);
    anchor->setPin(anchor->pos);
    anchor->addConstraintWithRestLengthOfType(part, 10, CONSTRAINT_EXACT);
    part->addConstraintWithRestLengthOfType(anchor, 10, CONSTRAINT_EXACT);
    system->addPart(anchor);
    system->addPart(part);
    system->relaxationTimes = c.passes;

    system->update(0.016f);
    EXPECT_EQ(anchor->pos, vect(0, 0)) << c.passes << " passes";
    EXPECT_FLOAT_EQ(part->pos.x, c.end) << c.passes << " passes";
  }
}

TEST(ConstraintSystem, PartsAreInsertedBeforeTheIndexAndBadOnesRefused) {
  auto system = create<ConstraintSystem>();
  auto a = create<ConstraintedPoint>(), b = create<ConstraintedPoint>(),
       c = create<ConstraintedPoint>();
  system->addPart(a);
  system->addPart(c);
  system->addPartAt(b, 1);
  EXPECT_EQ(system->parts, (PartList{a, b, c}));

  AssertionCapture capture;
  system->addPartAt(b, 4);
  system->addPartAt(b, -1);
  system->addPart(nullptr);
  EXPECT_EQ(capture.count(), 3);
  EXPECT_EQ(system->parts.size(), 3u);
}

// Ropes on one candy, as a level ties them, built alike from a seed so that
// two copies can be relaxed two ways and compared bit for bit.
struct RopeScene {
  enum Shape {
    PLAIN,             // pinned heads, every part tied to the one before
    STRENGTHENED,      // and every part limited to a distance from its head
    FREE_HEAD,         // the first rope's head hangs free
    PINNED_INNER,      // a part in the middle is nailed
    ONE_SIDED,         // the links only push apart or only pull together
    COINCIDENT,        // two neighbours on the same spot
    SPLIT_CANDY,       // the candy also holds a free point outside the ropes
    DIVIDED,           // the first rope has lost one link (a cut)
    TAIL_ON_INNER,     // the candy also holds an inner part of the first rope
    PART_TWICE,        // a part is in the first rope twice
    INNER_ON_OUTSIDE,  // an inner part holds a point of another rope
  };

  RopeScene(Shape shape, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> jitter(-12, 12);
    candy = create<ConstraintedPoint>();
    candy->pos = vect(300, 400);
    for (int r = 0; r < 4; ++r) {
      PartList rope;
      const int count = 5 + static_cast<int>(random() % 40);
      for (int i = 0; i + 1 < count; ++i) {
        auto part = create<ConstraintedPoint>();
        part->setWeight(0.02f);
        part->pos = vect(100.0f * r + jitter(random), 25.0f * i + jitter(random));
        if (i > 0) {
          const int type = shape == ONE_SIDED ? 1 + i % 2 : CONSTRAINT_EXACT;
          part->addConstraintWithRestLengthOfType(rope.back(), 30, type);
        }
        rope.push_back(part);
      }
      candy->addConstraintWithRestLengthOfType(rope.back(), 17, CONSTRAINT_EXACT);
      rope.push_back(candy);
      rope.front()->setPin(rope.front()->pos);
      ropes.push_back(rope);
    }
    PartList& first = ropes.front();
    switch (shape) {
      case STRENGTHENED:
        for (PartList& rope : ropes) {
          for (size_t i = 1; i < rope.size(); ++i) {
            rope[i]->addConstraintWithRestLengthOfType(rope[0], 31.0f * i, CONSTRAINT_AT_MOST);
          }
        }
        break;
      case FREE_HEAD: first[0]->setPin(vect(-1, -1)); break;
      case PINNED_INNER: first[2]->setPin(vect(first[2]->pos.x + 3, first[2]->pos.y + 3)); break;
      case COINCIDENT: first[3]->pos = first[2]->pos; break;
      case SPLIT_CANDY: {
        auto half = create<ConstraintedPoint>();
        half->pos = vect(320, 390);
        candy->addConstraintWithRestLengthOfType(half, 10, CONSTRAINT_EXACT);
        outside.push_back(half);
        break;
      }
      case DIVIDED: first[3]->removeConstraints(); break;
      case TAIL_ON_INNER:
        candy->addConstraintWithRestLengthOfType(first[2], 50, CONSTRAINT_EXACT);
        break;
      case PART_TWICE: first.insert(first.end() - 1, first[2]); break;
      case INNER_ON_OUTSIDE:
        first[2]->addConstraintWithRestLengthOfType(ropes[1][3], 50, CONSTRAINT_EXACT);
        break;
      case PLAIN:
      case ONE_SIDED: break;
    }
  }

  // Every point's place, as raw bits.
  std::string places() const {
    std::string bits;
    auto add = [&bits](const ConstraintedPoint& p) {
      bits.append(reinterpret_cast<const char*>(&p.pos), sizeof p.pos);
    };
    for (const PartList& rope : ropes) {
      for (const Ref<ConstraintedPoint>& p : rope) add(*p);
    }
    for (const Ref<ConstraintedPoint>& p : outside) add(*p);
    return bits;
  }

  Ref<ConstraintedPoint> candy;
  std::vector<PartList> ropes;
  PartList outside;
};

// Overlapping the passes of a chain must change no bit of any point, the
// candy and the other ropes' parts it moves included; lists that are no
// chain are relaxed in order.
TEST(ConstraintSystem, RelaxingAChainGivesTheInOrderResultBitForBit) {
  struct Case {
    RopeScene::Shape shape;
    bool firstIsChain;
  } cases[] = {
      {RopeScene::PLAIN, true},
      {RopeScene::STRENGTHENED, true},
      {RopeScene::FREE_HEAD, true},
      {RopeScene::PINNED_INNER, true},
      {RopeScene::ONE_SIDED, true},
      {RopeScene::COINCIDENT, true},
      {RopeScene::SPLIT_CANDY, true},
      {RopeScene::DIVIDED, false},
      {RopeScene::TAIL_ON_INNER, false},
      {RopeScene::PART_TWICE, false},
      {RopeScene::INNER_ON_OUTSIDE, false},
  };
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      RopeScene overlapped(c.shape, seed);
      RopeScene inOrder(c.shape, seed);
      ASSERT_EQ(overlapped.places(), inOrder.places());
      EXPECT_EQ(relaxesAsChain(overlapped.ropes.front()), c.firstIsChain) << c.shape;
      for (size_t r = 0; r < overlapped.ropes.size(); ++r) {
        relaxPoints(overlapped.ropes[r], 30);
        relaxPointsInOrder(inOrder.ropes[r], 30);
      }
      ASSERT_EQ(overlapped.places(), inOrder.places()) << "shape " << c.shape << " seed " << seed;
    }
  }
}

}  // namespace

namespace {

// Two points 40 apart tied by one constraint, drawn over black: a violet
// line between them, a violet ring of radius 3 round each, and texturing
// back on afterwards.
TEST(ConstraintSystem, ItsDebugDrawingShowsConstraintsAsLinesAndPointsAsCircles) {
  GLTestContext context(64, 32);
  ASSERT_TRUE(context.ready()) << context.error();
  auto system = create<ConstraintSystem>();
  auto a = restingPointAt(10.5f, 16.5f), b = restingPointAt(50.5f, 16.5f);
  a->addConstraintWithRestLengthOfType(b, 40, CONSTRAINT_EXACT);
  system->addPart(a);
  system->addPart(b);
  system->draw();
  const RgbaImage image = context.pixels();
  const Rgba violet{128, 26, 128, 255};
  EXPECT_TRUE(near(pixelAt(image, 30, 16), violet, 2));
  for (const auto& p : {a, b}) {
    const int x = static_cast<int>(p->pos.x), y = static_cast<int>(p->pos.y);
    EXPECT_TRUE(near(pixelAt(image, x, y - 3), violet, 2)) << x;
    EXPECT_TRUE(near(pixelAt(image, x, y + 3), violet, 2)) << x;
    EXPECT_TRUE(near(pixelAt(image, x, y - 5), Rgba{0, 0, 0, 255}, 2)) << x;
  }
  const PixelBox painted = boundingBox(image, [](Rgba p) { return p.r > 60; });
  EXPECT_EQ(painted, (PixelBox{7, 13, 53, 19}));
  EXPECT_TRUE(gl().isEnabled(GL_TEXTURE_2D));
}

}  // namespace
