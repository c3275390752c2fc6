// Animator: named parameters (bools, triggers, floats, integers) that game code sets and that
// procedural poses read. A trigger stays set until a pose consumes it or it is reset.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Whether the trigger is set (it stays set).
    [[nodiscard]] bool GetTrigger(std::string_view name) const;
    /// Reads and clears the trigger (what a pose does when it starts the triggered motion).
    bool ConsumeTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    [[nodiscard]] int GetInteger(std::string_view name) const;
    /// Bumped by every change, so poses can react without polling every name.
    [[nodiscard]] std::uint32_t Version() const { return _version; }

    /// Playback speed of procedural poses (1 = normal).
    float speed = 1.0f;

private:
    enum class Kind : std::uint8_t { Bool, Trigger, Float, Int };
    struct Parameter {
        std::string name;
        Kind kind;
        float value;
    };
    Parameter& Slot(std::string_view name, Kind kind);
    [[nodiscard]] const Parameter* Find(std::string_view name, Kind kind) const;

    std::vector<Parameter> _parameters;
    std::uint32_t _version = 1;
};

} // namespace engine
