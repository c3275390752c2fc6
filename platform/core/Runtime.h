// Runtime: the engine instance. It owns every game object, runs the lifecycle and the frame.
//
// One runtime is current at a time (the app or a test fixture creates it); the static facades
// (Time, Application, GameObject::Find, SceneManager, ...) act on the current one.
//
// The frame, in this order (Frame()):
//   1. advance the clocks (real time capped by the maximum frame time, scaled by the time scale;
//      no game time while the application is unfocused or paused)
//   2. input and UI pointer events            (Subsystem::OnInput, in subsystem order)
//   3. pending Start calls                     (components first enabled since the last frame)
//   4. physics steps for the accumulated game time; per step: FixedUpdate callbacks, routines
//      waiting for a step, then Subsystem::OnPhysicsStep (world step, trigger and contact
//      callbacks)
//   5. Update callbacks
//   6. scheduled calls (Invoke) then routines that are due
//   7. Subsystem::OnTweenUpdate
//   8. LateUpdate callbacks
//   9. end of frame: queued Destroy calls, a queued scene load, memory of destroyed objects
//  10. Subsystem::OnRender
// An exception escaping any callback is logged (exception level) and the frame carries on.
//
// Lifecycle order: activation and deactivation propagate parent-first; OnDestroy runs
// children-first. Objects built by a template or a scene run Awake / OnEnable only when the
// whole build is done (see BeginConstruction).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

namespace engine {

class GameObject;
class Transform;
class Scheduler;

/// An engine module that takes part in the frame (input, physics, tweens, rendering).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Phase 2.
    virtual void OnInput() {}
    /// Phase 4, once per physics step of `stepSeconds`.
    virtual void OnPhysicsStep(float /*stepSeconds*/) {}
    /// Phase 7.
    virtual void OnTweenUpdate() {}
    /// Phase 10.
    virtual void OnRender() {}
    /// Before the objects of the current scene are destroyed by a scene load.
    virtual void OnSceneUnloading() {}
};

struct RuntimeConfig {
    float fixedDeltaTime = 0.02f;      ///< physics step length, seconds
    float maximumDeltaTime = 1.0f / 3; ///< cap on one frame's time, seconds
};

class Runtime {
public:
    explicit Runtime(RuntimeConfig config = {});
    /// Destroys every object (OnDisable / OnDestroy run) and clears the current runtime.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    [[nodiscard]] static Runtime& Current();
    [[nodiscard]] static Runtime* CurrentOrNull();

    /// Runs one frame that took `realDeltaSeconds` of real time.
    void Frame(float realDeltaSeconds);
    [[nodiscard]] bool InFrame() const { return _inFrame; }

    /// Subsystems run in ascending `order` within each phase; the runtime does not own them.
    void AddSubsystem(Subsystem& subsystem, int order);
    void RemoveSubsystem(Subsystem& subsystem);

    /// Engine services by type (input, physics world, tween engine, renderer...). The runtime
    /// does not own them; whoever sets one clears it before the service dies.
    template <class T>
    void SetService(T* service) {
        const std::size_t slot = ServiceSlot<T>();
        if (_services.size() <= slot) _services.resize(slot + 1, nullptr);
        _services[slot] = service;
    }
    template <class T>
    [[nodiscard]] T* GetService() const {
        const std::size_t slot = ServiceSlot<T>();
        return slot < _services.size() ? static_cast<T*>(_services[slot]) : nullptr;
    }

    [[nodiscard]] TimeState& Clock() { return _clock; }
    [[nodiscard]] ApplicationState& App() { return _app; }
    [[nodiscard]] Scheduler& GetScheduler() { return *_scheduler; }

    // ---- scene graph ----
    /// Root objects in scene order.
    [[nodiscard]] const std::vector<GameObject*>& Roots() const { return _roots; }
    [[nodiscard]] std::size_t ObjectCount() const { return _objects.size(); }
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;

    /// A template or scene build: objects created until the matching EndConstruction defer
    /// their Awake / OnEnable until then, so the builder can set every field first.
    /// Builds nest; only the outermost end runs the lifecycle.
    void BeginConstruction();
    void EndConstruction();

