#include "engine/render/shader_program.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/gl.h"

namespace fg {

namespace {

// The same shaders under OpenGL 3.3 core and under WebGL2 (OpenGL ES 3.0), which wants a
// default precision for floats and for shadow samplers.
#ifdef __EMSCRIPTEN__
const char* const kShaderVersion =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
const char* const kShaderVersion = "#version 330 core\n";
#endif

unsigned Compile(unsigned kind, const std::string& define, const std::string& head,
                 std::initializer_list<const char*> body) {
    std::vector<const char*> parts{head.c_str()};
    parts.insert(parts.end(), body.begin(), body.end());
    unsigned s = glCreateShader(kind);
    glShaderSource(s, GLsizei(parts.size()), parts.data(), nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        const char* stage = kind == GL_VERTEX_SHADER ? "vertex" : "fragment";
        throw RenderError("the " + std::string(stage) + " shader does not compile (" + define +
                          "): " + log);
    }
    return s;
}

}  // namespace

unsigned LinkProgram(const char* define, const char* vertexSource, const char* fragmentSource) {
    return LinkProgramParts(define, {vertexSource}, {fragmentSource});
}

unsigned LinkProgramParts(const std::string& define, std::initializer_list<const char*> vertexParts,
                          std::initializer_list<const char*> fragmentParts) {
    std::string head = kShaderVersion;
    for (size_t at = 0; at < define.size();) {
        size_t end = std::min(define.find(' ', at), define.size());
        if (end > at) head += "#define " + define.substr(at, end - at) + "\n";
        at = end + 1;
    }
    unsigned vs = Compile(GL_VERTEX_SHADER, define, head, vertexParts);
    unsigned fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, define, head, fragmentParts);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw RenderError("the shaders do not link (" + define + "): " + log);
    }
    return program;
}

}  // namespace fg
