/*
 * Stands in for a GL library by counting calls and keeping a small model of GL state, without
 * drawing anything. Each GL method first passes its own name to note() and then, where the model
 * covers it, updates bindings, stack depths, colours or object names. The get methods answer from
 * that same state, so code that saves and restores GL state sees its own values again. Errors are
 * modelled for the matrix mode and the matrix stacks, and wait in error_ until getError() takes
 * them. reset() puts counts and state back to those of a fresh context.
 */
#include "platform/gl/GLRecorder.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// The deepest matrix stacks OpenGL ES 1.1 promises on every device. Deeper
// pushes may work on this machine's driver but not on the device, so the
// recorder treats them as the overflow they would be there.
constexpr int kMaxModelviewDepth = 16;
// A stack starts with one entry, so a limit of 2 leaves room for a single push; a second push
// without a pop overflows.
constexpr int kMaxProjectionDepth = 2;
constexpr int kMaxTextureDepth = 2;

// The answer to GL_MAX_TEXTURE_SIZE. Uploads are not checked against it.
constexpr GLint kMaxTextureSize = 4096;

// GL strings are unsigned bytes while C++ literals are char, hence the cast.
const GLubyte* text(const char* s) { return reinterpret_cast<const GLubyte*>(s); }

// In a 4x4 matrix stored as sixteen floats the diagonal sits at 0, 5, 10 and 15, the multiples of
// 5. The caller must provide room for all sixteen.
void writeIdentity(GLfloat* m) {
  for (int i = 0; i < 16; ++i) {
    m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  }
}

// Sizes one pixel for readPixels(). The type is tested first because a packed type fixes the size
// whatever the format: GL_RGBA takes 4 bytes with GL_UNSIGNED_BYTE but 2 with
// GL_UNSIGNED_SHORT_4_4_4_4.
GLint bytesPerPixel(GLenum format, GLenum type) {
  if (type != GL_UNSIGNED_BYTE) {
    return 2;  // the packed 16-bit types
  }
  switch (format) {
    case GL_RGBA: return 4;
    case GL_RGB: return 3;
    case GL_LUMINANCE_ALPHA: return 2;
    // Single-channel formats such as GL_ALPHA and GL_LUMINANCE.
    default: return 1;
  }
}

}  // namespace

// Sharing reset() means a new recorder and a reused one start from the same state.
GLRecorder::GLRecorder() { reset(); }

// Any field added to the model needs a line here, or its value would leak from one test into the
// next. Object names handed out earlier are forgotten too, and numbering starts over, so names
// from before a reset must not be used after it.
void GLRecorder::reset() {
  calls_.clear();
  caps_ = {GL_DITHER, GL_MULTISAMPLE};  // enabled in a fresh context
  clientStates_.clear();
  matrixMode_ = GL_MODELVIEW;
  // Modelview, projection and texture, in the order of stackIndex(). Each begins at 1 because GL
  // counts the matrix in use as an entry.
  depths_ = {1, 1, 1};
  color_ = {1.0f, 1.0f, 1.0f, 1.0f};
  clearColor_ = {0.0f, 0.0f, 0.0f, 0.0f};
  colorMask_ = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  viewport_ = {0, 0, 0, 0};
  scissor_ = {0, 0, 0, 0};
  texture_ = arrayBuffer_ = elementBuffer_ = framebuffer_ = renderbuffer_ = 0;
  texEnvMode_ = GL_MODULATE;
  activeUnit_ = clientActiveUnit_ = GL_TEXTURE0;
  otherUnitsTexturing_.clear();
  otherUnitsCoordArrays_.clear();
  // GL's own default of 4 for both alignments; readPixels() pads its rows by the first.
  packAlignment_ = unpackAlignment_ = 4;
  error_ = GL_NO_ERROR;
  pools_ = {};
  renderbufferSizes_.clear();
  attachedFramebuffers_.clear();
}

