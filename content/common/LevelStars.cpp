/*
 * Rates a won run, stores the best result per level and colours the star images. Award first calls
 * KeepBest, which compares the run with the stored pair, then Show, which lights the stars of this
 * run beside the text of the best one. Awake and OnDestroy pair the subscription to the reset
 * event that zeroes the count.
 */
#include "content/common/LevelStars.h"

#include <algorithm>
#include <cmath>

#include "framework/Events.h"
#include "platform/core/Color.h"
#include "platform/storage/PlayerPrefs.h"

using Torvane::Events;

namespace content {
namespace {

const engine::Color kLit(1.0f, 0.82f, 0.25f, 1);
const engine::Color kUnlit(1, 1, 1, 0.22f);

} // namespace

int StarsForShare(int got, int of) {
    if (of <= 0) return MaxStars; // nothing to catch: nothing missed
    // Clamping holds the share within 0 to 1. Of 20, 18 caught gives three stars, 17 gives two and
    // 16 gives one.
    const float share = static_cast<float>(std::clamp(got, 0, of)) / static_cast<float>(of);
    return share >= 0.9f ? 3 : share >= 0.85f ? 2 : 1;
}

int StarsForTime(float seconds, float par) {
    // Writing the test as !(par > 0) also catches a NaN par, which par <= 0 would let through.
    if (!std::isfinite(seconds) || !(par > 0)) return 1;
    // With a par of 20 s, 25 s still earns two stars and 25.1 s earns one.
    return seconds <= par ? 3 : seconds <= par * 1.25f ? 2 : 1;
}

void LevelStars::Awake() {
    _instance = *this;
    Events::GamePreReset += {this, &LevelStars::OnGamePreReset};
}

void LevelStars::OnDestroy() {
    Events::GamePreReset -= {this, &LevelStars::OnGamePreReset};
}

void LevelStars::OnGamePreReset() {
    // Only the count is cleared here; the images keep their colours until the next Show, and the
    // stored best stays.
    _stars = 0;
}

LevelStars::Result LevelStars::KeepBest(std::string_view levelKey, Result run) {
    const std::string starsKey = std::string(levelKey) + ".stars",
                      scoreKey = std::string(levelKey) + ".score";
    // A kept value that is no star count (edited, or from elsewhere) counts as no result.
    Result kept{engine::PlayerPrefs::GetInt(starsKey, 0), engine::PlayerPrefs::GetInt(scoreKey, 0)};
    // A missing key reads as 0 stars, so a first run takes this path too and is stored whatever
    // its score.
    const bool none = kept.stars < 1 || kept.stars > MaxStars;
    // Stars rank before score: against a kept 2 stars and 500, a run of 2 and 600 replaces it,
    // while 1 and 900 does not. Both keys are written together so the pair always describes one
    // run.
    if (none || run.stars > kept.stars || (run.stars == kept.stars && run.score > kept.score)) {
        engine::PlayerPrefs::SetInt(starsKey, run.stars);
        engine::PlayerPrefs::SetInt(scoreKey, run.score);
        return run;
    }
    return kept;
}

void LevelStars::Show(int earned, const std::string& bestLine) {
    _stars = std::clamp(earned, 0, MaxStars);
    // Unearned stars are recoloured as well, which clears what an earlier, better run left lit.
    // Empty references are skipped.
    for (int i = 0; i < MaxStars; ++i)
        if (engine::Image* star = stars[static_cast<std::size_t>(i)].Get())
            star->SetColor(i < _stars ? kLit : kUnlit);
    if (engine::Text* line = best.Get()) line->SetText(bestLine);
}

} // namespace content
