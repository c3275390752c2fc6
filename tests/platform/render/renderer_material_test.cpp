// A renderer's own material copy: edits reach that renderer only.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

class RendererMaterial : public enginetest::EngineTest {};

TEST_F(RendererMaterial, GetMaterialCopiesTheSharedOneOnceAndLeavesOtherRenderersAlone) {
    auto shared = std::make_shared<Material>(ShaderKind::Lit, Color::Red());
    auto& a = GameObject::Create("a").AddComponent<MeshRenderer>();
    auto& b = GameObject::Create("b").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    const MaterialPtr& own = a.GetMaterial();
    own->SetColor(Color::Blue());
    EXPECT_EQ(a.GetMaterial().get(), own.get()); // made once
    EXPECT_EQ(a.SharedMaterial()->GetColor(), Color::Blue());
    EXPECT_EQ(b.SharedMaterial()->GetColor(), Color::Red());
    EXPECT_EQ(shared->GetColor(), Color::Red());
    a.SetSharedMaterial(shared); // a new shared material: the next GetMaterial copies again
    EXPECT_NE(a.GetMaterial().get(), own.get());
    auto& none = GameObject::Create("c").AddComponent<MeshRenderer>();
    EXPECT_EQ(none.GetMaterial(), nullptr);
}
