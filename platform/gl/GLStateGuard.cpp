/*
 * Reads GL state through gl() when a guard is constructed and writes it back in the destructor, so
 * both ends need the same back end installed and the same context current. The constant tables
 * drive both halves: capabilities, matrix modes beside their queries, and one row of queries per
 * client array. Restoring follows a fixed order, because putting array pointers back rebinds
 * GL_ARRAY_BUFFER and loading matrices switches the matrix mode; the saved buffer binding and mode
 * are written after those steps.
 */
#include "platform/gl/GLStateGuard.h"

namespace {

// Capabilities that change how a textured quad comes out.
constexpr std::array<GLenum, 10> kCapabilities{
    GL_TEXTURE_2D,   GL_BLEND,     GL_ALPHA_TEST, GL_SCISSOR_TEST, GL_DEPTH_TEST,
    GL_STENCIL_TEST, GL_CULL_FACE, GL_LIGHTING,   GL_FOG,          GL_COLOR_LOGIC_OP};

// Runs parallel to kMatrixQueries and matrices_: an index means the same matrix in all three, so 1
// is the projection throughout. Reorder them together.
constexpr std::array<GLenum, 3> kMatrixModes{GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};
constexpr std::array<GLenum, 3> kMatrixQueries{GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX,
                                               GL_TEXTURE_MATRIX};

// The queries that describe one client array's pointer.
struct ArrayQueries {
  GLenum array;
  GLenum size;
  GLenum type;
  GLenum stride;
  GLenum buffer;
  GLenum pointer;
};

constexpr std::array<ArrayQueries, 3> kArrays{{
    {GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE, GL_VERTEX_ARRAY_STRIDE,
     GL_VERTEX_ARRAY_BUFFER_BINDING, GL_VERTEX_ARRAY_POINTER},
    {GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_TYPE,
     GL_TEXTURE_COORD_ARRAY_STRIDE, GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING,
     GL_TEXTURE_COORD_ARRAY_POINTER},
    {GL_COLOR_ARRAY, GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_TYPE, GL_COLOR_ARRAY_STRIDE,
     GL_COLOR_ARRAY_BUFFER_BINDING, GL_COLOR_ARRAY_POINTER},
}};

// The result is 0 when the back end leaves the parameter unwritten; restoreArrays depends on this
// to notice an unanswered size query.
GLint integer(GLenum pname) {
  GLint value = 0;
  gl().getIntegerv(pname, &value);
  return value;
}

void setEnabled(GLenum cap, bool enabled) { enabled ? gl().enable(cap) : gl().disable(cap); }

void setClientState(GLenum array, bool enabled) {
  enabled ? gl().enableClientState(array) : gl().disableClientState(array);
}

// Sets the pointer of one array; the array's buffer must be bound first.
void setPointer(GLenum array, GLint size, GLenum type, GLsizei stride, const void* pointer) {
  switch (array) {
    case GL_VERTEX_ARRAY: gl().vertexPointer(size, type, stride, pointer); break;
    case GL_TEXTURE_COORD_ARRAY: gl().texCoordPointer(size, type, stride, pointer); break;
    // Whatever is not one of the two cases above lands on colorPointer, so a new row in kArrays
    // needs its own case here.
    default: gl().colorPointer(size, type, stride, pointer); break;
  }
}

}  // namespace

std::span<const GLenum> GLStateGuard::capabilities() { return kCapabilities; }

GLStateGuard::GLStateGuard() {
  for (GLenum cap : kCapabilities) {
    capabilities_.push_back(Capability{cap, gl().isEnabled(cap) == GL_TRUE});
  }
  saveArrays();
  saveMatrices();
  framebuffer_ = integer(GL_FRAMEBUFFER_BINDING_OES);
  texture_ = integer(GL_TEXTURE_BINDING_2D);
  arrayBuffer_ = integer(GL_ARRAY_BUFFER_BINDING);
  gl().getIntegerv(GL_VIEWPORT, viewport_.data());
  gl().getFloatv(GL_COLOR_CLEAR_VALUE, clearColor_.data());
  gl().getBooleanv(GL_COLOR_WRITEMASK, colorMask_.data());
  gl().getTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &texEnvMode_);
}

GLStateGuard::~GLStateGuard() {
  for (const Capability& c : capabilities_) {
    setEnabled(c.cap, c.enabled);
  }
  restoreArrays();
  restoreMatrices();
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(framebuffer_));
  gl().bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
  gl().bindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
  gl().viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  gl().clearColor(clearColor_[0], clearColor_[1], clearColor_[2], clearColor_[3]);
  gl().colorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, texEnvMode_);
}

void GLStateGuard::saveArrays() {
  for (const ArrayQueries& q : kArrays) {
    ClientArray a{q.array};
    a.enabled = gl().isEnabled(q.array) == GL_TRUE;
    a.size = integer(q.size);
    a.type = integer(q.type);
    a.stride = integer(q.stride);
    a.buffer = integer(q.buffer);
    // While a buffer is bound to the array this is a byte offset into it, not an address, so the
    // value is only handed back and not dereferenced.
    gl().getPointerv(q.pointer, &a.pointer);
    arrays_.push_back(a);
  }
}

// A pointer belongs with the buffer that was bound when it was set, so each
// array's buffer is bound while its pointer is put back; the array buffer
// binding itself is restored afterwards.
void GLStateGuard::restoreArrays() {
  for (const ClientArray& a : arrays_) {
    setClientState(a.array, a.enabled);
    // Sizes in GL start at 1, so 0 cannot be a real answer. The enabled flag above is put back
    // even then.
    if (a.size == 0) {
      continue;  // the query was not answered (a recorder): leave the pointer be
    }
    gl().bindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(a.buffer));
    setPointer(a.array, a.size, static_cast<GLenum>(a.type), a.stride, a.pointer);
  }
}

void GLStateGuard::saveMatrices() {
  matrixMode_ = integer(GL_MATRIX_MODE);
  for (size_t i = 0; i < kMatrixQueries.size(); ++i) {
    // Reads the top of the named stack whatever the current matrix mode is, so saving needs no
    // mode switch.
    gl().getFloatv(kMatrixQueries[i], matrices_[i].data());
  }
}

void GLStateGuard::restoreMatrices() {
  for (size_t i = 0; i < kMatrixModes.size(); ++i) {
    gl().matrixMode(kMatrixModes[i]);
    // Replaces only the top matrix of the selected stack; depth is not saved, so pushes made under
    // the guard must be popped before it ends.
    gl().loadMatrixf(matrices_[i].data());
  }
  gl().matrixMode(static_cast<GLenum>(matrixMode_));
}
