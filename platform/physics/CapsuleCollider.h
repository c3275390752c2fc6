// CapsuleCollider: a capsule along one local axis (y by default); its height includes both caps
// and is never less than the diameter.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    /// Radius and total height in local units (defaults 0.5 and 2).
    CapsuleCollider(float radius, float height)
        : _radius(radius)
        , _height(height) {}

    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius);
    [[nodiscard]] float Height() const { return _height; }
    void SetHeight(float height);
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
    [[nodiscard]] int Direction() const { return _direction; }
    void SetDirection(int axis);

    [[nodiscard]] ColliderShapeDesc DescribeShape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace engine
