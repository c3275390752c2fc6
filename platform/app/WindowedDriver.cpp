#include "platform/app/WindowedDriver.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/app/GlDriverModules.h"
#include "platform/app/ScreenTarget.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gles/GlesBackend.h"
#include "platform/render/gles/GlesContext.h"
#include "platform/render/gles/GlesLog.h"
#include "platform/render/sdl/SdlLibrary.h"

namespace engine {
namespace {

KeyCode MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape; // a phone's back button
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

// Makes a frame's lazily painted pictures, so that they are ready before the window is.
void PaintTextures(const RenderFrame& frame) {
    const auto paint = [](const TexturePtr& texture) {
        if (texture) (void)texture->GetPixels32();
    };
    for (std::size_t i = 0; i < frame.CameraCount(); ++i) {
        for (const MeshBatch& batch : frame.cameras[i].batches)
            paint(batch.texture);
        for (const GeometryDraw& draw : frame.cameras[i].geometry)
            paint(draw.texture);
    }
    for (const GeometryDraw& draw : frame.overlay.draws)
        paint(draw.texture);
}

} // namespace

struct WindowedDriver::Impl {
    Runtime& runtime;
    WindowedDriverOptions options;
    std::unique_ptr<GlesContext> context;
    std::unique_ptr<ScreenTarget> target; // after the context: destroyed before it
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastFrame{}; // the start of the last frame; none before the first
    double lastFrameWork = 0;      // seconds of the last runtime frame and its present
    std::chrono::steady_clock::time_point presentedAt;
    bool quitting = false;
    bool minimized = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false;

    // The window made on a thread of its own (OpenInBackground), until Open takes it over.
    std::optional<GlDriverPreload> driver; // loads while SDL's video starts on the opener
    std::thread opener;
    std::unique_ptr<GlesContext> openedContext;
    std::unique_ptr<GlesBackend> openedBackend;
    std::string openerError;
    GlesLogCapture::Entries openerLog;
    bool failed = false;
    std::atomic<bool> opened{false}; // the opener is done, made or not

    // Stands in as the render system's backend during the first frame of a window still being
    // made: the frame is built meanwhile, and only its drawing waits for the window.
    class StandIn final : public RenderBackend {
    public:
        StandIn(Impl& impl, RenderSystem& render)
            : _impl(impl)
            , _render(render) {}
        void Draw(const RenderFrame& frame) override {
            PaintTextures(frame);
            // Pictures of later screens and the game's other work ahead, for as long as the
            // window keeps the game waiting.
            while (!_impl.opened.load(std::memory_order_acquire) && _render.DoNextAhead()) {
            }
            if (_impl.TakeOver()) _impl.target->Backend().Draw(frame);
        }
        [[nodiscard]] RenderStats LastStats() const override {
            return _impl.target ? _impl.target->Backend().LastStats() : RenderStats{};
        }

    private:
        Impl& _impl;
        RenderSystem& _render;
    };

    Impl(Runtime& rt, WindowedDriverOptions o)
        : runtime(rt)
        , options(std::move(o)) {}
    ~Impl() {
        if (opener.joinable()) opener.join();
        if (openedContext) {
            openedContext->MakeCurrent();
            openedBackend.reset(); // GL objects go while their context is current
            openedContext.reset();
        }
        if (context) context->MakeCurrent();
        target.reset();
        context.reset();
    }

    [[nodiscard]] GlesContextOptions ContextOptions() const {
        return {.title = options.title,
                .width = options.width,
                .height = options.height,
                .visible = true,
                .resizable = options.resizable,
                .vsync = options.vsync};
    }

    // Waits for the window being made in the background and makes it this thread's; false
    // (logged) when it could not be made. True at once for a window opened here.
    bool TakeOver() {
        if (!opener.joinable()) return context != nullptr;
        opener.join();
        driver.reset();
        GlesLogCapture::Replay(openerLog);
        openerLog.clear();
        if (!openedBackend) {
            openedContext.reset();
            failed = true;
            Debug::LogError("Cannot open the game window (" + openerError + ")");
            return false;
        }
        context = std::move(openedContext);
        context->MakeCurrent();
        target = std::make_unique<ScreenTarget>(runtime, std::move(openedBackend));
        UpdateScreenSize();
        return true;
    }

