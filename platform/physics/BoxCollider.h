// BoxCollider: an oriented box, centred on the collider's centre.
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    /// Full size along the local axes, in local units (default 1 x 1 x 1).
    explicit BoxCollider(Vector3 size)
        : _size(size) {}

    [[nodiscard]] Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);

    [[nodiscard]] ColliderShapeDesc DescribeShape() const override;

private:
    Vector3 _size = Vector3::One();
};

} // namespace engine
