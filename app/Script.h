// Script: timed input for headless runs, one command a line, '#' starts a comment.
//
//   at FRAME tap [X Y]      press and release (default: the screen centre)
//   at FRAME press [X Y]
//   at FRAME release
//   at FRAME drag DX [DY]   pointer moved by DX (and DY) screen pixels
//   at FRAME key NAME       a key goes down and up (R, S, Escape, LeftArrow, ...)
//   at FRAME keydown NAME   a key goes down and is held (until its keyup)
//   at FRAME keyup NAME
//   at FRAME move X Y       the pointer is at X Y (a recorded drag)
//   at FRAME release X Y    the pointer goes up at X Y
//   at FRAME focus on|off   the window gains or loses the focus
//   at FRAME pause on|off   the application goes to the background and back
//
// Frames count from 0 at the scene load; commands of one frame apply in file order, before
// that frame runs. Screen positions have their origin at the bottom left.
//
// A recording (--record) begins with lines naming the session it was made of, which playback
// repeats and checks:
//   version V        the game that made it (another version is refused)
//   scene NAME       the scene it was made in (another scene is refused)
//   seed N
//   level N          the level the session began on (1-based)
//   screen W H       the screen size in pixels, which the positions are in
//   frames N         how long the session ran
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"

namespace stackrun {

enum class ScriptAction { Tap, Press, Release, Drag, Move, Key, KeyDown, KeyUp, Focus, Pause };

struct ScriptCommand {
    int frame = 0;
    ScriptAction action = ScriptAction::Tap;
    std::optional<engine::Vector2> position; ///< tap / press / release / move; none = screen centre
    engine::Vector2 delta;                   ///< drag
    engine::KeyCode key = engine::KeyCode::None;
    bool on = false; ///< focus / pause
    int line = 0;
};

/// The session a recording was made of.
struct RecordingHeader {
    std::string version;
    std::string scene;
    std::uint32_t seed = 1;
    int level = 1;
    int screenWidth = 0, screenHeight = 0; ///< 0: not named
    int frames = -1;                       ///< -1: not named
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;      ///< sorted by frame, file order kept within a frame
    std::optional<RecordingHeader> recording; ///< set when the text is a recording
    std::string error;                        ///< "line N: ..." when the text is not a valid script
};

[[nodiscard]] ScriptParseResult ParseScript(std::string_view text);

/// Feeds a parsed script into an input system frame by frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptCommand> commands)
        : _commands(std::move(commands)) {}
    /// Queues the commands of `frame` (call before that frame runs).
    /// Focus and pause commands go to `runtime` (skipped without one).
    void Apply(int frame, engine::InputSystem& input, engine::Runtime* runtime = nullptr);
    [[nodiscard]] bool Finished() const { return _next >= _commands.size(); }
    [[nodiscard]] int LastFrame() const { return _commands.empty() ? -1 : _commands.back().frame; }

private:
    std::vector<ScriptCommand> _commands;
    std::size_t _next = 0;
};

} // namespace stackrun
