/*
 * Moves the object sideways by the drag value each frame until the run has failed, and keeps it
 * within limits that depend on nearby separators. UpdatePosition works out the wanted x, picks the
 * allowed range from the separators whose window covers the runner's z, then clamps. The
 * separators come from a small index that parses each key once on entry and is searched linearly.
 */
#include "game/level/Hole.h"

#include <charconv>

#include "framework/Events.h"
#include "game/flow/GameManager.h"
#include "game/level/InputManager.h"
#include "game/level/LevelTiles.h"
#include "platform/core/FloatText.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using Torvane::Events;

namespace Gulfway {
namespace {
bool ParseFloat(std::string_view text, float& out) {
    const auto [ptr, ec] = engine::ParseFloat(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}
} // namespace

// For "1.5+40+29" the plus signs are at 3 and 6, giving sx 1.5 and length 29. The middle number
// must parse but is not kept; the stored z is the argument.
bool SeparatorIndex::Add(std::string key, float z) {
    if (Contains(key)) return false;
    const std::size_t a = key.find('+');
    const std::size_t b = a == std::string::npos ? a : key.find('+', a + 1);
    if (b == std::string::npos) return false;
    Entry e{std::move(key), z, 0, 0};
    // Views the entry's own string, as key has been moved from; it must not be used after the
    // entry moves into the list.
    const std::string_view k = e.key;
    float pz = 0;
    if (!ParseFloat(k.substr(0, a), e.sx) || !ParseFloat(k.substr(a + 1, b - a - 1), pz) ||
        !ParseFloat(k.substr(b + 1), e.length))
        return false;
    _entries.push_back(std::move(e));
    return true;
}

bool SeparatorIndex::Contains(std::string_view key) const {
    return Find(key) != nullptr;
}

// The pointer leads into the list, so it holds only until the next Add or Clear.
const float* SeparatorIndex::Find(std::string_view key) const {
    for (const Entry& e : _entries)
        if (e.key == key) return &e.z;
    return nullptr;
}

void Hole::Awake() {
    Events::GamePreReset += {this, &Hole::OnGamePreReset};
}

void Hole::OnDestroy() {
    Events::GamePreReset -= {this, &Hole::OnGamePreReset};
}

void Hole::Update() {
    if (!GameManager::IsGameFailed()) UpdatePosition();
}

void Hole::OnGamePreReset() {
    SetLocalPosition(engine::Vector3::Zero());
}

void Hole::UpdatePosition() {
    engine::Transform& t = GetTransform();
    const engine::Vector3 local = t.LocalPosition();
    // A drag value of 0.1 over a 0.02 s frame moves 0.1 * 125 * 0.02 = 0.25 units.
    const float candidate = local.x + InputManager::horizontal * 125.0f * engine::Time::DeltaTime();
    bool restricted = false;
    const engine::Transform* runner = t.Parent();
    const float Z = runner ? runner->LocalPosition().z : local.z;
    for (const SeparatorIndex::Entry& e : zIndex.Entries()) {
        const float window = LevelTiles::SeparatorWindow(
            e.length == 17.0f ? LevelTiles::TileKind::SmallSeparator : LevelTiles::TileKind::Separator);
        if (!(e.z - window < Z && Z < e.z + window)) continue;
        restricted = true;
        const float X = t.Position().x;
        // Which side of the separator the runner is on decides the lanes it may use.
        if (e.sx == -1.5f) {
            if (X < e.sx)
                center.x = -3, extent.x = 0;
            else if (X > e.sx)
                center.x = 3, extent.x = 3;
        } else if (e.sx == 1.5f) {
            if (X < e.sx)
                center.x = -1.5f, extent.x = 1.5f;
            else if (X > e.sx)
                center.x = 4.5f, extent.x = 1.5f;
        } else if (e.sx == 4.5f) {
            if (X < e.sx)
                center.x = 0, extent.x = 3;
            else if (X > e.sx)
                center.x = 6, extent.x = 0;
        }
    }
    // Away from separators the whole road is open, x from -3 to 6.
    if (!restricted) {
        center = engine::Vector2(1.5f, 0);
        extent = engine::Vector2(4.5f, 0);
    }
    float x = candidate;
    if (x > center.x + extent.x)
        x = center.x + extent.x;
    else if (x < center.x - extent.x)
        x = center.x - extent.x;
    t.SetLocalPosition(engine::Vector3(x, local.y, local.z));
}

} // namespace Gulfway
