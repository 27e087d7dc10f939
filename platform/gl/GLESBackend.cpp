/*
 * Forwards GLBackend calls to the GL library by two routes. Core calls, and glPointSizePointerOES,
 * go straight to the linked function with their arguments unchanged, while framebuffer,
 * renderbuffer and draw-texture calls go through function pointers held in GLExtension members.
 * Those pointers start out null and are filled by loadExtensions(), so it has to run with a
 * current context before the first framebuffer call can take effect. Apart from the pointers
 * nothing is remembered here: bindings, matrices and errors live in the GL context, and an error
 * stays there until getError() is called.
 */
#include "platform/gl/GLESBackend.h"

#include <SDL.h>

// Built on the first call, not at program start, so gl() may be used from other static
// initialisers. Construction only stores the extension names and makes no GL call, so the instance
// may exist before there is a context.
GLESBackend& GLESBackend::shared() {
  static GLESBackend backend;
  return backend;
}

// The template is defined here and not in the header because loadExtensions() below is its only
// caller. Log and std::string arrive through GLExtension.h.
template <typename Fn>
void GLESBackend::load(GLExtension<Fn>& extension) {
  // The address is stored even when the lookup gives null, so after a context is re-created a
  // pointer from the old one cannot linger. Storing it also re-arms the extension's own warning.
  extension.setAddress(SDL_GL_GetProcAddress(extension.name()));
  // This warning appears at load time, even if the function is never used. The first call of the
  // missing function then logs a second, different message from GLExtension.
  if (!extension.available()) {
    Log::warning(std::string("GL extension function ") + extension.name() + " not found");
  }
}

// Running this again overwrites all twelve pointers. An extension member that has no line here
// keeps its null pointer, and its calls are ignored however capable the driver is.
void GLESBackend::loadExtensions() {
  load(drawTexfOES_);
  load(genFramebuffersOES_);
  load(deleteFramebuffersOES_);
  load(bindFramebufferOES_);
  load(framebufferTexture2DOES_);
  load(framebufferRenderbufferOES_);
  load(checkFramebufferStatusOES_);
  load(genRenderbuffersOES_);
  load(deleteRenderbuffersOES_);
  load(bindRenderbufferOES_);
  load(renderbufferStorageOES_);
  load(getRenderbufferParameterivOES_);
}

// Needs all eleven framebuffer and renderbuffer functions, since a partial set could create
// objects but not attach or check them. drawTexfOES_ is left out on purpose of the test: a driver
// that lacks only glDrawTexfOES still gives true. Before loadExtensions() has run the answer is
// false.
bool GLESBackend::hasFramebufferObjects() const {
  return genFramebuffersOES_.available() && deleteFramebuffersOES_.available() &&
         bindFramebufferOES_.available() && framebufferTexture2DOES_.available() &&
         framebufferRenderbufferOES_.available() && checkFramebufferStatusOES_.available() &&
         genRenderbuffersOES_.available() && deleteRenderbuffersOES_.available() &&
         bindRenderbufferOES_.available() && renderbufferStorageOES_.available() &&
         getRenderbufferParameterivOES_.available();
}

