#include "content/menu/MenuMusic.h"

#include "content/common/SoundSet.h"

namespace content::menu {

engine::AudioClipPtr MenuMusic() {
    namespace in = instruments;
    // F major at an easy pace: a pad, a walking bass and a bell, no drums but a soft hat.
    return RenderMusic(
        "menu", 92, 4,
        {{in::Hat(), Repeat(". . x . . . x . . . x . . . x .", 4)},
         {in::Bass(), "F2 - - - C3 - - - A2 - - - C3 - - - | D2 - - - A2 - - - F2 - - - A2 - - - | "
                      "Bb1 - - - F2 - - - D2 - - - F2 - - - | C2 - - - G2 - - - E2 - - - G2 - - -"},
         {in::Pad(), "A3 - - - - - - - - - - - - - - . | F3 - - - - - - - - - - - - - - . | "
                     "F3 - - - - - - - - - - - - - - . | E3 - - - - - - - - - - - - - - ."},
         {in::Bell(), "C5 . . A4 . . F4 . G4 . A4 . C5 . . . | D5 . . A4 . . F4 . E4 . F4 . A4 . . . | "
                      "Bb4 . . F4 . . D4 . F4 . Bb4 . D5 . . . | C5 . . G4 . . E4 . G4 . C5 . E5 . . ."}});
}

} // namespace content::menu
