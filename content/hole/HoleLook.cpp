/*
 * Creates the meshes and materials of the hole scene in one go and hands them out as a shared
 * read-only look. Whoever holds the pointer keeps them alive, so a template can go on drawing
 * after the scene that made it is gone.
 */
#include "content/hole/HoleLook.h"

#include <cstdint>

#include "content/common/Parts.h"
#include "content/hole/HoleShaders.h"

namespace content::hole {
namespace {

using engine::Color;
using engine::ShaderId;
using engine::ShaderKind;

// Takes the colour as 0xRRGGBB; each cast keeps only the low byte after the shift. 0xFF5A5F
// becomes 255, 90, 95, with alpha fixed at 255.
engine::MaterialPtr Mat(ShaderId kind, unsigned rgb, const char* name) {
    auto m = std::make_shared<engine::Material>(kind, Color::FromBytes(static_cast<std::uint8_t>(rgb >> 16),
                                                                       static_cast<std::uint8_t>(rgb >> 8),
                                                                       static_cast<std::uint8_t>(rgb), 255));
    m->name = name;
    return m;
}

} // namespace

std::shared_ptr<const HoleLook> MakeLook() {
    auto look = std::make_shared<HoleLook>();
    look->cube = engine::Mesh::CreateBox(engine::Vector3(CubeSize, CubeSize, CubeSize));
    look->crate = engine::Mesh::CreateBox(engine::Vector3(CrateSize, CrateSize, CrateSize));
    look->coin = engine::Mesh::CreateCylinder(0.32f, 0.12f, 18);
    look->box = engine::Mesh::CreateBox();
    look->cylinder = engine::Mesh::CreateCylinder(0.5f, 1.0f, 40);
    look->ring = MakeRingMesh(0.86f, 40);
    // Each colour gets a material of its own, though all five share the name "Cube", so the name
    // does not tell them apart.
    for (const unsigned rgb : {0xFF5A5Fu, 0x3DA5FFu, 0xFFC23Du, 0x3DDC97u, 0xB07CFFu})
        look->cubeColours.push_back(Mat(ShaderKind::Lit, rgb, "Cube"));
    look->black = Mat(ShaderKind::Lit, 0x2A2D36, "Black");
    look->gold = Mat(ShaderKind::Lit, 0xFFD23F, "Coin");
    look->crate_ = Mat(ShaderKind::Lit, 0xC98A4B, "Crate");
    look->sparkle = Mat(ShaderKind::Particle, 0xFFE27A, "Sparkle");
    // The three materials made with this shader are the ones HoleLook::GroundMaterials lists; a
    // new ground surface has to be added in both places.
    const ShaderId ground = GroundShader();
    look->road = Mat(ground, 0xD9DEE8, "Road");
    look->roadStripe = Mat(ground, 0xFFFFFF, "RoadStripe");
    look->grass = Mat(ground, 0x8FCC9E, "Grass");
    look->holeInside = Mat(HoleInsideShader(), 0x3A1E6B, "HoleInside");
    look->holeRim = Mat(ShaderKind::Lit, 0x7A5CFF, "HoleRim");
    look->finishLight = Mat(ShaderKind::Lit, 0xFFFFFF, "FinishLight");
    look->finishDark = Mat(ShaderKind::Lit, 0x22252E, "FinishDark");
    look->post = Mat(ShaderKind::Lit, 0xFF8A3D, "FinishPost");
    return look;
}

} // namespace content::hole
