/*
 * Swaps the installed back end; nested scopes must end innermost first.
 */
#include "platform/gl/ScopedGL.h"

ScopedGL::ScopedGL(GLBackend& backend) : previous_(installedGL()) { setGL(&backend); }

ScopedGL::~ScopedGL() { setGL(previous_); }
