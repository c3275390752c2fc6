#include "app/AutoplayBot.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "game/level/ObjectManager.h"
#include "game/level/Touchpad.h"
#include "game/level/UI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace stackrun {
namespace {

constexpr std::array<float, 4> kLanes = {-3.0f, 0.0f, 3.0f, 6.0f};
constexpr float kTowerStartY = -26.26f;

int Phase() {
    if (!GameManager::isGameStarted) return 0;
    if (GameManager::isGameFailed) return 2;
    if (GameManager::isGameSucceed) return 3;
    return 1;
}

int LaneOf(float x) {
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(kLanes[static_cast<std::size_t>(i)] - x) < std::fabs(kLanes[static_cast<std::size_t>(best)] - x))
            best = i;
    return best;
}

int TowerCubes() {
    ObjectManager* om = ObjectManager::instance.Get();
    if (!om || !om->stacks) return 0;
    return static_cast<int>(std::lround((om->stacks->LocalPosition().y - kTowerStartY) / 0.25f));
}

// What lies ahead in each lane, from the tiles the level lent out under the pool holders.
struct LaneView {
    float value = 0;
};

void Scan(engine::Transform& t, float runnerZ, int tower, std::array<LaneView, 4>& lanes) {
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        engine::Transform& child = t.GetChild(i);
        engine::GameObject& go = child.GetGameObject();
        if (!go.ActiveInHierarchy()) continue;
        const engine::Vector3 p = child.Position();
        const float ahead = p.z - runnerZ;
        if (ahead > 1.5f && ahead < 45.0f) {
            const float weight = 1.0f - ahead / 60.0f;
            const auto lane = static_cast<std::size_t>(LaneOf(p.x));
            switch (go.Layer()) {
            case 15: lanes[lane].value += 3.0f * weight; break; // a cube to collect
            case 21: lanes[lane].value += 1.0f * weight; break; // a coin
            case 20: lanes[lane].value -= (tower <= 3 ? 40.0f : 6.0f) * weight; break; // strips cubes
            case 25: lanes[lane].value -= 100.0f * weight; break; // ends the run
            case 16: case 17: lanes[lane].value -= 8.0f * weight; break;
            default: break;
            }
        }
        Scan(child, runnerZ, tower, lanes);
    }
}

} // namespace

void AutoplayBot::Press(engine::Vector2 at) {
    _pointer = at;
    _input.QueuePointerDown(at);
    _pressed = true;
}

void AutoplayBot::Release() {
    _input.QueuePointerUp(_pointer);
    _pressed = false;
}

void AutoplayBot::BeforeFrame(int) {
    const int phase = Phase();
    if (phase != _lastPhase) {
        _lastPhase = phase;
        _phaseSince = 0;
        if (phase != 1 && _pressed) Release();
    }
    ++_phaseSince;
    const engine::Vector2 centre(static_cast<float>(engine::Screen::Width()) / 2,
                                 static_cast<float>(engine::Screen::Height()) * 0.35f);
    if (phase == 0) {
        if (_phaseSince == startDelay) { // a tap starts the run
            Press(centre);
            Release();
        }
        return;
    }
    if (phase >= 2) {
        if (_phaseSince == continueDelay) {
            Press(centre);
            Release();
        }
        return;
    }
    if (!_pressed) Press(centre); // the finger stays down while it steers
    Steer();
}

float AutoplayBot::ChooseLane(float runnerZ, float x) const {
    std::array<LaneView, 4> lanes{};
    UI* ui = UI::In();
    if (ui && ui->poolTransform) Scan(*ui->poolTransform, runnerZ, TowerCubes(), lanes);
    if (engine::GameObject* loader = engine::GameObject::Find("_LEVEL_LOADER"))
        Scan(loader->GetTransform(), runnerZ, TowerCubes(), lanes);
    const int current = LaneOf(x);
    int best = current;
    for (int i = 0; i < 4; ++i) {
        // Far lanes cost a little: staying put is safer than crossing unseen obstacles.
        const float cost = 0.4f * static_cast<float>(std::abs(i - current));
        const float score = lanes[static_cast<std::size_t>(i)].value - cost;
        const float bestScore = lanes[static_cast<std::size_t>(best)].value -
                                0.4f * static_cast<float>(std::abs(best - current));
        if (score > bestScore + 0.05f) best = i;
    }
    return kLanes[static_cast<std::size_t>(best)];
}

void AutoplayBot::Steer() {
    engine::GameObject* hole = engine::GameObject::Find("Hole");
    Player* player = Player::GetInstance();
    if (!hole || !player) return;
    const float x = hole->GetTransform().Position().x;
    const float target = ChooseLane(player->GetTransform().Position().z, x);
    const float dx = target - x;
    if (std::fabs(dx) < 0.05f) return;
    // The touch pad turns a drag of d pixels into d * 0.0061 * sensitivity, and the hole moves
    // that times 125 per second in the next frame: drag just enough to land on the lane.
    float sensitivity = 20.0f;
    if (engine::GameObject* pad = engine::GameObject::Find("Touchpad"))
        if (auto* touchpad = pad->GetComponent<Gulfway::Touchpad>()) sensitivity = touchpad->sensitivity;
    const float dt = engine::Time::DeltaTime() > 0 ? engine::Time::DeltaTime() : 1.0f / 60;
    const float step = std::fabs(dx) > 3.0f ? std::copysign(3.0f, dx) : dx;
    float pixels = step / (125.0f * dt) / (sensitivity * 0.0061f);
    // Two equal drags in a row read as no drag: keep consecutive values apart.
    _jitter = !_jitter;
    pixels *= _jitter ? 1.0f : 0.999f;
    _pointer.x += pixels;
    _input.QueuePointerMove(_pointer);
}

} // namespace stackrun