    int boxX = 0; // drawable pixels left of the letterboxed game

    // The game is portrait: in a window wider than 9:16 it keeps a centred 9:16 column and the
    // sides stay black; a narrower (taller) window is all game.
    void UpdateScreenSize() {
        int w = 0, h = 0;
        context->DrawableSize(w, h);
        SetScreenSize(w, h);
    }
    void SetScreenSize(int w, int h) {
        const int portraitWidth = std::max(1, static_cast<int>(static_cast<long long>(h) * 9 / 16));
        const int gameWidth = std::min(w, portraitWidth);
        boxX = (w - gameWidth) / 2;
        Screen::SetSize(gameWidth, h);
        if (target) target->Backend().SetDefaultTargetPlacement(boxX, 0, w, h);
    }

    // Window coordinates (origin top left) to game pixels (origin bottom left).
    Vector2 FromWindow(float x, float y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        context->WindowSize(ww, wh);
        context->DrawableSize(dw, dh);
        const float sx = static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
        const float sy = static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
        return {x * sx - static_cast<float>(boxX), (static_cast<float>(wh) - y) * sy};
    }
    Vector2 FromTouch(float nx, float ny) const {
        int dw = 1, dh = 1;
        context->DrawableSize(dw, dh);
        return {nx * static_cast<float>(dw) - static_cast<float>(boxX), (1.0f - ny) * static_cast<float>(dh)};
    }

    void SetMinimized(bool on) {
        if (minimized == on) return;
        minimized = on;
        if (target) target->SetShown(!on);
        runtime.SendApplicationPause(on);
    }

