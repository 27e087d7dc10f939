/*
 * Searches the current context's extension string; a null string counts as having none.
 */
#include "platform/gl/ContextExtensions.h"

#include <string>

#include "platform/gl/GLBackend.h"

bool contextHasExtension(std::initializer_list<const char*> names) {
  const GLubyte* list = gl().getString(GL_EXTENSIONS);
  if (list == nullptr) return false;
  // Spaces at both ends make names match only as whole words: GL_EXT_texture is not found in
  // GL_EXT_texture3D.
  const std::string extensions = std::string(" ") + reinterpret_cast<const char*>(list) + " ";
  for (const char* name : names) {
    if (extensions.find(std::string(" ") + name + " ") != std::string::npos) return true;
  }
  return false;
}

bool contextTakesTexturesOfAnySize() {
  return contextHasExtension({"GL_OES_texture_npot", "GL_ARB_texture_non_power_of_two"});
}
