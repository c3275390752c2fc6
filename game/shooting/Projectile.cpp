/*
 * Moves a shot forward frame by frame and settles what its first hit does to the score, the block
 * and the shooting. Start looks for a block already around the muzzle and Update casts a ray
 * ahead; both lead to OnHitObject, where `_spent` lets a single hit through. Score and hit points
 * have no variables here: they are read from their on-screen texts and written back. A block whose
 * number falls to 0 or below goes on to BreakBlock, which must use the block before giving it back
 * to its pool.
 */
#include "game/shooting/Projectile.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/audio/SoundManager.h"
#include "game/common/FloatText.h"
#include "game/common/LevelBuilder.h"
#include "game/common/Names.h"
#include "game/common/UI.h"
#include "game/level/PlayerController.h"
#include "game/stack/TowerEffects.h"
#include "platform/core/Debug.h"
#include "platform/core/FloatText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/ProceduralBox.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The leading number of a decimal text ("10", "-1", "8"); 0 when there is none.
double LeadingNumber(const std::string& text) {
    double value = 0;
    const char* begin = text.data();
    if (!text.empty() && text[0] == '+') ++begin;
    engine::ParseFloat(begin, text.data() + text.size(), value);
    return value;
}

int IntegerOf(const std::string& text) {
    // Truncation drops the fraction towards zero: "7.9" gives 7 and "-0.5" gives 0.
    return static_cast<int>(std::trunc(LeadingNumber(text)));
}

void Pulse(engine::Transform& t) {
    // The second tween starts 0.25 s later, when the label may be gone, so the callback holds a
    // Ref and checks it rather than keeping a bare reference.
    engine::Ref<engine::Transform> target(t);
    engine::Tweens::Scale(t, 1.65f, 0.25f).OnComplete([target] {
        if (engine::Transform* tr = target.Get()) engine::Tweens::Scale(*tr, 1.0f, 0.3f);
    });
}

} // namespace

void Projectile::Awake() {
    // Scheduled when created rather than when first active: a projectile switched off by a
    // break in the frame it was fired never becomes active, and must still go away.
    engine::Ref<GameObject> self(GetGameObject());
    Invoke("DestroySelf", lifetime, [self] {
        if (GameObject* go = self.Get()) engine::Destroy(*go);
    });
}

void Projectile::Start() {
    std::vector<engine::Ref<engine::Collider>> overlaps;
    // Any block within 1 unit of the muzzle counts as hit at once, and the first overlap found
    // takes the hit.
    engine::Physics::OverlapSphere(GetTransform().Position(), 1.0f, overlaps, collisionMask);
    if (!overlaps.empty() && overlaps.front()) OnHitObject(*overlaps.front(), GetTransform().Position());
    if (auto* trail = GetGameObject().GetComponentInChildren<engine::TrailRenderer>(true)) {
        // The shared material already has its colour. Without it the trail's own material is
        // tinted here, at the cost of one material per shot.
        if (tintedTrail)
            trail->SetSharedMaterial(tintedTrail);
        else if (const engine::MaterialPtr& material = trail->GetMaterial())
            material->SetColor("_TintColor", trailColour);
    }
}

void Projectile::Update() {
    // A hit in Start leaves the object in place until the end of the frame, so this stops it from
    // flying on.
    if (_spent) return;
    const float moveDistance = speed * engine::Time::DeltaTime();
    engine::Transform& t = GetTransform();
    engine::RaycastHit hit;
    // The ray covers this frame's step plus the skin, so a fast shot cannot jump over a thin
    // block: at speed 50 and a 0.02 s frame it moves 1 unit and tests 1.1.
    if (engine::Physics::Raycast(t.Position(), t.Forward(), hit, moveDistance + skinWidth, collisionMask,
                                 engine::QueryTriggerInteraction::Collide) &&
        hit.collider)
        OnHitObject(*hit.collider, hit.point);
    t.SetPosition(t.Position() + t.Forward() * moveDistance);
}

