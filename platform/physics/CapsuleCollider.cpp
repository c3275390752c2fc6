/*
 * Keeps a capsule's radius, height and axis and describes them as a shape, reporting only real
 * changes.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (_height == height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Clamping comes before the comparison, so axis 5 becomes 2 and reports nothing if the axis is
    // already 2.
    axis = std::clamp(axis, 0, 2);
    if (_direction == axis) return;
    _direction = axis;
    ShapeChanged();
}

ColliderShapeDesc CapsuleCollider::DescribeShape() const {
    ColliderShapeDesc d;
    d.kind = ColliderShapeDesc::Kind::Capsule;
    d.radius = _radius;
    d.height = _height;
    d.direction = _direction;
    return d;
}

} // namespace engine
