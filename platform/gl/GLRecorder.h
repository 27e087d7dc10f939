#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/gl/GLBackend.h"

// A back end that draws nothing: it counts calls by name and keeps a model of
// the state tests ask about (capabilities, client arrays, matrix mode and
// stack depths, current colour, bindings, generated names, renderbuffer
// sizes). Queries (getIntegerv, isEnabled, ...) answer from that model, so
// code that saves and restores state behaves as it would on a real context.
// Pixels are not modelled: readPixels answers zeros; tests of what is drawn
// use a real context instead.
class GLRecorder : public GLBackend {
public:
  // The kinds of GL object names; each kind counts up from 1.
  enum class Names { Texture, Buffer, Framebuffer, Renderbuffer };

  GLRecorder();

  // Forgets every call and returns the model to the initial GL state.
  void reset();

  // How many times the call of that name (without "gl", e.g. "drawArrays")
  // was made since the last reset.
  int count(std::string_view call) const;
  // drawArrays + drawElements + drawTexfOES.
  int drawCalls() const;

  GLenum matrixMode() const { return matrixMode_; }
  // Depth of the matrix stack of GL_MODELVIEW, GL_PROJECTION or GL_TEXTURE;
  // 1 when balanced.
  int matrixDepth(GLenum mode) const;
  const std::array<GLfloat, 4>& currentColor() const { return color_; }
  GLuint boundTexture() const { return texture_; }
  GLuint boundBuffer(GLenum target) const;
  GLuint boundFramebuffer() const { return framebuffer_; }
  GLuint boundRenderbuffer() const { return renderbuffer_; }
  // Names generated and not yet deleted.
  const std::set<GLuint>& liveNames(Names kind) const;

  void enable(GLenum cap) override;
  void disable(GLenum cap) override;
  GLboolean isEnabled(GLenum cap) override;
  void enableClientState(GLenum array) override;
  void disableClientState(GLenum array) override;
  void vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void texCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void colorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void pointSizePointerOES(GLenum type, GLsizei stride, const void* pointer) override;
  void clear(GLbitfield mask) override;
  void clearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) override;
  void color4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) override;
  void color4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) override;
  void drawArrays(GLenum mode, GLint first, GLsizei count) override;
  void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) override;
  void drawTexfOES(GLfloat x, GLfloat y, GLfloat z, GLfloat width, GLfloat height) override;
  void blendFunc(GLenum sfactor, GLenum dfactor) override;
  void alphaFunc(GLenum func, GLclampf ref) override;
  void colorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) override;
  void shadeModel(GLenum mode) override;
  void pointSize(GLfloat size) override;
  void pointParameterf(GLenum pname, GLfloat param) override;
  void pointParameterfv(GLenum pname, const GLfloat* params) override;
  void lineWidth(GLfloat width) override;
  void hint(GLenum target, GLenum mode) override;
  void finish() override;
  void flush() override;
  void genTextures(GLsizei n, GLuint* textures) override;
  void deleteTextures(GLsizei n, const GLuint* textures) override;
  void bindTexture(GLenum target, GLuint texture) override;
  void texImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels) override;
  void texSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                     GLsizei height, GLenum format, GLenum type, const void* pixels) override;
  void compressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width,
                            GLsizei height, GLint border, GLsizei imageSize,
                            const void* data) override;
  void copyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                         GLsizei width, GLsizei height) override;
  void texParameteri(GLenum target, GLenum pname, GLint param) override;
  void texEnvi(GLenum target, GLenum pname, GLint param) override;
  void texEnvf(GLenum target, GLenum pname, GLfloat param) override;
  void activeTexture(GLenum unit) override;
  void clientActiveTexture(GLenum unit) override;
  void matrixMode(GLenum mode) override;
  void loadIdentity() override;
  void loadMatrixf(const GLfloat* m) override;
  void multMatrixf(const GLfloat* m) override;
  void pushMatrix() override;
  void popMatrix() override;
  void translatef(GLfloat x, GLfloat y, GLfloat z) override;
  void rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) override;
  void scalef(GLfloat x, GLfloat y, GLfloat z) override;
  void orthof(GLfloat left, GLfloat right, GLfloat bottom, GLfloat top, GLfloat zNear,
              GLfloat zFar) override;
  void viewport(GLint x, GLint y, GLsizei width, GLsizei height) override;
  void scissor(GLint x, GLint y, GLsizei width, GLsizei height) override;
  void readPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  void* pixels) override;
  void pixelStorei(GLenum pname, GLint param) override;
  void getIntegerv(GLenum pname, GLint* params) override;
  void getFloatv(GLenum pname, GLfloat* params) override;
  void getBooleanv(GLenum pname, GLboolean* params) override;
  void getPointerv(GLenum pname, void** params) override;
  void getTexEnviv(GLenum target, GLenum pname, GLint* params) override;
  const GLubyte* getString(GLenum name) override;
  GLenum getError() override;
  void genBuffers(GLsizei n, GLuint* buffers) override;
  void deleteBuffers(GLsizei n, const GLuint* buffers) override;
  void bindBuffer(GLenum target, GLuint buffer) override;
  void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) override;
  void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) override;
  void genFramebuffersOES(GLsizei n, GLuint* framebuffers) override;
  void deleteFramebuffersOES(GLsizei n, const GLuint* framebuffers) override;
  void bindFramebufferOES(GLenum target, GLuint framebuffer) override;
  void framebufferTexture2DOES(GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                               GLint level) override;
  void framebufferRenderbufferOES(GLenum target, GLenum attachment, GLenum renderbuffertarget,
                                  GLuint renderbuffer) override;
  GLenum checkFramebufferStatusOES(GLenum target) override;
  void genRenderbuffersOES(GLsizei n, GLuint* renderbuffers) override;
  void deleteRenderbuffersOES(GLsizei n, const GLuint* renderbuffers) override;
  void bindRenderbufferOES(GLenum target, GLuint renderbuffer) override;
  void renderbufferStorageOES(GLenum target, GLenum internalformat, GLsizei width,
                              GLsizei height) override;
  void getRenderbufferParameterivOES(GLenum target, GLenum pname, GLint* params) override;