void Projectile::OnHitObject(engine::Collider& collider, Vector3) {
    if (_spent) return; // one hit per projectile, even when the start-up overlap already hit
    _spent = true;
    // The collider sits on a child of the block, so the hit points, colour and pool return all go
    // through its parent.
    engine::Transform* blockTransform = collider.GetTransform().Parent();
    if (!blockTransform) return;
    GameObject& block = blockTransform->GetGameObject();
    const Vector3 blockPos = blockTransform->Position();
    const float y = GetTransform().Position().y;

    // 1. Score and its pulse.
    if (UI* ui = UI::In(); ui && ui->txtScore) {
        engine::RichText& score = *ui->txtScore;
        // A score text of "10" becomes "11"; a text without a number counts as 0 and becomes "1".
        score.SetText(std::to_string(IntegerOf(score.GetText()) + 1));
        Pulse(score.GetTransform());
    }
    // 2. The block-hit sound, on the break sound's limit.
    if (SoundManager* sound = SoundManager::instance.Get(); sound && sound->totalSounds <= 2) {
        ++sound->totalSounds;
        sound->PlaySound(sound->black);
    }
    // 3. Damage.
    engine::TextBase* hp = nullptr;
    // The hit points are the number in the text under the block's first child. A block without
    // that text takes no damage and does not break.
    if (blockTransform->ChildCount() > 0)
        hp = blockTransform->GetChild(0).GetGameObject().GetComponentInChildren<engine::TextBase>(true);
    // With the default damage of 2, "5" becomes 3 and the block stands, while "1" becomes -1 and
    // it breaks below.
    if (hp) hp->SetText(runner::FloatText(static_cast<float>(IntegerOf(hp->GetText())) - damage));
    // 4. Particles in the block's colour.
    engine::Color blockColor = engine::Color::White();
    if (auto* r = block.GetComponent<engine::Renderer>(); r && r->SharedMaterial())
        blockColor = r->SharedMaterial()->GetColor();
    TowerEffects::TintParticles(
        engine::ObjectPool::Get(pools::CubeParticles, Vector3(blockPos.x, y, blockPos.z - 0.25f)),
        blockColor);
    // 5. A block at 0 or below breaks.
    if (hp && IntegerOf(hp->GetText()) <= 0) BreakBlock(block, y, blockColor);
    // 6. The projectile dies at the end of the frame.
    engine::Destroy(GetGameObject());
}

void Projectile::BreakBlock(GameObject& block, float y, engine::Color blockColor) {
    const Vector3 blockPos = block.GetTransform().Position();
    if (GameObject* bullets = GameObject::Find(names::Bullets);
        bullets && bullets->GetTransform().ChildCount() > 0) {
        // The key is the block's x, "=", and its truncated z plus 2: x 3 and z 40 give "3=42". If
        // the level's `xz` list has no such entry, or no level is loaded, all children of the
        // bullets object are switched off.
        const std::string key = runner::FloatText(blockPos.x) + "=" +
                                std::to_string(IntegerOf(runner::FloatText(blockPos.z)) + 2);
        const LevelBuilder* loader = LevelBuilder::current.Get();
        bool listed = false;
        if (loader)
            for (const auto& entry : loader->xz)
                listed = listed || entry == key;
        if (!listed) {
            engine::Transform& b = bullets->GetTransform();
            for (std::size_t i = 0; i < b.ChildCount(); ++i)
                b.GetChild(i).GetGameObject().SetActive(false);
        }
    }
    const auto* shape = block.GetComponent<engine::ProceduralBox>();
    // A block 10 units tall gives 10 / 4 + 1 = 3 bursts, at y, y + 4 and y + 8, where y is the
    // height of the shot. A block without a box shape counts as height 0 and gives one.
    const int N = BreakBursts(shape ? shape->height : 0);
    for (int k = 0; k < N; ++k)
        TowerEffects::TintParticles(
            engine::ObjectPool::Get(
                pools::CubeParticles,
                Vector3(blockPos.x, y + 4.0f * static_cast<float>(k), blockPos.z - 0.25f)),
            blockColor);
    if (GameObject* hole = GameObject::Find(names::Hole))
        if (auto* controller = hole->GetComponent<PlayerController>()) {
            // Clearing the flag and releasing the trigger go together, so the gun is also told
            // that the hold has ended.
            controller->startShooting = false;
            if (controller->gunController) controller->gunController->OnTriggerRelease();
        }
    engine::ObjectPool::Return(block);
}
