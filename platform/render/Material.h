// Material: a shader (Shader.h) plus named properties (colours, floats, vectors, textures), shared
// by every renderer that lists it. Property names map to process-wide ids (PropertyToID) so
// per-frame code can skip the string lookup. The main colour is "_Color", the main texture
// "_MainTex".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/ObjectMemory.h"
#include "platform/core/Texture.h"
#include "platform/core/Vector4.h"
#include "platform/render/Shader.h"

namespace engine {

class Material final : public Asset {
public:
    explicit Material(ShaderId shader = ShaderKind::Lit, Color color = Color::White());
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    [[nodiscard]] static int PropertyToID(std::string_view name);
    [[nodiscard]] static const std::string& PropertyName(int id);
    [[nodiscard]] static int ColorId();       ///< "_Color"
    [[nodiscard]] static int MainTextureId(); ///< "_MainTex"

    ShaderId shader = ShaderKind::Lit;
    std::string name;

    [[nodiscard]] Color GetColor() const { return GetColor(ColorId()); }
    void SetColor(Color c) { SetColor(ColorId(), c); }
    [[nodiscard]] Color GetColor(int id) const;
    [[nodiscard]] Color GetColor(std::string_view n) const { return GetColor(PropertyToID(n)); }
    void SetColor(int id, Color c);
    void SetColor(std::string_view n, Color c) { SetColor(PropertyToID(n), c); }

    [[nodiscard]] float GetFloat(int id) const;
    [[nodiscard]] float GetFloat(std::string_view n) const { return GetFloat(PropertyToID(n)); }
    void SetFloat(int id, float v);
    void SetFloat(std::string_view n, float v) { SetFloat(PropertyToID(n), v); }

    [[nodiscard]] Vector4 GetVector(int id) const;
    [[nodiscard]] Vector4 GetVector(std::string_view n) const { return GetVector(PropertyToID(n)); }
    void SetVector(int id, Vector4 v);
    void SetVector(std::string_view n, Vector4 v) { SetVector(PropertyToID(n), v); }

    [[nodiscard]] TexturePtr GetTexture(int id) const;
    [[nodiscard]] TexturePtr GetTexture(std::string_view n) const { return GetTexture(PropertyToID(n)); }
    void SetTexture(int id, TexturePtr texture);
    void SetTexture(std::string_view n, TexturePtr texture) {
        SetTexture(PropertyToID(n), std::move(texture));
    }
    [[nodiscard]] TexturePtr MainTexture() const { return GetTexture(MainTextureId()); }
    void SetMainTexture(TexturePtr texture) { SetTexture(MainTextureId(), std::move(texture)); }

    [[nodiscard]] bool HasProperty(int id) const;
    [[nodiscard]] bool HasProperty(std::string_view n) const { return HasProperty(PropertyToID(n)); }
    /// Bumped by every change (the renderer caches uniform values per version).
    [[nodiscard]] std::uint32_t Version() const { return _version; }

private:
    struct Property {
        int id;
        Vector4 value; // colours as (r, g, b, a), floats in x
        TexturePtr texture;
    };
    Property* FindProperty(int id);
    const Property* FindProperty(int id) const;
    Property& Slot(int id);

    // In the object memory: a renderer's own copy (GetMaterial) then takes nothing from the
    // system once a copy of the same size has been freed before.
    std::vector<Property, ObjectAllocator<Property>> _properties;
    std::uint32_t _version = 1;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace engine
