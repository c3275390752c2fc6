// The finish as a depth buffer sees it: wherever two surfaces of the road, the finish gate,
// its multiplier sections and the water lie one over the other, their tops stand far enough
// apart that a 16-bit depth buffer keeps them apart up to where the fog ends, with the
// runner's near plane (else the nearer flickers through the farther from frame to frame).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/common/CameraRig.h"
#include "game/common/Names.h"
#include "platform/core/MeshFilter.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tests/game/level/RunnerTestKit.h"

using namespace engine;
using namespace runnertest;

namespace {

struct Top {
    Bounds box;
    std::string name;
};

// The world box of every drawn mesh under `holder`.
void Collect(const char* holder, std::vector<Top>& out) {
    for (MeshRenderer* r : Named(holder).GetComponentsInChildren<MeshRenderer>()) {
        if (!r->Enabled()) continue;
        const MeshFilter* filter = r->GetGameObject().GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        const Bounds local = filter->sharedMesh->GetBounds();
        const Matrix4x4 m = r->GetTransform().LocalToWorldMatrix();
        Bounds world(m.MultiplyPoint3x4(local.Min()), Vector3::Zero());
        for (int c = 0; c < 8; ++c)
            world.Encapsulate(m.MultiplyPoint3x4({(c & 1) ? local.Max().x : local.Min().x,
                                                  (c & 2) ? local.Max().y : local.Min().y,
                                                  (c & 4) ? local.Max().z : local.Min().z}));
        out.push_back({world, r->GetGameObject().Name()});
    }
}

bool Overlap(const Bounds& a, const Bounds& b) {
    constexpr float kEdge = 0.01f; // tiles that only touch along an edge
    return a.Min().x + kEdge < b.Max().x && b.Min().x + kEdge < a.Max().x && a.Min().z + kEdge < b.Max().z &&
           b.Min().z + kEdge < a.Max().z;
}

} // namespace

TEST(FinishDepthStep, TheNearPlaneLeavesA16BitDepthBufferFineEnoughSteps) {
    const content::CameraFramings framings = content::RunnerFramings();
    // The depth step along a view ray at distance d is about d * d / (near * 65536); seen from
    // the camera's height h a flat surface there is crossed at sin = h / d.
    const float d = framings.fogEnd, h = framings.game.localPosition.y;
    const float step = d * d / (framings.nearClip * 65536.0f) * (h / d);
    EXPECT_LT(step, 0.08f) << "vertical separation a flat surface needs at the fog's end";
}

class FinishDepth : public gametest::GameFixture {};

TEST_F(FinishDepth, SurfacesOverOneAnotherStandAtLeastADepthStepApart) {
    // Water on the road, then the finish and its ten sections.
    LoadRunner({gametest::LevelFromRows({"..W...F", "..W....", "..W....", "..W...."})});
    Frames(2);
    EXPECT_EQ(Camera::Main()->nearClipPlane, content::RunnerFramings().nearClip);
    std::vector<Top> tops;
    for (const char* holder : {"RoadBlocksHolder", "WaterBlocksHolder", "FinishHolder",
                               "FinishMultipliersHolder", "FinishBlankHolders"})
        Collect(holder, tops);
    ASSERT_GT(tops.size(), 500u);
    // A filled water block shows its cube over the water.
    for (GameObject* water : Lent("WaterBlocksHolder"))
        if (auto* r = water->GetComponent<MeshRenderer>()) r->SetEnabled(true);
    Collect("WaterBlocksHolder", tops);
    int close = 0;
    std::string first;
    for (std::size_t i = 0; i < tops.size(); ++i)
        for (std::size_t j = i + 1; j < tops.size(); ++j) {
            const Top& a = tops[i];
            const Top& b = tops[j];
            if (!Overlap(a.box, b.box)) continue;
            const float apart = std::fabs(a.box.Max().y - b.box.Max().y);
            if (apart < 1e-4f && a.name == b.name) continue; // the same tile twice: the same picture
            if (apart < 0.08f) {
                if (close++ == 0)
                    first = a.name + " and " + b.name + ", " + std::to_string(apart) + " apart at z " +
                            std::to_string(a.box.center.z);
            }
        }
    EXPECT_EQ(close, 0) << "first: " << first;
}