// The key is the method name as given to note(), without the gl prefix, such as "bindTexture". A
// name that was never called, or is misspelt, gives 0.
int GLRecorder::count(std::string_view call) const {
  auto it = calls_.find(call);
  return it == calls_.end() ? 0 : it->second;
}

// Counts calls and not vertices, so a draw with a count of zero still adds one.
int GLRecorder::drawCalls() const {
  return count("drawArrays") + count("drawElements") + count("drawTexfOES");
}

// Gives 0 for a mode that has no stack, which no real stack can reach because depths stay at 1 or
// more.
int GLRecorder::matrixDepth(GLenum mode) const {
  const int stack = stackIndex(mode);
  return stack < 0 ? 0 : depths_[static_cast<size_t>(stack)];
}

// Any target other than GL_ELEMENT_ARRAY_BUFFER is answered with the array buffer, the same split
// bindBuffer() uses.
GLuint GLRecorder::boundBuffer(GLenum target) const {
  return target == GL_ELEMENT_ARRAY_BUFFER ? elementBuffer_ : arrayBuffer_;
}

// Names generated and not yet deleted, so an empty set after teardown shows that nothing leaked.
// The reference follows later changes to the recorder.
const std::set<GLuint>& GLRecorder::liveNames(Names kind) const {
  return pools_[static_cast<size_t>(kind)].live;
}

// Looked up by view first: a name is copied only at its first call, so
// recording costs no allocation per call.
void GLRecorder::note(const char* call) {
  const std::string_view name(call);
  auto it = calls_.find(name);
  if (it == calls_.end()) {
    // The entry starts at 0 because the increment below also runs for the first call.
    it = calls_.emplace(std::string(name), 0).first;
  }
  ++it->second;
}

GLRecorder::NamePool& GLRecorder::pool(Names kind) { return pools_[static_cast<size_t>(kind)]; }

// Names count upwards and a deleted one is not handed out again before reset(), so a stale name
// cannot match a newer object. With next at 5 and n at 3 the caller gets 5, 6 and 7, and next
// becomes 8. A count of zero writes nothing.
void GLRecorder::generate(Names kind, GLsizei n, GLuint* names) {
  NamePool& p = pool(kind);
  for (GLsizei i = 0; i < n; ++i) {
    names[i] = p.next++;
    p.live.insert(names[i]);
  }
}

// Deleting a bound name unbinds it, as GL does.
void GLRecorder::remove(Names kind, GLsizei n, const GLuint* names,
                        std::initializer_list<GLuint*> bindings) {
  // Erasing a name that is not live changes nothing, so deleting 0 or the same name twice is
  // harmless, as in GL.
  NamePool& p = pool(kind);
  for (GLsizei i = 0; i < n; ++i) {
    p.live.erase(names[i]);
    // Buffers pass two bindings because one name may be bound to both targets: deleting buffer 7
    // while it is the array and the element buffer clears both.
    for (GLuint* bound : bindings) {
      if (*bound == names[i]) {
        *bound = 0;
      }
    }
  }
}

// Maps a matrix mode to its place in depths_ and in the limits of pushMatrix(). The -1 also serves
// matrixMode() as its test for an invalid mode.
int GLRecorder::stackIndex(GLenum mode) {
  switch (mode) {
    case GL_MODELVIEW: return 0;
    case GL_PROJECTION: return 1;
    case GL_TEXTURE: return 2;
    default: return -1;
  }
}

// Returns a reference so that push and pop change the stored depth directly. The index is valid
// because matrixMode_ starts as GL_MODELVIEW and matrixMode() refuses modes without a stack.
int& GLRecorder::currentDepth() { return depths_[static_cast<size_t>(stackIndex(matrixMode_))]; }

// GL keeps the first error until it is read.
void GLRecorder::raise(GLenum error) {
  if (error_ == GL_NO_ERROR) {
    error_ = error;
  }
}

// --- Capabilities and client arrays ---------------------------------------

