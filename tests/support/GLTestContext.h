#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/DeviceProfile.h"
#include "platform/RgbaImage.h"
#include "platform/Window.h"
#include "platform/gl/GLBackend.h"

// A real OpenGL ES 1.1 context for tests that check drawn pixels. It opens a
// window (ctest runs with SDL_VIDEODRIVER=offscreen, so no display is needed)
// and draws into a framebuffer of width x height pixels with 8 bits per
// channel, so colours read back exactly. It sets up what the canvas and a
// view set before elements draw:
// - viewport (0, 0, width, height) and the orthographic projection 0..width
//   across and height..0 down, so (0, 0) is the top-left pixel and y grows
//   downwards; the model-view matrix is current and identity;
// - the vertex and texture-coordinate arrays enabled, texturing on,
//   blending on with (source alpha, one minus source alpha), colour opaque
//   white.
// The framebuffer starts cleared to opaque black.
class GLTestContext {
 public:
  explicit GLTestContext(int width = 64, int height = 64)
      : profile_{"gl-test", width, height} {
    window_ = Window::open(profile_, error_);
    if (window_ != nullptr) {
      createFramebuffer();
      setCanvasState();
      clear(0, 0, 0, 1);
    }
  }

  ~GLTestContext() {
    if (window_ == nullptr) {
      return;
    }
    window_->makeCurrent();
    gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    gl().deleteFramebuffersOES(1, &framebuffer_);
    gl().deleteTextures(1, &texture_);
  }

  GLTestContext(const GLTestContext&) = delete;
  GLTestContext& operator=(const GLTestContext&) = delete;

  // False when no context could be made; error() says why.
  bool ready() const { return window_ != nullptr && error_.empty(); }
  const std::string& error() const { return error_; }

  int width() const { return profile_.width; }
  int height() const { return profile_.height; }

  // Fills the whole framebuffer with one colour.
  void clear(float r, float g, float b, float a) {
    gl().clearColor(r, g, b, a);
    gl().clear(GL_COLOR_BUFFER_BIT);
  }

  // What has been drawn, top row first.
  RgbaImage pixels() { return window_->readPixels(framebuffer_); }

 private:
  // The colour target is a texture: a renderbuffer of 8 bits per channel is
  // an extension that ES 1.1 drivers need not have.
  void createFramebuffer() {
    gl().genTextures(1, &texture_);
    gl().bindTexture(GL_TEXTURE_2D, texture_);
    gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl().texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width(), height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    nullptr);
    gl().bindTexture(GL_TEXTURE_2D, 0);
    gl().genFramebuffersOES(1, &framebuffer_);
    gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer_);
    gl().framebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                                 texture_, 0);
    if (gl().checkFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES) {
      error_ = "the test framebuffer is not complete";
    }
  }

  void setCanvasState() {
    gl().viewport(0, 0, width(), height());
    gl().matrixMode(GL_PROJECTION);
    gl().loadIdentity();
    gl().orthof(0, static_cast<GLfloat>(width()), static_cast<GLfloat>(height()), 0, -1, 1);
    gl().matrixMode(GL_MODELVIEW);
    gl().loadIdentity();
    gl().enableClientState(GL_VERTEX_ARRAY);
    gl().enableClientState(GL_TEXTURE_COORD_ARRAY);
    gl().enable(GL_TEXTURE_2D);
    gl().enable(GL_BLEND);
    gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl().color4f(1, 1, 1, 1);
  }

  DeviceProfile profile_;
  std::string error_;
  std::unique_ptr<Window> window_;
  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
};

// --- Reading pictures ---------------------------------------------------------

// One pixel's four bytes.
struct Rgba {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 0;
};

inline Rgba pixelAt(const RgbaImage& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return Rgba{p[0], p[1], p[2], p[3]};
}

// True when every channel is within `tolerance` of the other pixel's.
inline bool near(Rgba a, Rgba b, int tolerance = 1) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// The number of pixels for which `test` holds.
inline int countPixels(const RgbaImage& image, const std::function<bool(Rgba)>& test) {
  int count = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      count += test(pixelAt(image, x, y)) ? 1 : 0;
    }
  }
  return count;
}

// The smallest box holding every pixel for which `test` holds: left, top,
// right and bottom pixel included; all -1 when there is none.
struct PixelBox {
  int left = -1;
  int top = -1;
  int right = -1;
  int bottom = -1;
  bool operator==(const PixelBox&) const = default;
};

inline PixelBox boundingBox(const RgbaImage& image, const std::function<bool(Rgba)>& test) {
  PixelBox box;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!test(pixelAt(image, x, y))) {
        continue;
      }
      const bool first = box.left < 0;
      box.left = first ? x : std::min(box.left, x);
      box.right = first ? x : std::max(box.right, x);
      box.top = first ? y : box.top;
      box.bottom = y;
    }
  }
  return box;
}
