/*
 * Searches the current context's extension list for either name; the added spaces let first and
 * last entries match, and only whole names count.
 */
#include "platform/gl/NpotTextures.h"

#include <string>

#include "platform/gl/GLBackend.h"

bool contextTakesTexturesOfAnySize() {
  const GLubyte* list = gl().getString(GL_EXTENSIONS);
  if (list == nullptr) return false;
  const std::string extensions = std::string(" ") + reinterpret_cast<const char*>(list) + " ";
  for (const char* name : {" GL_OES_texture_npot ", " GL_ARB_texture_non_power_of_two "}) {
    if (extensions.find(name) != std::string::npos) return true;
  }
  return false;
}
