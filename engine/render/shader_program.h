// Shader programs from GLSL sources that run both under OpenGL 3.3 core and under WebGL 2
// (OpenGL ES 3.0): the version line (and ES's default precisions) is put in front of them.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace fg {

// A shader, program or GL object of the renderer could not be made; the message says which.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Compiles and links a vertex and a fragment shader, each after the version line and a
// `#define` of each word of `define` ("PASS_PITCH SHADOW_TAPS_1"). Needs a current GL context;
// throws RenderError with the driver's message, naming `define`.
unsigned LinkProgram(const char* define, const char* vertexSource, const char* fragmentSource);
// The same with each shader pasted together from parts, in order (a shared include first).
unsigned LinkProgramParts(const std::string& define, std::initializer_list<const char*> vertexParts,
                          std::initializer_list<const char*> fragmentParts);

}  // namespace fg
