/*
 * Declares the GLBackend implementation that talks to the driver, together with the run-time
 * loaded functions it needs. A call enters through the virtual interface and ends either in a
 * linked GL function or in one of the GLExtension members at the bottom. Those members are the
 * only state; loadExtensions() fills them through load(), and hasFramebufferObjects() reports on
 * them. The intended order is to create a context, make it current, load, check, and only then use
 * framebuffer objects.
 */
#pragma once

#include "platform/gl/GLBackend.h"
#include "platform/gl/GLExtension.h"

// The real back end: calls libGLESv1_CM in the current context.
//
// The library does not export the extension functions for framebuffer
// objects and draw-texture; loadExtensions() looks them up once a context
// exists. Until then, or when the driver lacks one, its calls do
// nothing and log once.
class GLESBackend final : public GLBackend {
public:
  // The one instance gl() falls back to.
  static GLESBackend& shared();

  // Looks the extension functions up in the current context. Call after
  // creating (or re-creating) a context and making it current.
  void loadExtensions();
  // True when the framebuffer-object functions were found (the window
  // cannot show anything without them).
  bool hasFramebufferObjects() const;

  // From here on the overrides keep the order and the signatures of GLBackend. A new GL call needs
  // an entry there, one here and one in each other back end, because the base methods are pure
  // virtual.
  void enable(GLenum cap) override;
  void disable(GLenum cap) override;
  GLboolean isEnabled(GLenum cap) override;
  void enableClientState(GLenum array) override;
  void disableClientState(GLenum array) override;
  // The array calls hand over a pointer and not a copy; GL fetches the vertices when something is
  // drawn.
  void vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void texCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  void colorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
  // Unlike the other OES functions of this class, it has no GLExtension member, so the GL library
  // itself must export it.
  void pointSizePointerOES(GLenum type, GLsizei stride, const void* pointer) override;
  void clear(GLbitfield mask) override;
  void clearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) override;
  void color4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) override;
  void color4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) override;
  void drawArrays(GLenum mode, GLint first, GLsizei count) override;
  void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) override;
  // Depends on drawTexfOES_, which hasFramebufferObjects() does not cover, so a true answer there
  // says nothing about this call.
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
  // The upload goes to the texture bound on the active unit, so bindTexture() comes first. The
  // same holds for the three uploads and copies that follow and for texParameteri().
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
  // Selects the unit for later calls and stays in force until it is changed; it is not tied to the
  // texture bound next.
  void activeTexture(GLenum unit) override;
  void clientActiveTexture(GLenum unit) override;
  void matrixMode(GLenum mode) override;
  void loadIdentity() override;
  void loadMatrixf(const GLfloat* m) override;
  void multMatrixf(const GLfloat* m) override;
  // Each push needs a matching pop under the same matrix mode, since GL keeps one stack for each
  // mode.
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
  // The string belongs to GL and must not be freed. GL gives null for a name it does not know or
  // when there is no current context.
  const GLubyte* getString(GLenum name) override;
  GLenum getError() override;
  void genBuffers(GLsizei n, GLuint* buffers) override;
  void deleteBuffers(GLsizei n, const GLuint* buffers) override;
  void bindBuffer(GLenum target, GLuint buffer) override;
  // Replaces the whole storage of the bound buffer, while bufferSubData() only overwrites a range
  // inside storage made by this call.
  void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) override;
  void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) override;
  // This method and those down to getRenderbufferParameterivOES go through looked-up pointers.
  // With a null pointer they return without touching their output arrays.
  void genFramebuffersOES(GLsizei n, GLuint* framebuffers) override;
  void deleteFramebuffersOES(GLsizei n, const GLuint* framebuffers) override;
  void bindFramebufferOES(GLenum target, GLuint framebuffer) override;
  void framebufferTexture2DOES(GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                               GLint level) override;
  void framebufferRenderbufferOES(GLenum target, GLenum attachment, GLenum renderbuffertarget,
                                  GLuint renderbuffer) override;
  // Gives 0 when the function was not found, a value GL also uses to signal an error in the call.
  GLenum checkFramebufferStatusOES(GLenum target) override;
  void genRenderbuffersOES(GLsizei n, GLuint* renderbuffers) override;
  void deleteRenderbuffersOES(GLsizei n, const GLuint* renderbuffers) override;
  void bindRenderbufferOES(GLenum target, GLuint renderbuffer) override;
  // Sizes the renderbuffer that is currently bound, so bindRenderbufferOES() has to come first.
  void renderbufferStorageOES(GLenum target, GLenum internalformat, GLsizei width,
                              GLsizei height) override;
  void getRenderbufferParameterivOES(GLenum target, GLenum pname, GLint* params) override;

private:
  // A template because each extension has its own function pointer type Fn, while the lookup and
  // the warning are the same for all of them.
  template <typename Fn>
  void load(GLExtension<Fn>& extension);

  // The string is the exact name passed to the driver lookup; a misspelt one looks just like a
  // function the driver lacks. GLExtension keeps the pointer and not a copy, which suits string
  // literals because they last for the whole run.
  GLExtension<PFNGLDRAWTEXFOESPROC> drawTexfOES_{"glDrawTexfOES"};
  // The eleven members from here on form the set hasFramebufferObjects() checks. Adding one means
  // adding a line to loadExtensions() as well, and to that check if framebuffers cannot work
  // without it.
  GLExtension<PFNGLGENFRAMEBUFFERSOESPROC> genFramebuffersOES_{"glGenFramebuffersOES"};
  GLExtension<PFNGLDELETEFRAMEBUFFERSOESPROC> deleteFramebuffersOES_{"glDeleteFramebuffersOES"};
  GLExtension<PFNGLBINDFRAMEBUFFEROESPROC> bindFramebufferOES_{"glBindFramebufferOES"};
  GLExtension<PFNGLFRAMEBUFFERTEXTURE2DOESPROC> framebufferTexture2DOES_{
      "glFramebufferTexture2DOES"};
  GLExtension<PFNGLFRAMEBUFFERRENDERBUFFEROESPROC> framebufferRenderbufferOES_{
      "glFramebufferRenderbufferOES"};
  GLExtension<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC> checkFramebufferStatusOES_{
      "glCheckFramebufferStatusOES"};
  GLExtension<PFNGLGENRENDERBUFFERSOESPROC> genRenderbuffersOES_{"glGenRenderbuffersOES"};
  GLExtension<PFNGLDELETERENDERBUFFERSOESPROC> deleteRenderbuffersOES_{"glDeleteRenderbuffersOES"};
  GLExtension<PFNGLBINDRENDERBUFFEROESPROC> bindRenderbufferOES_{"glBindRenderbufferOES"};
  GLExtension<PFNGLRENDERBUFFERSTORAGEOESPROC> renderbufferStorageOES_{"glRenderbufferStorageOES"};
  GLExtension<PFNGLGETRENDERBUFFERPARAMETERIVOESPROC> getRenderbufferParameterivOES_{
      "glGetRenderbufferParameterivOES"};
};
