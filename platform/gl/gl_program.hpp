// A linked GL shader program; compile and link errors come back as one line with the GL log.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace rh {

class ProgramBinaryCache;

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Needs a current context. False with *error set when a stage fails to compile or link.
    // With a cache, a binary kept from an earlier run is linked instead when there is one, and
    // a fresh compile is kept for the next run.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource,
               std::string* error, const ProgramBinaryCache* cache = nullptr);
    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

}  // namespace rh
