// TrailRenderer: a ribbon that follows its object, facing the camera, thinning and fading
// from the object back to where it was `time` seconds ago (game time). Drawn unlit and alpha
// blended with its first material: the colour is "_Color" times "_TintColor" (when set) times
// the gradient from startColor to endColor.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/ObjectMemory.h"
#include "platform/core/Vector3.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 0.25f;              ///< seconds a point stays in the trail
    float startWidth = 0.15f;        ///< world units, at the object
    float endWidth = 0.0f;           ///< world units, at the tail
    float minVertexDistance = 0.05f; ///< world units between recorded points
    bool emitting = true;            ///< records new points while true
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};

    /// Forgets every recorded point.
    void Clear() { _points.clear(); }
    /// Recorded points, oldest first (the object's current position is not among them).
    [[nodiscard]] std::size_t PositionCount() const { return _points.size(); }
    [[nodiscard]] Vector3 GetPosition(std::size_t index) const { return _points.at(index).position; }

    void OnEnable() override;
    void LateUpdate() override;
    void Submit(RenderQueue& queue) override;

private:
    struct Point {
        Vector3 position;
        double time;
    };
    std::vector<Point, ObjectAllocator<Point>> _points; // recycled with the trails of destroyed shots
    std::vector<DynamicVertex> _vertices;               // scratch, reused
    std::vector<std::uint32_t> _indices;
};

} // namespace engine
