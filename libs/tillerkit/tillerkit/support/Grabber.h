#pragma once

#include <GLES/gl.h>

#include "tillerkit/base/Object.h"

class Texture2D;

// Draws into a texture instead of the screen, through an off-screen
// framebuffer made once:
//
//   grabber->grab(texture);          // attach the texture
//   grabber->beforeRender(texture);  // bind and clear to transparent black
//   ... draw ...
//   grabber->afterRender(texture);   // back to the previous framebuffer
//   grabber->letGo();                // detach it, so that freeing it frees it
//
// Needs a current GL context from construction to destruction.
class Grabber : public Object {
public:
  Grabber();
  ~Grabber() override;

  // Makes the texture the framebuffer's colour attachment; the framebuffer
  // bound before is bound again afterwards. A texture the framebuffer cannot
  // draw into is reported.
  void grab(Texture2D* texture);
  // Saves the framebuffer binding, binds the off-screen one and clears it.
  void beforeRender(Texture2D* texture);
  // Binds the framebuffer saved by beforeRender again.
  void afterRender(Texture2D* texture);
  // Detaches the texture: a texture still attached to a framebuffer keeps
  // its storage after its name is deleted. The framebuffer bound before is
  // bound again afterwards.
  void letGo();

private:
  GLuint fbo_ = 0;
  GLint oldFBO_ = 0;
};
