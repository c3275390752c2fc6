// The runner's pools, listed apart from content/runner/PoolWarmUp's own list so that a pool it
// stops filling is caught by the tests that read these.
#pragma once

#include <array>

#include "game/common/Names.h"

namespace gametest {

inline constexpr std::array kRunnerTilePools = {pools::Cubes,
                                                pools::Coins,
                                                pools::WallStackHolders,
                                                pools::WaterBlocksHolder,
                                                pools::Finish,
                                                pools::FinishMultipliers,
                                                pools::FinishBlankHolders,
                                                pools::Separators,
                                                pools::SmallSeparators,
                                                pools::RoadBlocksHolder};
inline constexpr std::array kRunnerEffectPools = {pools::CubeParticles, pools::CoinEffects,
                                                  pools::FloatingPlusOneHolder, pools::FloatingMinusHolder};

} // namespace gametest
