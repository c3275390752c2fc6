/*
 * Stores a material's properties as a short list searched linearly by integer id, with one name
 * table shared by the whole process. Getters fall back to defaults for an absent id, while setters
 * go through Slot, which adds the entry, and then raise the version that tells readers their
 * cached values are stale.
 */
#include "platform/render/Material.h"

#include <unordered_map>

namespace engine {
namespace {
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyNames& Names() {
    static PropertyNames names;
    return names;
}
} // namespace

// Ids are handed out densely from 0, so an id is also the index of its name in `names`. Any lookup
// of an unknown name registers it, even one made by a getter or HasProperty.
int Material::PropertyToID(std::string_view name) {
    PropertyNames& n = Names();
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) return it->second;
    const int id = static_cast<int>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Material::PropertyName(int id) {
    static const std::string empty;
    const auto& names = Names().names;
    return id >= 0 && static_cast<std::size_t>(id) < names.size() ? names[static_cast<std::size_t>(id)]
                                                                  : empty;
}

int Material::ColorId() {
    static const int id = PropertyToID("_Color");
    return id;
}

int Material::MainTextureId() {
    static const int id = PropertyToID("_MainTex");
    return id;
}

Material::Material(ShaderId kind, Color color)
    : shader(kind) {
    SetColor(color);
}

Material::Property* Material::FindProperty(int id) {
    for (auto& p : _properties)
        if (p.id == id) return &p;
    return nullptr;
}

const Material::Property* Material::FindProperty(int id) const {
    for (const auto& p : _properties)
        if (p.id == id) return &p;
    return nullptr;
}

// The reference points into `_properties` and lasts only until another property is added, so
// setters write through it at once.
Material::Property& Material::Slot(int id) {
    if (Property* p = FindProperty(id)) return *p;
    _properties.push_back({id, Vector4::Zero(), nullptr});
    return _properties.back();
}

Color Material::GetColor(int id) const {
    const Property* p = FindProperty(id);
    // An unset main colour reads as white, which leaves a multiplied colour unchanged; other unset
    // ids read as transparent black.
    if (!p) return id == ColorId() ? Color::White() : Color(0, 0, 0, 0);
    return Color(p->value.x, p->value.y, p->value.z, p->value.w);
}

void Material::SetColor(int id, Color c) {
    Slot(id).value = Vector4(c.r, c.g, c.b, c.a);
    ++_version;
}

float Material::GetFloat(int id) const {
    const Property* p = FindProperty(id);
    return p ? p->value.x : 0.0f;
}

void Material::SetFloat(int id, float v) {
    Slot(id).value = Vector4(v, 0, 0, 0);
    ++_version;
}

Vector4 Material::GetVector(int id) const {
    const Property* p = FindProperty(id);
    return p ? p->value : Vector4::Zero();
}

void Material::SetVector(int id, Vector4 v) {
    Slot(id).value = v;
    ++_version;
}

TexturePtr Material::GetTexture(int id) const {
    const Property* p = FindProperty(id);
    return p ? p->texture : nullptr;
}

// Value and texture are separate fields of one slot, so this leaves a colour or float under the
// same id alone. Setting a null texture still makes HasProperty true.
void Material::SetTexture(int id, TexturePtr texture) {
    Slot(id).texture = std::move(texture);
    ++_version;
}

bool Material::HasProperty(int id) const {
    return FindProperty(id) != nullptr;
}

} // namespace engine
