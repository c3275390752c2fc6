// Script: timed input for headless runs, one command a line, '#' starts a comment.
//
//   at FRAME tap [X Y]      press and release (default: the screen centre)
//   at FRAME press [X Y]
//   at FRAME release
//   at FRAME drag DX [DY]   pointer moved by DX (and DY) screen pixels
//   at FRAME key NAME       a key goes down and up (R, S, Escape, LeftArrow, ...)
//   at FRAME keydown NAME   a key goes down and is held (until its keyup)
//   at FRAME keyup NAME
//
// Frames count from 0 at the scene load; commands of one frame apply in file order, before
// that frame runs. Screen positions have their origin at the bottom left.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"

namespace stackrun {

enum class ScriptAction { Tap, Press, Release, Drag, Key, KeyDown, KeyUp };

struct ScriptCommand {
    int frame = 0;
    ScriptAction action = ScriptAction::Tap;
    std::optional<engine::Vector2> position; ///< tap / press; none = screen centre
    engine::Vector2 delta;                   ///< drag
    engine::KeyCode key = engine::KeyCode::None;
    int line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands; ///< sorted by frame, file order kept within a frame
    std::string error;                   ///< "line N: ..." when the text is not a valid script
};

[[nodiscard]] ScriptParseResult ParseScript(std::string_view text);

/// Feeds a parsed script into an input system frame by frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptCommand> commands)
        : _commands(std::move(commands)) {}
    /// Queues the commands of `frame` (call before that frame runs).
    void Apply(int frame, engine::InputSystem& input);
    [[nodiscard]] bool Finished() const { return _next >= _commands.size(); }
    [[nodiscard]] int LastFrame() const { return _commands.empty() ? -1 : _commands.back().frame; }

private:
    std::vector<ScriptCommand> _commands;
    std::size_t _next = 0;
};

} // namespace stackrun
