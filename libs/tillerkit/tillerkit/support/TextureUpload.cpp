/*
 * Applies texture parameters and answers questions about the GL context and thread; the GL calls
 * go through gl() and act on the current context.
 */
#include "tillerkit/support/TextureUpload.h"

#include <unistd.h>

#include <cstring>

#include "platform/gl/GLBackend.h"

// The kernel gives a process's first thread a thread id equal to the process id.
bool onTextureThread() { return gettid() == getpid(); }

void setBoundTexParameters(const TexParams& params) {
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, params.minFilter);
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, params.magFilter);
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, params.wrapS);
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, params.wrapT);
}

bool hasPVRTCSupport() {
  const auto* extensions = reinterpret_cast<const char*>(gl().getString(GL_EXTENSIONS));
  return extensions != nullptr &&
         std::strstr(extensions, "GL_IMG_texture_compression_pvrtc") != nullptr;
}
