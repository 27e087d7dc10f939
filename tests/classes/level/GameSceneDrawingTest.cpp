// The level's frame: the join strips of maps larger than the screen, the
// clip of night levels' screen-space layers.

#include <string>

#include "GameSceneFixture.h"
#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"

namespace {

class GameSceneDrawingTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }

  // The draw calls of one frame of the plain level on a map of that size.
  int drawCallsOnMap(int width, int height) {
    build(
        levelText("<candy x='160' y='150'/><grab x='160' y='50' length='70' radius='-1'/>"
                  "<target x='160' y='420'/>",
                  "<map width='" + std::to_string(width) + "' height='" + std::to_string(height) +
                      "'/><gameDesign zoviPhysicsSpeed='1'/>"));
    GLRecorder recorder;
    ScopedGL scoped(recorder);
    scene->draw();
    EXPECT_EQ(recorder.matrixDepth(GL_MODELVIEW), 1);
    return recorder.drawCalls();
  }
};

TEST_F(GameSceneDrawingTest, AMapLargerThanTheScreenDrawsTheStripOverEachJoin) {
  struct Case {
    int width, height;
    int strips;
  };
  const Case cases[] = {{320, 480, 0}, {320, 481, 1}, {321, 480, 1}, {640, 960, 2}};
  const int plain = drawCallsOnMap(320, 480);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_EQ(drawCallsOnMap(c.width, c.height) - plain, c.strips);
  }
}

TEST_F(GameSceneDrawingTest, ANightLevelsScreenLayersAreNotClipped) {
  for (const bool night : {false, true}) {
    SCOPED_TRACE(night ? "night" : "day");
    build(levelText("<candy x='160' y='150'/><target x='160' y='420'/>",
                    std::string("<map width='320' height='480'/><gameDesign zoviPhysicsSpeed='1'") +
                        (night ? " nightLevel='true'" : "") + "/>"));
    GLRecorder recorder;
    ScopedGL scoped(recorder);
    recorder.enable(GL_SCISSOR_TEST);  // left on by a clipped layer
    scene->draw();
    EXPECT_EQ(recorder.isEnabled(GL_SCISSOR_TEST) == GL_TRUE, !night);
  }
}

}  // namespace
