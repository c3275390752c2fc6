/*
 * Keeps a sphere's radius, reports real changes through ShapeChanged, and describes the shape for
 * BuildShape to make.
 */
#include "platform/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

ColliderShapeDesc SphereCollider::DescribeShape() const {
    ColliderShapeDesc d;
    d.kind = ColliderShapeDesc::Kind::Sphere;
    d.radius = _radius;
    return d;
}

} // namespace engine
