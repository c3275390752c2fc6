/*
 * Adds up game time while a run goes on, clears it before each reset, and on success turns it into
 * the read-outs and a star award. The level is looked up through the live CourseBuilder, so its
 * index must still be that of the run just won.
 */
#include "content/course/CourseClock.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "content/course/CourseBuilder.h"
#include "content/course/CourseLevels.h"
#include "framework/Events.h"
#include "game/flow/GameManager.h"
#include "platform/core/Time.h"

using Torvane::Events;

namespace content::course {
namespace {

// Tenths of a second, as the panel shows them ("23.4").
std::string Tenths(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(seconds));
    return text;
}

} // namespace

float ParOf(const CourseLevel& level) {
    // A second a piece that asks for more than running on, and the whole rounded up.
    float extra = 0;
    // The finish counts as well. With a finish at 100, a running speed of 8 and six counted
    // pieces, the par is 12.5 + 3 = 15.5, rounded up to 16.
    for (const Piece& piece : level.pieces)
        if (piece.kind != PieceKind::Ground && piece.kind != PieceKind::CheckPoint) extra += 0.5f;
    return std::ceil(FinishOf(level) / CourseRunningSpeed + extra);
}

void CourseClock::Awake() {
    Events::GamePreReset += {this, &CourseClock::OnGamePreReset};
    Events::GameSucceed += {this, &CourseClock::OnGameSucceed};
}

void CourseClock::OnDestroy() {
    Events::GamePreReset -= {this, &CourseClock::OnGamePreReset};
    Events::GameSucceed -= {this, &CourseClock::OnGameSucceed};
}

void CourseClock::Update() {
    if (GameManager::IsRunning()) _seconds += engine::Time::DeltaTime();
}

void CourseClock::OnGamePreReset() {
    _seconds = 0;
}

void CourseClock::OnGameSucceed() {
    const CourseBuilder* builder = CourseBuilder::Instance();
    const auto& levels = CourseLevels();
    // Without a builder or a matching level there is no par, so neither texts nor stars are
    // touched.
    if (!builder || builder->LevelIndex() < 0 ||
        static_cast<std::size_t>(builder->LevelIndex()) >= levels.size())
        return;
    const float par = ParOf(levels[static_cast<std::size_t>(builder->LevelIndex())]);
    if (txtTime) txtTime->SetText(Tenths(_seconds));
    if (txtPar) txtPar->SetText("SECONDS, PAR " + Tenths(par));
    // Ranked in tenths, fewer first.
    const int tenths = static_cast<int>(std::lround(_seconds * 10));
    if (content::LevelStars* award = stars.Get())
        award->Award("course.level" + std::to_string(builder->LevelIndex() + 1), StarsForTime(_seconds, par),
                     -tenths, [](int best) { return Tenths(static_cast<float>(-best) / 10) + " S"; });
}

} // namespace content::course