private:
  struct NamePool {
    GLuint next = 1;
    std::set<GLuint> live;
  };
  struct Size {
    GLsizei width = 0;
    GLsizei height = 0;
    GLenum format = 0;
  };

  void note(const char* call);
  NamePool& pool(Names kind);
  void generate(Names kind, GLsizei n, GLuint* names);
  void remove(Names kind, GLsizei n, const GLuint* names, std::initializer_list<GLuint*> bindings);
  static int stackIndex(GLenum mode);
  int& currentDepth();
  void raise(GLenum error);
  bool answerInteger(GLenum pname, GLint* params) const;

  std::map<std::string, int, std::less<>> calls_;
  std::set<GLenum> caps_;
  std::set<GLenum> clientStates_;
  // Texturing and texture-coordinate arrays of the units above the first,
  // kept apart so that the model of unit 0 (what the queries answer) is not
  // changed by them.
  GLenum activeUnit_ = GL_TEXTURE0;
  GLenum clientActiveUnit_ = GL_TEXTURE0;
  std::set<GLenum> otherUnitsTexturing_;
  std::set<GLenum> otherUnitsCoordArrays_;
  GLenum matrixMode_ = GL_MODELVIEW;
  std::array<int, 3> depths_{};  // modelview, projection, texture
  std::array<GLfloat, 4> color_{};
  std::array<GLfloat, 4> clearColor_{};
  std::array<GLboolean, 4> colorMask_{};
  std::array<GLint, 4> viewport_{};
  std::array<GLint, 4> scissor_{};
  GLuint texture_ = 0;
  GLuint arrayBuffer_ = 0;
  GLuint elementBuffer_ = 0;
  GLuint framebuffer_ = 0;
  GLuint renderbuffer_ = 0;
  GLint texEnvMode_ = GL_MODULATE;
  GLint packAlignment_ = 4;
  GLint unpackAlignment_ = 4;
  GLenum error_ = GL_NO_ERROR;
  std::array<NamePool, 4> pools_;
  std::map<GLuint, Size> renderbufferSizes_;
  std::set<GLuint> attachedFramebuffers_;
};
