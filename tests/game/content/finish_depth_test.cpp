// The finish as a depth buffer sees it: wherever two surfaces of the road, the finish gate,
// its multiplier sections and the water lie one over the other, their tops stand far enough
// apart that a 16-bit depth buffer keeps them apart up to where the fog ends, with the
// runner's near plane (else the nearer flickers through the farther from frame to frame).
// And two consecutive frames of the walk over the sections, drawn with such a buffer, look as
// they do with exact depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/common/CameraRig.h"
#include "game/common/Names.h"
#include "game/flow/GameManager.h"
#include "game/level/LevelTiles.h"
#include "platform/core/MeshFilter.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareBackend.h"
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

// The frame the scene shows now, drawn with exact depth and with a 16-bit depth buffer.
struct Picture {
    std::shared_ptr<Texture> exact, fixed16;
};

Picture Take(RenderSystem& render, SoftwareBackend& backend) {
    Picture p;
    backend.SetDepthBuffer(SoftwareBackend::DepthBuffer::Float);
    render.RenderTo(backend, backend.Width(), backend.Height());
    p.exact = backend.TakePixels();
    backend.SetDepthBuffer(SoftwareBackend::DepthBuffer::Fixed16);
    render.RenderTo(backend, backend.Width(), backend.Height());
    p.fixed16 = backend.TakePixels();
    return p;
}

// Pixels of another colour in `b` than in `a`, and how many of them lie inside a 3 x 3 block
// of such pixels: an area, where lines along edges are at most two pixels wide.
struct Difference {
    int pixels = 0, inAreas = 0;
    std::string firstArea;
};

Difference Compare(const Texture& a, const Texture& b) {
    const std::size_t w = static_cast<std::size_t>(a.Width()), h = static_cast<std::size_t>(a.Height());
    const std::vector<Color32>& pa = a.GetPixels32();
    const std::vector<Color32>& pb = b.GetPixels32();
    std::vector<char> differs(w * h);
    Difference d;
    for (std::size_t i = 0; i < differs.size(); ++i) {
        const bool other = pa[i].r != pb[i].r || pa[i].g != pb[i].g || pa[i].b != pb[i].b;
        differs[i] = other;
        d.pixels += other;
    }
    for (std::size_t y = 1; y + 1 < h; ++y)
        for (std::size_t x = 1; x + 1 < w; ++x) {
            bool all = true;
            for (std::size_t k = 0; k < 9 && all; ++k)
                all = differs[(y + k / 3 - 1) * w + x + k % 3 - 1] != 0;
            if (all && d.inAreas++ == 0) d.firstArea = std::to_string(x) + ", " + std::to_string(y);
        }
    return d;
}

struct Region {
    int x0, y0, x1, y1;
};

// The share of the region's pixels in one of `colours`, lit or in shade (a colour nearly a
// multiple of it).
float ShareOf(const Texture& image, const std::vector<Color>& colours, Region r) {
    int in = 0, all = 0;
    for (int y = std::max(0, r.y0); y < std::min(image.Height(), r.y1); ++y)
        for (int x = std::max(0, r.x0); x < std::min(image.Width(), r.x1); ++x) {
            ++all;
            const Color32 c = image.GetPixel(x, y);
            const Vector3 p(c.r, c.g, c.b);
            if (p.Magnitude() < 30) continue; // too dark to tell
            for (const Color& k : colours) {
                const Vector3 q(k.r, k.g, k.b);
                if (Vector3::Dot(p, q) > 0.995f * p.Magnitude() * q.Magnitude()) {
                    ++in;
                    break;
                }
            }
        }
    return all ? static_cast<float>(in) / static_cast<float>(all) : 0.0f;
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

TEST_F(FinishDepth, TwoFramesOfTheWalkOverTheSectionsDrawTheSameWithA16BitDepthBuffer) {
    // 20 cubes in the runner's lane carry it a few sections into the finish.
    constexpr int kFinishColumn = 26;
    const std::string lane = "...cccccccccccccccccccc...F";
    const std::string empty(lane.size(), '.');
    LoadRunner({gametest::LevelFromRows({empty, lane, empty, empty})});
    Frames(3);
    Tap();
    Frames(1);
    const float sections = LevelTiles::FinishMultiplierOffset + kFinishColumn * runner::ColumnLength;
    constexpr float kSection = LevelTiles::FinishMultiplierLength;
    ASSERT_GT(driver.RunUntil([&] { return PlayerT().Position().z > sections + 1.5f * kSection; }, 60 * 30),
              0)
        << "the runner never reached the second section";
    std::vector<Color> colours;
    for (const MaterialPtr& m : Loader().finishMaterials)
        colours.push_back(m->GetColor());
    ASSERT_EQ(colours.size(), 4u);
    // The floors of the section the runner is on and the three ahead, on the screen: over the
    // four lanes, their tops 0.21 up.
    const int on = static_cast<int>((PlayerT().Position().z - sections) / kSection);
    const float left = runner::LaneX.front() - 1.45f, right = runner::LaneX.back() + 1.45f;
    const auto region = [&] {
        Vector2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
        for (int c = 0; c < 4; ++c) {
            const float z = sections + kSection * static_cast<float>(on + ((c & 2) ? 4 : 0));
            const Vector3 s = Camera::Main()->WorldToScreenPoint({(c & 1) ? right : left, 0.21f, z});
            lo = Vector2::Min(lo, {s.x, s.y});
            hi = Vector2::Max(hi, {s.x, s.y});
        }
        return Region{static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x),
                      static_cast<int>(hi.y)};
    };

    SoftwareBackend backend(Screen::Width(), Screen::Height());
    float shares[2] = {};
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " at z " + std::to_string(PlayerT().Position().z));
        ASSERT_TRUE(GameManager::IsRunning()) << "the walk over the sections ended";
        const Picture picture = Take(services->render, backend);
        // Where two faces meet along an edge (the road blocks' joints, a seam on its block) the
        // pixels on the edge see both at one depth, and 16 bits may settle the tie the other way:
        // lines a pixel or two wide, about a thousand pixels in all. Surfaces fighting over an
        // area differ in blocks, tens of thousands of pixels.
        const Difference d = Compare(*picture.exact, *picture.fixed16);
        EXPECT_EQ(d.inAreas, 0) << "areas drawn otherwise with 16-bit depth, the first at " << d.firstArea
                                << " (from the bottom left)";
        EXPECT_LT(d.pixels, backend.Width() * backend.Height() / 200)
            << "pixels drawn otherwise with 16-bit depth";
        const Region sectionsSeen = region();
        const float exact = ShareOf(*picture.exact, colours, sectionsSeen);
        shares[frame] = ShareOf(*picture.fixed16, colours, sectionsSeen);
        EXPECT_GT(exact, 0.15f) << "the sections' colours in their region of the picture";
        EXPECT_NEAR(shares[frame], exact, 0.01f) << "the sections' colours with 16-bit depth";
        Frames(1);
    }
    EXPECT_NEAR(shares[0], shares[1], 0.01f) << "the sections' colours from one frame to the next";
}
