/*
 * Checks how the camera travels to a target and how its position shifts drawing. A move sets the
 * target and the offset per second, update advances by the frame time, and the position stops
 * exactly on the target. The last test draws real pixels with the transformation applied and then
 * cancelled.
 */
#include "tillerkit/helpers/Camera2D.h"

#include <gtest/gtest.h>

#include "support/GLTestContext.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

TEST(Camera2D, DelayTypeCoversAnyDistanceInOneOverSpeedSeconds) {
  auto camera = create<Camera2D>(7, Camera2D::CAMERA_SPEED_DELAY);
  camera->moveToXYImmediate(70, 0, false);
  // The speed is 70 * 7 = 490 a second, or 8.17 a frame, and the camera moves by a whole 8. Eight
  // frames reach 64 and the ninth would give 72.
  for (int frame = 1; frame <= 8; ++frame) {
    camera->update(1.0f / 60);
    EXPECT_EQ(camera->pos, (Vector{8.0f * frame, 0})) << "frame " << frame;
  }
  camera->update(1.0f / 60);
  EXPECT_EQ(camera->pos, (Vector{70, 0})) << "passes 70 and snaps to it";
  camera->update(1.0f / 60);
  EXPECT_EQ(camera->pos, (Vector{70, 0}));
}

TEST(Camera2D, ConstantTypeMovesAtItsSpeed) {
  auto camera = create<Camera2D>(100, Camera2D::CAMERA_SPEED_CONSTANT);
  camera->moveToXYImmediate(-30, 40, false);
  // The target is 50 units away, so the direction is (-0.6, 0.8), times 100. Five updates of 0.1 s
  // cover the distance.
  EXPECT_FLOAT_EQ(camera->offset.x, -60);
  EXPECT_FLOAT_EQ(camera->offset.y, 80);
  camera->update(0.1f);
  EXPECT_EQ(camera->pos, (Vector{-6, 8}));
  for (int i = 0; i < 4; ++i) camera->update(0.1f);
  EXPECT_EQ(camera->pos, (Vector{-30, 40}));

  // A distance of zero has no direction, so the offset must come out as zero and not as a division
  // by zero.
  camera->moveToXYImmediate(-30, 40, false);
  EXPECT_EQ(camera->offset, (Vector{})) << "already there";
  camera->moveToXYImmediate(500, 600, true);
  EXPECT_EQ(camera->pos, (Vector{500, 600}));
}

TEST(Camera2D, ASpeedOfZeroIsReported) {
  AssertionCapture capture;
  create<Camera2D>(0, Camera2D::CAMERA_SPEED_DELAY);
  EXPECT_EQ(capture.count(), 1);
}

// Draws a solid square with the model-view matrix in force.
void drawSquare(float x, float y, float size, float r, float g, float b) {
  const GLfloat vertices[] = {x, y, x + size, y, x, y + size, x + size, y + size};
  gl().disable(GL_TEXTURE_2D);
  gl().color4f(r, g, b, 1);
  gl().vertexPointer(2, GL_FLOAT, 0, vertices);
  gl().drawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl().enable(GL_TEXTURE_2D);
  gl().color4f(1, 1, 1, 1);
}

TEST(Camera2D, TransformationShiftsDrawingByMinusItsPosition) {
  GLTestContext context;
  ASSERT_TRUE(context.ready()) << context.error();
  auto camera = create<Camera2D>(7, Camera2D::CAMERA_SPEED_DELAY);
  camera->moveToXYImmediate(10, 5, true);

  camera->applyCameraTransformation();
  drawSquare(30, 30, 10, 1, 0, 0);
  camera->cancelCameraTransformation();
  drawSquare(30, 30, 10, 0, 1, 0);

  RgbaImage image = context.pixels();
  auto red = [](Rgba p) { return p.r > 200 && p.g < 50; };
  auto green = [](Rgba p) { return p.g > 200 && p.r < 50; };
  // The camera at (10, 5) moves the square from (30, 30) to (20, 25). The box includes its last
  // pixel, so 10 pixels from 20 end at 29.
  EXPECT_EQ(boundingBox(image, red), (PixelBox{20, 25, 29, 34}));
  EXPECT_EQ(boundingBox(image, green), (PixelBox{30, 30, 39, 39})) << "back in place";
}

}  // namespace
