/*
 * Handles what the runner's trigger touches, by layer: cubes raise the tower, coins are banked at
 * once, and finish blocks each use up a cube until the run ends. The tower is moved as a whole
 * through its root, and its height in cubes is read from the enabled renderers. EnterFinishBlock
 * keeps the latest multiplier in whichMultiplier, which FinishLevel turns into the pay-out. Cube
 * sounds are only queued on pickup and are played later by LateUpdate.
 */
#include "game/stack/CubeEnabler.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "framework/Events.h"
#include "game/audio/SoundManager.h"
#include "game/common/Layers.h"
#include "game/common/Names.h"
#include "game/common/ObjectManager.h"
#include "game/common/Runner.h"
#include "game/common/UI.h"
#include "game/flow/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "game/stack/TowerEffects.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Reads the leading digits and stops at the first other character, so "12X" gives 12. A null text,
// one that starts with no number, or a number too large for an int gives 0.
int IntegerOf(const engine::TextBase* text) {
    if (!text) return 0;
    const std::string& s = text->GetText();
    int value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

void Pulse(Transform& t) {
    engine::Ref<Transform> target(t);
    engine::Tweens::Scale(t, 1.65f, 0.25f).OnComplete([target] {
        if (Transform* tr = target.Get()) engine::Tweens::Scale(*tr, 1.0f, 0.3f);
    });
}

// Grows a ring flat and fades it out again; a new pickup restarts it from nothing.
void PulseRing(Transform& ring, float growDelay) {
    // Killing the old tweens first keeps an earlier pickup's shrink from fighting the new growth.
    // One ring takes 0.05 s to grow, waits 0.15 s and shrinks in 0.35 s.
    engine::Tweens::KillTarget(ring);
    ring.SetLocalScale(Vector3::Zero());
    engine::Ref<Transform> target(ring);
    engine::Tweens::Scale(ring, Vector3(1.5f, 0.25f, 1.5f), 0.05f).SetDelay(growDelay).OnComplete([target] {
        if (Transform* r = target.Get()) engine::Tweens::Scale(*r, Vector3::Zero(), 0.35f).SetDelay(0.15f);
    });
}

// Null when there is no ObjectManager or its stacks are unset; the callers then treat the tower as
// empty or leave it unmoved.
Transform* TowerRoot() {
    ObjectManager* om = ObjectManager::instance.Get();
    return om ? om->stacks.Get() : nullptr;
}

void MoveTowerBy(float dy) {
    if (Transform* stacks = TowerRoot()) {
        Vector3 p = stacks->LocalPosition();
        p.y += dy;
        stacks->SetLocalPosition(p);
    }
}

} // namespace

// Looks at the root's direct children only; a child without a mesh renderer, or with a disabled
// one, does not count.
int CubeEnabler::VisibleTowerCubes() {
    Transform* stacks = TowerRoot();
    if (!stacks) return 0;
    int visible = 0;
    for (std::size_t i = 0; i < stacks->ChildCount(); ++i)
        if (auto* r = stacks->GetChild(i).GetGameObject().GetComponent<engine::MeshRenderer>();
            r && r->Enabled())
            ++visible;
    return visible;
}

void CubeEnabler::OnTriggerEnter(engine::Collider& other) {
    GameObject& go = other.GetGameObject();
    switch (go.Layer()) {
    case layers::Cube:
        CollectCube(go);
        break;
    case layers::Coin:
        CollectCoin(go);
        break;
    case layers::FinishBlock:
        EnterFinishBlock(go);
        break;
    default:
        break;
    }
}

void CubeEnabler::CollectCube(GameObject& cube) {
    // Adds to the queue that LateUpdate empties, so several cubes taken together do not sound at
    // once.
    ++totalSound;
    MoveTowerBy(runner::TowerCubeStep);
    TowerEffects::FloatText(pools::FloatingPlusOneHolder, "", TowerEffects::PlusOneMoveSeconds,
                            TowerEffects::PlusOneFadeSeconds);
    if (GameObject* effects = GameObject::Find(names::Effects);
        effects && effects->GetTransform().ChildCount() >= 2) {
        PulseRing(effects->GetTransform().GetChild(0), 0.0f);
        PulseRing(effects->GetTransform().GetChild(1), 0.1f);
    }
    engine::ObjectPool::Return(cube);
}

void CubeEnabler::CollectCoin(GameObject& coin) {
    engine::ObjectPool::Return(coin);
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayCoinSound();
    Gulfway::CoinManager::ChangeCoinsCount(1);
    engine::ObjectPool::Get(pools::CoinEffects, GetTransform().Position());
    if (UI* ui = UI::In(); ui && ui->txtCoinAmount) {
        engine::RichText& coins = *ui->txtCoinAmount;
        // The label is counted up from its own text, not from the stored balance. FinishLevel
        // later reads it back as the coins already banked.
        coins.SetText(std::to_string(IntegerOf(&coins) + 1));
        Pulse(coins.GetTransform());
    }
}

