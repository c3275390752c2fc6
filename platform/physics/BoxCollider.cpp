/*
 * Keeps a box's full size and describes it as a shape, reporting a new size only when it differs.
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
    if (_size == size) return;
    _size = size;
    ShapeChanged();
}

ColliderShapeDesc BoxCollider::DescribeShape() const {
    ColliderShapeDesc d;
    d.kind = ColliderShapeDesc::Kind::Box;
    d.size = _size;
    return d;
}

} // namespace engine
