/*
 * Shows the runner's breakages and start decor by reacting to game events and to objects being
 * switched on or off. A wall that goes dark looks up the shared FragmentBursts by name and asks
 * for a burst; a failed run makes that component burst the tower itself. Both go through one
 * hidden cube, whose pieces are tracked until they expire or a reset destroys them. BuildEffects
 * has to run before a wall can burst, as it creates the object that the lookup finds.
 */
#include "content/runner/RunnerEffects.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/generated/BlackField.h"
#include "content/runner/RunnerLayers.h"
#include "framework/Events.h"
#include "game/flow/GameManager.h"
#include "game/stack/CubeExplosion.h"
#include "game/stack/DestroyByTime.h"
#include "game/stack/Rotator.h"
#include "game/stack/ScaleX.h"
#include "platform/core/FloatText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace content::runner {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Null when the object or its component is absent; the caller then skips the burst.
FragmentBursts* SceneBursts() {
    GameObject* go = GameObject::Find(BurstsName);
    return go ? go->GetComponent<FragmentBursts>() : nullptr;
}

int HitPointsOf(const GameObject& wall) {
    const Transform& t = wall.GetTransform();
    if (t.ChildCount() == 0) return 1;
    const auto* label = t.GetChild(0).GetGameObject().GetComponentInChildren<engine::TextBase>(true);
    if (!label) return 1;
    const std::string& text = label->GetText();
    double value = 1;
    engine::ParseFloat(text.data(), text.data() + text.size(), value);
    return static_cast<int>(value);
}

} // namespace

void CoinSpin::OnEnable() {
    // Looked up on the first activation and kept, so later loans of the same coin skip the search.
    if (!_spin) _spin = GetComponent<RotateCoin>();
    if (!_spin || !_spin->HasStarted()) return; // not yet turned: it starts by itself
    // RotateCoin turns towards (0, 180, 0); from where the last turn stopped (a half turn)
    // that is no turn at all, so it starts again from no turn.
    _spin->Restart();
}

void StartArch::Awake() {
    Torvane::Events::GameStart += {this, &StartArch::OnGameStart};
    Torvane::Events::GamePostReset += {this, &StartArch::OnGamePostReset};
}

// Every handler added in Awake is removed here, or the events would call into a destroyed arch.
void StartArch::OnDestroy() {
    Torvane::Events::GameStart -= {this, &StartArch::OnGameStart};
    Torvane::Events::GamePostReset -= {this, &StartArch::OnGamePostReset};
    _sink.Kill(false);
}

// Any earlier sink is stopped first, so two tweens never drive the same height. The fan blades
// reach about 9.7 up, so a drop of 10.5 leaves their tips some 0.8 below the ground.
void StartArch::OnGameStart() {
    _sink.Kill(false);
    _sink = engine::Tweens::MoveLocalY(GetTransform(), -SinkDepth, SinkSeconds).SetEase(engine::Ease::InQuad);
}

// The tween has to stop before the height is set, or a sink still under way would pull the arch
// down again. Only y returns to 0; x and z stay.
void StartArch::OnGamePostReset() {
    _sink.Kill(false);
    Transform& t = GetTransform();
    const Vector3 p = t.LocalPosition();
    t.SetLocalPosition({p.x, 0, p.z});
}

void FragmentBursts::Awake() {
    Torvane::Events::GameFailed += {this, &FragmentBursts::OnGameFailed};
    Torvane::Events::GamePreReset += {this, &FragmentBursts::OnGamePreReset};
    GameObject& cube = GameObject::Create("BurstCube", GetTransform());
    cube.SetLayer(layers::Decor);
    cube.AddComponent<engine::MeshFilter>(engine::Mesh::CreateBox());
    cube.AddComponent<engine::MeshRenderer>();
    auto& explosion = cube.AddComponent<CubeExplosion>();
    explosion.pieceLayer = layers::Decor;
    // Kept inactive between bursts, so the source cube is not seen standing in the scene.
    cube.SetActive(false);
    _cube = cube;
    // Room for the fragments of a few bursts in the air at once (each flies FragmentLifetime).
    const auto edge = static_cast<std::size_t>(std::max(explosion.cubesInRow, 0));
    // Three cubes in a row would reserve 4 * 27 = 108 entries. This is capacity only: more bursts
    // at once make the vector grow.
    _fragments.reserve(4 * edge * edge * edge);
}

void FragmentBursts::OnDestroy() {
    Torvane::Events::GameFailed -= {this, &FragmentBursts::OnGameFailed};
    Torvane::Events::GamePreReset -= {this, &FragmentBursts::OnGamePreReset};
}

void FragmentBursts::Burst(Vector3 at, const engine::MaterialPtr& material, BurstLook look) {
    GameObject* cube = _cube.Get();
    if (!cube) return;
    // Fragments destroyed by their timers leave empty references behind; dropping them here keeps
    // the list from growing through a long run.
    std::erase_if(_fragments, [](const engine::Ref<GameObject>& f) { return !f; });
    cube->GetTransform().SetPosition(at);
    cube->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    auto* explosion = cube->GetComponent<CubeExplosion>();
    // Size and force are set again for each burst, because walls and the tower share this cube
    // with different looks.
    explosion->cubeSize = look.size;
    explosion->explosionForce = look.force;
    cube->SetActive(true);
    explosion->explode();
    for (const auto& piece : explosion->Pieces()) {
        if (!piece) continue;
        piece->AddComponent<DestroyByTime>().TimeToDestroy = FragmentLifetime;
        _fragments.push_back(piece);
    }
}

