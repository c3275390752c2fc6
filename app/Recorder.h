// Recorder: the session's input as a script that plays it again (see Script.h). It listens where
// every source's events enter the engine, so a player's window, a script and the bot are
// recorded alike; focus and pause changes are noted from the application state after each frame.
#pragma once

#include <filesystem>
#include <string>

#include "app/Script.h"
#include "platform/input/Input.h"
#include "platform/storage/Result.h"

namespace stackrun {

class Recorder final : public engine::InputListener {
public:
    explicit Recorder(RecordingHeader header);

    /// The frame the events heard next belong to (call before each frame runs).
    void BeginFrame(int frame) { _frame = frame; }
    /// The application's focus and pause after the frame; a change is recorded for this frame.
    void NoteApplication(bool focused, bool paused);

    void OnKeyEvent(engine::KeyCode key, bool down) override;
    void OnPointerEvent(const engine::PointerEvent& event) override;

    /// The recording of a session that ran `frames` frames on a screen of `width` x `height`.
    [[nodiscard]] std::string Text(int frames, int width, int height) const;
    /// Writes it whole or not at all.
    [[nodiscard]] engine::Status Write(const std::filesystem::path& path, int frames, int width,
                                       int height) const;

private:
    void Begin(std::string_view action);
    void Line(std::string_view action, std::string_view argument = {});
    void PositionLine(std::string_view action, engine::Vector2 position);

    RecordingHeader _header;
    std::string _lines;
    int _frame = 0;
    bool _focused = true;
    bool _paused = false;
};

} // namespace stackrun
