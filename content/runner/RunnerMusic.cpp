/*
 * Renders the track from five instrument lines written as text patterns.
 */
#include "content/runner/RunnerMusic.h"

#include "content/common/SoundSet.h"

namespace content::runner {

using engine::AudioClipPtr;

AudioClipPtr RunnerMusic() {
    namespace in = instruments;
    // Each bar holds 16 steps. The drums repeat one bar four times and the bass and lead write out
    // four, so each line comes to 64 steps; lengthen one and the others must follow.
    return RenderMusic(
        "runner", 124, 4,
        {{in::Kick(), Repeat("C2 . . . C2 . . . C2 . . . C2 . . .", 4)},
         {in::Snare(), Repeat(". . . . x . . . . . . . x . . .", 4)},
         {in::Hat(), Repeat(". . x . . . x . . . x . . . x .", 4)},
         {in::Bass(), "C2 - . C2 . . C3 . C2 - . C2 . . G2 . | A1 - . A1 . . A2 . A1 - . A1 . . E2 . | "
                      "F1 - . F1 . . F2 . F1 - . F1 . . C2 . | G1 - . G1 . . G2 . G1 - . G1 . . D2 ."},
         {in::Lead(), "E4 . G4 . C5 . G4 . E4 . G4 . C5 - B4 . | E4 . A4 . C5 . A4 . E4 . A4 . C5 - E5 . | "
                      "F4 . A4 . C5 . A4 . F4 . A4 . C5 - A4 . | D4 . G4 . B4 . G4 . D4 . G4 . B4 - D5 ."}});
}

} // namespace content::runner