void GLESBackend::enable(GLenum cap) { glEnable(cap); }
void GLESBackend::disable(GLenum cap) { glDisable(cap); }
GLboolean GLESBackend::isEnabled(GLenum cap) { return glIsEnabled(cap); }
void GLESBackend::enableClientState(GLenum array) { glEnableClientState(array); }
void GLESBackend::disableClientState(GLenum array) { glDisableClientState(array); }
// While a buffer is bound to GL_ARRAY_BUFFER, GL takes the pointer as a byte offset into that
// buffer. Otherwise it is client memory that GL reads at draw time, so it must stay valid until
// the draw call. The other three array pointers below follow the same rule.
void GLESBackend::vertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  glVertexPointer(size, type, stride, pointer);
}
void GLESBackend::texCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  glTexCoordPointer(size, type, stride, pointer);
}
void GLESBackend::colorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  glColorPointer(size, type, stride, pointer);
}
// Although this is an extension function, it is called by its linked name and not looked up, so
// loadExtensions() has no effect on it.
void GLESBackend::pointSizePointerOES(GLenum type, GLsizei stride, const void* pointer) {
  glPointSizePointerOES(type, stride, pointer);
}
void GLESBackend::clear(GLbitfield mask) { glClear(mask); }
void GLESBackend::clearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  glClearColor(red, green, blue, alpha);
}
void GLESBackend::color4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  glColor4f(red, green, blue, alpha);
}
void GLESBackend::color4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) {
  glColor4ub(red, green, blue, alpha);
}
void GLESBackend::drawArrays(GLenum mode, GLint first, GLsizei count) {
  glDrawArrays(mode, first, count);
}
// With a buffer bound to GL_ELEMENT_ARRAY_BUFFER, indices is a byte offset into it and not an
// address.
void GLESBackend::drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  glDrawElements(mode, count, type, indices);
}
// Goes through the looked-up pointer; when that is null nothing is drawn and no GL error is
// raised.
void GLESBackend::drawTexfOES(GLfloat x, GLfloat y, GLfloat z, GLfloat width, GLfloat height) {
  drawTexfOES_(x, y, z, width, height);
}
void GLESBackend::blendFunc(GLenum sfactor, GLenum dfactor) { glBlendFunc(sfactor, dfactor); }
void GLESBackend::alphaFunc(GLenum func, GLclampf ref) { glAlphaFunc(func, ref); }
void GLESBackend::colorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
  glColorMask(red, green, blue, alpha);
}
void GLESBackend::shadeModel(GLenum mode) { glShadeModel(mode); }
void GLESBackend::pointSize(GLfloat size) { glPointSize(size); }
void GLESBackend::pointParameterf(GLenum pname, GLfloat param) { glPointParameterf(pname, param); }
void GLESBackend::pointParameterfv(GLenum pname, const GLfloat* params) {
  glPointParameterfv(pname, params);
}
void GLESBackend::lineWidth(GLfloat width) { glLineWidth(width); }
void GLESBackend::hint(GLenum target, GLenum mode) { glHint(target, mode); }
void GLESBackend::finish() { glFinish(); }
void GLESBackend::flush() { glFlush(); }
void GLESBackend::genTextures(GLsizei n, GLuint* textures) { glGenTextures(n, textures); }
void GLESBackend::deleteTextures(GLsizei n, const GLuint* textures) {
  glDeleteTextures(n, textures);
}
void GLESBackend::bindTexture(GLenum target, GLuint texture) { glBindTexture(target, texture); }
// GL copies the pixels before returning, so the caller may free them afterwards. How rows are read
// depends on the GL_UNPACK_ALIGNMENT set through pixelStorei(). A null pointer reserves the
// storage without filling it.
void GLESBackend::texImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                             GLsizei height, GLint border, GLenum format, GLenum type,
                             const void* pixels) {
  glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
}
void GLESBackend::texSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                GLsizei width, GLsizei height, GLenum format, GLenum type,
                                const void* pixels) {
  glTexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
}
// Here imageSize counts the bytes of data, as the length of a compressed image does not follow
// from a pixel format and type.
void GLESBackend::compressedTexImage2D(GLenum target, GLint level, GLenum internalformat,
                                       GLsizei width, GLsizei height, GLint border,
                                       GLsizei imageSize, const void* data) {
  glCompressedTexImage2D(target, level, internalformat, width, height, border, imageSize, data);
}
void GLESBackend::copyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                    GLint x, GLint y, GLsizei width, GLsizei height) {
  glCopyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height);
}
void GLESBackend::texParameteri(GLenum target, GLenum pname, GLint param) {
  glTexParameteri(target, pname, param);
}
void GLESBackend::texEnvi(GLenum target, GLenum pname, GLint param) {
  glTexEnvi(target, pname, param);
}
void GLESBackend::texEnvf(GLenum target, GLenum pname, GLfloat param) {
  glTexEnvf(target, pname, param);
}
// The two unit selectors are separate state in GL: this one steers bindTexture(), texEnvi() and
// enable(), the next one steers texCoordPointer() and the texture-coordinate client state. Code
// that switches units usually has to set both, and set both back.
void GLESBackend::activeTexture(GLenum unit) { glActiveTexture(unit); }
void GLESBackend::clientActiveTexture(GLenum unit) { glClientActiveTexture(unit); }
void GLESBackend::matrixMode(GLenum mode) { glMatrixMode(mode); }
void GLESBackend::loadIdentity() { glLoadIdentity(); }
// Reads sixteen floats in column-major order, as does multMatrixf().
void GLESBackend::loadMatrixf(const GLfloat* m) { glLoadMatrixf(m); }
void GLESBackend::multMatrixf(const GLfloat* m) { glMultMatrixf(m); }
void GLESBackend::pushMatrix() { glPushMatrix(); }
void GLESBackend::popMatrix() { glPopMatrix(); }
void GLESBackend::translatef(GLfloat x, GLfloat y, GLfloat z) { glTranslatef(x, y, z); }
void GLESBackend::rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  glRotatef(angle, x, y, z);
}
void GLESBackend::scalef(GLfloat x, GLfloat y, GLfloat z) { glScalef(x, y, z); }
void GLESBackend::orthof(GLfloat left, GLfloat right, GLfloat bottom, GLfloat top, GLfloat zNear,
                         GLfloat zFar) {
  glOrthof(left, right, bottom, top, zNear, zFar);
}
void GLESBackend::viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  glViewport(x, y, width, height);
}
void GLESBackend::scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  glScissor(x, y, width, height);
}
// Writes into pixels with each row padded to GL_PACK_ALIGNMENT, so the buffer must allow for the
// padding. It also waits for earlier drawing to finish.
void GLESBackend::readPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                             GLenum type, void* pixels) {
  glReadPixels(x, y, width, height, format, type, pixels);
}
void GLESBackend::pixelStorei(GLenum pname, GLint param) { glPixelStorei(pname, param); }
// How many values are written depends on pname: GL_VIEWPORT fills four, GL_MATRIX_MODE one. The
// caller's array must be large enough.
void GLESBackend::getIntegerv(GLenum pname, GLint* params) { glGetIntegerv(pname, params); }
void GLESBackend::getFloatv(GLenum pname, GLfloat* params) { glGetFloatv(pname, params); }
void GLESBackend::getBooleanv(GLenum pname, GLboolean* params) { glGetBooleanv(pname, params); }
void GLESBackend::getPointerv(GLenum pname, void** params) { glGetPointerv(pname, params); }
void GLESBackend::getTexEnviv(GLenum target, GLenum pname, GLint* params) {
  glGetTexEnviv(target, pname, params);
}
const GLubyte* GLESBackend::getString(GLenum name) { return glGetString(name); }
// Reading the error also clears it, so a second call does not report the same one again.
GLenum GLESBackend::getError() { return glGetError(); }
void GLESBackend::genBuffers(GLsizei n, GLuint* buffers) { glGenBuffers(n, buffers); }
void GLESBackend::deleteBuffers(GLsizei n, const GLuint* buffers) { glDeleteBuffers(n, buffers); }
void GLESBackend::bindBuffer(GLenum target, GLuint buffer) { glBindBuffer(target, buffer); }
void GLESBackend::bufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  glBufferData(target, size, data, usage);
}
void GLESBackend::bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
  glBufferSubData(target, offset, size, data);
}
// If the function is missing, the names array is left unwritten, so a caller that goes on without
// hasFramebufferObjects() should have set it beforehand.
void GLESBackend::genFramebuffersOES(GLsizei n, GLuint* framebuffers) {
  genFramebuffersOES_(n, framebuffers);
}
void GLESBackend::deleteFramebuffersOES(GLsizei n, const GLuint* framebuffers) {
  deleteFramebuffersOES_(n, framebuffers);
}
void GLESBackend::bindFramebufferOES(GLenum target, GLuint framebuffer) {
  bindFramebufferOES_(target, framebuffer);
}
void GLESBackend::framebufferTexture2DOES(GLenum target, GLenum attachment, GLenum textarget,
                                          GLuint texture, GLint level) {
  framebufferTexture2DOES_(target, attachment, textarget, texture, level);
}
void GLESBackend::framebufferRenderbufferOES(GLenum target, GLenum attachment,
                                             GLenum renderbuffertarget, GLuint renderbuffer) {
  framebufferRenderbufferOES_(target, attachment, renderbuffertarget, renderbuffer);
}
// When the function is missing the result is 0, which differs from GL_FRAMEBUFFER_COMPLETE_OES, so
// a caller comparing against that value sees the framebuffer as not complete.
GLenum GLESBackend::checkFramebufferStatusOES(GLenum target) {
  return checkFramebufferStatusOES_(target);
}
void GLESBackend::genRenderbuffersOES(GLsizei n, GLuint* renderbuffers) {
  genRenderbuffersOES_(n, renderbuffers);
}
void GLESBackend::deleteRenderbuffersOES(GLsizei n, const GLuint* renderbuffers) {
  deleteRenderbuffersOES_(n, renderbuffers);
}
void GLESBackend::bindRenderbufferOES(GLenum target, GLuint renderbuffer) {
  bindRenderbufferOES_(target, renderbuffer);
}
void GLESBackend::renderbufferStorageOES(GLenum target, GLenum internalformat, GLsizei width,
                                         GLsizei height) {
  renderbufferStorageOES_(target, internalformat, width, height);
}
// A missing function leaves params untouched, so the caller's variable keeps whatever it held
// before.
void GLESBackend::getRenderbufferParameterivOES(GLenum target, GLenum pname, GLint* params) {
  getRenderbufferParameterivOES_(target, pname, params);
}
