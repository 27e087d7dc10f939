/*
 * Draws six primitive elements one by one into a recording GL and checks the state each leaves
 * behind. The state views expect is set by hand before each draw, since no canvas runs here.
 * Rotation, colour and size are set to values that would show if an element did not restore them.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "support/ScopedScreen.h"
#include "tillerkit/visual/BlackoutElement.h"
#include "tillerkit/visual/CircleElement.h"
#include "tillerkit/visual/LineElement.h"
#include "tillerkit/visual/RectangleElement.h"

namespace {

// Whatever a primitive element draws, it leaves the canvas's drawing state
// behind: texturing on, colour opaque white, the two arrays enabled and the
// colour array off, no buffer bound, the matrix stack balanced.
TEST(PrimitiveElements, LeaveTheDrawingStateAsViewsExpectIt) {
  ScopedScreen screen(320, 480);  // the blackout covers the screen
  // Makers rather than finished elements, so that each element is created while the recorder is
  // already in place.
  const std::array<std::function<Ref<BaseElement>()>, 6> makers{
      [] { return Ref<BaseElement>(create<RectangleElement>()); },
      [] {
        Ref<RectangleElement> outline = create<RectangleElement>();
        outline->solid = false;
        return Ref<BaseElement>(outline);
      },
      [] { return Ref<BaseElement>(create<CircleElement>()); },
      [] {
        Ref<CircleElement> outline = create<CircleElement>();
        outline->solid = false;
        return Ref<BaseElement>(outline);
      },
      [] { return Ref<BaseElement>(create<LineElement>()); },
      [] { return Ref<BaseElement>(BlackoutElement::createWithPosition({30, 60})); },
  };
  GLRecorder recorder;
  ScopedGL scoped(recorder);
  for (size_t i = 0; i < makers.size(); ++i) {
    SCOPED_TRACE(i);
    // Starts the count of draw calls again, so an earlier element cannot satisfy the check for
    // this one.
    recorder.reset();
    gl().enableClientState(GL_VERTEX_ARRAY);
    gl().enableClientState(GL_TEXTURE_COORD_ARRAY);
    gl().enable(GL_TEXTURE_2D);
    Ref<BaseElement> root = create<BaseElement>();
    Ref<BaseElement> element = makers[i]();
    root->addChild(element);
    element->setSize({40, 20});
    // A turned, tinted element has to change the matrix and the colour, which gives the checks
    // below something to catch.
    element->rotation = 30;
    element->color = RGBAColor{0.2f, 0.4f, 0.6f, 0.8f};
    root->draw();

    // Without a draw call the state checks would pass for an element that did nothing.
    EXPECT_GT(recorder.drawCalls(), 0);
    EXPECT_TRUE(gl().isEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(recorder.currentColor(), (std::array<GLfloat, 4>{1, 1, 1, 1}));
    EXPECT_TRUE(gl().isEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(gl().isEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(gl().isEnabled(GL_COLOR_ARRAY));
    EXPECT_EQ(recorder.boundBuffer(GL_ARRAY_BUFFER), 0u);
    // A depth of 1 is the base matrix alone: each push was matched by a pop.
    EXPECT_EQ(recorder.matrixDepth(GL_MODELVIEW), 1);
  }
}

}  // namespace
