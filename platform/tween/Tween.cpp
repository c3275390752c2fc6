/*
 * Carries out calls on a tween handle by finding its record in the current engine, then changing
 * that record or handing the work to the engine. Calls that configure or build return the same
 * handle even when they change nothing, so chains continue. Some settings are refused with a
 * logged error, depending on whether the tween is nested, has started or is running its completion
 * callback. Queries return false, zero or an empty string when no record is found.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenRecord.h"

namespace engine {

// Each call finds the current runtime's engine; with none (or a dead handle) it does nothing.

Tween Tween::SetEase(Ease ease) {
    // There is no check for nesting or starting here, so the curve can be changed inside a
    // sequence or in mid-run.
    if (TweenEngine* e = TweenEngine::Current())
        if (auto* r = e->Find(*this)) r->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    TweenEngine* e = TweenEngine::Current();
    auto* r = e ? e->Find(*this) : nullptr;
    // A record can only come from an engine, so past this test `e` is not null either.
    if (!r) return *this;
    // Elapsed subtracts the delay from lastTime, so a change after the start would shift the
    // reported position.
    if (r->nested || r->entered) {
        e->LogError("Tween.SetDelay: the tween is inside a sequence or has started; ignored");
        return *this;
    }
    // Negative values become 0, and so does NaN, because its comparison is false.
    r->delay = seconds > 0 ? seconds : 0.0f;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) {
    TweenEngine* e = TweenEngine::Current();
    auto* r = e ? e->Find(*this) : nullptr;
    if (!r) return *this;
    if (r->nested) {
        e->LogError("Tween.SetLoops: the tween is inside a sequence; ignored");
        return *this;
    }
    // Any negative count is stored as -1 and 0 as a single pass: -5 gives -1, 0 gives 1, 3 stays
    // 3.
    r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    r->loopType = type;
    return *this;
}

Tween Tween::SetId(std::string id) {
    if (TweenEngine* e = TweenEngine::Current())
        if (auto* r = e->Find(*this)) r->data->id = std::move(id);
    return *this;
}

Tween Tween::SetRealTime(bool realTime) {
    if (TweenEngine* e = TweenEngine::Current())
        if (auto* r = e->Find(*this)) r->realTime = realTime;
    return *this;
}

Tween Tween::SetUpdateType(UpdateType type) {
    if (TweenEngine* e = TweenEngine::Current())
        if (auto* r = e->Find(*this)) r->manual = type == UpdateType::Manual;
    return *this;
}

Tween Tween::SetTarget(const Object& target) {
    TweenEngine* e = TweenEngine::Current();
    auto* r = e ? e->Find(*this) : nullptr;
    if (!r) return *this;
    // Tweens of the other properties are refused, so their existing target stays as it is.
    if (!r->isSequence && r->property != TweenProperty::Float) {
        e->LogError("Tween.SetTarget: only float tweens and sequences take a linked target; ignored");
        return *this;
    }
    const std::uint32_t index = _index;
    // The old link is removed while the record still holds the old target's id; the new link is
    // made only after the new id is stored.
    if (r->hasTarget) e->UnlinkTarget(index);
    r->target = target.Id();
    r->hasTarget = true;
    e->LinkTarget(index);
    return *this;
}

Tween Tween::OnComplete(TweenCallback callback) {
    TweenEngine* e = TweenEngine::Current();
    auto* r = e ? e->Find(*this) : nullptr;
    if (!r) return *this;
    // Assigning over a callback that is still executing could destroy its captured state in
    // mid-call.
    if (r->inCallback > 0) {
        e->LogError("Tween.OnComplete: the completion callback is running and cannot be replaced; ignored");
        return *this;
    }
    r->data->onComplete = std::move(callback);
    return *this;
}

Tween Tween::OnKill(TweenCallback callback) {
    if (TweenEngine* e = TweenEngine::Current())
        if (auto* r = e->Find(*this)) r->data->onKill = std::move(callback); // never runs while alive
    return *this;
}

void Tween::Pause() {
    // IsPlaying reads the flag of the outermost sequence, so pausing is a matter for the root
    // record.
    if (TweenEngine* e = TweenEngine::Current())
        if (auto* r = e->FindRoot(*this, "Pause")) r->paused = true;
}

void Tween::Play() {
    if (TweenEngine* e = TweenEngine::Current())
        if (auto* r = e->FindRoot(*this, "Play")) r->paused = false;
}

void Tween::Kill(bool complete) {
    // KillRecord receives only an index, so the handle has to be checked by FindRoot first.
    if (TweenEngine* e = TweenEngine::Current())
        if (e->FindRoot(*this, "Kill")) e->KillRecord(_index, complete);
}

// Returns the sequence, not the added tween, so the next call in a chain builds on the same
// sequence. The 0 fills the time argument, which only the Insert calls take from the caller.
Tween Tween::Append(Tween tween) {
    if (TweenEngine* e = TweenEngine::Current())
        e->AddChild(*this, tween, TweenEngine::Placement::Append, 0, "Append");
    return *this;
}

Tween Tween::Join(Tween tween) {
    if (TweenEngine* e = TweenEngine::Current())
        e->AddChild(*this, tween, TweenEngine::Placement::Join, 0, "Join");
    return *this;
}

Tween Tween::Prepend(Tween tween) {
    if (TweenEngine* e = TweenEngine::Current())
        e->AddChild(*this, tween, TweenEngine::Placement::Prepend, 0, "Prepend");
    return *this;
}

Tween Tween::Insert(float atSeconds, Tween tween) {
    if (TweenEngine* e = TweenEngine::Current())
        e->AddChild(*this, tween, TweenEngine::Placement::Insert, atSeconds, "Insert");
    return *this;
}

Tween Tween::AppendInterval(float seconds) {
    // The flag selects the end: false appends, true prepends.
    if (TweenEngine* e = TweenEngine::Current()) e->AddInterval(*this, seconds, false, "AppendInterval");
    return *this;
}

Tween Tween::PrependInterval(float seconds) {
    if (TweenEngine* e = TweenEngine::Current()) e->AddInterval(*this, seconds, true, "PrependInterval");
    return *this;
}

Tween Tween::AppendCallback(TweenCallback callback) {
    // Without a current engine the callback is not stored and is destroyed with the parameter.
    if (TweenEngine* e = TweenEngine::Current())
        e->AddCallback(*this, std::move(callback), TweenEngine::Placement::Append, 0, "AppendCallback");
    return *this;
}

Tween Tween::PrependCallback(TweenCallback callback) {
    if (TweenEngine* e = TweenEngine::Current())
        e->AddCallback(*this, std::move(callback), TweenEngine::Placement::Prepend, 0, "PrependCallback");
    return *this;
}

Tween Tween::InsertCallback(float atSeconds, TweenCallback callback) {
    if (TweenEngine* e = TweenEngine::Current())
        e->AddCallback(*this, std::move(callback), TweenEngine::Placement::Insert, atSeconds,
                       "InsertCallback");
    return *this;
}

bool Tween::IsActive() const {
    TweenEngine* e = TweenEngine::Current();
    const auto* r = e ? e->Find(*this) : nullptr;
    // A record can still be found after its target object is gone, so a linked tween also needs
    // its target to resolve.
    return r && (!r->hasTarget || ObjectTable::Lookup(r->target) != nullptr);
}

bool Tween::IsPlaying() const {
    TweenEngine* e = TweenEngine::Current();
    const auto* r = e ? e->Find(*this) : nullptr;
    if (!r || (r->hasTarget && ObjectTable::Lookup(r->target) == nullptr)) return false;
    // Only the outermost paused flag counts: for a tween in sequence B inside sequence A, the loop
    // ends at A.
    while (r->nested)
        r = &e->At(r->data->parent); // a nested tween plays when its outermost sequence does
    return !r->paused;
}

bool Tween::IsSequence() const {
    TweenEngine* e = TweenEngine::Current();
    const auto* r = e ? e->Find(*this) : nullptr;
    return r && r->isSequence;
}

bool Tween::IsNested() const {
    TweenEngine* e = TweenEngine::Current();
    const auto* r = e ? e->Find(*this) : nullptr;
    return r && r->nested;
}

std::string Tween::Id() const {
    TweenEngine* e = TweenEngine::Current();
    const auto* r = e ? e->Find(*this) : nullptr;
    return r ? r->data->id : std::string();
}

bool Tween::HasId(std::string_view id) const {
    TweenEngine* e = TweenEngine::Current();
    const auto* r = e ? e->Find(*this) : nullptr;
    // An empty id matches nothing, so tweens without an id cannot be selected by passing "".
    return r && !id.empty() && r->data->id == id;
}

float Tween::Elapsed() const {
    TweenEngine* e = TweenEngine::Current();
    const auto* r = e ? e->Find(*this) : nullptr;
    if (!r) return 0;
    // While the delay runs this is negative and is reported as 0: with a delay of 0.5, lastTime
    // 0.3 gives 0 and lastTime 2 gives 1.5.
    const double position = r->lastTime - r->delay;
    return position > 0 ? static_cast<float>(position) : 0.0f;
}

float Tween::Duration(bool includeLoops) const {
    TweenEngine* e = TweenEngine::Current();
    const auto* r = e ? e->Find(*this) : nullptr;
    if (!r) return 0;
    if (!includeLoops) return r->duration;
    // -1 marks a total without end. A zero-length tween with negative loops goes on to
    // TotalDuration instead. The delay is not passed in either case.
    if (r->loops < 0 && r->duration > 0) return -1;
    return static_cast<float>(TotalDuration(r->loops, r->duration));
}

int Tween::Loops() const {
    TweenEngine* e = TweenEngine::Current();
    const auto* r = e ? e->Find(*this) : nullptr;
    // SetLoops turns 0 into 1, so a 0 from here is not a count that it stored.
    return r ? r->loops : 0;
}

int Tween::CompletedLoops() const {
    TweenEngine* e = TweenEngine::Current();
    const auto* r = e ? e->Find(*this) : nullptr;
    return r ? e->CompletedLoopsOf(*r) : 0;
}

} // namespace engine
