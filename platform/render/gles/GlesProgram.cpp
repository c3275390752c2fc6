/*
 * Holds the GLSL sources of the mesh and sprite shaders and turns them into linked GL programs. A
 * mesh's fragment source is assembled from fixed pieces with a ShaderDefinition's own code between
 * them, then built with the shared mesh vertex stage and the LIT and FOG switches. Building
 * compiles both stages, links them and looks up the uniform locations; a failure is logged through
 * GlesLog and gives a program without an id. GL calls run throughout, so a context must be
 * current.
 */
#include "platform/render/gles/GlesProgram.h"

#include <algorithm>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/render/gles/GlesLog.h"

namespace engine {
namespace gles_shaders {

// The model matrix arrives as four columns. For an x scale of 2 the squared scale is 4, so a
// normal x of 1 becomes 2 * 1/4 = 0.5, the inverse scale. The 1e-8 floor avoids dividing by zero
// on a flattened axis. The normal is not unit length here; the lit fragment code normalizes it.
const char* const MeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Inverse-transpose of a rotation-and-scale matrix: divide by the squared axis scales.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_normal = m * (a_normal / max(s2, vec3(1e-8)));
    v_world = world.xyz;
    v_uv = a_uv;
    v_color = i_color;
    gl_Position = u_viewProj * world;
}
)";

// Split where a shader's own code goes (Shader.h).
const char* const MeshFragmentHead = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_texture;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
uniform vec4 u_fogColor;
uniform vec3 u_fog; // start, end, enabled
)";

// Needs `base` and leaves `rgb` for the pieces after it. Back faces flip the normal so both sides
// are lit. Light is capped at 1: ambient 0.4 plus diffuse 0.8 gives 1.0, not 1.2.
const char* const MeshFragmentLight = R"(
#ifdef LIT
    vec3 n = normalize(gl_FrontFacing ? v_normal : -v_normal);
    float diffuse = max(dot(n, -u_lightDir), 0.0);
    vec3 rgb = base.rgb * min(u_ambient + u_lightColor * diffuse, vec3(1.0));
#else
    vec3 rgb = base.rgb;
#endif
)";

// f is the share of the surface colour that remains: with start 10 and end 30, a distance of 15
// gives (30 - 15) / 20 = 0.75. Start and end must differ. The last brace closes the main that
// MeshFragment opens.
const char* const MeshFragmentTail = R"(
#ifdef FOG
    if (u_fog.z > 0.5) {
        float f = clamp((u_fog.y - distance(v_world, u_cameraPos)) / (u_fog.y - u_fog.x), 0.0, 1.0);
        rgb = mix(u_fogColor.rgb, rgb, f);
    }
#endif
    o_color = vec4(rgb, base.a);
}
)";

std::string MeshFragment(const ShaderDefinition& shader) {
    std::string source = MeshFragmentHead;
    for (const ShaderUniform& u : shader.uniforms)
        source +=
            std::string("uniform ") + (u.type == UniformType::Float ? "float " : "vec4 ") + u.glsl + ";\n";
    // Follows the uniforms so that these declarations can use them.
    source += shader.glslDeclarations;
    source += "void main() {\n";
    source += shader.glslClip;
    source += "    vec4 base = ";
    // glslBase is a bare expression; the semicolon is added below.
    source += shader.glslBase.empty() ? "v_color * texture(u_texture, v_uv)" : shader.glslBase;
    source += ";";
    source += MeshFragmentLight;
    // Runs between lighting and fog, so it can change `rgb` and fog still covers the result.
    source += shader.glslColor;
    source += MeshFragmentTail;
    return source;
}

const char* const SpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

const char* const SpriteFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_texture;
void main() {
    o_color = v_color * texture(u_texture, v_uv);
}
)";

} // namespace gles_shaders

namespace {

// Returns 0 after logging a failure; otherwise the caller owns the shader.
GLuint Compile(const std::string& name, GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    GlesLog(LogLevel::Error, "Shader '" + name + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log.data());
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlesProgram GlesProgram::Build(const std::string& name, const std::string& vertex,
                               const std::string& fragment, const std::string& defines) {
    // GLSL ES requires the version on the very first line, and the defines must precede the
    // #ifdefs they control.
    const std::string header = "#version 300 es\n" + defines;
    GlesProgram p;
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, header + vertex);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, header + fragment);
    // Checked only after both stages compiled, so errors in both are logged in one run.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return p;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // An attached shader is only marked for deletion and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        GlesLog(LogLevel::Error, "Shader '" + name + "' does not link: " + log);
        glDeleteProgram(id);
        return p;
    }
    p.id = id;
    // A uniform the linked program does not use gets location -1, which glUniform calls ignore.
    p.viewProj = glGetUniformLocation(id, "u_viewProj");
    p.texture = glGetUniformLocation(id, "u_texture");
    p.lightDir = glGetUniformLocation(id, "u_lightDir");
    p.lightColor = glGetUniformLocation(id, "u_lightColor");
    p.ambient = glGetUniformLocation(id, "u_ambient");
    p.cameraPos = glGetUniformLocation(id, "u_cameraPos");
    p.fogColor = glGetUniformLocation(id, "u_fogColor");
    p.fog = glGetUniformLocation(id, "u_fog");
    return p;
}

GlesProgram GlesProgram::BuildMesh(const ShaderDefinition& shader) {
    std::string defines;
    if (shader.lit) defines += "#define LIT\n";
    if (shader.fog) defines += "#define FOG\n";
    GlesProgram p = Build(shader.name, gles_shaders::MeshVertex, gles_shaders::MeshFragment(shader), defines);
    if (!p.Valid()) return p;
    // Locations keep the order of shader.uniforms, with -1 for unused ones, so the same index fits
    // both lists.
    for (const ShaderUniform& u : shader.uniforms)
        p.uniforms.push_back(glGetUniformLocation(p.id, u.glsl.c_str()));
    return p;
}

// Clearing the id makes a second call harmless.
void GlesProgram::Destroy() {
    if (id) glDeleteProgram(id);
    id = 0;
}

} // namespace engine
