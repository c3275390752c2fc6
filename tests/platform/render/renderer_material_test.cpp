// A renderer's own material copy: edits reach that renderer only.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "tests/platform/support/CountedNew.h"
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

// Tinting pooled walls and bursts gives each its own copy; a copy made after another object's
// copy went away takes that memory instead of the system's.
TEST_F(RendererMaterial, AnOwnCopyMadeAfterADestroyedOnesTakesNoNewMemoryAndIsStillItsOwn) {
    auto shared = std::make_shared<Material>(ShaderKind::Particle, Color::Red());
    shared->SetFloat("_Glow", 0.5f);
    shared->SetColor("_TintColor", Color::Green());
    auto& before = GameObject::Create("burst").AddComponent<MeshRenderer>();
    before.SetSharedMaterial(shared);
    before.GetMaterial()->SetColor(Color::Blue());
    DestroyImmediate(before.GetGameObject());
    Frames(1);

    auto& after = GameObject::Create("burst").AddComponent<MeshRenderer>();
    after.SetSharedMaterial(shared);
    long allocations = 0;
    MaterialPtr own;
    {
        testalloc::CountAllocations count;
        own = after.GetMaterial();
        own->SetColor(Color::White());
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->shader, ShaderKind::Particle);
    EXPECT_FLOAT_EQ(own->GetFloat("_Glow"), 0.5f);
    EXPECT_EQ(own->GetColor("_TintColor"), Color::Green());
    EXPECT_EQ(own->GetColor(), Color::White());
    EXPECT_EQ(shared->GetColor(), Color::Red());
}
