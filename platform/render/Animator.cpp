/*
 * Keeps named parameters in one flat list searched linearly by name and kind. Setters go through
 * Slot, which adds a missing entry, and then bump the version; getters go through Find, which adds
 * nothing, and fall back to false or zero.
 */
#include "platform/render/Animator.h"

namespace engine {

// The kind is part of the key, so a bool and a float may share a name. The returned reference
// holds only until another parameter is added, since growth can move the vector's storage.
Animator::Parameter& Animator::Slot(std::string_view name, Kind kind) {
    for (auto& p : _parameters)
        if (p.kind == kind && p.name == name) return p;
    _parameters.push_back({std::string(name), kind, 0.0f});
    return _parameters.back();
}

const Animator::Parameter* Animator::Find(std::string_view name, Kind kind) const {
    for (const auto& p : _parameters)
        if (p.kind == kind && p.name == name) return &p;
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    Slot(name, Kind::Bool).value = value ? 1.0f : 0.0f;
    ++_version;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name, Kind::Bool);
    return p && p->value != 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    Slot(name, Kind::Trigger).value = 1.0f;
    ++_version;
}

void Animator::ResetTrigger(std::string_view name) {
    Slot(name, Kind::Trigger).value = 0.0f;
    ++_version;
}

bool Animator::GetTrigger(std::string_view name) const {
    const Parameter* p = Find(name, Kind::Trigger);
    return p && p->value != 0.0f;
}

// An unset or unknown trigger returns early, adding no entry and leaving the version alone.
bool Animator::ConsumeTrigger(std::string_view name) {
    if (!GetTrigger(name)) return false;
    ResetTrigger(name);
    return true;
}

void Animator::SetFloat(std::string_view name, float value) {
    Slot(name, Kind::Float).value = value;
    ++_version;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name, Kind::Float);
    return p ? p->value : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    // Float storage keeps integers exact up to a magnitude of 16777216.
    Slot(name, Kind::Int).value = static_cast<float>(value);
    ++_version;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name, Kind::Int);
    return p ? static_cast<int>(p->value) : 0;
}

} // namespace engine
