#include "content/course/CourseBot.h"

#include <array>
#include <cmath>

#include "content/course/CourseLevels.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

using content::course::CourseLevels;
using content::course::CourseSnapshot;
using content::course::PieceKind;

namespace content::course {
namespace {

constexpr float kJumpLead = 0.5f; // units before a gap's edge the ground jump goes
constexpr int kAirJumpAfter = 18; // frames after the ground jump, near its top
constexpr int kDashAfter = 12;    // frames after the ground jump for the air dash
constexpr float kDragStep = 7;    // pixels a frame the finger moves while steering
constexpr float kSteerDeadBand = 0.3f;
constexpr int kStallFrames = 600;  // 10 s without coming further down the track
constexpr int kDetourFrames = 180; // how long a detour's line is followed
constexpr float kProgressStep = 0.5f;
// The lines across the track a stalled run tries in turn before it starts the level again.
constexpr std::array<float, 2> kDetourLines{2.0f, -2.0f};

} // namespace

void CourseBot::Press() {
    _pointerX = static_cast<float>(engine::Screen::Width()) / 2;
    _input.QueuePointerDown({_pointerX, static_cast<float>(engine::Screen::Height()) * 0.55f});
    _pressed = true;
}

void CourseBot::Release() {
    _input.QueuePointerUp({_pointerX, static_cast<float>(engine::Screen::Height()) * 0.55f});
    _pressed = false;
}

void CourseBot::BeforeFrame(int frame) {
    _frame = frame;
    const GamePhase phase = GameManager::Phase();
    if (!_seenPhase || phase != _lastPhase) {
        _lastPhase = phase;
        _seenPhase = true;
        _phaseSince = frame;
        if (_pressed) Release();
        _carried = false;
        _furthestZ = -1e9f;
        _progressFrame = frame;
        _detours = 0;
        _detourUntil = -1;
        _nextMove = frame;
        _randomX = 0;
    }
    const int waited = frame - _phaseSince;
    if (phase == GamePhase::Ready || phase == GamePhase::Succeeded || phase == GamePhase::Failed) {
        if (_startJitter < 0) _startJitter = engine::Random::Range(0, 31);
        const int delay = phase == GamePhase::Ready ? startDelay + _startJitter : continueDelay;
        if (waited == delay) {
            Press();
            Release();
            _startJitter = -1;
        }
        return;
    }
    if (_policy == BotPolicy::None) return;
    const CourseSnapshot s = content::course::ReadCourse();
    if (!s.present) return;
    if (_policy == BotPolicy::Random)
        Flail(s);
    else
        Run(s);
}

void CourseBot::Flail(const CourseSnapshot& s) {
    if (_frame >= _nextMove) {
        // Between a quarter of a second and two seconds, as often as a person might act.
        _nextMove = _frame + 15 + static_cast<int>(_random() % 106u);
        switch (_random() % 3u) {
        case 0:
            Key(engine::KeyCode::Space);
            break;
        case 1:
            Key(engine::KeyCode::F);
            break;
        default:
            _randomX = std::uniform_real_distribution<float>(-2.5f, 2.5f)(_random);
            break;
        }
    }
    Steer(s.position.x, _randomX);
}

void CourseBot::WatchProgress(const CourseSnapshot& s) {
    if (s.position.z > _furthestZ + kProgressStep) {
        _furthestZ = s.position.z;
        _progressFrame = _frame;
        return;
    }
    if (_frame - _progressFrame < kStallFrames) return;
    _progressFrame = _frame; // the next try comes as long after this one
    if (static_cast<std::size_t>(_detours) == kDetourLines.size()) {
        // Held fast where no line helps (a bumper stunning it again before each stun ends): as a player
        // would, start the level again.
        Key(engine::KeyCode::R);
        return;
    }
    _detourX = kDetourLines[static_cast<std::size_t>(_detours++)];
    _detourUntil = _frame + kDetourFrames;
}

float CourseBot::TargetX(const CourseSnapshot& s) const {
    if (_frame < _detourUntil) return _detourX;
    const auto& level = CourseLevels()[static_cast<std::size_t>(s.levelIndex)];
    const float z = s.position.z;
    for (const auto& p : level.pieces) {
        switch (p.kind) {
        case PieceKind::SteepSlope:
            if (z > p.z - 12 && z < p.z + 3) return p.x > 0 ? -1.4f : 1.4f;
            break;
        case PieceKind::Fuel:
        case PieceKind::Crate:
            if (z > p.z - 7 && z < p.z + 0.5f) return p.x * 0.8f;
            break;
        default:
            break;
        }
    }
    return 0;
}

void CourseBot::Steer(float x, float targetX) {
    const float error = targetX - x;
    if (std::fabs(error) < kSteerDeadBand) {
        if (_pressed) Release();
        return;
    }
    const float width = static_cast<float>(engine::Screen::Width());
    if (!_pressed || _pointerX < 40 || _pointerX > width - 40) {
        if (_pressed) Release();
        Press();
        return;
    }
    _pointerX += error > 0 ? kDragStep : -kDragStep;
    _input.QueuePointerMove({_pointerX, static_cast<float>(engine::Screen::Height()) * 0.55f});
}

void CourseBot::Run(const CourseSnapshot& s) {
    const auto& level = CourseLevels()[static_cast<std::size_t>(s.levelIndex)];
    const float z = s.position.z;
    WatchProgress(s);
    Steer(s.position.x, TargetX(s));
    // On a detour it also jumps whenever it can (a stun between bumps lets it only now and then).
    if (_frame < _detourUntil && s.grounded && s.canControl && _frame - _jumpFrame > 30) {
        Key(engine::KeyCode::Space);
        _jumpFrame = _frame;
    }

    // The next gap still ahead of the character's front.
    const content::course::Gap* next = nullptr;
    const auto gaps = content::course::GapsOf(level);
    for (const auto& gap : gaps)
        if (gap.end > z + 0.4f) {
            next = &gap;
            break;
        }
    // Over teleports the character does not run the gap after them.
    for (const auto& p : level.pieces)
        if (p.kind == PieceKind::Teleport && next && p.z < next->start && z < p.value && z > p.z - 1)
            next = nullptr;

    if (next) {
        const float toEdge = next->start - z;
        if (s.grounded && toEdge >= 0 && toEdge < kJumpLead && _frame - _jumpFrame > 30) {
            Key(engine::KeyCode::Space);
            _jumpFrame = _frame;
            _gapStart = next->start;
        }
        const int since = _frame - _jumpFrame;
        const bool forThisGap = _gapStart == next->start && !s.grounded;
        if (forThisGap && next->Length() > content::course::DashGap && since == kDashAfter && s.dashReady)
            Key(engine::KeyCode::F);
        if (forThisGap && next->Length() > 2.6f && since >= kAirJumpAfter && s.airJumpLeft &&
            s.position.y < 2.2f)
            Key(engine::KeyCode::Space);
        // Carrying slows the run: put the crate down well before a gap.
        if (!s.carriedItem.empty() && toEdge < 6 && _frame - _carryFrame > 20) Key(engine::KeyCode::K);
    }
    if (s.carriedItem.empty() && s.inReach && s.grounded && !_carried && (!next || next->start - z > 10)) {
        Key(engine::KeyCode::K);
        _carried = true;
        _carryFrame = _frame;
    } else if (!s.carriedItem.empty() && _frame - _carryFrame > 150) {
        Key(engine::KeyCode::K);
    }
}

} // namespace content::course
