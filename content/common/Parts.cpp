/*
 * Supplies the meshes, materials and object builders from which scene templates are put together.
 * MakeSceneLook creates the shared resources once, and callers pass them to Part and Burst, which
 * attach them to objects without copying them here. WorldLabel builds a small canvas of its own
 * for text in the world, and MakeRingMesh generates the one shape computed vertex by vertex in
 * this code.
 */
#include "content/common/Parts.h"

#include <cmath>
#include <memory>

#include "content/common/SkinMaterials.h"
#include "platform/core/Mathf.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

namespace content {

using engine::Color;
using engine::Material;
using engine::ShaderKind;

namespace {

// Each call allocates a separate material, so two entries of equal colour can still be changed
// independently.
engine::MaterialPtr Mat(ShaderKind kind, Color color, const char* name) {
    auto m = std::make_shared<Material>(kind, color);
    m->name = name;
    return m;
}

// Takes the colour as 0xRRGGBB; each cast keeps the low eight bits, so 0xFFC83A splits into FF, C8
// and 3A. Alpha must lie in 0 to 1 and is truncated: 0.85 becomes 216.
Color Hex(unsigned rgb, float a = 1.0f) {
    return Color::FromBytes(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                            static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(a * 255.0f));
}

} // namespace

SceneLook MakeSceneLook() {
    SceneLook look;
    look.box = engine::Mesh::CreateBox();
    look.sphere = engine::Mesh::CreateSphere(0.5f, 16, 10);
    look.cylinder = engine::Mesh::CreateCylinder(0.5f, 2.0f, 20);
    look.capsule = engine::Mesh::CreateCapsule(0.5f, 2.0f, 12);
    // The outer radius is 1, so an inner radius of 0.78 leaves a band 0.22 wide.
    look.ring = MakeRingMesh(0.78f, 32);
    // These two materials come from the shared skin set instead of Mat, so a change to either
    // reaches every look that holds it.
    const SkinMaterials& skins = GetSkinMaterials();
    look.tower = skins.ball;
    look.road = skins.hole;
    look.ground = Mat(ShaderKind::Lit, Hex(0x8FCC9E), "Ground");
    look.coin = Mat(ShaderKind::Lit, Hex(0xFFC83A), "Coin");
    look.wall = Mat(ShaderKind::Lit, Hex(0xFF00FF), "WallStack");
    look.separator = Mat(ShaderKind::Lit, Hex(0xF2F4F8), "Separator");
    look.separatorStripe = Mat(ShaderKind::Lit, Hex(0xFF5A5F), "SeparatorStripe");
    look.water = Mat(ShaderKind::Transparent, Hex(0x2BB3FF, 0.8f), "Water");
    look.blank = Mat(ShaderKind::Lit, Hex(0xE8343C), "FinishBlank");
    look.white = Mat(ShaderKind::Lit, Hex(0xFFFFFF), "White");
    look.dark = Mat(ShaderKind::Lit, Hex(0x22252E), "Dark");
    look.enemy = Mat(ShaderKind::Lit, Hex(0x1B1D24), "Enemy");
    look.enemyAccent = Mat(ShaderKind::Lit, Hex(0xFF3B30), "EnemyAccent");
    look.gun = Mat(ShaderKind::Lit, Hex(0x3A4A66), "Gun");
    look.projectile = Mat(ShaderKind::Unlit, Hex(0xFFE066), "Projectile");
    look.trail = Mat(ShaderKind::Particle, Hex(0xFFFFFF), "Trail");
    look.stickMan = Mat(ShaderKind::Lit, Hex(0x2E86FF), "StickMan");
    look.skin = Mat(ShaderKind::Lit, Hex(0xFFD9B3), "StickManHead");
    look.ringGlow = Mat(ShaderKind::Particle, Hex(0xFFFFFF, 0.85f), "Ring");
    look.particle = Mat(ShaderKind::Particle, Hex(0xFFFFFF), "CubeParticles");
    look.confetti = Mat(ShaderKind::Particle, Hex(0xFFFFFF), "Confetti");
    look.gold = Mat(ShaderKind::Lit, Hex(0xFFD23F), "Gold");
    const unsigned finish[4] = {0x7A5CFF, 0x23C4A6, 0xFF8A3D, 0xFF4F8B};
    const unsigned centre[4] = {0xC9BBFF, 0xA8F0E0, 0xFFD0AD, 0xFFC0D6};
    // Both lists grow in the same pass, which keeps a finish material and its centre colour at the
    // same index.
    for (int i = 0; i < 4; ++i) {
        look.finishMaterials.push_back(Mat(ShaderKind::Lit, Hex(finish[i]), "FinishMultiplier"));
        look.finishColors.push_back(Hex(centre[i]));
    }
    return look;
}

engine::GameObject& Part(engine::Transform& parent, std::string_view name, const engine::MeshPtr& mesh,
                         const engine::MaterialPtr& material, engine::Vector3 position, engine::Vector3 scale,
                         engine::Vector3 euler) {
    engine::GameObject& go = engine::GameObject::Create(name, parent);
    engine::Transform& t = go.GetTransform();
    // Position, scale and angles are local, so the parent's own transform applies on top: a part
    // scaled by 2 under a parent scaled by 3 appears 6 times its mesh size.
    t.SetLocalPosition(position);
    t.SetLocalScale(scale);
    t.SetLocalEulerAngles(euler);
    go.AddComponent<engine::MeshFilter>(mesh);
    // The material is attached as shared: editing it later shows on every part that was given the
    // same pointer.
    go.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    return go;
}

engine::Text& WorldLabel(engine::Transform& parent, std::string_view name, engine::Vector3 position,
                         engine::Vector2 size, std::string text, float fontSize, engine::Color color) {
    engine::GameObject& canvasObject = engine::GameObject::CreateUI(name);
    auto& rect = static_cast<engine::RectTransform&>(canvasObject.GetTransform());
    // Parenting comes before the placement below, because the position and scale set there are
    // relative to the parent.
    rect.SetParent(&parent, false);
    // This factor and the 0.01 scale below cancel out: a label 3 units wide gets a 300-unit canvas
    // that measures 3 again under an unscaled parent. Change one only together with the other, or
    // the box no longer matches the size asked for.
    rect.SetSizeDelta(size * 100.0f);
    rect.SetLocalPosition(position);
    rect.SetLocalScale({0.01f, 0.01f, 0.01f});
    canvasObject.AddComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::WorldSpace;
    engine::GameObject& labelObject = engine::GameObject::CreateUI("Text");
    auto& labelRect = static_cast<engine::RectTransform&>(labelObject.GetTransform());
    labelRect.SetParent(&rect, false);
    // Stretched anchors with no offsets make the text box fill the canvas, so the size is set in
    // one place only.
    labelRect.SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& label = labelObject.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.fontSize = fontSize;
    label.bold = true;
    // Text wider than the box stays on one line instead of breaking.
    label.wrap = false;
    // Keeps the label from catching presses meant for something else.
    label.raycastTarget = false;
    label.SetColor(color);
    return label;
}

engine::ParticleSystem& Burst(engine::GameObject& go, const engine::MaterialPtr& material, int count,
                              float speed, float size, float lifetime) {
    // The system and its renderer are both added to the caller's object, so call this once per
    // object. The cone angle is fixed for every burst; the other settings come from the arguments.
    auto& particles = go.AddComponent<engine::ParticleSystem>();
    particles.burstCount = count;
    particles.startSpeed = speed;
    particles.startSize = size;
    particles.startLifetime = lifetime;
    particles.coneAngle = 70.0f;
    auto& renderer = go.AddComponent<engine::ParticleSystemRenderer>();
    renderer.SetSharedMaterial(material);
    return particles;
}

engine::MeshPtr MakeRingMesh(float innerRadius, int segments) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Ring";
    // Runs to segments inclusive, so the last pair of vertices lies where the first does but
    // carries u = 1 instead of 0. Sharing the first pair would squeeze the whole texture backwards
    // into the last segment. 32 segments give 33 pairs, or 66 vertices.
    for (int i = 0; i <= segments; ++i) {
        // segments must be above zero, since it is the divisor here and in the texture
        // coordinates.
        const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        // The outer vertex goes in first and the inner second, so even indices lie on the outer
        // edge and odd ones on the inner; the triangles below depend on that order.
        mesh->vertices.push_back({c, 0, s});
        mesh->vertices.push_back({c * innerRadius, 0, s * innerRadius});
        mesh->normals.push_back(engine::Vector3::Up());
        mesh->normals.push_back(engine::Vector3::Up());
        mesh->uv.push_back({static_cast<float>(i) / static_cast<float>(segments), 1});
        mesh->uv.push_back({static_cast<float>(i) / static_cast<float>(segments), 0});
    }
    for (int i = 0; i < segments; ++i) {
        // o is the outer vertex of this pair and n that of the next. Segment 1 has o = 2 and n =
        // 4, giving triangles 2, 3, 4 and 3, 5, 4. The last of 32 segments reaches index 65, the
        // final vertex.
        const auto o = static_cast<std::uint32_t>(2 * i), n = o + 2;
        // The same winding as the engine's upward plane: the ring faces +y.
        mesh->indices.insert(mesh->indices.end(), {o, o + 1, n, o + 1, n + 1, n});
    }
    // The bounds depend on the vertices, so this has to follow the loop that fills them.
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace content
