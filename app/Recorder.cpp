/*
 * Keeps a session's input as script text, one line per event stamped with the current frame, in
 * the order the events arrive. The header is put in front only when the text is asked for, because
 * the frame count and screen size are passed in then. Text can therefore be taken repeatedly while
 * recording goes on.
 */
#include "app/Recorder.h"

#include <charconv>
#include <span>

#include "platform/core/FloatText.h"
#include "platform/storage/DataFiles.h"

namespace stackrun {

Recorder::Recorder(RecordingHeader header)
    : _header(std::move(header)) {
    // Room for 65,536 characters up front, so early events do not make the buffer grow.
    _lines.reserve(std::size_t{64} * 1024);
}

// Appended in place: a session records a few events a frame, with no text made for each.
void Recorder::Begin(std::string_view action) {
    // to_chars writes no terminating zero, so the digits are appended as a range up to `end`.
    char frame[16];
    const auto end = std::to_chars(frame, frame + sizeof frame, _frame).ptr;
    _lines.append("at ").append(frame, end).append(" ").append(action);
}

// Adds no blank between action and argument: one of them brings it, as in "keydown " or " off".
void Recorder::Line(std::string_view action, std::string_view argument) {
    Begin(action);
    _lines.append(argument).append("\n");
}

void Recorder::PositionLine(std::string_view action, engine::Vector2 p) {
    Begin(action);
    _lines.append(" ").append(engine::ShortestFloat(p.x).View()).append(" ");
    _lines.append(engine::ShortestFloat(p.y).View()).append("\n");
}

// Writes a line only for a change, so repeated calls with the same state add nothing. Losing focus
// and pausing together in frame 40 gives "at 40 focus off", then "at 40 pause on".
void Recorder::NoteApplication(bool focused, bool paused) {
    if (focused != _focused) Line("focus", focused ? " on" : " off");
    if (paused != _paused) Line("pause", paused ? " on" : " off");
    _focused = focused;
    _paused = paused;
}

void Recorder::OnKeyEvent(engine::KeyCode key, bool down) {
    Line(down ? "keydown " : "keyup ", engine::KeyName(key));
}

void Recorder::OnPointerEvent(const engine::PointerEvent& event) {
    // Any phase other than Down and Up is written as a move.
    const char* action = event.phase == engine::PointerPhase::Down ? "press"
                         : event.phase == engine::PointerPhase::Up ? "release"
                                                                   : "move";
    PositionLine(action, event.position);
}

std::string Recorder::Text(int frames, int width, int height) const {
    std::string text = "# A recorded session: play it again with stackrun --script FILE\n";
    text += "version " + _header.version + "\n";
    text += "scene " + _header.scene + "\n";
    text += "seed " + std::to_string(_header.seed) + "\n";
    text += "level " + std::to_string(_header.level) + "\n";
    text += "screen " + std::to_string(width) + " " + std::to_string(height) + "\n";
    text += "frames " + std::to_string(frames) + "\n";
    return text + _lines;
}

engine::Status Recorder::Write(const std::filesystem::path& path, int frames, int width, int height) const {
    // The span below only borrows these bytes, so the text needs a name that outlives the call.
    const std::string text = Text(frames, width, height);
    return engine::DataFiles::WriteFileAtomic(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace stackrun
