// SphereCollider: a sphere; under a non-uniform scale its radius follows the largest axis.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    /// Radius in local units (default 0.5).
    explicit SphereCollider(float radius)
        : _radius(radius) {}

    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius);

    [[nodiscard]] ColliderShapeDesc DescribeShape() const override;

private:
    float _radius = 0.5f;
};

} // namespace engine
