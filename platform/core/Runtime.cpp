/*
 * Drives one engine instance: advances the clocks, calls component callbacks phase by phase and
 * owns scene objects until they are freed. Frame starts the components queued by EnableComponent,
 * walks the phase lists and hands over to EndOfFrame, where queued destroys, a pending scene load
 * and list compaction take place. Activation changes pass through SetHierarchyActive into
 * RunEnableSteps or RunDisableSteps. Callbacks may destroy, reparent or disable objects while a
 * loop is visiting them, so loops here lean on weak Refs, indices and repeated state checks.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {
// Runtimes nest like a stack: each remembers the one it replaced.
Runtime* gCurrent = nullptr;

// A function-local static is built on first use, so observers can register from static
// initialisers in other source files whatever the initialisation order.
std::vector<ComponentDestroyObserver>& DestroyObservers() {
    static std::vector<ComponentDestroyObserver> observers;
    return observers;
}
} // namespace

void AddComponentDestroyObserver(ComponentDestroyObserver observer) {
    auto& list = DestroyObservers();
    if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void Runtime::LogEscaped(const char* what) {
    Debug::LogException(what);
}

std::size_t Runtime::NextServiceSlot() {
    static std::size_t next = 0;
    return next++;
}

// ---------------------------------------------------------------- phase lists

void Runtime::PhaseList::Add(Component& c) {
    // The component stores its own index in this list, negative when absent, so neither this
    // duplicate test nor Remove has to search.
    if (c.*slot >= 0) return;
    c.*slot = static_cast<std::int32_t>(items.size());
    items.push_back(&c);
}

void Runtime::PhaseList::Remove(Component& c) {
    if (c.*slot < 0) return;
    // Erasing would shift later entries under a walk that is still running, so a null stays
    // behind. A component added again before Compact goes to the end.
    items[static_cast<std::size_t>(c.*slot)] = nullptr;
    c.*slot = -1;
    ++holes;
}

// Slides the survivors down in order and renumbers them: [a, null, b] becomes [a, b], and b's
// index goes from 2 to 1. It moves entries, so it must run outside a phase walk.
void Runtime::PhaseList::Compact() {
    if (holes == 0) return;
    std::size_t w = 0;
    for (Component* c : items) {
        if (!c) continue;
        c->*slot = static_cast<std::int32_t>(w);
        items[w++] = c;
    }
    items.resize(w);
    holes = 0;
}

// ---------------------------------------------------------------- construction

Runtime::Runtime(RuntimeConfig config)
    : _config(config)
    , _scheduler(std::make_unique<Scheduler>()) {
    _clock.fixedDeltaTime = config.fixedDeltaTime;
    _clock.maximumDeltaTime = config.maximumDeltaTime;
    // The destructor makes this one current again, so nested runtimes must be destroyed in reverse
    // order of creation.
    _previous = gCurrent;
    gCurrent = this;
}

Runtime::~Runtime() {
    _inFrame = false;
    // Destroy everything; a faulty OnDestroy that keeps creating roots cannot loop for ever.
    for (int round = 0; round < 8 && !_roots.empty(); ++round) {
        // A weak snapshot, because DestroyObjectNow edits _roots and one root's OnDestroy may
        // destroy another. Roots created meanwhile fall to the next round.
        std::vector<Ref<GameObject>> roots(_roots.begin(), _roots.end());
        for (auto& r : roots)
            if (GameObject* go = r.Get()) DestroyObjectNow(*go);
    }
    _deadComponents.clear();
    _deadObjects.clear();
    _objects.clear();
    // Must follow the objects, whose destroy steps still use the scheduler.
    _scheduler.reset();
    if (gCurrent == this) gCurrent = _previous;
}

Runtime& Runtime::Current() {
    assert(gCurrent && "no engine runtime is current");
    return *gCurrent;
}

Runtime* Runtime::CurrentOrNull() {
    return gCurrent;
}

void Runtime::AddSubsystem(Subsystem& subsystem, int order) {
    // Removing first turns a repeated add into a change of order. Equal orders keep their order of
    // arrival: with 0, 10, 10 present, a new 10 goes to index 3 and a new 5 to index 1.
    RemoveSubsystem(subsystem);
    auto it = std::upper_bound(_subsystems.begin(), _subsystems.end(), order,
                               [](int o, const std::pair<int, Subsystem*>& e) { return o < e.first; });
    _subsystems.insert(it, {order, &subsystem});
}

void Runtime::RemoveSubsystem(Subsystem& subsystem) {
    std::erase_if(_subsystems, [&](const auto& e) { return e.second == &subsystem; });
}

// ---------------------------------------------------------------- the frame

void Runtime::Frame(float realDeltaSeconds) {
    _inFrame = true;
    TimeState& c = _clock;
    // 1. clocks
    const float real = std::max(0.0f, realDeltaSeconds);
    ++c.frameCount;
    c.unscaledDeltaTime = std::min(real, c.maximumDeltaTime);
    // Away (focus lost or minimised) the game as a whole holds still: no game time, so no
    // motion, physics step or game-time timer; real time runs on for what must keep going.
    const bool away = !_app.focused || _app.paused;
    c.deltaTime = away ? 0.0f : c.unscaledDeltaTime * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += c.unscaledDeltaTime;
    // Takes the uncapped delta, unlike unscaledTime: with a maximum of 0.25, a 2 second stall adds
    // 2 here and 0.25 there.
    c.realtimeSinceStartup += real;

    // 2. input and UI events
    for (std::size_t i = 0; i < _subsystems.size(); ++i)
        _subsystems[i].second->OnInput();

    // 3. first-active steps
    RunPendingStarts();

    // 4. physics steps
    c.fixedAccumulator += c.deltaTime;
    if (c.fixedDeltaTime > 0) {
        // Bounds the catch-up work. With a maximum of 0.25 and a step of 0.125 the cap is 2 + 1 =
        // 3. A time scale of 4 turns a 0.25 frame into 1 second, or 8 steps; 3 run, the backlog is
        // dropped and fixedTime falls behind time.
        const int maxSteps = static_cast<int>(std::ceil(c.maximumDeltaTime / c.fixedDeltaTime)) + 1;
        int steps = 0;
        // The tolerance keeps a frame time equal to the step from dropping a step to rounding.
        while (c.fixedAccumulator + 1e-5f >= c.fixedDeltaTime) {
            const float step = c.fixedDeltaTime;
            // The tolerance can admit a step when slightly less than one is banked; the clamp
            // avoids a negative remainder.
            c.fixedAccumulator = std::max(0.0f, c.fixedAccumulator - step);
            c.fixedTime += step;
            ++c.physicsStepCount;
            c.inFixedStep = true;
            // Callbacks come first, then physics-step routines, then the subsystems, which
            // therefore step with the changes made by both.
            _fixedUpdate.ForEach([](Component& comp) { Guard([&] { comp.FixedUpdate(); }); });
            _scheduler->RunPhysicsStep();
            for (std::size_t i = 0; i < _subsystems.size(); ++i)
                _subsystems[i].second->OnPhysicsStep(step);
            c.inFixedStep = false;
            if (++steps >= maxSteps) {
                c.fixedAccumulator = 0;
                break;
            }
        }
    } else {
        // With steps switched off, time must not pile up, or switching them on again would release
        // a burst of steps.
        c.fixedAccumulator = 0;
    }

    // 5. updates
    _update.ForEach([](Component& comp) { Guard([&] { comp.Update(); }); });
    // 6. scheduled calls and routines
    _scheduler->RunFrame();
    // 7. tweens
    for (std::size_t i = 0; i < _subsystems.size(); ++i)
        _subsystems[i].second->OnTweenUpdate();
    // 8. late updates
    _lateUpdate.ForEach([](Component& comp) { Guard([&] { comp.LateUpdate(); }); });
    // 9. end of frame
    EndOfFrame();
    _inFrame = false;
    // 10. render
    for (std::size_t i = 0; i < _subsystems.size(); ++i)
        _subsystems[i].second->OnRender();
}

// Components join the phase lists only after their Start, so Update is not called before it.
void Runtime::RunPendingStarts() {
    if (_pendingStarts.empty()) return;
    _startBatch.swap(_pendingStarts); // Starts that enable new components queue them for next frame
    for (auto& ref : _startBatch) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared ahead of the skip below, so a component disabled while waiting is queued afresh
        // by its next enable.
        c->_startQueued = false;
        if (c->_started || !c->_enableCalled) continue;
        c->_started = true;
        Guard([&] { c->Start(); });
        // Start may have destroyed or disabled the component. If disabled, EnableComponent
        // registers it later, since _started is now set.
        if (c->IsAlive() && c->_enableCalled) RegisterPerFrame(*c);
    }
    _startBatch.clear();
}

// The order matters: components, then objects, then the scene load, and compaction closes the
// holes all three leave. Memory is released last, so references held by callbacks earlier in the
// frame stay valid until here.
void Runtime::EndOfFrame() {
    // The size is read on each pass, so components queued by an OnDestroy in this loop are handled
    // too. Those queued later, while objects are being destroyed, wait for the next frame.
    for (std::size_t i = 0; i < _destroyComponentQueue.size(); ++i)
        if (Component* c = _destroyComponentQueue[i].Get()) DestroyComponentNow(*c);
    _destroyComponentQueue.clear();
    for (std::size_t i = 0; i < _destroyQueue.size(); ++i)
        if (GameObject* go = _destroyQueue[i].Get()) DestroyObjectNow(*go);
    _destroyQueue.clear();
    LoadPendingScene();
    _update.Compact();
    _lateUpdate.Compact();
    _fixedUpdate.Compact();
    _appCallbacks.Compact();
    _deadComponents.clear();
    _deadObjects.clear();
}

void Runtime::LoadPendingScene() {
    if (_pendingScene.empty()) return;
    std::string name = std::move(_pendingScene);
    // Emptied before loading, so a scene requested during the load is kept for the next call. A
    // moved-from string has no guaranteed content, hence the explicit clear.
    _pendingScene.clear();
    SceneManager::LoadSceneNow(name);
}

// ---------------------------------------------------------------- objects

GameObject& Runtime::NewObject(std::string_view name, bool rect, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(name, rect));
    GameObject& go = *owned;
    // Lets DestroyObjectNow find the owning entry without a search; it must be updated whenever
    // entries move.
    go._runtimeSlot = _objects.size();
    const std::size_t room = _objects.capacity();
    _objects.push_back(std::move(owned));
    if (_objects.capacity() != room) MakeObjectRoom();
    if (_constructionDepth > 0) {
        // A nonzero mark holds back Awake and OnEnable until EndConstruction.
        go._construction = _constructionId;
        _constructed.emplace_back(go);
    }
    if (parent) {
        go._transform->_parent = parent;
        parent->_children.push_back(go._transform);
        go._activeInHierarchy = parent->GetGameObject()._activeInHierarchy;
    } else {
        AddRoot(go);
        go._activeInHierarchy = true;
    }
    return go;
}

// Grows the companion lists along with _objects, so that allocation tends to happen at creation
// rather than during destruction or a phase walk. With several components per object, the
// component lists can still outgrow this.
void Runtime::MakeObjectRoom() {
    const std::size_t room = _objects.capacity();
    _roots.reserve(room);
    _deadObjects.reserve(room);
    _deadComponents.reserve(room);
    _destroyQueue.reserve(room);
    _destroyComponentQueue.reserve(room);
    _scratch.reserve(room);
    for (PhaseList* phase : {&_update, &_lateUpdate, &_fixedUpdate})
        phase->items.reserve(room);
}

void Runtime::AddRoot(GameObject& go) {
    _roots.push_back(&go);
}

void Runtime::RemoveRoot(GameObject& go) {
    auto it = std::find(_roots.begin(), _roots.end(), &go);
    // Erasing, unlike a swap with the last entry, keeps the roots in the order Find searches them.
    if (it != _roots.end()) _roots.erase(it);
}

void Runtime::BeginConstruction() {
    if (_constructionDepth++ == 0) {
        // Zero means not under construction, so a counter that wraps skips it. Nested builds share
        // the outermost id.
        if (++_constructionId == 0) _constructionId = 1;
    }
}

void Runtime::EndConstruction() {
    assert(_constructionDepth > 0);
    if (--_constructionDepth > 0) return;
    std::vector<Ref<GameObject>> built;
    // Taken out first, so a build started by a callback below gathers its objects in its own list.
    // All marks are cleared before the first callback, so a component it attaches to an active
    // object of this batch wakes at once.
    built.swap(_constructed);
    for (auto& ref : built)
        if (GameObject* go = ref.Get()) go->_construction = 0;
    // Creation order is parent-first for recipes, which build the root before its children.
    for (auto& ref : built)
        if (GameObject* go = ref.Get(); go && go->_activeInHierarchy) RunEnableSteps(*go);
    // Keep the buffer for the next build (unless a build run by the callbacks took another).
    built.clear();
    if (_constructed.empty() && _constructed.capacity() < built.capacity()) _constructed.swap(built);
}

void Runtime::OnComponentAttached(Component& c) {
    GameObject& go = c.GetGameObject();
    // Deferred, not lost: RunEnableSteps wakes the component once the object becomes active or its
    // construction ends.
    if (!go._activeInHierarchy || go._construction != 0) return;
    // Set before the call, so an activation change made inside Awake cannot wake it twice. Awake
    // may also destroy, disable or enable the component, hence the checks that follow.
    c._awoken = true;
    Guard([&] { c.Awake(); });
    if (c.IsAlive() && c._enabled && !c._enableCalled && go._activeInHierarchy) EnableComponent(c);
}

void Runtime::OnActiveSelfChanged(GameObject& go) {
    const Transform* parent = go._transform->_parent;
    // The parent's cached flag stands for the whole chain of ancestors. Switching on an object
    // under an inactive parent therefore changes nothing yet.
    const bool now = go._activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (now != go._activeInHierarchy) SetHierarchyActive(go, now);
}

void Runtime::OnParentChanged(GameObject& go, bool wasActiveInHierarchy) {
    const Transform* parent = go._transform->_parent;
    const bool now = go._activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    // Moving from an active parent to an inactive one runs the disable steps; moving between two
    // active parents runs no callbacks.
    if (now != wasActiveInHierarchy) {
        go._activeInHierarchy = wasActiveInHierarchy;
        SetHierarchyActive(go, now);
    }
}

// Two passes: first every object whose state flips gets its flag (so callbacks see the final
// state of the whole subtree), then the callbacks run parent-first over a snapshot, so changes
// made by a callback neither skip nor repeat anyone.
void Runtime::SetHierarchyActive(GameObject& go, bool active) {
    if (go._transform->_children.empty()) {
        // Alone, it is its own snapshot: most pooled tiles are one object.
        go._activeInHierarchy = active;
        if (active) {
            if (go._construction == 0) RunEnableSteps(go);
        } else {
            RunDisableSteps(go);
        }
        return;
    }
    // _scratch serves as a shared stack: a nested call made by a callback works above this range
    // and trims back to its own start. Entries are read by index because such a call may
    // reallocate the buffer.
    const std::size_t begin = _scratch.size();
    CollectFlipped(go, active);
    const std::size_t end = _scratch.size();
    for (std::size_t i = begin; i < end; ++i) {
        GameObject* obj = _scratch[i].Get();
        if (!obj) continue;
        if (active) {
            // An earlier callback may have switched this object off again, in which case its
            // enable steps must not run.
            if (obj->_activeInHierarchy && obj->_construction == 0) RunEnableSteps(*obj);
        } else {
            if (!obj->_activeInHierarchy) RunDisableSteps(*obj);
        }
    }
    _scratch.resize(begin);
}

void Runtime::CollectFlipped(GameObject& go, bool active) {
    go._activeInHierarchy = active;
    _scratch.emplace_back(go);
    for (Transform* child : go._transform->_children) {
        GameObject& cg = child->GetGameObject();
        // A child switched off by itself ends the descent: with A (off) under the root and B under
        // A, activating the root flips the root alone.
        if (cg._activeSelf && cg._activeInHierarchy != active) CollectFlipped(cg, active);
    }
}

// Safe to repeat, because the flags on each component skip steps already taken. Index 0 is passed
// over, as in the destroy loop; the transform is marked dead separately. The size is read on each
// pass, so components added by a callback are reached.
void Runtime::RunEnableSteps(GameObject& go) {
    for (std::size_t i = 1; i < go._components.size(); ++i) {
        Component* c = go._components[i].get();
        if (!c || !c->IsAlive()) continue;
        if (!go._activeInHierarchy || !go.IsAlive()) return;
        // Awake does not depend on _enabled: a disabled component on an active object still gets
        // it.
        if (!c->_awoken) {
            c->_awoken = true;
            Guard([&] { c->Awake(); });
        }
        if (c->IsAlive() && c->_enabled && !c->_enableCalled && go._activeInHierarchy) EnableComponent(*c);
    }
}

void Runtime::RunDisableSteps(GameObject& go) {
    for (std::size_t i = 1; i < go._components.size(); ++i) {
        Component* c = go._components[i].get();
        if (!c || !c->IsAlive()) continue;
        // Routines stop even on a disabled component, while scheduled calls are left until
        // RunDestroySteps cancels them.
        _scheduler->StopAll(*c);
        if (c->_enableCalled && !go._activeInHierarchy) DisableComponent(*c);
    }
}

void Runtime::EnableComponent(Component& c) {
    // Set before OnEnable, so a nested enable pass does not call it again. OnEnable may disable or
    // destroy the component, which the check after it catches.
    c._enableCalled = true;
    if (c._callbacks & (kCallsApplicationFocus | kCallsApplicationPause)) _appCallbacks.Add(c);
    Guard([&] { c.OnEnable(); });
    if (!c.IsAlive() || !c._enableCalled) return;
    // A component that has started rejoins the phase lists at once. One toggled off and on while
    // waiting for Start keeps its single place in the queue.
    if (c._started) {
        RegisterPerFrame(c);
    } else if (!c._startQueued) {
        c._startQueued = true;
        _pendingStarts.emplace_back(c);
    }
}

void Runtime::DisableComponent(Component& c) {
    c._enableCalled = false;
    // Has to precede OnDisable: done afterwards, it would undo the registration if OnDisable
    // enabled the component again.
    UnregisterPerFrame(c);
    _appCallbacks.Remove(c);
    Guard([&] { c.OnDisable(); });
}

void Runtime::RegisterPerFrame(Component& c) {
    if (c._callbacks & kCallsUpdate) _update.Add(c);
    if (c._callbacks & kCallsLateUpdate) _lateUpdate.Add(c);
    if (c._callbacks & kCallsFixedUpdate) _fixedUpdate.Add(c);
}

void Runtime::UnregisterPerFrame(Component& c) {
    // Remove ignores a list the component is not in, so the callback mask need not be checked.
    _update.Remove(c);
    _lateUpdate.Remove(c);
    _fixedUpdate.Remove(c);
}

// ---------------------------------------------------------------- destruction

void Runtime::QueueDestroy(GameObject& go) {
    if (!go.IsAlive() || go._destroyQueued) return;
    go._destroyQueued = true;
    _destroyQueue.emplace_back(go);
}

void Runtime::QueueDestroy(Component& c) {
    if (!c.IsAlive()) return;
    // Duplicates are allowed: by the time a second entry is reached, the component is dead and
    // nothing happens.
    _destroyComponentQueue.emplace_back(c);
}

void Runtime::RunDestroySteps(Component& c) {
    _scheduler->StopAll(c);
    _scheduler->CancelAll(c);
    // A component that was never awoken gets no OnDestroy, but observers are still told, while it
    // is still marked alive.
    if (c._awoken) Guard([&] { c.OnDestroy(); });
    for (ComponentDestroyObserver observer : DestroyObservers())
        observer(c);
    UnregisterPerFrame(c);
    _appCallbacks.Remove(c);
    c.MarkDead();
}

void Runtime::CollectPostOrder(GameObject& go) {
    for (Transform* child : go._transform->_children) {
        GameObject& cg = child->GetGameObject();
        if (cg.IsAlive() && !cg._destroying) CollectPostOrder(cg);
    }
    // Adding the object after its children gives the children-first order. The mark prevents a
    // second collection and makes a nested DestroyObjectNow return at once.
    go._destroying = true;
    _scratch.emplace_back(go);
}

void Runtime::DestroyObjectNow(GameObject& go) {
    if (!go.IsAlive() || go._destroying) return;
    // 1. OnDisable parent-first, as a deactivation would.
    if (go._activeInHierarchy) SetHierarchyActive(go, false);
    // An OnDisable may itself have destroyed the object or begun to.
    if (!go.IsAlive() || go._destroying) return;
    // 2. OnDestroy children-first. Objects parented under the dying ones meanwhile are
    //    collected by the next round.
    const std::size_t begin = _scratch.size();
    // Entries below this index have had their destroy steps. If A under R is destroyed with it,
    // round 0 handles [A, R] and sets this to begin + 2. An N parented under R by an OnDestroy
    // lands at begin + 2 in round 1, so only N is processed; round 2 finds nothing and stops.
    std::size_t done = begin;
    for (int round = 0; round < 8; ++round) {
        if (round > 0) {
            const std::size_t before = _scratch.size();
            for (std::size_t i = begin; i < before; ++i) {
                GameObject* obj = _scratch[i].Get();
                if (!obj) continue;
                for (Transform* child : obj->_transform->_children) {
                    GameObject& cg = child->GetGameObject();
                    if (cg.IsAlive() && !cg._destroying) {
                        if (cg._activeInHierarchy) SetHierarchyActive(cg, false);
                        CollectPostOrder(cg);
                    }
                }
            }
        } else {
            CollectPostOrder(go);
        }
        const std::size_t end = _scratch.size();
        if (end == done) break;
        for (std::size_t i = done; i < end; ++i) {
            GameObject* obj = _scratch[i].Get();
            if (!obj) continue;
            for (std::size_t k = 1; k < obj->_components.size(); ++k) {
                Component* c = obj->_components[k].get();
                if (c && c->IsAlive()) RunDestroySteps(*c);
            }
        }
        done = end;
    }
    // 3. Unlink from the living and free at the end of the frame.
    const std::size_t end = _scratch.size();
    for (std::size_t i = begin; i < end; ++i) {
        GameObject* obj = _scratch[i].Get();
        if (!obj) continue;
        Transform* t = obj->_transform;
        Transform* parent = t->_parent;
        // Only links to the living are cut; a child whose parent is dying too keeps its link. The
        // pass finishes before the next one starts marking objects dead.
        if (!parent) {
            RemoveRoot(*obj);
        } else if (!parent->GetGameObject()._destroying) {
            t->RemoveFromParentList();
            t->_parent = nullptr;
        }
    }
    for (std::size_t i = begin; i < end; ++i) {
        GameObject* obj = _scratch[i].Get();
        if (!obj) continue;
        obj->_transform->MarkDead();
        obj->MarkDead();
        Untag(*obj);
        const std::size_t slot = obj->_runtimeSlot;
        std::unique_ptr<GameObject> owned = std::move(_objects[slot]);
        // Fills the gap with the last entry: with 5 objects and slot 1 dying, the object at 4
        // moves to 1 and the table shrinks to 4.
        if (slot != _objects.size() - 1) {
            _objects[slot] = std::move(_objects.back());
            _objects[slot]->_runtimeSlot = slot;
        }
        _objects.pop_back();
        // Ownership passes to the dead list, so callers still on the stack keep a valid object
        // until that list is cleared.
        _deadObjects.push_back(std::move(owned));
    }
    _scratch.resize(begin);
}

void Runtime::DestroyComponentNow(Component& c) {
    if (!c.IsAlive()) return;
    GameObject& go = c.GetGameObject();
    if (&c == go._transform) {
        Debug::LogError("a Transform cannot be destroyed on its own; destroy its object \"" + go.Name() +
                        "\"");
        return;
    }
    if (c._enableCalled) DisableComponent(c);
    RunDestroySteps(c);
    // Moving the pointer out leaves a null entry, which keeps indices steady for a loop that may
    // be walking this list.
    for (auto& slot : go._components) {
        if (slot.get() == &c) {
            _deadComponents.push_back(std::move(slot));
            break;
        }
    }
}

void Runtime::DestroySceneObjects() {
    // Subsystems are told while the objects still exist.
    for (std::size_t i = 0; i < _subsystems.size(); ++i)
        _subsystems[i].second->OnSceneUnloading();
    std::vector<Ref<GameObject>> doomed;
    // The flag is read on roots only, so children stay or go with their root.
    for (GameObject* root : _roots)
        if (!root->_survivesSceneLoad) doomed.emplace_back(*root);
    for (auto& ref : doomed)
        if (GameObject* go = ref.Get()) DestroyObjectNow(*go);
}

// ---------------------------------------------------------------- queries

namespace {
GameObject* FindIn(GameObject& go, std::string_view name, bool byTag) {
    // An inactive object hides its whole subtree. Among active ones the search is depth-first,
    // parent before children, and the first match wins.
    if (!go.ActiveInHierarchy()) return nullptr;
    if ((byTag ? go.Tag() : go.Name()) == name) return &go;
    Transform& t = go.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        if (GameObject* found = FindIn(t.GetChild(i).GetGameObject(), name, byTag)) return found;
    return nullptr;
}

void FindAllIn(GameObject& go, std::string_view tag, std::vector<GameObject*>& out) {
    if (!go.ActiveInHierarchy()) return;
    if (go.Tag() == tag) out.push_back(&go);
    Transform& t = go.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        FindAllIn(t.GetChild(i).GetGameObject(), tag, out);
}
} // namespace

GameObject* Runtime::Find(std::string_view name) const {
    for (GameObject* root : _roots)
        if (GameObject* found = FindIn(*root, name, false)) return found;
    return nullptr;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    for (GameObject* root : _roots)
        if (GameObject* found = FindIn(*root, tag, true)) return found;
    return nullptr;
}

void Runtime::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    // Untagged objects are in no bucket, so they need the full walk. Either way results are
    // appended to out, and bucket results do not follow hierarchy order because Untag swaps
    // entries.
    if (tag == GameObject::kUntagged) {
        for (GameObject* root : _roots)
            FindAllIn(*root, tag, out);
        return;
    }
    for (const TagBucket& bucket : _tagged) {
        if (bucket.tag != tag) continue;
        out.reserve(out.size() + bucket.objects.size()); // a kept list grows once, not by doubling
        for (GameObject* go : bucket.objects)
            if (go->ActiveInHierarchy()) out.push_back(go);
        return;
    }
}

void Runtime::Retag(GameObject& go, std::string_view tag) {
    Untag(go);
    go._tag.assign(tag);
    if (tag == GameObject::kUntagged) return;
    std::size_t b = 0;
    while (b < _tagged.size() && _tagged[b].tag != tag)
        ++b;
    // Buckets that become empty are kept by Untag, since objects refer to buckets by index.
    if (b == _tagged.size()) _tagged.push_back({std::string(tag), {}});
    std::vector<GameObject*>& objects = _tagged[b].objects;
    go._tagBucket = static_cast<std::int32_t>(b);
    go._tagSlot = objects.size();
    objects.push_back(&go);
}

void Runtime::Untag(GameObject& go) {
    if (go._tagBucket < 0) return;
    std::vector<GameObject*>& objects = _tagged[static_cast<std::size_t>(go._tagBucket)].objects;
    // The last entry fills the gap: [a, b, c] without a becomes [c, b]. If go is itself last, it
    // is written over itself and then popped.
    GameObject* last = objects.back();
    objects[go._tagSlot] = last;
    last->_tagSlot = go._tagSlot;
    objects.pop_back();
    go._tagBucket = -1;
}

// ---------------------------------------------------------------- backends and notifications

void Runtime::QueueChangedTransform(Transform& t) {
    // One entry is enough however often the transform changes, until DrainChangedTransforms clears
    // the flag.
    if (t._queued) return;
    t._queued = true;
    _changedTransforms.emplace_back(t);
}

// Remembers one matrix and its inverse, so repeated requests for the same matrix cost a
// comparison. The result refers to that shared slot: a call with a different matrix overwrites it.
const Matrix4x4& Runtime::InverseOf(const Matrix4x4& m) {
    // Compared bit for bit (a -0 or a NaN is not the same matrix), so the answer is exactly
    // what Inverse would give.
    std::uint32_t now[16], last[16];
    std::memcpy(now, m.m, sizeof now);
    std::memcpy(last, _inverted.m, sizeof last);
    if (!std::equal(std::begin(now), std::end(now), std::begin(last))) {
        _inverse = m.Inverse();
        _inverted = m;
    }
    return _inverse;
}

void Runtime::DrainChangedTransforms(std::vector<Ref<Transform>>& out) {
    for (auto& ref : _changedTransforms) {
        Transform* t = ref.Get();
        if (!t) continue;
        t->_queued = false;
        (void)t->LocalToWorldMatrix(); // leaves it clean, so its next change queues it again
        out.push_back(ref);
    }
    _changedTransforms.clear();
}

void Runtime::SendApplicationFocus(bool focus) {
    // Stored before the callbacks, so they see the new state; without focus, Frame advances game
    // time by zero.
    _app.focused = focus;
    _appCallbacks.ForEach([&](Component& c) {
        if (c._callbacks & kCallsApplicationFocus) Guard([&] { c.OnApplicationFocus(focus); });
    });
}

void Runtime::SendApplicationPause(bool pause) {
    _app.paused = pause;
    _appCallbacks.ForEach([&](Component& c) {
        // The list is shared with focus, and a component in it may handle just one of the two.
        if (c._callbacks & kCallsApplicationPause) Guard([&] { c.OnApplicationPause(pause); });
    });
}

int Runtime::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    const int id = _nextListenerId++;
    _sceneLoadedListeners.emplace_back(id, std::move(listener));
    return id;
}

void Runtime::RemoveSceneLoadedListener(int id) {
    std::erase_if(_sceneLoadedListeners, [id](const auto& e) { return e.first == id; });
}

void Runtime::NotifySceneLoaded() {
    // Ids are fixed up front and looked up again before each call: a listener removed by an
    // earlier one is skipped, and one added meanwhile waits for the next scene.
    std::vector<int> ids;
    for (auto& e : _sceneLoadedListeners)
        ids.push_back(e.first);
    for (int id : ids) {
        for (auto& e : _sceneLoadedListeners) {
            if (e.first != id) continue;
            // A copy, because a listener that removes itself destroys the stored function while it
            // is running. The break matters for the same reason: the call may have invalidated the
            // loop's iterators.
            auto fn = e.second;
            Guard([&] { fn(_activeScene); });
            break;
        }
    }
}

} // namespace engine
