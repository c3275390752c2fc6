// The software backend's fixed-point depth buffers: two floors a thousandth apart, seen at a
// low angle as a road is, the lower one drawn last. Only a buffer too coarse for that gap lets
// the lower one through, where both fall on one step.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/MeshFilter.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareBackend.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

constexpr int kWidth = 270, kHeight = 480;

class SoftwareDepth : public enginetest::EngineTest {
protected:
    RenderSystem render{runtime};
    SoftwareBackend software{kWidth, kHeight};
};

TEST_F(SoftwareDepth, AFixedPointBufferTiesSurfacesCloserThanItsStep) {
    auto& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>().backgroundColor = Color::Black();
    camera.GetTransform().SetPosition({0, 2, 0});
    const MeshPtr box = Mesh::CreateBox(); // one mesh: one batch, drawn in the order made
    const auto floor = [&](float top, Vector3 size, Color color) {
        auto& go = GameObject::Create("Floor");
        go.GetTransform().SetPosition({0, top - size.y / 2, 35});
        go.GetTransform().SetLocalScale(size);
        go.AddComponent<MeshFilter>(box);
        go.AddComponent<MeshRenderer>().SetSharedMaterial(
            std::make_shared<Material>(ShaderKind::Unlit, color));
    };
    floor(0, {20, 1, 60}, Color::Red());
    // Inside the upper one's sides, so only its top can ever show.
    floor(-0.001f, {19.8f, 1, 59.8f}, Color::Blue());

    struct Case {
        const char* name;
        SoftwareBackend::DepthBuffer depth;
        bool ties;
    };
    for (const Case c : {Case{"float", SoftwareBackend::DepthBuffer::Float, false},
                         Case{"24 bits", SoftwareBackend::DepthBuffer::Fixed24, false},
                         Case{"16 bits", SoftwareBackend::DepthBuffer::Fixed16, true}}) {
        SCOPED_TRACE(c.name);
        software.SetDepthBuffer(c.depth);
        render.RenderTo(software, kWidth, kHeight);
        const auto image = software.TakePixels();
        int upper = 0, lower = 0;
        for (const Color32 p : image->GetPixels32()) {
            upper += p.r > 200 && p.b < 50;
            lower += p.b > 200 && p.r < 50;
        }
        ASSERT_GT(upper + lower, kWidth * kHeight / 4) << "the floors fill the lower part of the picture";
        if (c.ties)
            EXPECT_GT(lower, (upper + lower) / 10) << "16 bits cannot tell a thousandth apart far off";
        else
            EXPECT_EQ(lower, 0) << "the lower floor shows through";
    }
}

} // namespace