void GLRecorder::enable(GLenum cap) {
  note("enable");
  // GL keeps texturing per unit, while caps_ holds the switch of unit 0 only. After
  // activeTexture(GL_TEXTURE1), enabling GL_TEXTURE_2D records GL_TEXTURE1 in the other set and
  // leaves caps_ unchanged.
  if (cap == GL_TEXTURE_2D && activeUnit_ != GL_TEXTURE0) {
    otherUnitsTexturing_.insert(activeUnit_);
  } else {
    caps_.insert(cap);
  }
}

void GLRecorder::disable(GLenum cap) {
  note("disable");
  // Must choose the set by the same test as enable(), otherwise a unit switched on there could not
  // be switched off here.
  if (cap == GL_TEXTURE_2D && activeUnit_ != GL_TEXTURE0) {
    otherUnitsTexturing_.erase(activeUnit_);
  } else {
    caps_.erase(cap);
  }
}

GLboolean GLRecorder::isEnabled(GLenum cap) {
  note("isEnabled");
  // GL uses this one query for capabilities and client arrays alike, so both sets are searched.
  return (caps_.count(cap) != 0 || clientStates_.count(cap) != 0) ? GL_TRUE : GL_FALSE;
}

void GLRecorder::enableClientState(GLenum array) {
  note("enableClientState");
  // Texture-coordinate arrays follow the client unit and not the active one, so
  // clientActiveTexture() decides where this goes.
  if (array == GL_TEXTURE_COORD_ARRAY && clientActiveUnit_ != GL_TEXTURE0) {
    otherUnitsCoordArrays_.insert(clientActiveUnit_);
  } else {
    clientStates_.insert(array);
  }
}

void GLRecorder::disableClientState(GLenum array) {
  note("disableClientState");
  if (array == GL_TEXTURE_COORD_ARRAY && clientActiveUnit_ != GL_TEXTURE0) {
    otherUnitsCoordArrays_.erase(clientActiveUnit_);
  } else {
    clientStates_.erase(array);
  }
}

void GLRecorder::vertexPointer(GLint, GLenum, GLsizei, const void*) { note("vertexPointer"); }
void GLRecorder::texCoordPointer(GLint, GLenum, GLsizei, const void*) { note("texCoordPointer"); }
void GLRecorder::colorPointer(GLint, GLenum, GLsizei, const void*) { note("colorPointer"); }
void GLRecorder::pointSizePointerOES(GLenum, GLsizei, const void*) { note("pointSizePointerOES"); }

// --- Drawing --------------------------------------------------------------

void GLRecorder::clear(GLbitfield) { note("clear"); }

void GLRecorder::clearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  note("clearColor");
  clearColor_ = {red, green, blue, alpha};
}

void GLRecorder::color4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  note("color4f");
  color_ = {red, green, blue, alpha};
}

void GLRecorder::color4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) {
  note("color4ub");
  // Scales bytes to the 0 to 1 range color4f() uses, so GL_CURRENT_COLOR reads back in one form:
  // 255 becomes 1.0 and 51 becomes 0.2.
  color_ = {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
}

void GLRecorder::drawArrays(GLenum, GLint, GLsizei) { note("drawArrays"); }
void GLRecorder::drawElements(GLenum, GLsizei, GLenum, const void*) { note("drawElements"); }
void GLRecorder::drawTexfOES(GLfloat, GLfloat, GLfloat, GLfloat, GLfloat) { note("drawTexfOES"); }
void GLRecorder::blendFunc(GLenum, GLenum) { note("blendFunc"); }
void GLRecorder::alphaFunc(GLenum, GLclampf) { note("alphaFunc"); }

void GLRecorder::colorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
  note("colorMask");
  colorMask_ = {red, green, blue, alpha};
}

