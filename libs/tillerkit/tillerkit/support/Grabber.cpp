/*
 * Redirects drawing into a texture through one framebuffer object kept for the grabber's lifetime.
 * Attaching and detaching save and restore the current binding within one call, while a render
 * pass spans two calls and keeps the earlier binding in oldFBO_ between them. The render calls
 * ignore their texture argument and draw into what grab attached.
 */
#include "tillerkit/support/Grabber.h"

#include <GLES/glext.h>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/Texture2D.h"

Grabber::Grabber() { gl().genFramebuffersOES(1, &fbo_); }

Grabber::~Grabber() { gl().deleteFramebuffersOES(1, &fbo_); }

void Grabber::grab(Texture2D* texture) {
  GLint saved = 0;
  gl().getIntegerv(GL_FRAMEBUFFER_BINDING_OES, &saved);
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, fbo_);
  // A null texture or one without a name attaches 0, which leaves no colour attachment, so the
  // check below reports it.
  const GLuint name = texture != nullptr ? texture->getName() : 0;
  gl().framebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                               name == Texture2D::kNoName ? 0 : name, 0);
  if (gl().checkFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES) {
    reportAssertion("Could not attach texture to framebuffer");
  }
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(saved));
}

void Grabber::beforeRender(Texture2D* /*texture*/) {
  // There is one slot for the binding, so passes must not nest: a second call before afterRender
  // would save fbo_ itself.
  gl().getIntegerv(GL_FRAMEBUFFER_BINDING_OES, &oldFBO_);
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, fbo_);
  gl().clearColor(0, 0, 0, 0);
  gl().clear(GL_COLOR_BUFFER_BIT);
}

void Grabber::afterRender(Texture2D* /*texture*/) {
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(oldFBO_));
}

void Grabber::letGo() {
  GLint saved = 0;
  gl().getIntegerv(GL_FRAMEBUFFER_BINDING_OES, &saved);
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, fbo_);
  gl().framebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(saved));
}
