#include "content/hole/HoleBot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/PoolsManager.h"
#include "game/common/Names.h"
#include "game/level/Touchpad.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "template/obstacles/GameLayers.h"
#include "template/obstacles/NonPoolableObstacle.h"
#include "template/obstacles/Obstacle.h"

namespace content::hole {
namespace {

constexpr float kLookAhead = 14.0f;          // world units ahead of the hole the bot weighs
constexpr float kMinX = -3.0f, kMaxX = 6.0f; // the hole's steering range
constexpr float kReach = 1.4f;               // how far to the side a catch still counts
// How far to the side a bomb must pass: the catching volume in the quick-catch enlargement
// (at the hole's first size; what the hole has grown during the level widens it), then half a
// cube and a margin for the steering's lag.
constexpr float kMouthAtLargest = 1.875f;
constexpr float kBombMargin = 0.725f;
constexpr float kBombPenalty = 100.0f;

struct Target {
    float x, z, weight;
};

std::vector<engine::Vector3> Bombs() {
    std::vector<engine::Vector3> out;
    for (const Gulfway::Obstacle* o :
         Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::ObstacleBlack>())
        if (o->GetGameObject().Layer() != Gulfway::GameLayers::ObstacleInHole)
            out.push_back(o->GetTransform().Position());
    return out;
}

void AddPooled(std::vector<Target>& out, const std::vector<Gulfway::Obstacle*>& obstacles, float weight) {
    for (const Gulfway::Obstacle* o : obstacles) {
        const engine::GameObject& go = o->GetGameObject();
        if (go.Layer() == Gulfway::GameLayers::ObstacleInHole) continue;
        const engine::Vector3 p = o->GetTransform().Position();
        out.push_back({p.x, p.z, weight});
    }
}

template <class T>
std::vector<Gulfway::Obstacle*> Active() {
    std::vector<Gulfway::Obstacle*> out;
    for (T* e : Torvane::Pool::PoolsManager::GetActiveElements<T>())
        out.push_back(e);
    return out;
}

std::vector<Target> Targets() {
    std::vector<Target> targets;
    AddPooled(targets, Active<Gulfway::ObstacleCube>(), 1.0f);
    AddPooled(targets, Active<Gulfway::ObstacleCoin>(), 2.5f);
    for (engine::GameObject* root : engine::Runtime::Current().Roots())
        for (Gulfway::NonPoolableObstacle* crate :
             root->GetComponentsInChildren<Gulfway::NonPoolableObstacle>())
            if (crate->GetGameObject().Layer() != Gulfway::GameLayers::ObstacleInHole) {
                const engine::Vector3 p = crate->GetTransform().Position();
                targets.push_back({p.x, p.z, 1.5f});
            }
    return targets;
}

} // namespace

float HoleTargetX(float holeX, float holeZ, float holeScale) {
    const float bombClear = kMouthAtLargest * holeScale + kBombMargin;
    const std::vector<Target> targets = Targets();
    const std::vector<engine::Vector3> bombs = Bombs();
    auto score = [&](float x) {
        float sum = 0;
        for (const Target& t : targets) {
            const float ahead = t.z - holeZ;
            if (ahead < -0.5f || ahead > kLookAhead) continue;
            const float side = (t.x - x) / kReach;
            // Near things count more: there is less time left to reach them.
            sum += t.weight * std::exp(-side * side) * (1.0f - ahead / (kLookAhead * 1.5f));
        }
        // A line that passes a bomb ahead too closely, or crosses in front of one on the way
        // there, is out; the closer, the worse.
        for (const engine::Vector3& b : bombs) {
            const float ahead = b.z - holeZ;
            if (ahead < -bombClear || ahead > kLookAhead) continue;
            const float side = std::fabs(b.x - x);
            const bool crosses = (b.x - holeX) * (b.x - x) < 0;
            if (crosses)
                sum -= 2 * kBombPenalty;
            else if (side < bombClear)
                sum -= kBombPenalty * (2.0f - side / bombClear);
        }
        return sum - 0.05f * std::fabs(x - holeX); // no wandering over nothing
    };
    float best = holeX, bestScore = std::max(score(holeX), 0.0f);
    for (float x = kMinX; x <= kMaxX + 1e-3f; x += 0.25f)
        if (const float s = score(x); s > bestScore + 1e-3f) {
            bestScore = s;
            best = x;
        }
    return best;
}

void HoleBot::Steer() {
    engine::GameObject* hole = _hole.Get();
    if (!hole) return;
    const engine::Vector3 at = hole->GetTransform().Position();
    const float dx = HoleTargetX(at.x, at.z, hole->GetTransform().LocalScale().x) - at.x;
    if (std::fabs(dx) < 0.1f) return;
    DragBy(std::clamp(dx, -1.5f, 1.5f));
}

} // namespace content::hole
