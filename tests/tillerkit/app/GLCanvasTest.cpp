/*
 * Launches a whole application per test on a named device and checks the canvas from outside, by
 * the pixels it holds and the touches it passes on. Touches enter through the ApplicationHost and
 * come out in the log of a RecordingDelegate, unless an overlay takes them first. Each test checks
 * ready() before it uses the canvas or gl(). Delegates and overlays are locals handed over by
 * address and destroyed before the application, so each test detaches them at its end.
 */
#include "tillerkit/app/GLCanvas.h"

#include <gtest/gtest.h>

#include "support/GLTestContext.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/LaunchedApp.h"
#include "tillerkit/media/MovieMgr.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/visual/font/FontFixtures.h"

namespace {

// Fills a rectangle in drawing units with opaque white, as screens draw.
void fill(float x, float y, float w, float h) {
  // With texturing left on, the rectangle could pick up whatever texture is bound.
  gl().disable(GL_TEXTURE_2D);
  drawSolidRectangle(x, y, w, h, RGBAColor{1, 1, 1, 1});
  gl().color4f(1, 1, 1, 1);
}

// The threshold leaves room for the RGB565 precision of the pixels read back; alpha is ignored.
bool white(Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }

// The projection spans the game screen top-down, whatever the content scale:
// the device's pixels at scale 2, its points at scale 1.
TEST(GLCanvas, ProjectionSpansTheGameScreenTopDown) {
  const struct {
    bool retina;
    float w, h;  // the game screen
  } cases[] = {{true, 640, 1136}, {false, 320, 568}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.retina ? "retina drawing" : "point drawing");
    LaunchedApp launched(
        "tall",
        create<TestApplication>(std::vector{SettingsDefault::ofBool(SETTING_RETINA, c.retina)}));
    ASSERT_TRUE(launched.ready()) << launched.error();
    // The backing store has the same pixels in both cases; only the size of a drawing unit
    // differs.
    EXPECT_EQ(launched.canvas().backingWidth(), 640);
    EXPECT_EQ(launched.canvas().backingHeight(), 1136);
    gl().clearColor(0, 0, 0, 1);
    gl().clear(GL_COLOR_BUFFER_BIT);
    // At scale 1 this is 10 points, and the height 35.5 points, which cover the same 20 x 71
    // pixels.
    const float w = c.w / 32;      // 20 pixels
    const float h = c.h / 16;      // 71 pixels
    fill(0, 0, w, h);              // the top-left corner
    fill(c.w - w, c.h - h, w, h);  // the bottom-right corner
    const RgbaImage image = launched.pixels();
    // The box includes its last pixel, so 639 and 1135 are the far edges.
    EXPECT_EQ(boundingBox(image, white), (PixelBox{0, 0, 639, 1135}));
    EXPECT_EQ(countPixels(image, white), 2 * 20 * 71);
  }
}

// Records the calls as "<phase><slot>:<all touches>" with the location of
// the first touch.
class RecordingDelegate : public TouchDelegate {
public:
  void touchesBeganWithEvent(const TouchSet& t, const TouchEvent& e) override { note('b', t, e); }
  void touchesMovedWithEvent(const TouchSet& t, const TouchEvent& e) override { note('m', t, e); }
  void touchesEndedWithEvent(const TouchSet& t, const TouchEvent& e) override { note('e', t, e); }
  void touchesCancelledWithEvent(const TouchSet& t, const TouchEvent& e) override {
    note('c', t, e);
  }

  std::vector<std::string> calls;
  std::vector<Vector> locations;

private:
  // Reads the front touch, so the set must not be empty.
  void note(char phase, const TouchSet& touches, const TouchEvent& event) {
    calls.push_back(std::string(1, phase) + std::to_string(touches.front().slot) + ":" +
                    std::to_string(event.allTouches.size()));
    locations.push_back(touches.front().location);
  }
};

