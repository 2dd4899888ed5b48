// OpenGL for the engine's drawing code: the core 3.3 entry points, taken straight from the
// system's libGL (Linux exports every core function up to 4.5), so no loader is needed.
// Include only from engine/render and engine/window.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
