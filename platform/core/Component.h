// Component: the base class of every behaviour attached to a game object.
//
// Lifecycle, as the runtime calls it (see Runtime.h for where each step sits in the frame):
//   Awake      once, the first time the object is active in the hierarchy (for objects built
//              by a template or a scene: after the whole build, when every field is set)
//   OnEnable   each time the component becomes enabled on an active object (after Awake)
//   Start      once, at the start of the frame after the first OnEnable, before that
//              frame's physics steps and updates
//   FixedUpdate / Update / LateUpdate   per physics step / per frame / after all updates
//   OnDisable  each time it stops being enabled and active (also before destruction)
//   OnDestroy  once, when the component or its object is destroyed (only if Awake ran)
// The per-frame callbacks are registered only for classes that override them (detected at
// compile time by AddComponent<T>), so a component that overrides nothing costs nothing per
// frame. Overrides of callbacks must be public.
//
// Physics, UI and application notifications are virtuals too; the physics and app layers
// call them. Routines (coroutines) and named scheduled calls belong to a component and die
// with it (routines also stop when the object is deactivated).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerColliderHit;

/// Which optional callbacks a component class overrides (computed by AddComponent<T>).
enum CallbackMask : std::uint32_t {
    kCallsUpdate = 1u << 0,
    kCallsLateUpdate = 1u << 1,
    kCallsFixedUpdate = 1u << 2,
    kCallsApplicationFocus = 1u << 3,
    kCallsApplicationPause = 1u << 4,
};

class Component : public Object {
public:
    ~Component() override;

    // ---- lifecycle (override in derived classes; keep overrides public) ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // ---- notifications from the physics layer ----
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

    // ---- notifications from the application driver ----
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*pause*/) {}

    // ---- owner ----
    [[nodiscard]] GameObject& GetGameObject() const { return *_gameObject; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] const std::string& Name() const;
    [[nodiscard]] bool CompareTag(std::string_view tag) const;

    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;

    // ---- enabled state ----
    [[nodiscard]] bool Enabled() const { return _enabled; }
    /// Enabling or disabling runs OnEnable / OnDisable when the object is active.
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    [[nodiscard]] bool IsActiveAndEnabled() const;

    // ---- routines ----
    /// Takes over a routine that was just created (it has already run up to its first
    /// suspension). Returns a handle that can stop it; an already finished routine yields an
    /// empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // ---- scheduled calls ----
    /// Calls `fn` once after `delaySeconds` of game time; never in the frame it was
    /// scheduled in. Several calls may share a name.
    void Invoke(std::string name, float delaySeconds, std::function<void()> fn);
    /// As Invoke, then again every `repeatSeconds`.
    void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    [[nodiscard]] bool IsInvoking(std::string_view name) const;

    [[nodiscard]] bool HasAwoken() const { return _awoken; }
    [[nodiscard]] bool HasStarted() const { return _started; }
    [[nodiscard]] std::uint32_t Callbacks() const { return _callbacks; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    friend class Scheduler;

    GameObject* _gameObject = nullptr; // the owner outlives its components
    std::uint32_t _callbacks = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false; // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    std::int32_t _updateSlot = -1;
    std::int32_t _lateUpdateSlot = -1;
    std::int32_t _fixedUpdateSlot = -1;
    std::int32_t _appSlot = -1;
    std::uint32_t _routines = 0; // live routines owned, so stopping them is cheap when 0
    std::uint32_t _invokes = 0;
};

/// Observers told about every component just before its memory goes away (after
/// OnDestroy). Used by debug checks that must know a receiver died.
using ComponentDestroyObserver = void (*)(const Component& component);
void AddComponentDestroyObserver(ComponentDestroyObserver observer);

} // namespace engine
