#include "app/Recorder.h"

#include <span>

#include "platform/core/FloatText.h"
#include "platform/storage/DataFiles.h"

namespace stackrun {
namespace {

std::string Position(engine::Vector2 p) {
    return " " + engine::ShortestFloat(p.x).Str() + " " + engine::ShortestFloat(p.y).Str();
}

} // namespace

Recorder::Recorder(RecordingHeader header)
    : _header(std::move(header)) {
    _lines.reserve(64 * 1024);
}

void Recorder::Line(std::string_view action) {
    _lines += "at ";
    _lines += std::to_string(_frame);
    _lines += ' ';
    _lines += action;
    _lines += '\n';
}

void Recorder::NoteApplication(bool focused, bool paused) {
    if (focused != _focused) Line(focused ? "focus on" : "focus off");
    if (paused != _paused) Line(paused ? "pause on" : "pause off");
    _focused = focused;
    _paused = paused;
}

void Recorder::OnKeyEvent(engine::KeyCode key, bool down) {
    Line(std::string(down ? "keydown " : "keyup ") + std::string(engine::KeyName(key)));
}

void Recorder::OnPointerEvent(const engine::PointerEvent& event) {
    const char* action = event.phase == engine::PointerPhase::Down ? "press"
                         : event.phase == engine::PointerPhase::Up ? "release"
                                                                   : "move";
    Line(action + Position(event.position));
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
    const std::string text = Text(frames, width, height);
    return engine::DataFiles::WriteFileAtomic(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace stackrun