    /// Destroy / DestroyImmediate (see GameObject.h) land here.
    void QueueDestroy(GameObject& go);
    void QueueDestroy(Component& c);
    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);

    /// Destroys every root not marked to survive scene loads (at once).
    void DestroySceneObjects();

    // ---- backends ----
    /// Moves the transforms that changed since the last drain (and have change tracking on)
    /// into `out`, with their world values computed.
    void DrainChangedTransforms(std::vector<Ref<Transform>>& out);

    /// Sends OnApplicationFocus / OnApplicationPause to every active, enabled component that
    /// overrides it.
    void SendApplicationFocus(bool focus);
    void SendApplicationPause(bool pause);

    /// Runs `fn` and logs any exception it throws; the frame loop wraps every callback so.
    template <class F>
    static void Guard(F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogEscaped(e.what());
        } catch (...) {
            LogEscaped("unknown exception");
        }
    }

    /// Asks for a scene to be built at the end of the current frame (SceneManager uses this).
    void RequestSceneLoad(std::string name) { _pendingScene = std::move(name); }
    [[nodiscard]] const std::string& ActiveSceneName() const { return _activeScene; }
    void SetActiveSceneName(std::string name) { _activeScene = std::move(name); }
    int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
    void RemoveSceneLoadedListener(int id);
    void NotifySceneLoaded();
    /// Runs with the scene's name between the old scene's destruction and the new one's build,
    /// before any of its components wake (the app switches each scene's progress store there).
    void SetSceneBuildingHook(std::function<void(const std::string&)> hook) {
        _sceneBuildingHook = std::move(hook);
    }
    [[nodiscard]] const std::function<void(const std::string&)>& SceneBuildingHook() const {
        return _sceneBuildingHook;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    static void LogEscaped(const char* what);
    static std::size_t NextServiceSlot();
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }
    std::vector<void*> _services;

    struct PhaseList {
        std::vector<Component*> items;
        std::size_t holes = 0;
        std::int32_t Component::*slot;
        explicit PhaseList(std::int32_t Component::*s)
            : slot(s) {}
        void Add(Component& c);
        void Remove(Component& c);
        void Compact();
        template <class F>
        void ForEach(F&& fn) {
            const std::size_t n = items.size();
            for (std::size_t i = 0; i < n; ++i)
                if (Component* c = items[i]) fn(*c);
        }
    };

    // object bookkeeping (called by GameObject)
    GameObject& NewObject(std::string_view name, bool rect, Transform* parent);
    /// The lists that hold up to one entry an object get room for as many as `_objects` has, so
    /// they grow as the scene does (a level's pools filled), not at a later frame's peak.
    void MakeObjectRoom();
    void AddRoot(GameObject& go);
    void RemoveRoot(GameObject& go);
    void OnComponentAttached(Component& c);
    void OnActiveSelfChanged(GameObject& go);
    void OnParentChanged(GameObject& go, bool wasActiveInHierarchy);
    void QueueChangedTransform(Transform& t);
    /// `m.Inverse()`, kept for the next call with the same matrix: a level start places thousands
    /// of tiles under a few holders, each under its holder's inverse.
    const Matrix4x4& InverseOf(const Matrix4x4& m);
    void Retag(GameObject& go, std::string_view tag);
    void Untag(GameObject& go);

    // lifecycle
    void SetHierarchyActive(GameObject& go, bool active);
    void CollectFlipped(GameObject& go, bool active);
    void CollectPostOrder(GameObject& go);
    void RunEnableSteps(GameObject& go);
    void RunDisableSteps(GameObject& go);
    void RunDestroySteps(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RegisterPerFrame(Component& c);
    void UnregisterPerFrame(Component& c);
    void RunPendingStarts();
    void EndOfFrame();
    void LoadPendingScene();

    RuntimeConfig _config;
    TimeState _clock;
    ApplicationState _app;
    std::unique_ptr<Scheduler> _scheduler;
    std::vector<std::pair<int, Subsystem*>> _subsystems;

    std::vector<std::unique_ptr<GameObject>> _objects; // live, by GameObject::_runtimeSlot
    std::vector<GameObject*> _roots;
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _destroyComponentQueue;
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Ref<Component>> _startBatch;
    std::vector<Ref<Transform>> _changedTransforms;
    std::vector<Ref<GameObject>> _scratch;  // stack of subtree walks (nested propagation)
    Matrix4x4 _inverted{Matrix4x4::Zero()}; // InverseOf's last matrix and its inverse
    Matrix4x4 _inverse{Matrix4x4::Zero()};

    // Objects by tag ("Untagged" is left out); buckets stay when emptied, so retagging the
    // same few tags over and over allocates nothing.
    struct TagBucket {
        std::string tag;
        std::vector<GameObject*> objects; // GameObject::_tagSlot is the position here
    };
    std::vector<TagBucket> _tagged;

    std::uint32_t _constructionDepth = 0;
    std::uint32_t _constructionId = 0;
    std::vector<Ref<GameObject>> _constructed;

    PhaseList _update{&Component::_updateSlot};
    PhaseList _lateUpdate{&Component::_lateUpdateSlot};
    PhaseList _fixedUpdate{&Component::_fixedUpdateSlot};
    PhaseList _appCallbacks{&Component::_appSlot};

    std::string _activeScene;
    std::string _pendingScene;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> _sceneLoadedListeners;
    std::function<void(const std::string&)> _sceneBuildingHook;
    int _nextListenerId = 1;
    bool _inFrame = false;
    Runtime* _previous = nullptr;
};

} // namespace engine
