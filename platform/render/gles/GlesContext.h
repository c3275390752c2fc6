// GlesContext: an SDL2 window with an OpenGL ES 3.0 context, current on the calling thread
// while it lives. Windows for play are visible; hidden ones serve offscreen rendering (with
// SDL's "offscreen" video driver when no video driver was chosen, so no display is needed).
// SDL and GL types stay inside the source file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Time.h"

namespace engine {

struct GlesContextOptions {
    std::string title = "Stack Run";
    int width = Screen::kDefaultWidth; ///< window size in screen coordinates
    int height = Screen::kDefaultHeight;
    bool visible = true;
    bool resizable = true;
    bool vsync = false;
};

class GlesContext {
public:
    /// Opens the window and makes its context current; nullptr (and `error` set) on failure.
    [[nodiscard]] static std::unique_ptr<GlesContext> Create(const GlesContextOptions& options,
                                                             std::string* error = nullptr);
    ~GlesContext();
    GlesContext(const GlesContext&) = delete;
    GlesContext& operator=(const GlesContext&) = delete;

    void MakeCurrent();
    /// Leaves the context current on no thread, so that another thread can make it current.
    void Release();
    /// Frees what SDL keeps for the calling thread (its current context, its last error); the last
    /// call of a thread other than the game's that made or used a context.
    static void EndThread();
    /// Presents the default framebuffer.
    void Swap();
    /// Size of the drawable in pixels (may exceed the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    /// Size of the window in screen coordinates (what mouse positions use).
    void WindowSize(int& width, int& height) const;
    [[nodiscard]] std::uint32_t WindowId() const;
    void SetVSync(bool on);
    void SetTitle(const std::string& title);

    struct Impl;
    /// Use Create; the key keeps construction inside this class.
    class Key {
        friend class GlesContext;
        Key() = default;
    };
    GlesContext(Key, std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
