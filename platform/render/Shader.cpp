/*
 * Holds the shader definitions in one process-wide table where a shader's id is its index. The
 * built-in ones are added when the table is first used, and later ones come in through
 * RegisterShader under a lock. Lookups take no lock: they read an atomic count and then an entry
 * below it. A refused registration and an id out of range both end up as Unlit.
 */
#include "platform/render/Shader.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/Debug.h"

namespace engine {
namespace {

// CPU counterpart of the gradient's glslBase expression, so the two must change together. It
// blends from the vertex colour at v = 0 to the top colour at v = 1: a channel of 0.2 under a top
// of 1.0 gives 0.4 at v = 0.25, before the texel multiplies it.
void GradientBase(FloatLanes (&base)[4], const float (&color)[4], const FloatLanes (&texel)[4],
                  const FragmentLanes& fragment, const Vector4* uniforms) {
    const float top[4] = {uniforms[0].x, uniforms[0].y, uniforms[0].z, uniforms[0].w};
    const FloatLanes g = lanes::Clamp01(fragment.uv[1]);
    for (int i = 0; i < 4; ++i)
        base[i] = (color[i] + (top[i] - color[i]) * g) * texel[i];
}

ShaderDefinition Builtin(const char* name, bool lit, bool fog, bool blended) {
    ShaderDefinition d;
    d.name = name;
    d.lit = lit;
    d.fog = fog;
    d.blended = blended;
    return d;
}

// Definitions are written once, before the count that publishes them, and never change: readers
// take no lock (the renderer looks one up for every mesh it queues).
class Registry {
public:
    static constexpr std::size_t kRoom = 64;

    Registry() {
        // In ShaderKind's order.
        Add(Builtin("Lit", true, true, false));
        Add(Builtin("Unlit", false, true, false));
        Add(Builtin("Transparent", true, true, true));
        Add(Builtin("Particle", false, false, true));
        ShaderDefinition gradient = Builtin("Gradient", false, false, false);
        // GradientBase reads this as uniforms[0], so it must stay first.
        gradient.uniforms.push_back({"_TopColor", "u_topColor", UniformType::Color, Vector4(1, 1, 1, 1)});
        gradient.glslBase = "mix(v_color, u_topColor, clamp(v_uv.y, 0.0, 1.0)) * texture(u_texture, v_uv)";
        gradient.cpuBase = GradientBase;
        Add(std::move(gradient));
    }

    // The first definition of a name wins: registering it again returns the old id and drops the
    // new definition, even when the table is full.
    ShaderId Register(ShaderDefinition definition) {
        const std::lock_guard lock(_writer);
        const std::size_t n = _count.load(std::memory_order_relaxed);
        for (std::size_t i = 0; i < n; ++i)
            if (_entries[i]->name == definition.name)
                return ShaderId::FromIndex(static_cast<std::uint16_t>(i));
        if (definition.uniforms.size() > kMaxShaderUniforms) {
            Debug::LogError("Shader '" + definition.name + "' reads " +
                            std::to_string(definition.uniforms.size()) + " uniforms, more than " +
                            std::to_string(kMaxShaderUniforms) + "; drawn Unlit");
            return ShaderKind::Unlit;
        }
        if (n == kRoom) {
            Debug::LogError("Shader '" + definition.name + "' finds the registry full (" +
                            std::to_string(kRoom) + " shaders); drawn Unlit");
            return ShaderKind::Unlit;
        }
        return Add(std::move(definition));
    }

    const ShaderDefinition& Find(ShaderId id) const {
        const std::size_t n = _count.load(std::memory_order_acquire);
        return *_entries[id.Index() < n ? id.Index() : static_cast<std::size_t>(ShaderKind::Unlit)];
    }

    std::size_t Count() const { return _count.load(std::memory_order_acquire); }

private:
    // Checks neither room nor lock: Register sees to both first, and the constructor runs before
    // another thread can reach the table.
    ShaderId Add(ShaderDefinition definition) {
        const std::size_t n = _count.load(std::memory_order_relaxed);
        _entries[n] = std::make_unique<const ShaderDefinition>(std::move(definition));
        // Release pairs with the acquire in Find and Count, so a reader that sees n + 1 also sees
        // entry n complete.
        _count.store(n + 1, std::memory_order_release);
        return ShaderId::FromIndex(static_cast<std::uint16_t>(n));
    }

    std::mutex _writer;
    std::array<std::unique_ptr<const ShaderDefinition>, kRoom> _entries;
    std::atomic<std::size_t> _count{0};
};

Registry& Shaders() {
    static Registry registry;
    return registry;
}

} // namespace

ShaderId RegisterShader(ShaderDefinition definition) {
    return Shaders().Register(std::move(definition));
}

const ShaderDefinition& ShaderDefinitionOf(ShaderId id) {
    return Shaders().Find(id);
}

std::size_t ShaderCount() {
    return Shaders().Count();
}

} // namespace engine
