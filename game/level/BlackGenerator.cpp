/*
 * Turns an image file into child blocks, one call of SpawnTileAt per pixel. Generate goes through
 * Clear first, because blocks have to be placed and parented while the local scale is 1; the 0.4
 * set at the end then shrinks their sizes and their distances from the generator together.
 */
#include "game/level/BlackGenerator.h"

#include "game/common/Limits.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/storage/PngDecoder.h"

using engine::Vector3;

std::string BlackGenerator::SourcePath() {
    return engine::Application::DataPath() + ImagePath;
}

void BlackGenerator::Clear() {
    engine::Transform& t = GetTransform();
    t.SetLocalScale(Vector3::One());
    // Detaching a child before destroying it makes the count drop on every turn, so the loop ends
    // and index 0 is the next child.
    while (t.ChildCount() > 0) {
        engine::GameObject& child = t.GetChild(0).GetGameObject();
        child.GetTransform().SetParent(nullptr);
        engine::DestroyImmediate(child);
    }
}

void BlackGenerator::Generate() {
    // Clearing comes before the checks, so a Generate that fails leaves the object empty and at
    // scale 1, not 0.4.
    Clear();
    const std::string path = SourcePath();
    if (!blackStatic) {
        engine::Debug::LogError("BlackGenerator \"" + Name() +
                                "\": no blackStatic template; nothing placed from " + path);
        return;
    }
    auto image = engine::PngDecoder::LoadData(
        path,
        {.maxWidth = limits::DecorSide, .maxHeight = limits::DecorSide, .maxPixels = limits::DecorPixels},
        limits::DecorFileBytes);
    if (!image) {
        engine::Debug::LogError("BlackGenerator \"" + Name() + "\": cannot read " + path + " (" +
                                image.Error() + "); nothing placed");
        return;
    }
    const engine::Texture& texture = *image.Value();
    const int width = texture.Width(), height = texture.Height();
    const std::vector<engine::Color32>& pixels = texture.GetPixels32();
    const int half = height / 2; // whole rows: an even height sits half a row off centre
    const auto w = static_cast<float>(half);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            SpawnTileAt(pixels[static_cast<std::size_t>(x) +
                               static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                        x, y, w);
    GetTransform().SetLocalScale(Vector3(0.4f, 0.4f, 0.4f));
}

void BlackGenerator::SpawnTileAt(engine::Color32 c, int x, int y, float w) {
    // An alpha of 1 is enough for a block, and the colour itself is not looked at.
    if (c.a == 0 || !blackStatic) return;
    engine::Transform& self = GetTransform();
    // With an image 5 rows high w is 2, so y 0 to 4 land at x -2 to 2; with the generator at z 10,
    // column 3 lands at z 13.
    const Vector3 at(static_cast<float>(y) - w, 0.5f, self.Position().z + static_cast<float>(x));
    engine::GameObject& block = blackStatic->Instantiate(at, engine::Quaternion::Identity());
    block.SetName(BlockName);
    block.GetTransform().SetLocalScale(Vector3(1.1f, 1.1f, 1.1f));
    block.GetTransform().SetParent(&self);
}
