// RunnerEffects: the runner scene's effects and decor: turning coins, billboards, bursts of
// fragments where the game breaks something, and the decor at the start of the road.
//
//   "Bursts" (FragmentBursts): a wall block shot to pieces and the tower on a loss burst into
//     fragments (CubeExplosion) that fly on the layer nothing meets and go away by
//     themselves (DestroyByTime); a reset clears any still flying.
//   "StartDecor": an arch over the start with a pulsing bar (ScaleX) and two fans (Rotator),
//     which sinks into the ground as a run starts (StartArch), and two black chevron fields
//     (BlackGenerator) beside the road. Decor has no collider the runner can meet.
//
// None of this changes a run: the game's code never looks at any of it.
#pragma once

#include <vector>

#include "content/common/Parts.h"
#include "content/runner/RunnerPlayer.h"
#include "game/stack/RotateCoin.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"

namespace content::runner {

/// Names of the objects this builds.
inline constexpr const char* BurstsName = "Bursts";
inline constexpr const char* StartDecorName = "StartDecor";
inline constexpr const char* StartArchName = "Arch";

/// Seconds a fragment flies before it is destroyed.
inline constexpr float FragmentLifetime = 2.0f;
/// A burst: fragment edge (and mass) and explosion force; heavier fragments than the
/// component's defaults need a harder push to fly as far.
struct BurstLook {
    float size;
    float force;
};
inline constexpr BurstLook WallBurstLook{.size = 0.5f, .force = 400};
inline constexpr BurstLook TowerBurstLook{.size = 0.3f, .force = 200};

/// Turns a coin again each time its pool lends it out: RotateCoin turns only from its first
/// activation, and a pooled coin is switched off between levels.
class CoinSpin : public engine::Component {
public:
    void OnEnable() override;

private:
    engine::Ref<RotateCoin> _spin;
};

/// The start's arch: it sinks out of sight as a run starts, since the camera rides high over
/// it and its top bar would sweep down the whole picture; a reset stands it up again.
class StartArch : public engine::Component {
public:
    static constexpr float SinkDepth = 10.5f; ///< below the ground, fans and all
    static constexpr float SinkSeconds = 0.5f;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnGameStart();
    void OnGamePostReset();

    engine::Tween _sink;
};

/// The scene's bursts of fragments; the one instance is found by its object, "Bursts".
class FragmentBursts : public engine::Component {
public:
    /// Bursts a cube at world `at` into fragments in `material`.
    void Burst(engine::Vector3 at, const engine::MaterialPtr& material, BurstLook look);
    /// Fragments still flying.
    [[nodiscard]] std::size_t LiveFragments() const;

    engine::MaterialPtr towerMaterial;
    engine::Ref<engine::Transform> tower; ///< where the tower bursts on a loss (its top)

    void Awake() override;
    void OnDestroy() override;
    void OnGameFailed();
    void OnGamePreReset();

private:
    engine::Ref<engine::GameObject> _cube; // the one cube that bursts, moved to each spot
    std::vector<engine::Ref<engine::GameObject>> _fragments;
};

/// On a wall block: bursts it when it leaves the road shot to pieces (its hit points at 0
/// during a run), not when a reset or the recycler takes it back.
class WallBurst : public engine::Component {
public:
    void OnDisable() override;
};

/// Builds "Bursts" and the start decor.
void BuildEffects(const SceneLook& look, const RunnerRig& rig);

} // namespace content::runner
