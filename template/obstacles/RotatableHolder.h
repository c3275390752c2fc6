// RotatableHolder / RotatableHolderHorizontal: spin an obstacle set once its obstacles are in
// place, about the set's own vertical axis or its forward axis. On a data-described set the
// spawned obstacles become kinematic children of the spinning object; on a set of ordinary
// children those children are made kinematic at creation.
#pragma once

#include "framework/Base.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace Gulfway {

/// What the two spinning sets share; only the axis differs.
class SpinningHolder : public Torvane::Core::Base {
public:
    float rotationSpeed = 0; ///< degrees per second
    bool isReady = false;    ///< true once the set's obstacles are in place; never false again

    void OnObstacleSpawned(engine::Transform& obstacle);
    void OnObstaclesSpawnFinished();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

protected:
    /// The local axis of the spin.
    [[nodiscard]] virtual engine::Vector3 Axis() const = 0;

private:
    bool _listening = false; ///< subscribed to the ObstaclesHolder on the same object
};

/// Spins about the local vertical axis.
class RotatableHolder final : public SpinningHolder {
protected:
    [[nodiscard]] engine::Vector3 Axis() const override { return engine::Vector3(0, 1, 0); }
};

/// Spins about the local forward axis.
class RotatableHolderHorizontal final : public SpinningHolder {
protected:
    [[nodiscard]] engine::Vector3 Axis() const override { return engine::Vector3(0, 0, 1); }
};

} // namespace Gulfway