void GLRecorder::shadeModel(GLenum) { note("shadeModel"); }
void GLRecorder::pointSize(GLfloat) { note("pointSize"); }
void GLRecorder::pointParameterf(GLenum, GLfloat) { note("pointParameterf"); }
void GLRecorder::pointParameterfv(GLenum, const GLfloat*) { note("pointParameterfv"); }
void GLRecorder::lineWidth(GLfloat) { note("lineWidth"); }
void GLRecorder::hint(GLenum, GLenum) { note("hint"); }
void GLRecorder::finish() { note("finish"); }
void GLRecorder::flush() { note("flush"); }

// --- Textures -------------------------------------------------------------

void GLRecorder::genTextures(GLsizei n, GLuint* textures) {
  note("genTextures");
  generate(Names::Texture, n, textures);
}

void GLRecorder::deleteTextures(GLsizei n, const GLuint* textures) {
  note("deleteTextures");
  // Clears the tracked unit 0 binding if it is among the deleted names.
  remove(Names::Texture, n, textures, {&texture_});
}

void GLRecorder::bindTexture(GLenum, GLuint texture) {
  note("bindTexture");
  // Only the binding of unit 0 is modelled; a bind on another unit is counted and must not
  // overwrite it.
  if (activeUnit_ == GL_TEXTURE0) texture_ = texture;
}

void GLRecorder::texImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                            const void*) {
  note("texImage2D");
}

void GLRecorder::texSubImage2D(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                               const void*) {
  note("texSubImage2D");
}

void GLRecorder::compressedTexImage2D(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei,
                                      const void*) {
  note("compressedTexImage2D");
}

void GLRecorder::copyTexSubImage2D(GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei) {
  note("copyTexSubImage2D");
}

void GLRecorder::texParameteri(GLenum, GLenum, GLint) { note("texParameteri"); }

// The mode alone is kept, and for unit 0 alone, so that getTexEnviv() can return it. Other
// parameters are just counted.
void GLRecorder::texEnvi(GLenum, GLenum pname, GLint param) {
  note("texEnvi");
  if (pname == GL_TEXTURE_ENV_MODE && activeUnit_ == GL_TEXTURE0) {
    texEnvMode_ = param;
  }
}

void GLRecorder::texEnvf(GLenum, GLenum pname, GLfloat param) {
  note("texEnvf");
  if (pname == GL_TEXTURE_ENV_MODE && activeUnit_ == GL_TEXTURE0) {
    // GL accepts the enum through the float call as well; the values are small enough to survive
    // the conversion exactly.
    texEnvMode_ = static_cast<GLint>(param);
  }
}

void GLRecorder::activeTexture(GLenum unit) {
  note("activeTexture");
  activeUnit_ = unit;
}

void GLRecorder::clientActiveTexture(GLenum unit) {
  note("clientActiveTexture");
  clientActiveUnit_ = unit;
}

// --- Matrices and the viewport --------------------------------------------

void GLRecorder::matrixMode(GLenum mode) {
  note("matrixMode");
  // A refused mode leaves the previous one in place, as GL does on an error. currentDepth() relies
  // on this.
  if (stackIndex(mode) < 0) {
    raise(GL_INVALID_ENUM);
    return;
  }
  matrixMode_ = mode;
}

void GLRecorder::loadIdentity() { note("loadIdentity"); }
void GLRecorder::loadMatrixf(const GLfloat*) { note("loadMatrixf"); }
void GLRecorder::multMatrixf(const GLfloat*) { note("multMatrixf"); }

void GLRecorder::pushMatrix() {
  note("pushMatrix");
  // The order must match stackIndex().
  const int limits[] = {kMaxModelviewDepth, kMaxProjectionDepth, kMaxTextureDepth};
  int& depth = currentDepth();
  // From the starting depth of 1, fifteen modelview pushes succeed and reach 16; the next one
  // raises the error and leaves the depth as it was.
  if (depth >= limits[stackIndex(matrixMode_)]) {
    raise(GL_STACK_OVERFLOW);
    return;
  }
  ++depth;
}

