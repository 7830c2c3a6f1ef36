/*
 * Gets a program from the binary cache or, when that yields none, compiles both stages, links them
 * and offers the result to the cache. The object owns a single program id, replaced only when a
 * new program is ready, so a failed build leaves the previous one usable.
 */
#include "platform/gl/gl_program.hpp"

#include <vector>

#include "platform/gl/program_binary_cache.hpp"

namespace rh {
namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminator and is 0 for no log; one zero byte at least keeps the
    // buffer a valid empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string s(text.data());
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

// Returns 0 on failure with the shader already deleted, so the caller frees only what compiled
// before it.
GLuint compile(GLenum stage, const char* source, std::string* log) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        *log = infoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string* error, const ProgramBinaryCache* cache) {
    // A zero from load means no usable binary, and the build goes on from source.
    if (GLuint cached = cache ? cache->load(name, vertexSource, fragmentSource) : 0) {
        if (id_) glDeleteProgram(id_);
        id_ = cached;
        return true;
    }
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, &log);
    if (!vs) {
        *error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, &log);
    if (!fs) {
        glDeleteShader(vs);
        *error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    GLuint p = glCreateProgram();
    // The hint has to be set before linking to count for that link.
    if (cache && cache->enabled())
        glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go with the program, so both outcomes
    // of the link are covered.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        *error = std::string(name) + " program: " + infoLog(p, true);
        glDeleteProgram(p);
        return false;
    }
    if (cache) cache->store(name, vertexSource, fragmentSource, p);
    // Last step, after every early return: the old program is dropped only once its successor has
    // linked.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

}  // namespace rh