// Counts only references that still resolve, since expired ones stay in the list until the next
// burst or reset.
std::size_t FragmentBursts::LiveFragments() const {
    return static_cast<std::size_t>(std::count_if(_fragments.begin(), _fragments.end(),
                                                  [](const engine::Ref<GameObject>& f) { return bool(f); }));
}

void FragmentBursts::OnGameFailed() {
    if (Transform* t = tower.Get())
        Burst(t->Position() + Vector3(0, -0.6f, 0), towerMaterial, TowerBurstLook);
}

void FragmentBursts::OnGamePreReset() {
    // Fragments whose time has already run out are skipped, and the rest go before the next run is
    // laid out.
    for (const auto& f : _fragments)
        if (GameObject* go = f.Get()) engine::Destroy(*go);
    _fragments.clear();
}

// The wall's label must still hold its final number at this point, as the hit points are read from
// it and not from the wall's state.
void WallBurst::OnDisable() {
    // Only a wall switched off itself (handed back to its pool) during a run: not one being
    // destroyed with the scene, nor one going dark with its holder.
    if (GetGameObject().ActiveSelf() || !GameManager::IsRunning() || HitPointsOf(GetGameObject()) > 0) return;
    FragmentBursts* bursts = SceneBursts();
    if (!bursts) return;
    const auto* renderer = GetComponent<engine::Renderer>();
    // A wall without a renderer still bursts, with a null material.
    bursts->Burst(GetTransform().Position(), renderer ? renderer->SharedMaterial() : nullptr, WallBurstLook);
}

void BuildEffects(const SceneLook& look, const RunnerRig& rig) {
    GameObject& bursts = GameObject::Create(BurstsName);
    auto& b = bursts.AddComponent<FragmentBursts>();
    b.towerMaterial = look.tower;
    b.tower = rig.orvoPlayer;

    GameObject& decor = GameObject::Create(StartDecorName);
    Transform& decorRoot = decor.GetTransform();
    // An arch over the start, well above the runner, with a bar pulsing under its top.
    constexpr float archZ = 16.0f;
    GameObject& arch = GameObject::Create(StartArchName, decorRoot);
    arch.AddComponent<StartArch>();
    Transform& d = arch.GetTransform();
    Part(d, "PostLeft", look.box, look.white, {-6.4f, 4.0f, archZ}, {0.6f, 8.0f, 0.6f});
    Part(d, "PostRight", look.box, look.white, {9.4f, 4.0f, archZ}, {0.6f, 8.0f, 0.6f});
    // The bar spans x from -6.7 to 9.7, flush with the outer faces of the posts, and its underside
    // at 7.95 overlaps their tops at 8.
    Part(d, "Top", look.box, look.dark, {1.5f, 8.2f, archZ}, {16.4f, 0.5f, 0.6f});
    GameObject& barHolder = GameObject::Create("BarHolder", d);
    barHolder.GetTransform().SetLocalPosition({1.5f, 7.4f, archZ});
    // The holder carries the length, so the bar's own x scale can pulse around 1: sizes 1 to 1.3
    // come out 10 to 13 wide, within the 15.2 between the posts.
    barHolder.GetTransform().SetLocalScale({10.0f, 1, 1});
    auto& pulse =
        Part(barHolder.GetTransform(), "PulseBar", look.box, look.gold, Vector3::Zero(), {1, 0.4f, 0.3f})
            .AddComponent<ScaleX>();
    pulse.minSize = 1;
    pulse.maxSize = 1.3f;
    pulse.speed = 0.5f;
    pulse.delay = 0.2f;
    for (float x : {-6.4f, 9.4f}) {
        GameObject& fan = GameObject::Create("Fan", d);
        // Half a unit nearer the start than the arch, so the turning blades clear the front of the
        // posts and top bar.
        fan.GetTransform().SetLocalPosition({x, 8.6f, archZ - 0.5f});
        fan.AddComponent<Rotator>();
        Part(fan.GetTransform(), "Blade", look.box, look.separatorStripe, Vector3::Zero(),
             {2.2f, 0.3f, 0.1f});
        Part(fan.GetTransform(), "Blade", look.box, look.separatorStripe, Vector3::Zero(),
             {0.3f, 2.2f, 0.1f});
    }
    // Chevron fields on the ground either side of the road, pointing the way.
    engine::TemplateRef block = generated::MakeDecorBlock(look.dark);
    // The field shrinks to 0.4 about its origin: these put it at x = -9 and 12, on the ground.
    generated::BuildBlackField({-15.0f, -0.75f, 4.0f}, block, &decorRoot);
    generated::BuildBlackField({20.0f, -0.75f, 4.0f}, block, &decorRoot);
}

} // namespace content::runner
