#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

// The one door to OpenGL ES 1.1. Every GL call of the program goes through
// gl(), so that the same drawing code runs against the real library or
// against a recorder in tests that have no GL context.
//
// Each method mirrors the GL call of the same name without its "gl" prefix
// (glBindTexture -> bindTexture) and takes the same arguments.
class GLBackend {
public:
  virtual ~GLBackend() = default;

  // Capabilities and client arrays.
  virtual void enable(GLenum cap) = 0;
  virtual void disable(GLenum cap) = 0;
  virtual GLboolean isEnabled(GLenum cap) = 0;
  virtual void enableClientState(GLenum array) = 0;
  virtual void disableClientState(GLenum array) = 0;
  virtual void vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void texCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void colorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
  virtual void pointSizePointerOES(GLenum type, GLsizei stride, const void* pointer) = 0;

  // Drawing.
  virtual void clear(GLbitfield mask) = 0;
  virtual void clearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) = 0;
  virtual void color4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) = 0;
  virtual void color4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) = 0;
  virtual void drawArrays(GLenum mode, GLint first, GLsizei count) = 0;
  virtual void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) = 0;
  virtual void drawTexfOES(GLfloat x, GLfloat y, GLfloat z, GLfloat width, GLfloat height) = 0;
  virtual void blendFunc(GLenum sfactor, GLenum dfactor) = 0;
  virtual void alphaFunc(GLenum func, GLclampf ref) = 0;
  virtual void colorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) = 0;
  virtual void shadeModel(GLenum mode) = 0;
  virtual void pointSize(GLfloat size) = 0;
  virtual void pointParameterf(GLenum pname, GLfloat param) = 0;
  virtual void pointParameterfv(GLenum pname, const GLfloat* params) = 0;
  virtual void lineWidth(GLfloat width) = 0;
  virtual void hint(GLenum target, GLenum mode) = 0;
  virtual void finish() = 0;
  virtual void flush() = 0;

  // Textures.
  virtual void genTextures(GLsizei n, GLuint* textures) = 0;
  virtual void deleteTextures(GLsizei n, const GLuint* textures) = 0;
  virtual void bindTexture(GLenum target, GLuint texture) = 0;
  virtual void texImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                          GLsizei height, GLint border, GLenum format, GLenum type,
                          const void* pixels) = 0;
  virtual void texSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                             GLsizei width, GLsizei height, GLenum format, GLenum type,
                             const void* pixels) = 0;
  virtual void compressedTexImage2D(GLenum target, GLint level, GLenum internalformat,
                                    GLsizei width, GLsizei height, GLint border, GLsizei imageSize,
                                    const void* data) = 0;
  virtual void copyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x,
                                 GLint y, GLsizei width, GLsizei height) = 0;
  virtual void texParameteri(GLenum target, GLenum pname, GLint param) = 0;
  virtual void texEnvi(GLenum target, GLenum pname, GLint param) = 0;
  virtual void texEnvf(GLenum target, GLenum pname, GLfloat param) = 0;
  // The texture unit that binding, enabling and the texture environment
  // apply to, and the one whose texture-coordinate array is set.
  virtual void activeTexture(GLenum unit) = 0;
  virtual void clientActiveTexture(GLenum unit) = 0;

  // Matrices and the viewport.
  virtual void matrixMode(GLenum mode) = 0;
  virtual void loadIdentity() = 0;
  virtual void loadMatrixf(const GLfloat* m) = 0;
  virtual void multMatrixf(const GLfloat* m) = 0;
  virtual void pushMatrix() = 0;
  virtual void popMatrix() = 0;
  virtual void translatef(GLfloat x, GLfloat y, GLfloat z) = 0;
  virtual void rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) = 0;
  virtual void scalef(GLfloat x, GLfloat y, GLfloat z) = 0;
  virtual void orthof(GLfloat left, GLfloat right, GLfloat bottom, GLfloat top, GLfloat zNear,
                      GLfloat zFar) = 0;
  virtual void viewport(GLint x, GLint y, GLsizei width, GLsizei height) = 0;
  virtual void scissor(GLint x, GLint y, GLsizei width, GLsizei height) = 0;

  // Reading state and pixels.
  virtual void readPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                          GLenum type, void* pixels) = 0;
  virtual void pixelStorei(GLenum pname, GLint param) = 0;
  virtual void getIntegerv(GLenum pname, GLint* params) = 0;
  virtual void getFloatv(GLenum pname, GLfloat* params) = 0;
  virtual void getBooleanv(GLenum pname, GLboolean* params) = 0;
  virtual void getPointerv(GLenum pname, void** params) = 0;
  virtual void getTexEnviv(GLenum target, GLenum pname, GLint* params) = 0;
  virtual const GLubyte* getString(GLenum name) = 0;
  virtual GLenum getError() = 0;

  // Buffer objects.
  virtual void genBuffers(GLsizei n, GLuint* buffers) = 0;
  virtual void deleteBuffers(GLsizei n, const GLuint* buffers) = 0;
  virtual void bindBuffer(GLenum target, GLuint buffer) = 0;
  virtual void bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) = 0;
  virtual void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) = 0;

  // Framebuffer objects (OES extension).
  virtual void genFramebuffersOES(GLsizei n, GLuint* framebuffers) = 0;
  virtual void deleteFramebuffersOES(GLsizei n, const GLuint* framebuffers) = 0;
  virtual void bindFramebufferOES(GLenum target, GLuint framebuffer) = 0;
  virtual void framebufferTexture2DOES(GLenum target, GLenum attachment, GLenum textarget,
                                       GLuint texture, GLint level) = 0;
  virtual void framebufferRenderbufferOES(GLenum target, GLenum attachment,
                                          GLenum renderbuffertarget, GLuint renderbuffer) = 0;
  virtual GLenum checkFramebufferStatusOES(GLenum target) = 0;
  virtual void genRenderbuffersOES(GLsizei n, GLuint* renderbuffers) = 0;
  virtual void deleteRenderbuffersOES(GLsizei n, const GLuint* renderbuffers) = 0;
  virtual void bindRenderbufferOES(GLenum target, GLuint renderbuffer) = 0;
  virtual void renderbufferStorageOES(GLenum target, GLenum internalformat, GLsizei width,
                                      GLsizei height) = 0;
  virtual void getRenderbufferParameterivOES(GLenum target, GLenum pname, GLint* params) = 0;
};

// The back end in use: the one given to setGL, else the real library.
GLBackend& gl();

// Routes every later GL call to `backend`; nullptr restores the real library.
// The caller keeps ownership and must restore before the back end goes away.
void setGL(GLBackend* backend);

// The back end given to setGL, or nullptr when the real library is in use.
GLBackend* installedGL();
