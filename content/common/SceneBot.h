// SceneBot: a player for one scene that plays through the same input a finger makes, so a
// headless run (--autoplay), a benchmark or a level tool can play any shipped scene.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace content {

/// Who plays an autoplay session: the scene's own bot; a finger that taps to start and to
/// continue and never steers; or one that also drags at moments drawn from the seed. The two
/// without judgement show what a level asks of a player.
enum class BotPolicy { Bot, None, Random };

/// The bot a session asks a scene for.
struct BotChoice {
    BotPolicy policy = BotPolicy::Bot;
    std::uint32_t seed = 1; ///< the session's seed; a random finger draws its moments from it
    /// The bot of another scene, for a bot that leads into one (the chooser's); may be empty.
    std::function<std::unique_ptr<class SceneBot>(std::string_view scene)> botFor;
};

[[nodiscard]] constexpr std::string_view PolicyName(BotPolicy policy) {
    switch (policy) {
    case BotPolicy::None:
        return "none";
    case BotPolicy::Random:
        return "random";
    case BotPolicy::Bot:
        break;
    }
    return "bot";
}

/// "bot", "none" or "random"; nothing for any other word.
[[nodiscard]] constexpr std::optional<BotPolicy> ParsePolicy(std::string_view name) {
    for (BotPolicy p : {BotPolicy::Bot, BotPolicy::None, BotPolicy::Random})
        if (PolicyName(p) == name) return p;
    return std::nullopt;
}

class SceneBot {
public:
    virtual ~SceneBot() = default;
    /// Queues this frame's input (called before each frame runs).
    virtual void BeforeFrame(int frame) = 0;
};

} // namespace content
