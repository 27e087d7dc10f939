#pragma once

#include <initializer_list>

// What the current context offers beyond OpenGL ES 1.1, from its list of
// extensions.

// Whether it names one of `names` (such as "GL_OES_texture_npot").
bool contextHasExtension(std::initializer_list<const char*> names);

// Whether it takes textures of any size (GL_OES_texture_npot or
// GL_ARB_texture_non_power_of_two); OpenGL ES 1.1 itself promises only powers
// of two. A screen-sized texture of a 1536 x 2048 screen then needs 6 MiB
// instead of 8 MiB.
bool contextTakesTexturesOfAnySize();
