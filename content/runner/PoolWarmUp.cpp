#include "content/runner/PoolWarmUp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "game/common/Names.h"
#include "game/common/Runner.h"
#include "game/flow/Player.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelTiles.h"
#include "game/shooting/Projectile.h"
#include "game/stack/GameOverManager.h"
#include "game/stack/TowerEffects.h"
#include "platform/core/GameObject.h"
#include "platform/pool/PoolSystem.h"
#include "platform/render/RenderSystem.h"

namespace content::runner {

namespace {

using LevelTiles::TileKind;

// The pools a level lays out, in one order for the counts below.
enum Need : std::size_t {
    Cubes,
    Coins,
    Walls,
    Water,
    Finish,
    FinishMultipliers,
    FinishBlanks,
    Separators,
    SmallSeparators,
    RoadBlocks,
    CubeParticles,
    CoinEffects,
    PlusOnes,
    Minuses,
    NeedCount
};
constexpr std::array<const char*, NeedCount> kPools = {pools::Cubes,
                                                       pools::Coins,
                                                       pools::WallStackHolders,
                                                       pools::WaterBlocksHolder,
                                                       pools::Finish,
                                                       pools::FinishMultipliers,
                                                       pools::FinishBlankHolders,
                                                       pools::Separators,
                                                       pools::SmallSeparators,
                                                       pools::RoadBlocksHolder,
                                                       pools::CubeParticles,
                                                       pools::CoinEffects,
                                                       pools::FloatingPlusOneHolder,
                                                       pools::FloatingMinusHolder};
constexpr std::size_t kSectionsPerFinish = 10;
// Filled first: a run takes from them, where the tile pools wait for the next level's start.
constexpr std::array<Need, 4> kEffects = {CubeParticles, CoinEffects, PlusOnes, Minuses};
// Copies a step of work ahead makes: small, so a window that is ready is taken over at once.
constexpr std::size_t kCopiesAhead = 64;

using Needs = std::array<std::size_t, NeedCount>;

Needs LevelNeeds(const LevelLoader& loader, const engine::Texture& image) {
    Needs needs{};
    const std::size_t passes = loader.colorToPrefab.size();
    // The bursts a wall can take before it breaks (each shot lends one) and when it breaks.
    const auto wallBursts = [](std::size_t colorIndex) {
        const int most = LevelTiles::WallHitPoints(colorIndex).max - 1;
        const auto shots =
            static_cast<std::size_t>(std::ceil(static_cast<float>(most) / Projectile::DefaultDamage));
        return shots + static_cast<std::size_t>(Projectile::BreakBursts(::runner::WallStackHeight));
    };
    for (const engine::Color32 c : image.GetPixels32()) {
        if (c.a == 0 || passes == 0) continue;
        std::size_t wallIndex = 0;
        switch (LevelTiles::Classify(c, loader.wallStackColors, &wallIndex)) {
        case TileKind::Water:
            needs[Water] += passes; // one block per pass
            break;
        case TileKind::Finish:
            needs[Finish] += 1;
            needs[FinishMultipliers] += kSectionsPerFinish;
            break;
        case TileKind::Wall:
            needs[Walls] += 1;
            needs[CubeParticles] += wallBursts(wallIndex);
            break;
        case TileKind::Separator:
            needs[Separators] += 1;
            break;
        case TileKind::SmallSeparator:
            needs[SmallSeparators] += 1;
            break;
        case TileKind::Coin:
            needs[Coins] += 1;
            needs[CoinEffects] += 1; // a collected coin's effect stays lent until the reset
            break;
        case TileKind::FinishBlank:
            needs[FinishBlanks] += 1;
            break;
        case TileKind::Cube:
            needs[Cubes] += 1;
            break;
        case TileKind::Enemy:          // copied afresh at every load, not pooled
            needs[CubeParticles] += 1; // its stripping hit's burst, lent until the reset
            break;
        case TileKind::Nothing:
            break;
        }
    }
    return needs;
}

// Copies alive at once of an effect lent for `seconds`, taken at most once every `interval`.
std::size_t LiveAtOnce(float seconds, float interval) {
    return interval > 0 ? static_cast<std::size_t>(std::ceil(seconds / interval)) + 1 : 1;
}

} // namespace

void PoolWarmUp::Plan(const LevelLoader& loader) {
    Needs most{};
    for (std::size_t i = 0; i < loader.levels.size(); ++i) {
        if (!loader.levels[i]) continue;
        const Needs needs = LevelNeeds(loader, *loader.levels[i]);
        for (std::size_t k = 0; k < NeedCount; ++k)
            most[k] = std::max(most[k], needs[k]);
    }
    // The road: four lanes from row -10 to the last row, which only grows with the level
    // number (and play wraps round to ever higher numbers).
    const int lastRow = LevelTiles::RoadLastRow(std::numeric_limits<int>::max());
    most[RoadBlocks] = ::runner::LaneX.size() * static_cast<std::size_t>(lastRow + 11);
    // Timed effects. A "+1" for each cube collected and a break burst for each cube knocked off
    // the road: at most one a pixel, so the columns the runner passes while one is lent, in
    // every lane. A "-1" to "-3" for each stripping hit, one per cool-down.
    const engine::GameObject* player = engine::GameObject::Find(names::Player);
    const Player* runner = player ? player->GetComponent<Player>() : nullptr;
    const float columnSeconds = runner && runner->speed > 0 ? ::runner::ColumnLength / runner->speed : 0;
    const std::size_t lanes = ::runner::LaneX.size();
    most[PlusOnes] = lanes * LiveAtOnce(TowerEffects::PlusOneFadeSeconds, columnSeconds);
    most[Minuses] = LiveAtOnce(TowerEffects::MinusFadeSeconds, GameOverManager::StripCooldownSeconds);
    most[CubeParticles] += lanes * LiveAtOnce(TowerEffects::BreakBurstSeconds, columnSeconds);
    _counts.clear();
    for (const Need k : kEffects)
        _counts.emplace_back(kPools[k], most[k]);
    for (std::size_t k = 0; k < NeedCount; ++k)
        if (std::find(kEffects.begin(), kEffects.end(), static_cast<Need>(k)) == kEffects.end())
            _counts.emplace_back(kPools[k], most[k]);
    _next = 0;
}

bool PoolWarmUp::WarmSome(std::size_t copies) {
    auto* pools = engine::Runtime::Current().GetService<engine::PoolSystem>();
    while (pools && _next < _counts.size() && copies > 0) {
        const auto& [pool, count] = _counts[_next];
        const std::size_t live = pools->LiveCount(pool);
        const std::size_t made = live < count ? pools->Reserve(pool, std::min(count, live + copies)) : 0;
        copies -= std::min(copies, made);
        // A pool that made fewer than asked is full (or gone): the next one's turn.
        if (live + made >= count || made == 0) ++_next;
    }
    return pools && _next < _counts.size();
}

void PoolWarmUp::Awake() {
    // Filled while a window keeps the first frame waiting, if there is one; a frame at a time otherwise.
    if (auto* render = engine::RenderSystem::Find())
        render->WorkAhead(engine::Ref<engine::Component>(*this), [this] { return WarmSome(kCopiesAhead); });
}

void PoolWarmUp::Update() {
    if (!WarmSome(CopiesPerFrame)) SetEnabled(false);
}

void WarmTilePools(engine::GameObject& host, const LevelLoader& loader) {
    host.AddComponent<PoolWarmUp>().Plan(loader);
}

} // namespace content::runner
