// PoolWarmUp: fills the tile and effect pools with as many idle copies as the largest shipped
// level lays out or its effects hold at once, so no level start or run of the session copies a
// template (each copy takes memory and names of its own). Counted from the level images with the
// loader's own rules; a miscount costs only a copy made later, never a different level.
//
// The copies are made after the scene is built, not while it is: as work ahead while a window
// keeps the first frame waiting, and a few a frame otherwise (the effect pools first, which a run
// takes from; the tile pools by the next level's start). A pool asked for a copy before it is
// full makes it then, as one never filled does; the pools lend in the order made either way.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

class LevelLoader;
namespace engine {
class GameObject;
}

namespace content::runner {

class PoolWarmUp final : public engine::Component {
public:
    /// Copies made in a frame until every pool is full (a few microseconds each): about half a
    /// second of the start screen at 60 frames a second.
    static constexpr std::size_t CopiesPerFrame = 32;

    /// Counts what the loader's largest level and its runs need (the speed of the scene's
    /// "Player" paces the timed effects); filling starts with the next frame.
    void Plan(const LevelLoader& loader);
    /// Makes up to `copies` more idle copies (Awake waiting); false once every pool is full.
    bool WarmSome(std::size_t copies);

    void Awake() override;
    void Update() override;

private:
    std::vector<std::pair<const char*, std::size_t>> _counts; // pool, live copies wanted
    std::size_t _next = 0;                                    // the pool being filled
};

/// Adds a PoolWarmUp planned for the loader's levels to `host`.
void WarmTilePools(engine::GameObject& host, const LevelLoader& loader);

} // namespace content::runner
