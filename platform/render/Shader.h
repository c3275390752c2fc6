// Shader: what a material is drawn with. Every shader is a variant of the engine's one mesh
// program: lit or not, fogged or not, blended or not, with up to three pieces of code of its
// own, each given twice, as GLSL for the GLES backend and as the same shading on the CPU for
// the software backend, so both draw it alike:
//   clip   at the start of the fragment program: drops fragments (GLSL: `discard`)
//   base   the surface colour before the light (GLSL: an expression, default
//          `v_color * texture(u_texture, v_uv)`)
//   color  after the light and before the fog, changes `vec3 rgb` (GLSL statements)
// The code reads material properties through the uniforms the definition lists by name.
//
// The engine's own shaders are the ShaderKind values; a game registers its own, once, from its
// content and keeps the id it is handed. Ids are process-wide, as property ids are.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Vector4.h"
#include "platform/render/ShadingLanes.h"

namespace engine {

/// The engine's own shaders.
enum class ShaderKind : std::uint8_t {
    Lit,         ///< diffuse with the directional light, fog, optional texture
    Unlit,       ///< colour times texture, fog, no light
    Transparent, ///< lit, alpha blended, drawn after opaque objects
    Particle,    ///< unlit, alpha blended, tinted by "_TintColor" and "_Color"
    Gradient,    ///< unlit vertical gradient from "_Color" (bottom) to "_TopColor"
};

/// A shader: one of ShaderKind or one handed out by RegisterShader.
class ShaderId {
public:
    constexpr ShaderId() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): an engine shader is a shader
    constexpr ShaderId(ShaderKind kind)
        : _index(static_cast<std::uint16_t>(kind)) {}
    [[nodiscard]] static constexpr ShaderId FromIndex(std::uint16_t index) {
        ShaderId id;
        id._index = index;
        return id;
    }
    [[nodiscard]] constexpr std::uint16_t Index() const { return _index; }
    constexpr auto operator<=>(const ShaderId&) const = default;

private:
    std::uint16_t _index = 0;
};

/// How a uniform is declared and set: float, or vec4 (a vector or a colour).
enum class UniformType : std::uint8_t { Float, Vector, Color };

/// A material property a shader reads.
struct ShaderUniform {
    std::string property; ///< the material property, "_TopColor"
    std::string glsl;     ///< the uniform the GLSL reads, "u_topColor" (declared by the backend)
    UniformType type = UniformType::Float;
    Vector4 fallback; ///< when the material lacks the property (a float in x)
};

inline constexpr std::size_t kMaxShaderUniforms = 8;

/// The CPU side of the code, on four pixels; `uniforms` holds the values of the definition's
/// uniforms in its order. Clip returns the lanes to keep.
using CpuClip = MaskLanes (*)(const FragmentLanes& fragment, const Vector4* uniforms);
/// Writes `base` (r, g, b, a lanes) from the instance colour and the texture's sample.
using CpuBase = void (*)(FloatLanes (&base)[4], const float (&color)[4], const FloatLanes (&texel)[4],
                         const FragmentLanes& fragment, const Vector4* uniforms);
using CpuColor = void (*)(FloatLanes (&rgb)[3], const FragmentLanes& fragment, const Vector4* uniforms);

struct ShaderDefinition {
    std::string name; ///< unique; also the GLES program's name in messages
    bool lit = true;
    bool fog = true;
    bool blended = false;                ///< drawn in the blended pass, as Transparent is
    std::vector<ShaderUniform> uniforms; ///< at most kMaxShaderUniforms
    std::string glslDeclarations;        ///< GLSL before main (helper functions)
    std::string glslClip;
    std::string glslBase; ///< empty: the default
    std::string glslColor;
    CpuClip cpuClip = nullptr;
    CpuBase cpuBase = nullptr;
    CpuColor cpuColor = nullptr;
};

/// Adds a shader; backends may read the definitions on other threads meanwhile. A name
/// registered before gets its id back and keeps its first definition; a definition with too
/// many uniforms, or one past the registry's room, is refused with an error and gets Unlit.
[[nodiscard]] ShaderId RegisterShader(ShaderDefinition definition);
/// The definition of `id` (Unlit's for an id never handed out). Lock-free; the reference
/// stays valid for the process's life.
[[nodiscard]] const ShaderDefinition& ShaderDefinitionOf(ShaderId id);
/// How many shaders there are; ids run from 0 to this less one.
[[nodiscard]] std::size_t ShaderCount();

} // namespace engine
