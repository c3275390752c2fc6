/*
 * Renders one unlit red cube against a blue background into a 64 x 64 offscreen image, then checks
 * a centre pixel, a corner pixel and the number of draw calls.
 */
#include <gtest/gtest.h>

#include "platform/app/OffscreenRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

class SmokeTest : public enginetest::EngineTest {};

TEST_F(SmokeTest, Cube) {
    RenderSystem render(runtime);
    auto& cam = GameObject::Create("Camera").AddComponent<Camera>();
    cam.backgroundColor = Color(0, 0, 1, 1);
    auto& cube = GameObject::Create("Cube");
    cube.GetTransform().SetPosition({0, 0, 5});
    cube.AddComponent<MeshFilter>(Mesh::CreateBox());
    cube.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, Color::Red()));
    OffscreenRenderer off(64, 64);
    auto img = off.Render(render);
    ASSERT_TRUE(img);
    // The camera keeps its default pose, so the cube at z 5 covers the centre; being unlit, it
    // shows exact red without a light.
    auto c = img->GetPixel(32, 32);
    EXPECT_EQ(c.r, 255); EXPECT_EQ(c.g, 0);
    auto b = img->GetPixel(1, 1);
    EXPECT_EQ(b.b, 255); EXPECT_EQ(b.r, 0);
    EXPECT_EQ(off.Stats().drawCalls, 1u);
}
