// GlesProgram: a compiled and linked shader program with the uniform locations the backend
// sets. Internal to the GLES backend (it carries GL types); compile and link errors are logged
// with the driver's message and leave the program invalid.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine {

struct GlesProgram {
    GLuint id = 0;
    GLint viewProj = -1;
    GLint texture = -1;
    GLint lightDir = -1;
    GLint lightColor = -1;
    GLint ambient = -1;
    GLint cameraPos = -1;
    GLint fogColor = -1;
    GLint fog = -1;
    GLint holePosition = -1;
    GLint holeRadius = -1;
    GLint saturation = -1;
    GLint topColor = -1;

    [[nodiscard]] bool Valid() const { return id != 0; }
    /// Builds from sources with `defines` ("#define X\n" lines) put after the version line.
    [[nodiscard]] static GlesProgram Build(const std::string& name, const char* vertex, const char* fragment,
                                           const std::string& defines);
    void Destroy();
};

/// Shader sources of the backend.
namespace gles_shaders {
extern const char* const MeshVertex;
extern const char* const MeshFragment;
extern const char* const SpriteVertex;
extern const char* const SpriteFragment;
} // namespace gles_shaders

} // namespace engine
