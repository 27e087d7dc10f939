/*
 * Switches the texture environment for the length of a scope: the constructor saves the mode it
 * replaces and the destructor restores it only if a switch was made.
 */
#include "tillerkit/visual/UnmodulatedTexturing.h"

#include "platform/gl/GLBackend.h"

namespace {

bool plainWhite() {
  // With a colour array on, the vertices bring their own colours, so the current colour proves
  // nothing.
  if (gl().isEnabled(GL_COLOR_ARRAY)) return false;
  GLfloat colour[4] = {0, 0, 0, 0};
  gl().getFloatv(GL_CURRENT_COLOR, colour);
  return colour[0] == 1 && colour[1] == 1 && colour[2] == 1 && colour[3] == 1;
}

}  // namespace

UnmodulatedTexturing::UnmodulatedTexturing(Colour colour) {
  GLint mode = 0;
  gl().getTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  if (colour == Colour::KEPT_UNLESS_WHITE && (mode != GL_MODULATE || !plainWhite())) return;
  previous_ = mode;
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  switched_ = true;
}

UnmodulatedTexturing::~UnmodulatedTexturing() {
  if (switched_) gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, previous_);
}