TEST(GLCanvas, HandsTheWindowsTouchesToItsDelegateInPoints) {
  LaunchedApp launched("retina");
  ASSERT_TRUE(launched.ready()) << launched.error();
  RecordingDelegate delegate;
  launched.canvas().setTouchDelegate(&delegate);
  ApplicationHost& host = launched.host();
  host.touchBegan(0, 100, 200);
  host.touchBegan(1, 300, 300);
  host.touchMoved(0, 110, 210);
  host.touchEnded(1, 300, 300);
  host.touchCancelled(0, 120, 220);
  host.touchMoved(0, 1, 1);  // no longer down
  // A finger being lifted still counts among all touches, hence "e1:2"; the cancelled slot 0 adds
  // nothing for its later move.
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"b0:1", "b1:2", "m0:2", "e1:2", "c0:1"}));
  // Two pixels make a point on this device: 100, 200 becomes 50, 100.
  EXPECT_EQ(delegate.locations.front(), (Vector{50, 100}));
  EXPECT_EQ(delegate.locations.back(), (Vector{60, 110}));
  launched.canvas().setTouchDelegate(nullptr);
}

TEST(GLCanvas, WithoutMultipleTouchASecondFingerIsNotDelivered) {
  LaunchedApp launched("phone", create<TestApplication>(std::vector{
                                    SettingsDefault::ofBool(SETTING_MULTITOUCH_ENABLED, false)}));
  ASSERT_TRUE(launched.ready()) << launched.error();
  RecordingDelegate delegate;
  launched.canvas().setTouchDelegate(&delegate);
  launched.host().touchBegan(0, 10, 10);
  launched.host().touchBegan(1, 20, 20);
  launched.host().touchEnded(1, 20, 20);
  launched.host().touchEnded(0, 10, 10);
  // The second finger is missing from the count of all touches too, not just from the calls.
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"b0:1", "e0:1"}));
  launched.canvas().setTouchDelegate(nullptr);
}

// Digits in cells of 10 x 20 of opaque white.
// An overlay (a movie) draws over each finished frame and may take the
// touches before the delegate sees them.
class CoveringOverlay : public CanvasOverlay {
public:
  void drawOverCanvas() override { ++draws; }
  // Returning true keeps the touches from the delegate.
  bool interceptTouches(const TouchSet&) override { return takesTouches; }
  int draws = 0;
  bool takesTouches = true;
};

TEST(GLCanvas, AnOverlayDrawsLastAndTakesTouchesFirst) {
  LaunchedApp launched("phone");
  ASSERT_TRUE(launched.ready()) << launched.error();
  RecordingDelegate delegate;
  CoveringOverlay overlay;
  launched.canvas().setTouchDelegate(&delegate);
  launched.canvas().setOverlay(&overlay);
  launched.canvas().swapBuffers();
  EXPECT_EQ(overlay.draws, 1);
  launched.host().touchBegan(0, 10, 10);
  // The overlay is asked again for each event, so the delegate gets an end whose beginning it
  // never saw.
  overlay.takesTouches = false;
  launched.host().touchEnded(0, 10, 10);
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"e0:1"}));
  launched.canvas().setOverlay(Application::sharedMovieMgr());
  launched.canvas().setTouchDelegate(nullptr);
}

TEST(GLCanvas, FrameRateMeterShowsTheRateWithOneDecimalAtFiveSixty) {
  LaunchedApp launched("phone");
  ASSERT_TRUE(launched.ready()) << launched.error();
  GLCanvas& canvas = launched.canvas();
  gl().clearColor(0, 0, 0, 1);
  gl().clear(GL_COLOR_BUFFER_BIT);
  canvas.drawFPS(59.94f);  // no meter yet: nothing
  EXPECT_EQ(countPixels(launched.pixels(), white), 0);

  Ref<Font> digits = makeCellFont(U"0123456789.", 10, 20);
  canvas.initFPSMeterWithFont(digits.get());
  canvas.drawFPS(59.94f);  // "59.9"
  // Four glyphs of 10 x 20 make 40 x 20 pixels: x 5 to 44, y 60 to 79.
  EXPECT_EQ(boundingBox(launched.pixels(), white), (PixelBox{5, 60, 44, 79}));
  // A whole rate keeps its decimal.
  EXPECT_EQ(GLCanvas::formatFPS(60.0f), "60.0");
}

}  // namespace
