// ProceduralPose: moves the child parts of a stick figure by Animator bools on its own object,
// so the figure visibly reacts to the game: running swings legs and arms with a bob, won raises
// the arms and hops, lost slumps the body and flops the limbs (lost wins over won, won over
// running). The game that builds the figure names the bool of each pose; a pose with no name
// is never asked for. Poses blend over a few frames; the object itself is never moved, only
// the parts found by name among its descendants (missing parts are skipped).
#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace engine {

class ProceduralPose : public Component {
public:
    enum class State : std::uint8_t { Idle, Running, Won, Lost };
    enum Part : std::uint8_t { Body, Head, LeftArm, RightArm, LeftLeg, RightLeg, PartCount };

    /// Names of the parts, looked up among the descendants when the pose starts.
    std::array<std::string, PartCount> partNames{"Body",     "Head",    "LeftArm",
                                                 "RightArm", "LeftLeg", "RightLeg"};
    /// The Animator bools that ask for the running, won and lost poses.
    struct Parameters {
        std::string running, won, lost;
    } parameters;
    float strideFrequency = 2.5f; ///< stride cycles per second while running
    float swingAngle = 40.0f;     ///< degrees a leg swings either way
    float bobHeight = 0.06f;      ///< world units the body bobs while running
    float blendSpeed = 8.0f;      ///< pose blend rate, per second

    /// The pose the parameters ask for now.
    [[nodiscard]] State CurrentState() const;
    /// Blend weight of a state, 0..1 (the weights sum to 1).
    [[nodiscard]] float Weight(State state) const { return _weights[static_cast<std::size_t>(state)]; }
    /// Finds the parts again and records their current placement as the rest pose.
    void Rebind();

    void Start() override;
    void Update() override;

private:
    struct Bound {
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
    };
    std::array<Bound, PartCount> _parts;
    std::array<float, 4> _weights{1, 0, 0, 0};
    float _clock = 0;
    bool _bound = false;
};

} // namespace engine
