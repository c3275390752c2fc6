// LevelStars: the one to three stars a won run earns, shown on the succeed screen with the
// run's figure ("71 of 90", "23.4 s, par 25 s") and the best result kept for the level in the
// scene's own progress. The scene works out the stars at the win and hands them over; the run
// tracker reads them for the report. A reset clears them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content {

inline constexpr int MaxStars = 3;

/// Stars for catching `got` of `of`: three from 90%, two from 85%, one below (a hole left in
/// the middle of the road catches about 78%, a steered one over 95%).
[[nodiscard]] int StarsForShare(int got, int of);
/// Stars for a time against a par: three at or under par, two within 1.25 par, one beyond
/// (about two falls).
[[nodiscard]] int StarsForTime(float seconds, float par);

class LevelStars : public engine::Component {
public:
    std::array<engine::Ref<engine::Image>, MaxStars> stars; ///< lit gold when earned
    engine::Ref<engine::Text> best;                         ///< "BEST ..." under the panel

    /// The stars of the run just won; 0 before a win and after a reset.
    [[nodiscard]] int Stars() const { return _stars; }
    [[nodiscard]] static LevelStars* Instance() { return _instance.Get(); }

    /// A won run: lights `earned` stars and keeps the level's best result under `levelKey`.
    /// `score` ranks results of as many stars (higher is better); `describe(score)` words one.
    template <class Describe>
    void Award(std::string_view levelKey, int earned, int score, const Describe& describe) {
        const Result kept = KeepBest(levelKey, {earned, score});
        Show(earned, "BEST " + std::to_string(kept.stars) + (kept.stars == 1 ? " STAR, " : " STARS, ") +
                         describe(kept.score));
    }

    void Awake() override;
    void OnDestroy() override;
    void OnGamePreReset();

private:
    struct Result {
        int stars = 0;
        int score = 0;
    };
    /// Stores the better of the kept result and `run`; returns the one kept.
    static Result KeepBest(std::string_view levelKey, Result run);
    void Show(int earned, const std::string& bestLine);

    static inline engine::Ref<LevelStars> _instance;
    int _stars = 0;
};

} // namespace content