    void Handle(const SDL_Event& e) {
        InputSystem* input = runtime.GetService<InputSystem>();
        switch (e.type) {
        case SDL_QUIT:
            quitting = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                quitting = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                runtime.SendApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                runtime.SendApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                SetMinimized(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                SetMinimized(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateScreenSize();
                break;
            default:
                break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetMinimized(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetMinimized(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (input && !e.key.repeat) input->QueueKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!input || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input->QueuePointerDown(
                    FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            else
                input->QueuePointerUp(
                    FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (input && e.motion.which != SDL_TOUCH_MOUSEID)
                input->QueuePointerMove(
                    FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            if (!input || fingerDown) break; // further fingers are not the primary pointer
            fingerDown = true;
            finger = e.tfinger.fingerId;
            input->QueuePointerDown(FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (input && fingerDown && e.tfinger.fingerId == finger)
                input->QueuePointerMove(FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (input && fingerDown && e.tfinger.fingerId == finger) {
                fingerDown = false;
                input->QueuePointerUp(FromTouch(e.tfinger.x, e.tfinger.y));
            }
            break;
        default:
            break;
        }
    }
};

WindowedDriver::WindowedDriver(Runtime& runtime, WindowedDriverOptions options)
    : _impl(std::make_unique<Impl>(runtime, std::move(options))) {}

WindowedDriver::~WindowedDriver() = default;

bool WindowedDriver::Open() {
    Impl& d = *_impl;
    if (d.context) return true;
    if (d.opener.joinable()) return d.TakeOver();
    if (d.failed) return false;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // touches arrive once, as touches
    std::string error;
    d.context = GlesContext::Create(d.ContextOptions(), &error);
    if (!d.context) {
        Debug::LogError("Cannot open the game window (" + error + ")");
        return false;
    }
    KeepGlDriverLoaded();
    d.target = std::make_unique<ScreenTarget>(d.runtime);
    d.UpdateScreenSize();
    d.lastFrame = {};
    return true;
}

void WindowedDriver::OpenInBackground() {
    Impl& d = *_impl;
    if (d.context || d.failed || d.opener.joinable()) return;
    // The scene is laid out for the window's size before the window exists; a window made at
    // another size corrects it when taken over.
    d.SetScreenSize(std::max(1, d.options.width), std::max(1, d.options.height));
    // SDL is opened before the threads start: the driver's loading takes the loader's lock for
    // tens of milliseconds, and the window's thread needs SDL first.
    (void)SdlLibrary::Load();
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    d.driver.emplace();
    d.opener = std::thread([&d] {
        GlesLogCapture capture;
        d.openedContext = GlesContext::Create(d.ContextOptions(), &d.openerError);
        if (d.openedContext) {
            KeepGlDriverLoaded();
            d.openedBackend = std::make_unique<GlesBackend>();
            d.openedContext->Release();
        }
        GlesContext::EndThread();
        d.openerLog = capture.Take();
        d.opened.store(true, std::memory_order_release);
    });
}

bool WindowedDriver::Failed() const {
    return _impl->failed;
}

bool WindowedDriver::IsOpen() const {
    return _impl->context != nullptr;
}

double WindowedDriver::LastFrameSeconds() const {
    return _impl->lastFrameWork;
}

std::chrono::steady_clock::time_point WindowedDriver::LastPresentEnd() const {
    return _impl->presentedAt;
}

bool WindowedDriver::Quitting() const {
    return _impl->quitting || Application::QuitRequested();
}

bool WindowedDriver::Step() {
    Impl& d = *_impl;
    const bool opening = d.opener.joinable();
    if ((!d.context && !opening) || Quitting()) return false;
    // A window still being made has no events yet, and SDL's video is its thread's meanwhile.
    SDL_Event e;
    while (!opening && SDL_PollEvent(&e))
        d.Handle(e);
    if (Quitting()) return false;

    const int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
    const Impl::Clock::time_point start = Impl::Clock::now();
    const float dt = d.lastFrame == Impl::Clock::time_point{} || d.options.steadyFrames
                         ? 1.0f / static_cast<float>(fps)
                         : std::chrono::duration<float>(start - d.lastFrame).count();
    d.lastFrame = start;
    auto* render = opening ? d.runtime.GetService<RenderSystem>() : nullptr;
    if (render) {
        Impl::StandIn standIn(d, *render);
        render->SetBackend(&standIn);
        d.runtime.Frame(dt);
        if (render->Backend() == &standIn) render->SetBackend(nullptr);
        if (!d.TakeOver()) return true; // a frame that drew nothing still waits here
    } else {
        // Without a render system the window's target brings its own, which must exist first.
        if (opening && !d.TakeOver()) {
            d.runtime.Frame(dt); // undrawn, as with a stand-in that found no window
            return true;
        }
        d.context->MakeCurrent();
        d.runtime.Frame(dt);
    }
    if (!d.minimized) d.context->Swap();
    d.presentedAt = Impl::Clock::now();
    d.lastFrameWork = std::chrono::duration<double>(d.presentedAt - start).count();
    const auto frameLength = std::chrono::nanoseconds(1'000'000'000 / fps);
    // The first frame's wait for the window was the start's, not the game's: the next frame
    // steps one frame's time, not the wait (five or six physics steps at once, and tweens that
    // skip what nobody saw).
    if (opening) d.lastFrame = d.presentedAt - frameLength;

    // Wait out the rest of the frame asleep, never spinning: a remainder under a millisecond is
    // given up (the next frame measures its real length).
    const auto frameEnd = start + frameLength;
    for (auto now = Impl::Clock::now(); now < frameEnd; now = Impl::Clock::now()) {
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(frameEnd - now);
        if (remaining.count() == 0) break;
        std::this_thread::sleep_for(remaining);
    }
    return true;
}

int WindowedDriver::Run(int maxFrames) {
    if (!Open()) return 0;
    int frames = 0;
    while ((maxFrames < 0 || frames < maxFrames) && Step())
        ++frames;
    return frames;
}

} // namespace engine
