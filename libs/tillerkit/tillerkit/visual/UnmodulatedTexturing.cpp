#include "tillerkit/visual/UnmodulatedTexturing.h"

#include "platform/gl/GLBackend.h"

UnmodulatedTexturing::UnmodulatedTexturing() {
  GLint mode = 0;
  gl().getTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  if (mode != GL_MODULATE || gl().isEnabled(GL_COLOR_ARRAY)) return;
  GLfloat colour[4] = {0, 0, 0, 0};
  gl().getFloatv(GL_CURRENT_COLOR, colour);
  if (colour[0] != 1 || colour[1] != 1 || colour[2] != 1 || colour[3] != 1) return;
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  switched_ = true;
}

UnmodulatedTexturing::~UnmodulatedTexturing() {
  if (switched_) gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