void CubeEnabler::ConsumeCube(GameObject& block) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayHoleSound();
    MoveTowerBy(-runner::TowerCubeStep);
    if (auto* r = block.GetComponent<engine::MeshRenderer>()) r->SetEnabled(true);
    // The tower's lowest cube seems to drop into the block.
    Transform& t = block.GetTransform();
    // The resting position is saved before the lift, so the block starts one unit up and glides
    // back to exactly its own height.
    const Vector3 p = t.Position();
    t.SetPosition(p + Vector3(0, 1, 0));
    engine::Tweens::MoveY(t, p.y, 0.25f);
}

void CubeEnabler::EnterFinishBlock(GameObject& block) {
    // Blocks touched after the run is won or lost must not spend cubes or pay out again.
    if (GameManager::isGameFailed || GameManager::isGameSucceed) return;
    const bool water = block.CompareTag(names::WaterBlockTag);
    if (!water) ++finishBlocksEntered;
    // The final block ends the level at 10 straight away, without spending a cube or reading a
    // section name.
    if (block.CompareTag(names::FinalFinishTag)) {
        whichMultiplier = 10;
        FinishLevel();
        return;
    }
    // Counted before a cube is spent, so 1 here means that this block takes the last one.
    const int visible = VisibleTowerCubes();
    if (water) {
        if (visible >= 1) {
            ConsumeCube(block);
            return;
        }
        TowerEffects::SetStickManBool(animator::IsRunning, false);
        TowerEffects::SetStickManBool(animator::IsLost, true);
        if (Player* player = TowerEffects::FindPlayer()) player->GameOver(BreakCause::Water);
        if (Transform* stacks = TowerRoot())
            engine::Tweens::MoveY(*stacks, stacks->Position().y - 5.0f, 0.75f);
        return;
    }
    if (visible >= 1) {
        ConsumeCube(block);
        const Transform* section = &block.GetTransform();
        // The section is the block's fourth ancestor; the climb stops early with null when the
        // hierarchy is shallower, which gives an empty name.
        for (int up = 0; up < 4 && section; ++up)
            section = section->Parent();
        // A view, not a copy: section names are longer than a string keeps inline.
        const std::string_view name =
            section ? std::string_view(section->GetGameObject().Name()) : std::string_view();
        int multiplier = 0;
        // The number starts after the 16 characters of "FinishMultiplier", so "FinishMultiplier4"
        // gives 4. The length test keeps the offset inside the name, and a failed parse leaves the
        // earlier multiplier standing.
        if (name.size() > 16 &&
            std::from_chars(name.data() + 16, name.data() + name.size(), multiplier).ec == std::errc())
            whichMultiplier = multiplier;
        else
            engine::Debug::LogError("finish block \"" + block.Name() +
                                    "\" is not inside a FinishMultiplierN section (\"" + std::string(name) +
                                    "\"); the multiplier stays " + std::to_string(whichMultiplier));
        // With two or more cubes the run goes on to the next block. With one, the level ends here
        // on this block's multiplier; with none, it ends on the one set before.
        if (visible >= 2) return;
    }
    FinishLevel();
}

void CubeEnabler::FinishLevel() {
    // Zero means that no block has set a multiplier, so hits are paid once instead of being wiped
    // out.
    if (whichMultiplier == 0) whichMultiplier = 1;
    const int n = whichMultiplier;
    // The pay-out is written before the level's end is announced, so everything that answers
    // LevelFinished (the win's analytics report among them) reads this run's total.
    if (UI* ui = UI::In()) {
        if (ui->successMultiplierText) ui->successMultiplierText->SetText(std::to_string(n) + "X");
        const int coins = IntegerOf(ui->txtCoinAmount.Get());
        const int hits = IntegerOf(ui->txtScore.Get());
        const int total = coins + hits * n;
        if (ui->txtTotalScore) ui->txtTotalScore->SetText(std::to_string(total));
        // What was multiplied by what: a panel reading "4X" over "0" explains itself.
        if (ui->successPayoutText)
            ui->successPayoutText->SetText(std::to_string(hits) + (hits == 1 ? " HIT x " : " HITS x ") +
                                           std::to_string(n) + "X = " + std::to_string(hits * n) + " COINS");
        // Picked-up coins were credited one by one, so only the rest is added. With 12 coins, 7
        // hits and a multiplier of 3, the total is 33 and 21 is paid here.
        Gulfway::CoinManager::ChangeCoinsCount(total - coins);
    }
    Torvane::Events::LevelFinished.Call();
    // The section's name is longer than a string keeps inline: built on the stack.
    char sectionName[32];
    const int length =
        std::snprintf(sectionName, sizeof sectionName, "%s%d", names::FinishMultiplierPrefix, n);
    // A negative snprintf result becomes length 0 instead of a huge unsigned size.
    const std::string_view wanted(sectionName, static_cast<std::size_t>(std::max(length, 0)));
    if (GameObject* section = GameObject::Find(wanted)) {
        Transform& t = section->GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i)
            if (GameObject& child = t.GetChild(i).GetGameObject(); child.Name() == names::Confetti)
                child.SetActive(true);
    }
    TowerEffects::SetStickManBool(animator::IsRunning, false);
    TowerEffects::SetStickManBool(animator::IsWon, true);
}

void CubeEnabler::LateUpdate() {
    if (totalSound <= 0) return;
    // The frame counter moves only while sounds are queued, and every second step plays one. Three
    // cubes taken together are thus heard two frames apart.
    if (++c % 2 != 0) return;
    --totalSound;
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayCubeSound();
}