void GLRecorder::popMatrix() {
  note("popMatrix");
  int& depth = currentDepth();
  // The last entry cannot be popped, so a pop without a matching push shows up in getError() and
  // not as a depth of 0.
  if (depth <= 1) {
    raise(GL_STACK_UNDERFLOW);
    return;
  }
  --depth;
}

void GLRecorder::translatef(GLfloat, GLfloat, GLfloat) { note("translatef"); }
void GLRecorder::rotatef(GLfloat, GLfloat, GLfloat, GLfloat) { note("rotatef"); }
void GLRecorder::scalef(GLfloat, GLfloat, GLfloat) { note("scalef"); }
void GLRecorder::orthof(GLfloat, GLfloat, GLfloat, GLfloat, GLfloat, GLfloat) { note("orthof"); }

void GLRecorder::viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  note("viewport");
  viewport_ = {x, y, width, height};
}

void GLRecorder::scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  note("scissor");
  scissor_ = {x, y, width, height};
}

// --- Reading state and pixels ---------------------------------------------

void GLRecorder::readPixels(GLint, GLint, GLsizei width, GLsizei height, GLenum format, GLenum type,
                            void* pixels) {
  note("readPixels");
  const GLint row = width * bytesPerPixel(format, type);
  // Rounds the row up to a multiple of the pack alignment. Three GL_RGB pixels take 9 bytes, and
  // with an alignment of 4 that gives (9 + 3) / 4 * 4 = 12.
  const GLint paddedRow = (row + packAlignment_ - 1) / packAlignment_ * packAlignment_;
  // Fills the image with zeros so callers get the same pixels on each run. The padding of the last
  // row is written too, so the buffer needs paddedRow * height bytes.
  std::memset(pixels, 0, static_cast<size_t>(paddedRow) * static_cast<size_t>(height));
}

void GLRecorder::pixelStorei(GLenum pname, GLint param) {
  note("pixelStorei");
  (pname == GL_PACK_ALIGNMENT ? packAlignment_ : unpackAlignment_) = param;
}

// Returns false and leaves params alone for a name the model does not know, so the caller can
// choose the fallback.
bool GLRecorder::answerInteger(GLenum pname, GLint* params) const {
  switch (pname) {
    case GL_MATRIX_MODE: *params = static_cast<GLint>(matrixMode_); return true;
    case GL_MODELVIEW_STACK_DEPTH: *params = depths_[0]; return true;
    case GL_PROJECTION_STACK_DEPTH: *params = depths_[1]; return true;
    case GL_TEXTURE_STACK_DEPTH: *params = depths_[2]; return true;
    case GL_TEXTURE_BINDING_2D: *params = static_cast<GLint>(texture_); return true;
    case GL_ARRAY_BUFFER_BINDING: *params = static_cast<GLint>(arrayBuffer_); return true;
    case GL_ELEMENT_ARRAY_BUFFER_BINDING: *params = static_cast<GLint>(elementBuffer_); return true;
    case GL_FRAMEBUFFER_BINDING_OES: *params = static_cast<GLint>(framebuffer_); return true;
    case GL_RENDERBUFFER_BINDING_OES: *params = static_cast<GLint>(renderbuffer_); return true;
    // Viewport and scissor box write four values, where the other cases write one.
    case GL_VIEWPORT: std::copy(viewport_.begin(), viewport_.end(), params); return true;
    case GL_SCISSOR_BOX: std::copy(scissor_.begin(), scissor_.end(), params); return true;
    case GL_MAX_TEXTURE_SIZE: *params = kMaxTextureSize; return true;
    case GL_PACK_ALIGNMENT: *params = packAlignment_; return true;
    case GL_UNPACK_ALIGNMENT: *params = unpackAlignment_; return true;
    default: return false;
  }
}

