/*
 * Tracks the level's coins in a list ordered by z and keeps a half-open index range of those near
 * the main camera. Each update finds the new range by binary search, then wakes or puts to sleep
 * only the entries that differ from the previous range. Coins whose tween could not be put to
 * sleep yet wait in a second list and are tried again on later updates. Both the range and that
 * list hold positions in the sorted order, so sorting comes before either is used.
 */
#include "game/stack/TurnWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/stack/RotateCoin.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tweens.h"

void TurnWindow::Clear() {
    _entries.clear();
    _restless.clear();
    _begin = _end = 0;
    _sorted = true;
}

void TurnWindow::Add(engine::GameObject& coin) {
    auto* turn = coin.GetComponentInChildren<RotateCoin>(true);
    if (!turn) return;
    const float z = turn->GetTransform().Position().z;
    // Coins laid out in road order keep the list sorted; one that comes earlier than its
    // predecessor only marks it for sorting at the next update.
    if (!_entries.empty() && z < _entries.back().z) _sorted = false;
    // A new coin counts as inside the window until the next update says otherwise.
    _entries.push_back({z, engine::Ref<engine::Transform>(&turn->GetTransform()), false});
    _end = _entries.size();
}

float TurnWindow::Reach(const engine::Camera& camera, float fogEnd) {
    // The far plane's corner: depth times the length of its unit-depth ray.
    constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    // The clamp keeps the tangent finite and positive. With a 60 degree view, aspect 1 and far
    // plane 100, tanHalf and w are about 0.577, the ray length is about 1.291 and the reach about
    // 129; a fog end of 80 would cut it to 80.
    const float tanHalf = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * kDegToRad);
    const float aspect = camera.Aspect();
    const float w = tanHalf * (std::isfinite(aspect) && aspect > 0 ? aspect : 1.0f);
    return std::min(camera.farClipPlane * std::sqrt(1 + tanHalf * tanHalf + w * w), fogEnd);
}

void TurnWindow::Update() {
    if (_entries.empty()) return;
    // Room for every coin to be restless at once, made while a level is laid out.
    if (_restless.capacity() < _entries.size()) _restless.reserve(_entries.size());
    if (!_sorted) {
        std::stable_sort(_entries.begin(), _entries.end(),
                         [](const Entry& a, const Entry& b) { return a.z < b.z; });
        _sorted = true;
    }
    const engine::Camera* camera = engine::Camera::Main();
    // The range starts as the whole list, so without a camera, or with a reach or position that is
    // not finite, every coin counts as inside and keeps turning.
    std::size_t begin = 0, end = _entries.size();
    if (camera) {
        const engine::RenderSystem* render = engine::RenderSystem::Find();
        const float reach =
            Reach(*camera, render ? render->FogEnd() : std::numeric_limits<float>::infinity()) + Margin;
        const float z = camera->GetTransform().Position().z;
        if (std::isfinite(reach) && std::isfinite(z)) {
            const auto byZ = [](const Entry& e, float v) { return e.z < v; };
            begin = static_cast<std::size_t>(
                std::lower_bound(_entries.begin(), _entries.end(), z - reach, byZ) - _entries.begin());
            end = static_cast<std::size_t>(
                std::lower_bound(_entries.begin(), _entries.end(), z + reach, byZ) - _entries.begin());
            end = std::max(end, begin);
        }
    }
    // Wake what comes into the window, then put to sleep what left it.
    Wake(begin, std::min(end, _begin));
    Wake(std::max(begin, _end), end);
    // With an old range of 10 to 20 and a new one of 15 to 25, entries 20 to 24 are woken and 10
    // to 14 put to sleep; the other two calls get an empty range because their begin is not below
    // their end.
    Rest(_begin, std::min(_end, begin));
    Rest(std::max(_begin, end), _end);
    // Stored before the retry below, which tests each waiting coin against the new range.
    _begin = begin;
    _end = end;
    // Turns that had not started when their coin left the window.
    std::erase_if(_restless, [this](std::size_t i) {
        Entry& e = _entries[i];
        if (i >= _begin && i < _end) return true; // back inside: it turns
        engine::Transform* spin = e.spin.Get();
        if (!spin || !spin->GetGameObject().ActiveInHierarchy()) return true; // collected
        e.asleep = engine::Tweens::SleepTarget(*spin) > 0;
        return e.asleep;
    });
}

void TurnWindow::Rest(std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        Entry& e = _entries[i];
        engine::Transform* spin = e.spin.Get();
        if (e.asleep || !spin) continue;
        // A result of zero means there was no tween to put to sleep, as when the turn has not
        // started, so the index is kept for another try.
        e.asleep = engine::Tweens::SleepTarget(*spin) > 0;
        if (!e.asleep) _restless.push_back(i);
    }
}

void TurnWindow::Wake(std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        Entry& e = _entries[i];
        if (!e.asleep) continue;
        // Cleared even when the transform is gone, so a destroyed coin no longer counts as
        // sleeping.
        e.asleep = false;
        if (engine::Transform* spin = e.spin.Get()) engine::Tweens::WakeTarget(*spin);
    }
}

std::size_t TurnWindow::Sleeping() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.asleep; }));
}
