// A GLSL program from vertex and fragment source; a source that fails says why in the exception.
#pragma once

#include <string>

namespace br::app::render {

class GlProgram {
public:
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    unsigned id() const { return id_; }
    int uniform(const char* name) const;

private:
    unsigned id_ = 0;
};

}  // namespace br::app::render
