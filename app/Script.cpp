#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/FloatText.h"
#include "platform/core/Time.h"

namespace stackrun {
namespace {

bool ToFloat(const std::string& s, float& out) {
    auto [ptr, ec] = engine::ParseFloat(s.data(), s.data() + s.size(), out);
    // "nan" and "inf" are neither a place nor a distance.
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

bool ToInt(const std::string& s, int& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && out >= 0;
}

} // namespace

ScriptParseResult ParseScript(std::string_view text) {
    ScriptParseResult result;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        result.commands.clear();
        result.error = "line " + std::to_string(lineNo) + ": " + what;
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty()) continue;
        if (w.size() < 3 || w[0] != "at") return fail("expected 'at FRAME ACTION ...'");
        ScriptCommand c;
        c.line = lineNo;
        if (!ToInt(w[1], c.frame)) return fail("'" + w[1] + "' is not a frame number");
        const std::string& action = w[2];
        const std::size_t args = w.size() - 3;
        if (action == "tap" || action == "press") {
            c.action = action == "tap" ? ScriptAction::Tap : ScriptAction::Press;
            if (args == 2) {
                float x = 0, y = 0;
                if (!ToFloat(w[3], x) || !ToFloat(w[4], y)) return fail(action + " needs numbers X Y");
                c.position = engine::Vector2(x, y);
            } else if (args != 0) {
                return fail(action + " takes no argument or X Y");
            }
        } else if (action == "release") {
            if (args != 0) return fail("release takes no argument");
            c.action = ScriptAction::Release;
        } else if (action == "drag") {
            c.action = ScriptAction::Drag;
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
    std::stable_sort(result.commands.begin(), result.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    return result;
}

void ScriptPlayer::Apply(int frame, engine::InputSystem& input) {
    const engine::Vector2 centre(static_cast<float>(engine::Screen::Width()) / 2,
                                 static_cast<float>(engine::Screen::Height()) / 2);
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
            input.QueuePointerUp(pointer);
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
