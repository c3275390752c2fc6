// GlesProgram: a compiled and linked shader program with the uniform locations the backend
// sets. Internal to the GLES backend (it carries GL types); compile and link errors are logged
// with the driver's message and leave the program invalid.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "platform/render/Shader.h"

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
    std::vector<GLint> uniforms; ///< a mesh program's: its definition's, in its order

    [[nodiscard]] bool Valid() const { return id != 0; }
    /// Builds from sources with `defines` ("#define X\n" lines) put after the version line.
    [[nodiscard]] static GlesProgram Build(const std::string& name, const std::string& vertex,
                                           const std::string& fragment, const std::string& defines);
    /// The mesh program of a shader, with the locations of its uniforms.
    [[nodiscard]] static GlesProgram BuildMesh(const ShaderDefinition& shader);
    void Destroy();
};

/// Shader sources of the backend.
namespace gles_shaders {
extern const char* const MeshVertex;
/// The mesh fragment program with a shader's uniforms and code in it.
[[nodiscard]] std::string MeshFragment(const ShaderDefinition& shader);
extern const char* const SpriteVertex;
extern const char* const SpriteFragment;
} // namespace gles_shaders

} // namespace engine
