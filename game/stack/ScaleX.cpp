/*
 * Start sets the x scale to minSize before creating the endless yoyo tween, so the pulse begins
 * there; OnDisable kills that tween.
 */
#include "game/stack/ScaleX.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

void ScaleX::Start() {
    engine::Transform& t = GetTransform();
    engine::Vector3 s = t.LocalScale();
    s.x = minSize;
    t.SetLocalScale(s);
    engine::Tweens::ScaleX(t, maxSize, speed).SetDelay(delay).SetLoops(-1, engine::LoopType::Yoyo);
}

void ScaleX::OnDisable() {
    engine::Tweens::KillTarget(GetTransform(), true);
}
