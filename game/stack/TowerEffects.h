// TowerEffects: the small effects the tower's collectors and obstacles share: floating score
// texts, particle tints, the stick-man's animator and the break burst.
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"

class Player;

namespace TowerEffects {

/// Seconds a floating "+1" (a cube collected) rises and fades; it goes back at the fade's end.
inline constexpr float PlusOneMoveSeconds = 0.4f;
inline constexpr float PlusOneFadeSeconds = 0.5f;
/// Seconds a floating "-1" to "-3" (an enemy stripping the tower) rises and fades.
inline constexpr float MinusMoveSeconds = 0.75f;
inline constexpr float MinusFadeSeconds = 0.75f;
/// Seconds a break burst stays lent.
inline constexpr float BreakBurstSeconds = 0.55f;

/// The Player component of the scene object "Player", or nullptr.
[[nodiscard]] Player* FindPlayer();
/// Sets a bool of the animator of UI.stickMan (on it or below it).
void SetStickManBool(const char* name, bool value);
/// Gives the particle renderer of `particles` its own material in `color`.
void TintParticles(engine::GameObject& particles, engine::Color color);
/// Takes a floating text from `pool` at "PositiveDownPoint", sets `text` (unless empty) and
/// full alpha, moves it up to "PositiveUpPoint" over `moveTime` and fades it out with InSine
/// over `fadeTime`, then returns it to its pool.
void FloatText(const char* pool, const std::string& text, float moveTime, float fadeTime);
/// Break sound, then a "CubeParticles" burst at `position` (tinted when `tint` is given),
/// returned to its pool BreakBurstSeconds later. `tile`, when given, goes back to its pool after the
/// particles are taken and before the timer starts.
void BreakBurst(engine::Vector3 position, const engine::Color* tint = nullptr,
                engine::GameObject* tile = nullptr);

} // namespace TowerEffects