void GLRecorder::getIntegerv(GLenum pname, GLint* params) {
  note("getIntegerv");
  // An unknown name yields a single 0 and raises no error.
  if (!answerInteger(pname, params)) {
    *params = 0;
  }
}

void GLRecorder::getFloatv(GLenum pname, GLfloat* params) {
  note("getFloatv");
  switch (pname) {
    // Both colours fill four floats, in the order red, green, blue, alpha.
    case GL_CURRENT_COLOR: std::copy(color_.begin(), color_.end(), params); return;
    case GL_COLOR_CLEAR_VALUE: std::copy(clearColor_.begin(), clearColor_.end(), params); return;
    // All three matrices read back as identity whatever was loaded or multiplied, so only stack
    // depths can be tested, not transforms.
    case GL_MODELVIEW_MATRIX:
    case GL_PROJECTION_MATRIX:
    case GL_TEXTURE_MATRIX: writeIdentity(params); return;  // contents are not modelled
    default: *params = 0.0f;
  }
}

void GLRecorder::getBooleanv(GLenum pname, GLboolean* params) {
  note("getBooleanv");
  // The write mask has four entries; other names get one GL_FALSE.
  if (pname == GL_COLOR_WRITEMASK) {
    std::copy(colorMask_.begin(), colorMask_.end(), params);
    return;
  }
  *params = GL_FALSE;
}

void GLRecorder::getPointerv(GLenum, void** params) {
  note("getPointerv");
  *params = nullptr;
}

void GLRecorder::getTexEnviv(GLenum, GLenum pname, GLint* params) {
  note("getTexEnviv");
  *params = pname == GL_TEXTURE_ENV_MODE ? texEnvMode_ : 0;
}

const GLubyte* GLRecorder::getString(GLenum name) {
  note("getString");
  // The results are string literals, so the pointers stay valid for the whole run.
  switch (name) {
    case GL_VENDOR: return text("gulpo");
    case GL_RENDERER: return text("GLRecorder");
    case GL_VERSION: return text("OpenGL ES-CM 1.1");
    case GL_EXTENSIONS:
      // The literals join into one list separated by spaces, so each but the last must keep its
      // trailing space or two names would run together.
      return text(
          "GL_OES_framebuffer_object GL_OES_point_size_array GL_OES_point_sprite "
          "GL_OES_draw_texture");
    default: return nullptr;
  }
}

GLenum GLRecorder::getError() {
  note("getError");
  // The copy is taken before clearing, which lets raise() record the next error.
  const GLenum error = error_;
  error_ = GL_NO_ERROR;
  return error;
}

// --- Buffer objects -------------------------------------------------------

void GLRecorder::genBuffers(GLsizei n, GLuint* buffers) {
  note("genBuffers");
  generate(Names::Buffer, n, buffers);
}

void GLRecorder::deleteBuffers(GLsizei n, const GLuint* buffers) {
  note("deleteBuffers");
  remove(Names::Buffer, n, buffers, {&arrayBuffer_, &elementBuffer_});
}

void GLRecorder::bindBuffer(GLenum target, GLuint buffer) {
  note("bindBuffer");
  (target == GL_ELEMENT_ARRAY_BUFFER ? elementBuffer_ : arrayBuffer_) = buffer;
}

void GLRecorder::bufferData(GLenum, GLsizeiptr, const void*, GLenum) { note("bufferData"); }
void GLRecorder::bufferSubData(GLenum, GLintptr, GLsizeiptr, const void*) { note("bufferSubData"); }

// --- Framebuffer objects --------------------------------------------------

void GLRecorder::genFramebuffersOES(GLsizei n, GLuint* framebuffers) {
  note("genFramebuffersOES");
  generate(Names::Framebuffer, n, framebuffers);
}

void GLRecorder::deleteFramebuffersOES(GLsizei n, const GLuint* framebuffers) {
  note("deleteFramebuffersOES");
  for (GLsizei i = 0; i < n; ++i) {
    // The attachment record goes with the framebuffer, since remove() only knows about names and
    // bindings.
    attachedFramebuffers_.erase(framebuffers[i]);
  }
  remove(Names::Framebuffer, n, framebuffers, {&framebuffer_});
}

