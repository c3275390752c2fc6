/*
 * Finds shared scene objects by name, changes animators and particle colours, and runs effects
 * borrowed from pools. FloatText and BreakBurst take an object, start a tween and give the object
 * back when that tween completes, through a Ref in case it has been destroyed meanwhile.
 */
#include "game/stack/TowerEffects.h"

#include "game/audio/SoundManager.h"
#include "game/common/Names.h"
#include "game/common/UI.h"
#include "game/flow/Player.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

using engine::GameObject;

namespace TowerEffects {

Player* FindPlayer() {
    GameObject* go = GameObject::Find(names::Player);
    return go ? go->GetComponent<Player>() : nullptr;
}

void SetStickManBool(const char* name, bool value) {
    UI* ui = UI::In();
    if (!ui || !ui->stickMan) return;
    GameObject& stickMan = ui->stickMan->GetGameObject();
    // An animator on the object itself wins; its children are searched only when it has none.
    engine::Animator* animator = stickMan.GetComponent<engine::Animator>();
    if (!animator) animator = stickMan.GetComponentInChildren<engine::Animator>(true);
    if (animator) animator->SetBool(name, value);
}

void TintParticles(GameObject& particles, engine::Color color) {
    if (auto* renderer = particles.GetComponentInChildren<engine::Renderer>(true))
        if (const engine::MaterialPtr& material = renderer->GetMaterial()) material->SetColor(color);
}

void FloatText(const char* pool, const std::string& text, float moveTime, float fadeTime) {
    GameObject* down = GameObject::Find(names::PositiveDownPoint);
    GameObject* up = GameObject::Find(names::PositiveUpPoint);
    // Tested before anything is taken from the pool, so that an early return leaves no text on
    // loan.
    if (!down || !up) return;
    GameObject& floating = engine::ObjectPool::Get(pool, down->GetTransform().Position());
    engine::TextBase* label = floating.GetComponentInChildren<engine::TextBase>(true);
    if (label) {
        if (!text.empty()) label->SetText(text);
        // A label that has been used before ended its fade at alpha 0 and would be invisible on
        // its next loan.
        engine::Color c = label->GetColor();
        c.a = 1; // the fade of duration 0
        label->SetColor(c);
    }
    engine::Tweens::MoveY(floating.GetTransform(), up->GetTransform().Position().y, moveTime);
    engine::Ref<GameObject> record(floating);
    auto giveBack = [record] {
        if (GameObject* go = record.Get()) engine::ObjectPool::Return(*go);
    };
    // The fade, not the rise, ends the loan, so a fadeTime below moveTime would cut the rise
    // short: the "+1" rises for 0.4 s and goes back at 0.5 s. Without a label, a tween with an
    // empty callback keeps the same time.
    if (label)
        engine::Tweens::Fade(*label, 0, fadeTime).SetEase(engine::Ease::InSine).OnComplete(giveBack);
    else
        engine::Tweens::Float(1, 0, fadeTime, [](float) {}).SetTarget(floating).OnComplete(giveBack);
}

void BreakBurst(engine::Vector3 position, const engine::Color* tint, GameObject* tile) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayBreakSound();
    GameObject& particles = engine::ObjectPool::Get(pools::CubeParticles, position);
    // The colour is read before the tile is returned, so tint may point to one the tile owns.
    if (tint) TintParticles(particles, *tint);
    if (tile) engine::ObjectPool::Return(*tile);
    engine::Ref<GameObject> record(particles);
    // "_TEMP_" carries the delay as a scale tween, as the other timers of the stack do.
    if (GameObject* temp = GameObject::Find(names::Temp))
        engine::Tweens::Scale(temp->GetTransform(), engine::Vector3::Zero(), BreakBurstSeconds)
            .OnComplete([record] {
                if (GameObject* go = record.Get()) engine::ObjectPool::Return(*go);
            });
}

} // namespace TowerEffects
