// SoundNames: the names of the effects a scene's content makes and the game asks for by name
// (SoundManager::Cue). A scene that has no clip of a name plays nothing for it.
#pragma once

namespace sounds {

inline constexpr const char* Start = "start";     ///< a run begins
inline constexpr const char* Fail = "fail";       ///< the sting of a loss
inline constexpr const char* Stars = "stars";     ///< the sparkle after a win's fanfare
inline constexpr const char* Swallow = "swallow"; ///< the hole caught something (pitched by the streak)
inline constexpr const char* Bomb = "bomb";       ///< the hole caught a bomb
inline constexpr const char* Growth = "growth";   ///< the hole grows
inline constexpr const char* Jump = "jump";
inline constexpr const char* AirJump = "airJump";
inline constexpr const char* Dash = "dash";
inline constexpr const char* Land = "land";
inline constexpr const char* Fall = "fall"; ///< a fall out of the course
inline constexpr const char* Checkpoint = "checkpoint";
inline constexpr const char* Pickup = "pickup";
inline constexpr const char* Carry = "carry"; ///< an object picked up to carry
inline constexpr const char* Drop = "drop";   ///< a carried object let go

} // namespace sounds
