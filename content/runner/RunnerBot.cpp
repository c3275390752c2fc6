#include "content/runner/RunnerBot.h"

#include <cmath>

#include "game/common/Layers.h"
#include "game/common/Names.h"
#include "game/common/ObjectManager.h"
#include "game/common/Runner.h"
#include "game/common/UI.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "game/level/Touchpad.h"
#include "platform/core/FloatText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace content::runner {
namespace {

constexpr float kLookAhead = 36.0f; // world units ahead the bot reads the road
constexpr float kBlocked = -1000.0f;

int LaneOf(float x) {
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(::runner::LaneX[static_cast<std::size_t>(i)] - x) <
            std::fabs(::runner::LaneX[static_cast<std::size_t>(best)] - x))
            best = i;
    return best;
}

int TowerCubes() {
    ObjectManager* om = ObjectManager::instance.Get();
    return om && om->stacks ? ::runner::TowerCubesAt(om->stacks->LocalPosition().y) : 0;
}

// The hit points a wall shows on its label (its root's first child), or a high guess.
int WallHitPoints(const engine::Transform& collider) {
    const engine::Transform* root = collider.Parent();
    if (!root || root->ChildCount() == 0) return 99;
    const auto* label = root->GetChild(0).GetGameObject().GetComponentInChildren<engine::TextBase>(true);
    if (!label) return 99;
    const std::string& text = label->GetText();
    double hp = 99;
    engine::ParseFloat(text.data(), text.data() + text.size(), hp);
    return static_cast<int>(std::ceil(hp));
}

struct Lane {
    float value = 0;        // what lies ahead, weighed by nearness
    bool nearBlock = false; // a wall or an obstacle right beside the runner
};

struct Road {
    std::array<Lane, 4> lanes{};
    int tower = 0;
    float runnerZ = 0;
};

void Look(const engine::Transform& t, Road& road) {
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        const engine::Transform& child = t.GetChild(i);
        const engine::GameObject& go = child.GetGameObject();
        if (!go.ActiveInHierarchy()) continue;
        const int layer = go.Layer();
        if (layer == layers::Cube || layer == layers::Coin || layer == layers::Wall ||
            layer == layers::Obstacle || layer == layers::EnemyPart) {
            const engine::Vector3 p = child.Position();
            const float ahead = p.z - road.runnerZ;
            if (ahead > -2.5f && ahead < kLookAhead) {
                Lane& lane = road.lanes[static_cast<std::size_t>(LaneOf(p.x))];
                const float near = 1.0f - std::max(0.0f, ahead) / (kLookAhead * 1.5f);
                const bool beside = ahead < 4.5f;
                switch (layer) {
                case layers::Cube:
                    lane.value += 3.0f * near;
                    break;
                case layers::Coin:
                    lane.value += 1.0f * near;
                    break;
                case layers::Wall: {
                    // A wall the gun can shoot down costs a cube a shot (two hit points each);
                    // one it cannot afford ends the run.
                    const int shots = (WallHitPoints(child) + 1) / 2;
                    const bool affordable = road.tower >= shots + 2 && ahead > 8.0f;
                    lane.value += affordable ? -2.5f * static_cast<float>(shots) * near : kBlocked;
                    lane.nearBlock = lane.nearBlock || beside;
                    break;
                }
                default: // an obstacle strips up to three cubes, and ends the run on an empty tower
                    lane.value += (road.tower <= 1 ? kBlocked : -12.0f) * near;
                    lane.nearBlock = lane.nearBlock || beside;
                    break;
                }
            }
        }
        Look(child, road);
    }
}

} // namespace

float RunnerBot::ChooseLane(float runnerZ, float x) const {
    Road road;
    road.tower = TowerCubes();
    road.runnerZ = runnerZ;
    if (UI* ui = UI::In(); ui && ui->poolTransform) Look(*ui->poolTransform, road);
    if (engine::GameObject* loader = _loader.Get()) Look(loader->GetTransform(), road);
    const int here = LaneOf(x);
    int best = here;
    float bestScore = -1e9f;
    for (int lane = 0; lane < 4; ++lane) {
        bool crossable = true; // never sweep through a lane that is blocked right beside us
        for (int l = std::min(here, lane); l <= std::max(here, lane); ++l)
            if (l != here && road.lanes[static_cast<std::size_t>(l)].nearBlock) crossable = false;
        if (!crossable) continue;
        const float score = road.lanes[static_cast<std::size_t>(lane)].value -
                            0.3f * static_cast<float>(std::abs(lane - here));
        if (score > bestScore + 0.05f) {
            bestScore = score;
            best = lane;
        }
    }
    return ::runner::LaneX[static_cast<std::size_t>(best)];
}

void RunnerBot::Steer() {
    engine::GameObject* hole = _hole.Get();
    Player* player = Player::GetInstance();
    if (!hole || !player) return;
    const float x = hole->GetTransform().Position().x;
    const float target = ChooseLane(player->GetTransform().Position().z, x);
    const float dx = target - x;
    if (std::fabs(dx) < 0.05f) return;
    DragBy(std::fabs(dx) > 3.0f ? std::copysign(3.0f, dx) : dx); // at most a lane a drag
}

} // namespace content::runner
