/*
 * Builds the field in one pass: MakeDecorBlock returns a recipe whose copies share one box mesh
 * and material, and BuildBlackField hands a recipe to a BlackGenerator and runs it before
 * returning.
 */
#include "content/generated/BlackField.h"

#include <memory>
#include <utility>

#include "game/level/BlackGenerator.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace content::generated {

engine::TemplateRef MakeDecorBlock(const engine::MaterialPtr& material) {
    engine::MeshPtr mesh = engine::Mesh::CreateBox();
    return std::make_shared<engine::Template>("BlackStatic", [mesh, material](engine::GameObject& root) {
        root.AddComponent<engine::MeshFilter>(mesh);
        root.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    });
}

engine::GameObject& BuildBlackField(engine::Vector3 position, engine::TemplateRef block,
                                    engine::Transform* parent) {
    engine::GameObject& field = parent ? engine::GameObject::Create(BlackFieldName, *parent)
                                       : engine::GameObject::Create(BlackFieldName);
    // Placed before Generate runs, so the generator already sees the field at its final position.
    field.GetTransform().SetPosition(position);
    auto& generator = field.AddComponent<BlackGenerator>();
    // Has to be set before the direct Generate call below, which places copies of it.
    generator.blackStatic = std::move(block);
    generator.Generate();
    return field;
}

} // namespace content::generated
