/*
 * Defines two shaders, each with a GLSL snippet and a CPU function that does the same sum on lanes
 * of fragments, so a change to one has to be made in the other. The CPU functions read uniforms by
 * index, in the order the definition lists them.
 */
#include "content/hole/HoleShaders.h"

#include <utility>

namespace content::hole {
namespace {

using engine::FloatLanes;
using engine::FragmentLanes;
using engine::MaskLanes;
using engine::UniformType;
using engine::Vector4;

MaskLanes CutHole(const FragmentLanes& in, const Vector4* uniforms) {
    const Vector4 hole = uniforms[0];
    const float radius = uniforms[1].x;
    const FloatLanes dx = in.world[0] - hole.x, dz = in.world[2] - hole.z;
    // True means the fragment stays, the reverse of the GLSL test. With radius 1.5, a point 1 off
    // in both x and z is cut, as 2 < 2.25.
    return ~(dx * dx + dz * dz < radius * radius);
}

void Saturate(FloatLanes (&rgb)[3], const FragmentLanes&, const Vector4* uniforms) {
    const FloatLanes luma = rgb[0] * 0.299f + rgb[1] * 0.587f + rgb[2] * 0.114f;
    // A saturation of 0 leaves the colour alone and -1 turns it grey.
    for (FloatLanes& c : rgb)
        c = engine::lanes::Clamp01(luma + (c - luma) * (1 + uniforms[0].x));
}

} // namespace

engine::ShaderId GroundShader() {
    engine::ShaderDefinition d;
    d.name = "HoleGround";
    d.uniforms = {{"_HolePosition", "u_holePosition", UniformType::Vector, {}},
                  {"_HoleRadius", "u_holeRadius", UniformType::Float, {}}};
    d.glslClip = R"(
    vec2 d = v_world.xz - u_holePosition.xz;
    if (dot(d, d) < u_holeRadius * u_holeRadius) discard;
)";
    d.cpuClip = CutHole;
    return engine::RegisterShader(std::move(d));
}

engine::ShaderId HoleInsideShader() {
    engine::ShaderDefinition d;
    d.name = "HoleInside";
    d.lit = false;
    d.uniforms = {{"_ColorSaturation", "u_saturation", UniformType::Float, {}}};
    d.glslColor = R"(
    float luma = dot(rgb, vec3(0.299, 0.587, 0.114));
    rgb = clamp(mix(vec3(luma), rgb, 1.0 + u_saturation), 0.0, 1.0);
)";
    d.cpuColor = Saturate;
    return engine::RegisterShader(std::move(d));
}

} // namespace content::hole
