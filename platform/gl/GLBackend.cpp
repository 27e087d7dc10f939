#include "platform/gl/GLBackend.h"

#include "platform/gl/GLESBackend.h"

namespace {

// GL runs on the main thread only, so a plain pointer is enough.
GLBackend* installed = nullptr;

}  // namespace

GLBackend& gl() { return installed != nullptr ? *installed : GLESBackend::shared(); }

void setGL(GLBackend* backend) { installed = backend; }

GLBackend* installedGL() { return installed; }
