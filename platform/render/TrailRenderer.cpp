/*
 * Turns an object's recent path into a ribbon that faces the camera. LateUpdate keeps a list of
 * timed positions, oldest first, dropping those that have outlived the trail and adding new ones
 * while emitting. Submit rebuilds the ribbon from that list plus the object's current position and
 * queues it, leaving the list unchanged.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderQueue.h"

namespace engine {
namespace {
int TintId() {
    static const int id = Material::PropertyToID("_TintColor");
    return id;
}
Color Lerp(Color a, Color b, float t) {
    return {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t),
            Mathf::Lerp(a.a, b.a, t)};
}
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
} // namespace

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    Clear(); // a pooled or re-enabled object starts a fresh trail
}

void TrailRenderer::LateUpdate() {
    const double now = Time::GameTime();
    // Points are appended in time order, so the expired ones form a prefix that ends at the first
    // young one.
    const auto expired = std::find_if(_points.begin(), _points.end(), [&](const Point& p) {
        return now - p.time < static_cast<double>(time);
    });
    _points.erase(_points.begin(), expired);
    // Expiry runs before this check, so a trail that stops emitting still shrinks away.
    if (!emitting) return;
    const Vector3 position = GetTransform().Position();
    // Distance is measured from the last recorded point, so slow movement adds up over frames
    // until it reaches the minimum.
    if (_points.empty() || Vector3::Distance(_points.back().position, position) >= minVertexDistance)
        _points.push_back({position, now});
}

void TrailRenderer::Submit(RenderQueue& queue) {
    const MaterialPtr& material = SharedMaterial();
    if (!material || time <= 0) return;
    const double now = Time::GameTime();
    const Vector3 head = GetTransform().Position();
    // Tail to head: the recorded points, then the object itself.
    const std::size_t count = _points.size() + 1;
    if (count < 2) return;
    auto at = [&](std::size_t i) { return i < _points.size() ? _points[i].position : head; };
    auto ageOf = [&](std::size_t i) {
        // Age runs from 0 at the head to 1 at expiry: with time 2, a point 0.5 old gives 0.25. The
        // early return above keeps the divisor positive.
        return i < _points.size() ? Mathf::Clamp01(static_cast<float>(now - _points[i].time) / time) : 0.0f;
    };
    Color base = material->GetColor();
    if (material->HasProperty(TintId())) base = Multiply(base, material->GetColor(TintId()));

    _vertices.clear();
    _indices.clear();
    const Vector3 camera = queue.CameraPosition();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 p = at(i);
        // Spans both neighbours; at either end the index is clamped, leaving the single adjoining
        // segment.
        const Vector3 tangent = at(std::min(i + 1, count - 1)) - at(i > 0 ? i - 1 : 0);
        Vector3 side = Vector3::Cross(tangent, camera - p).Normalized();
        const float t = ageOf(i);
        side = side * (Mathf::Lerp(startWidth, endWidth, t) * 0.5f);
        const Color32 c = Multiply(base, Lerp(startColor, endColor, t)).ToColor32();
        _vertices.push_back({p - side, {t, 0}, c});
        _vertices.push_back({p + side, {t, 1}, c});
    }
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        // Neighbouring pairs share vertices: 3 positions give 6 vertices and 2 quads, the second
        // starting at vertex 2.
        const std::uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
        for (std::uint32_t k : {a, b, d, a, d, c})
            _indices.push_back(k);
    }
    queue.AddGeometry(material->MainTexture(), _vertices, _indices, head);
}

} // namespace engine
