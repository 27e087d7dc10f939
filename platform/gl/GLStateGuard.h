#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/gl/GLBackend.h"

// Saves, through gl(), the state that drawing a textured quad somewhere else
// changes, and puts it back when it goes out of scope, so that a helper that
// draws on the side (presenting a frame) leaves its caller's state as it was:
// the bound framebuffer, texture and array buffer, the three matrices and the
// matrix mode, the viewport, clear colour and colour mask, the texture
// environment mode, the capabilities that affect a textured quad, and the
// vertex, texture-coordinate and colour arrays (enabled flags and pointers).
//
// Texture unit 0 is assumed to be the active one: the units above it are used
// only inside one drawing call, which switches them off again.
class GLStateGuard {
public:
  GLStateGuard();
  ~GLStateGuard();

  // The capabilities it saves: those that change how a textured quad comes
  // out. Code drawing under the guard turns these off before it draws.
  static std::span<const GLenum> capabilities();

  GLStateGuard(const GLStateGuard&) = delete;
  GLStateGuard& operator=(const GLStateGuard&) = delete;

private:
  struct Capability {
    GLenum cap;
    bool enabled;
  };
  // One client array: enabled or not, and the pointer set for it.
  struct ClientArray {
    GLenum array;
    bool enabled = false;
    GLint size = 0;
    GLint type = 0;
    GLint stride = 0;
    GLint buffer = 0;
    void* pointer = nullptr;
  };

  void saveArrays();
  void restoreArrays();
  void saveMatrices();
  void restoreMatrices();

  std::vector<Capability> capabilities_;
  std::vector<ClientArray> arrays_;
  GLint framebuffer_ = 0;
  GLint texture_ = 0;
  GLint arrayBuffer_ = 0;
  GLint matrixMode_ = 0;
  std::array<std::array<GLfloat, 16>, 3> matrices_{};
  std::array<GLint, 4> viewport_{};
  std::array<GLfloat, 4> clearColor_{};
  std::array<GLboolean, 4> colorMask_{};
  GLint texEnvMode_ = 0;
};
