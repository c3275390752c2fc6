// HoleRecord: the hole scene's own figures in the --report JSON ("hole"): whether the scene
// is loaded, the catches and coins of the run, the hole's scale and growth bar, the level
// progress.
#pragma once

namespace content::hole {

struct HoleRecord {
    bool present = false;
    int swallowed = 0;
    int runCoins = 0;
    float holeScale = 1;
    float holeProgress = 0;
    float progress = 0;

    template <class Json>
    void JsonFields(Json& json) {
        json.Field("present", present);
        json.Field("swallowed", swallowed);
        json.Field("runCoins", runCoins);
        json.Field("holeScale", holeScale);
        json.Field("holeProgress", holeProgress);
        json.Field("progress", progress);
    }
};

/// The current runtime's hole figures (present false outside the hole scene).
[[nodiscard]] HoleRecord ReadHoleRecord();

} // namespace content::hole
