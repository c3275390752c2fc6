/*
 * Handles the runner's trigger contacts once a run has started, sorting them by the layer of the
 * object touched. A stripping hit lowers the shared tower transform in ObjectManager, or loses the
 * run when the tower is too low to give up a cube, while a wall loses it whatever the height. Both
 * losses switch the stick man's animation first and then tell Player. The hitEnemy flag links one
 * stripping hit to the next: it is cleared on a hit and set again by a tween's completion.
 */
#include "game/stack/GameOverManager.h"

#include "game/audio/SoundManager.h"
#include "game/common/Layers.h"
#include "game/common/Names.h"
#include "game/common/ObjectManager.h"
#include "game/common/UI.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "game/stack/TowerEffects.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Animator.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

using engine::GameObject;
using engine::Vector3;

void GameOverManager::Start() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    hitEnemy = true;
}

// Contacts before the run starts are dropped here, so nothing below needs to test for it.
void GameOverManager::OnTriggerEnter(engine::Collider& other) {
    if (!GameManager::isGameStarted) return;
    const int layer = other.GetGameObject().Layer();
    if (layer == layers::Ignored) return;
    if (layer == layers::FinishLine) {
        engine::Debug::Log("FINISH................");
        return;
    }
    // A failed run takes no more stripping hits, so the tower is not lowered after the loss.
    if (layer == layers::Obstacle && !GameManager::isGameFailed) {
        if (hitEnemy) StrippingHit();
        return;
    }
    if (layer == layers::Wall) WallHit();
}

void GameOverManager::StrippingHit() {
    hitEnemy = false;
    // The callback may outlive this component, so it holds a Ref and checks it before setting the
    // flag.
    engine::Ref<GameOverManager> self(this);
    if (GameObject* temp = GameObject::Find(names::Temp))
        engine::Tweens::Scale(temp->GetTransform(), Vector3::Zero(), StripCooldownSeconds).OnComplete([self] {
            if (GameOverManager* m = self.Get()) m->hitEnemy = true;
        });
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayPlayerHitSound();
    GameObject& particles = engine::ObjectPool::Get(pools::CubeParticles, GetTransform().Position());
    TowerEffects::TintParticles(particles, engine::Color::FromColor32(engine::Color32(232, 255, 179, 255)));

    ObjectManager* om = ObjectManager::instance.Get();
    if (!om || !om->stacks) return;
    engine::Transform& stacks = *om->stacks;
    Vector3 local = stacks.LocalPosition();
    float lower = 0;
    const char* text = nullptr;
    // The height picks the loss, at 0.25 a cube. At -25.75 the second case applies and takes 0.5,
    // leaving -26.25; at -26.0 the third takes 0.25 and ends at -26.25 too. Starting from -26.25
    // no case matches, and the run is lost.
    if (local.y >= -25.51f) {
        lower = 0.75f, text = "-3";
    } else if (local.y >= -25.76f) {
        lower = 0.5f, text = "-2";
    } else if (local.y >= -26.01f) {
        lower = 0.25f, text = "-1";
    } else {
        TowerEffects::SetStickManBool(animator::IsRunning, false);
        TowerEffects::SetStickManBool(animator::IsLost, true);
        if (Player* player = TowerEffects::FindPlayer()) player->GameOver();
        // Leaves before the tower is moved, so a losing hit shows no floating text.
        return;
    }
    local.y -= lower;
    stacks.SetLocalPosition(local);
    TowerEffects::FloatText(pools::FloatingMinusHolder, text, TowerEffects::MinusMoveSeconds,
                            TowerEffects::MinusFadeSeconds);
}

void GameOverManager::WallHit() {
    engine::Debug::Log("GAME OVER");
    if (ObjectManager* om = ObjectManager::instance.Get(); om && om->stacks) {
        engine::Transform& stacks = *om->stacks;
        engine::Tweens::MoveZ(stacks, stacks.Position().z - 1.0f, 0.25f).SetEase(engine::Ease::InOutBounce);
    }
    TowerEffects::SetStickManBool(animator::IsRunning, false);
    TowerEffects::SetStickManBool(animator::IsLost, true);
    if (Player* player = TowerEffects::FindPlayer()) player->GameOver(BreakCause::Wall);
}
