/*
 * Turns script text into commands sorted by frame and plays them into the input system.
 * ParseScript reads line by line, hands the lines before the first 'at' to ReadHeaderLine, and
 * stops at the first bad line with an error and no commands. ScriptPlayer::Apply then walks the
 * sorted list with a cursor that only moves forward, so frames must be given to it in rising
 * order. Playback relies on what parsing has checked.
 */
#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/FloatText.h"
#include "platform/core/Time.h"

namespace stackrun {
namespace {

// The whole word must be used up, so "12px" fails although it starts with a number.
bool ToFloat(const std::string& s, float& out) {
    auto [ptr, ec] = engine::ParseFloat(s.data(), s.data() + s.size(), out);
    // "nan" and "inf" are neither a place nor a distance.
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

// A word such as "-5" parses and is refused only by the last test, when out already holds -5, so a
// caller must not use out after false.
bool ToInt(const std::string& s, int& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && out >= 0;
}

// One line of a recording's header; what is wrong with it, or "".
std::string ReadHeaderLine(const std::vector<std::string>& w, std::optional<RecordingHeader>& header) {
    // The first header line creates the header, and its presence is what marks the text as a
    // recording. A repeated name overwrites the earlier value.
    if (!header) header.emplace();
    RecordingHeader& h = *header;
    const std::string& name = w[0];
    const std::size_t args = w.size() - 1;
    auto number = [&](int& out, std::size_t i) { return i < w.size() && ToInt(w[i], out); };
    if (name == "version" || name == "scene") {
        if (args != 1) return name + " needs one word";
        (name == "version" ? h.version : h.scene) = w[1];
    } else if (name == "seed") {
        if (args != 1) return "seed needs a number";
        // The seed is an unsigned 32-bit number, so it is not read with ToInt: 4000000000 is a
        // valid seed but does not fit an int.
        auto [ptr, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), h.seed);
        if (ec != std::errc() || ptr != w[1].data() + w[1].size()) return "seed needs a number";
    } else if (name == "level") {
        if (args != 1 || !number(h.level, 1) || h.level < 1) return "level needs a number from 1";
    } else if (name == "frames") {
        if (args != 1 || !number(h.frames, 1)) return "frames needs a number";
    } else if (name == "screen") {
        // Negative sizes already fail in ToInt. Zero is refused here because 0 in the header
        // stands for a size that was not named.
        if (args != 2 || !number(h.screenWidth, 1) || !number(h.screenHeight, 2) || h.screenWidth < 1 ||
            h.screenHeight < 1)
            return "screen needs a width and a height";
    } else {
        return "expected 'at FRAME ACTION ...'";
    }
    return {};
}

} // namespace

ScriptParseResult ParseScript(std::string_view text) {
    ScriptParseResult result;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    // Empties what was gathered so far, so a caller never gets half a script. The line number
    // counts blank and comment lines too, and so matches what an editor shows.
    auto fail = [&](const std::string& what) {
        result.commands.clear();
        result.recording.reset();
        result.error = "line " + std::to_string(lineNo) + ": " + what;
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        // Splitting at whitespace also drops the carriage return that a Windows line ending leaves
        // behind.
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty()) continue;
        if (w[0] != "at") {
            if (!result.commands.empty()) return fail("'" + w[0] + "' belongs before the first 'at' line");
            if (auto bad = ReadHeaderLine(w, result.recording); !bad.empty()) return fail(bad);
            continue;
        }
        if (w.size() < 3) return fail("expected 'at FRAME ACTION ...'");
        ScriptCommand c;
        c.line = lineNo;
        if (!ToInt(w[1], c.frame)) return fail("'" + w[1] + "' is not a frame number");
        const std::string& action = w[2];
        // At least three words are present by now, so this cannot wrap below zero.
        const std::size_t args = w.size() - 3;
        if (action == "tap" || action == "press") {
            c.action = action == "tap" ? ScriptAction::Tap : ScriptAction::Press;
            // Without numbers the position stays empty and Apply fills in the screen centre at
            // playback. A lone X is refused.
            if (args == 2) {
                float x = 0, y = 0;
                if (!ToFloat(w[3], x) || !ToFloat(w[4], y)) return fail(action + " needs numbers X Y");
                c.position = engine::Vector2(x, y);
            } else if (args != 0) {
                return fail(action + " takes no argument or X Y");
            }
        } else if (action == "release" || action == "move") {
            // Without X Y a release goes up wherever the pointer is, but a move is refused. That
            // is why Apply can read a move's position without testing it.
            c.action = action == "release" ? ScriptAction::Release : ScriptAction::Move;
            if (args == 2) {
                float x = 0, y = 0;
                if (!ToFloat(w[3], x) || !ToFloat(w[4], y)) return fail(action + " needs numbers X Y");
                c.position = engine::Vector2(x, y);
            } else if (args != 0 || c.action == ScriptAction::Move) {
                return fail(action +
                            (c.action == ScriptAction::Move ? " needs X Y" : " takes no argument or X Y"));
            }
        } else if (action == "focus" || action == "pause") {
            c.action = action == "focus" ? ScriptAction::Focus : ScriptAction::Pause;
            if (args != 1 || (w[3] != "on" && w[3] != "off")) return fail(action + " needs on or off");
            c.on = w[3] == "on";
        } else if (action == "drag") {
            c.action = ScriptAction::Drag;
            // The count is tested first, so w[3] and w[4] are read only when they exist. Without
            // DY, delta.y keeps its initial value.
            if (args < 1 || args > 2 || !ToFloat(w[3], c.delta.x) || (args == 2 && !ToFloat(w[4], c.delta.y)))
                return fail("drag needs DX [DY] as numbers");
        } else if (action == "key" || action == "keydown" || action == "keyup") {
            if (args != 1) return fail(action + " needs one key name");
            c.action = action == "key"       ? ScriptAction::Key
                       : action == "keydown" ? ScriptAction::KeyDown
                                             : ScriptAction::KeyUp;
            c.key = engine::KeyFromName(w[3]);
            if (c.key == engine::KeyCode::None) return fail("unknown key '" + w[3] + "'");
        } else {
            return fail("unknown action '" + action + "'");
        }
        result.commands.push_back(c);
    }
    // Header lines may come in any order, so this can be judged only after the whole text is read,
    // and no single line is named in the error.
    if (result.recording && (result.recording->version.empty() || result.recording->scene.empty())) {
        result.commands.clear();
        result.error = "a recording names its version and its scene";
        return result;
    }
    // A stable sort keeps file order within a frame. A press and a release both at frame 10 would
    // otherwise be free to swap.
    std::stable_sort(result.commands.begin(), result.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    return result;
}

void ScriptPlayer::Apply(int frame, engine::InputSystem& input, engine::Runtime* runtime) {
    const engine::Vector2 centre(static_cast<float>(engine::Screen::Width()) / 2,
                                 static_cast<float>(engine::Screen::Height()) / 2);
    // The position is carried from command to command in this local. A press at 100,100 and a drag
    // of 30 in the same frame therefore move to 130,100.
    engine::Vector2 pointer = input.PointerPosition();
    while (_next < _commands.size() && _commands[_next].frame <= frame) {
        const ScriptCommand& c = _commands[_next++];
        if (c.frame < frame) continue; // missed (the run started later): skip, never replay late
        switch (c.action) {
        case ScriptAction::Tap:
            pointer = c.position.value_or(centre);
            input.QueuePointerDown(pointer);
            input.QueuePointerUp(pointer);
            break;
        case ScriptAction::Press:
            pointer = c.position.value_or(centre);
            input.QueuePointerDown(pointer);
            break;
        case ScriptAction::Release:
            // Without a position the pointer goes up where the last command of this frame, or the
            // input system, left it.
            if (c.position) pointer = *c.position;
            input.QueuePointerUp(pointer);
            break;
        case ScriptAction::Move:
            pointer = *c.position;
            input.QueuePointerMove(pointer);
            break;
        case ScriptAction::Focus:
            if (runtime) runtime->SendApplicationFocus(c.on);
            break;
        case ScriptAction::Pause:
            if (runtime) runtime->SendApplicationPause(c.on);
            break;
        case ScriptAction::Drag:
            pointer += c.delta;
            input.QueuePointerMove(pointer);
            break;
        case ScriptAction::Key:
            input.QueueKeyTap(c.key);
            break;
        case ScriptAction::KeyDown:
            input.QueueKey(c.key, true);
            break;
        case ScriptAction::KeyUp:
            input.QueueKey(c.key, false);
            break;
        }
    }
}

} // namespace stackrun
