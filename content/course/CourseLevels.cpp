#include "content/course/CourseLevels.h"

#include <algorithm>

namespace content::course {
namespace {

using K = PieceKind;

Piece Ground(float from, float to) {
    return {.kind = K::Ground, .z = from, .length = to - from};
}
Piece At(PieceKind kind, float z, float x = 0, float value = 0) {
    return {.kind = kind, .z = z, .x = x, .value = value};
}

// First steps: a sprint, fuel, a gap for one jump, something to push and something to carry,
// a bumper, a gap for the air jump, a slow zone and a jumping platform before the finish.
CourseLevel FirstSteps() {
    return {"First steps",
            {Ground(0, 40), At(K::Sprint, 10, 0, 3), At(K::Fuel, 16, -1.2f, 30), Ground(42.5f, 75),
             At(K::CheckPoint, 45), At(K::LooseBox, 52, 1.6f), At(K::Crate, 58, -1.4f),
             At(K::Bouncer, 64, 1.8f), Ground(79, 116), At(K::CheckPoint, 81),
             Piece{.kind = K::SpeedZone, .z = 84, .length = 8, .value = 3.5f}, At(K::JumpPad, 98, 0, 2.5f),
             At(K::Finish, 106)}};
}

// Skills: the dash switched off and on, the jetpack flag, a gap only a dash clears, a slope
// too steep to walk, a pendulum, inverted controls, a teleport and a moving block.
CourseLevel Skills() {
    return {"Skills",
            {Ground(0, 30), At(K::DashSwitch, 8, 0, 0), At(K::DashSwitch, 16, 0, 1),
             At(K::JetpackSwitch, 22, 0, 1), Ground(37, 70), At(K::CheckPoint, 39),
             At(K::SteepSlope, 46, 1.6f), At(K::Pendulum, 55), At(K::Invert, 62, 0, 2), Ground(72.5f, 80),
             At(K::CheckPoint, 74), At(K::Teleport, 78, 0, 88), Ground(86, 110), At(K::Mover, 94, 0, 1.5f),
             At(K::Finish, 101)}};
}

// Everything: every skill off, then on again one by one, the slow-fall flag, the push mode,
// boxes to push, a crate spawner, a pendulum, a sprint into a dash gap, a bumper, a moving
// block, a speed zone, fuel and a jumping platform.
CourseLevel Everything() {
    return {"Everything",
            {Ground(0, 25),
             At(K::AllSkillsSwitch, 5, 0, 0),
             At(K::AllSkillsSwitch, 10, 0, 1),
             At(K::JumpSwitch, 14, 0, 1),
             At(K::DoubleJumpSwitch, 17, 0, 1),
             At(K::SlowFallSwitch, 20, 0, 1),
             Ground(29, 60),
             At(K::CheckPoint, 31),
             At(K::PushMode, 34, 0, 1),
             At(K::LooseBox, 38, 1.0f),
             At(K::LooseBox, 41, -1.6f),
             At(K::Spawner, 46, -2.2f),
             At(K::Pendulum, 51),
             At(K::Sprint, 55, 0, 2),
             Ground(67, 104),
             At(K::CheckPoint, 69),
             At(K::Bouncer, 74, -1.8f),
             At(K::Mover, 80, 0, 1.2f),
             Piece{.kind = K::SpeedZone, .z = 85, .length = 5, .value = 4},
             At(K::Fuel, 88, 1.2f, 45),
             At(K::JumpPad, 92, 0, 2.5f),
             At(K::Finish, 98)}};
}

std::vector<CourseLevel>& Played() {
    static std::vector<CourseLevel> levels = BuiltInCourseLevels();
    return levels;
}

} // namespace

std::vector<CourseLevel> BuiltInCourseLevels() {
    return {FirstSteps(), Skills(), Everything()};
}

const std::vector<CourseLevel>& CourseLevels() {
    return Played();
}

void UseCourseLevels(std::vector<CourseLevel> levels) {
    Played() = levels.empty() ? BuiltInCourseLevels() : std::move(levels);
}

void UseCourseLevel(std::size_t slot, CourseLevel level) {
    if (slot < Played().size()) Played()[slot] = std::move(level);
}

std::vector<Gap> GapsOf(const CourseLevel& level) {
    std::vector<Piece> grounds;
    for (const Piece& p : level.pieces)
        if (p.kind == PieceKind::Ground) grounds.push_back(p);
    std::sort(grounds.begin(), grounds.end(), [](const Piece& a, const Piece& b) { return a.z < b.z; });
    std::vector<Gap> gaps;
    for (std::size_t i = 1; i < grounds.size(); ++i) {
        const float end = grounds[i - 1].z + grounds[i - 1].length;
        if (grounds[i].z > end) gaps.push_back({end, grounds[i].z});
    }
    return gaps;
}

float FinishOf(const CourseLevel& level) {
    for (const Piece& p : level.pieces)
        if (p.kind == PieceKind::Finish) return p.z;
    return 0;
}

} // namespace content::course