void GLRecorder::bindFramebufferOES(GLenum, GLuint framebuffer) {
  note("bindFramebufferOES");
  framebuffer_ = framebuffer;
}

void GLRecorder::framebufferTexture2DOES(GLenum, GLenum attachment, GLenum, GLuint texture, GLint) {
  note("framebufferTexture2DOES");
  // Framebuffer 0 belongs to the window system and texture 0 means no texture, so neither counts
  // as an attachment. Attachments other than colour 0 are ignored here.
  if (attachment == GL_COLOR_ATTACHMENT0_OES && framebuffer_ != 0 && texture != 0) {
    attachedFramebuffers_.insert(framebuffer_);
  }
}

void GLRecorder::framebufferRenderbufferOES(GLenum, GLenum attachment, GLenum,
                                            GLuint renderbuffer) {
  note("framebufferRenderbufferOES");
  // Feeds the same set as the texture case, so either kind of colour attachment makes the
  // framebuffer complete.
  if (attachment == GL_COLOR_ATTACHMENT0_OES && framebuffer_ != 0 && renderbuffer != 0) {
    attachedFramebuffers_.insert(framebuffer_);
  }
}

// Complete once something is attached as colour 0, which is all this
// program's framebuffers ever need.
GLenum GLRecorder::checkFramebufferStatusOES(GLenum) {
  note("checkFramebufferStatusOES");
  // With framebuffer 0 bound the answer is complete at once, as there is nothing for the program
  // to attach.
  const bool complete = framebuffer_ == 0 || attachedFramebuffers_.count(framebuffer_) != 0;
  return complete ? GL_FRAMEBUFFER_COMPLETE_OES : GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_OES;
}

void GLRecorder::genRenderbuffersOES(GLsizei n, GLuint* renderbuffers) {
  note("genRenderbuffersOES");
  generate(Names::Renderbuffer, n, renderbuffers);
}

void GLRecorder::deleteRenderbuffersOES(GLsizei n, const GLuint* renderbuffers) {
  note("deleteRenderbuffersOES");
  for (GLsizei i = 0; i < n; ++i) {
    // The recorded size is dropped with the name, so a deleted renderbuffer no longer reports its
    // old storage.
    renderbufferSizes_.erase(renderbuffers[i]);
  }
  remove(Names::Renderbuffer, n, renderbuffers, {&renderbuffer_});
}

void GLRecorder::bindRenderbufferOES(GLenum, GLuint renderbuffer) {
  note("bindRenderbufferOES");
  renderbuffer_ = renderbuffer;
}

void GLRecorder::renderbufferStorageOES(GLenum, GLenum internalformat, GLsizei width,
                                        GLsizei height) {
  note("renderbufferStorageOES");
  // Storage belongs to the bound renderbuffer; with none bound the call is only counted. A second
  // call for the same one replaces its size.
  if (renderbuffer_ != 0) {
    renderbufferSizes_[renderbuffer_] = Size{width, height, internalformat};
  }
}

void GLRecorder::getRenderbufferParameterivOES(GLenum, GLenum pname, GLint* params) {
  note("getRenderbufferParameterivOES");
  const auto it = renderbufferSizes_.find(renderbuffer_);
  // A renderbuffer without storage, or no renderbuffer bound, is answered from a default Size.
  const Size size = it == renderbufferSizes_.end() ? Size{} : it->second;
  switch (pname) {
    case GL_RENDERBUFFER_WIDTH_OES: *params = size.width; return;
    case GL_RENDERBUFFER_HEIGHT_OES: *params = size.height; return;
    case GL_RENDERBUFFER_INTERNAL_FORMAT_OES: *params = static_cast<GLint>(size.format); return;
    default: *params = 0;
  }
}
