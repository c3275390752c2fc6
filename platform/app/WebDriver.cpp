/*
 * Runs a Runtime in a web page: it draws to the canvas and feeds the browser's events to the game.
 * Open makes the GL context, then the screen target, then registers the listeners, whose callbacks
 * find the Impl through their user pointer and queue input or send pause and focus. Step times and
 * runs one runtime frame, and FrameDue tells a caller whether steady frames call for one yet. A
 * set context doubles as the open flag, and a lastFrameMs of 0 restarts the timing.
 * RunOnAnimationFrames stands apart, handing one page-wide function to the browser's loop.
 */
#include "platform/app/WebDriver.h"
#include "platform/app/ScreenTarget.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/gles/GlesContext.h"

namespace engine {
namespace {

// A CSS selector, used both by Emscripten's HTML5 calls and by querySelector above, so the page
// needs an element with the id canvas.
constexpr const char* kCanvas = "#canvas";

// Where the canvas is in the window, CSS pixels.
// clang-format off
EM_JS(double, stackrun_canvas_left, (const char* selector), {
    return document.querySelector(UTF8ToString(selector)).getBoundingClientRect().left;
});
// Left and top are relative to the viewport, as a mouse event's clientX and clientY are, so
// subtracting them stays right when the page is scrolled.
EM_JS(double, stackrun_canvas_top, (const char* selector), {
    return document.querySelector(UTF8ToString(selector)).getBoundingClientRect().top;
});
// clang-format on

// KeyboardEvent.code names the physical key, whatever the layout and the modifiers.
KeyCode MapKey(std::string_view code) {
    // The length is tested first, so code[3] is in range and longer names cannot match. The sum
    // relies on the letters being consecutive in KeyCode: "KeyC" gives A + 2.
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    // Digits rely on the same run of values: "Digit7" gives Alpha0 + 7.
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
    struct Named {
        std::string_view code;
        KeyCode key;
    };
    static constexpr Named named[] = {
        {"Space", KeyCode::Space},
        {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return},
        {"Escape", KeyCode::Escape},
        {"Backspace", KeyCode::Backspace},
        {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow},
        {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},
        {"ShiftLeft", KeyCode::LeftShift},
        {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl},
        {"ControlRight", KeyCode::RightControl},
        {"AltLeft", KeyCode::LeftAlt},
        {"AltRight", KeyCode::RightAlt},
    };
    for (const Named& n : named)
        if (n.code == code) return n.key;
    // None makes OnKey leave the event to the browser.
    return KeyCode::None;
}

} // namespace

// Holds the driver's state. Listen registers its address with the browser, so it must stay at one
// place in memory until Unlisten has run.
struct WebDriver::Impl {
    Runtime& runtime;
    WebDriverOptions options;
    // Null until Open succeeds. Unlisten also takes it as the sign that there are listeners to
    // remove.
    std::unique_ptr<GlesContext> context;
    std::unique_ptr<ScreenTarget> target; // after the context: destroyed before it
    double lastFrameMs = 0;               // 0: the next frame is a first one
    double owedMs = 0;                    // steady frames: real time not yet run (may be negative)
    double frameCostMs = 0;               // the last Step's time in the runtime's frame
    std::chrono::steady_clock::time_point frameEnd;
    bool hidden = false;
    bool touching = false;
    // The identifier of the touch acting as the pointer; it means something only while touching is
    // true.
    long finger = 0;
    // True from a press on the canvas to its release, so that OnMouse can ignore releases of
    // presses made elsewhere on the page.
    bool mouseDown = false;

    Impl(Runtime& rt, WebDriverOptions o)
        : runtime(rt)
        , options(std::move(o)) {}
    ~Impl() {
        // The listeners go first, so no event can reach a half-destroyed Impl. The context is then
        // made current because the target frees its GL objects in it.
        Unlisten();
        if (context) context->MakeCurrent();
        target.reset();
        context.reset();
    }

    // Looked up for each event rather than kept, and null when the runtime has no input system;
    // the callbacks check for that.
    InputSystem* Input() { return runtime.GetService<InputSystem>(); }

    // Keeps the canvas's pixels at its laid-out size, so the picture is sharp and not stretched.
    void UpdateCanvasSize() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, MaxPixelRatio);
        // Rounded to the nearest pixel and never below 1, even for a collapsed canvas. A laid-out
        // width of 333 at a ratio of 1.5 is 499.5, which becomes 500.
        const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
        const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
        int curW = 0, curH = 0;
        emscripten_get_canvas_element_size(kCanvas, &curW, &curH);
        // Set only on a change, because assigning a canvas's size clears it even when the size is
        // the same.
        if (w != curW || h != curH) emscripten_set_canvas_element_size(kCanvas, w, h);
        if (Screen::Width() != w || Screen::Height() != h) Screen::SetSize(w, h);
    }

    // CSS pixels from the canvas's top left to drawable pixels from its bottom left.
    Vector2 FromCanvas(double x, double y) const {
        double cssW = 1, cssH = 1;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        int w = 1, h = 1;
        emscripten_get_canvas_element_size(kCanvas, &w, &h);
        // The scale comes from the real sizes, not the device's pixel ratio, so clamping and
        // rounding are accounted for. With a 400 x 300 layout and 800 x 600 pixels, the point
        // (100, 50) becomes (200, 500). The lower bound of 1 avoids dividing by zero.
        const double sx = w / std::max(1.0, cssW), sy = h / std::max(1.0, cssH);
        return {static_cast<float>(x * sx), static_cast<float>((cssH - y) * sy)};
    }

    void SetHidden(bool on) {
        // A repeated event changes nothing, so the runtime gets one pause notification per real
        // change.
        if (hidden == on) return;
        hidden = on;
        if (!on) lastFrameMs = 0; // no catching up on the time spent away
        runtime.SendApplicationPause(on);
    }

    // Follows one finger as the pointer, from its start to its end or cancellation. A second
    // finger still down when the first lifts does not take over; only a new touch start does.
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        Impl& d = *static_cast<Impl*>(self);
        InputSystem* input = d.Input();
        if (!input) return EM_TRUE;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers that are merely resting on the screen; only those this
            // event is about count.
            if (!t.isChanged) continue;
            const Vector2 at = d.FromCanvas(t.targetX, t.targetY);
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                if (d.touching) continue; // further fingers are not the primary pointer
                d.touching = true;
                d.finger = t.identifier;
                input->QueuePointerDown(at);
            } else if (d.touching && t.identifier == d.finger) {
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                    input->QueuePointerMove(at);
                } else {
                    // Reached for both touchend and touchcancel, so a touch the system interrupts
                    // still releases the pointer.
                    d.touching = false;
                    input->QueuePointerUp(at);
                }
            }
        }
        return EM_TRUE; // no scrolling, zooming or mouse events made up from the touch
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        Impl& d = *static_cast<Impl*>(self);
        InputSystem* input = d.Input();
        if (!input || (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE)) return EM_FALSE;
        // Listened to on the window, so a drag that leaves the canvas still moves and ends.
        const Vector2 at = d.FromCanvas(e->clientX - stackrun_canvas_left(kCanvas),
                                        e->clientY - stackrun_canvas_top(kCanvas));
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            d.mouseDown = true;
            input->QueuePointerDown(at);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            input->QueuePointerMove(at);
            // Moves are queued with or without a button held, and left to the rest of the page as
            // well.
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!d.mouseDown) return EM_FALSE;
            d.mouseDown = false;
            input->QueuePointerUp(at);
            return EM_TRUE;
        default:
            return EM_FALSE;
        }
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
        Impl& d = *static_cast<Impl*>(self);
        if (e->ctrlKey || e->metaKey) return EM_FALSE;
        const KeyCode key = MapKey(e->code);
        InputSystem* input = d.Input();
        if (key == KeyCode::None || !input) return EM_FALSE;
        // Auto-repeats are not queued, so a held key is one press, but they are still consumed to
        // keep the browser from acting on them, such as scrolling on Space.
        if (!e->repeat) input->QueueKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
        return EM_TRUE;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        static_cast<Impl*>(self)->SetHidden(e->hidden);
        return EM_FALSE;
    }

    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
        // Listen registers this for focus and blur alone, so anything but focus means the focus
        // was lost.
        static_cast<Impl*>(self)->runtime.SendApplicationFocus(type == EMSCRIPTEN_EVENT_FOCUS);
        return EM_FALSE;
    }

    void Listen() {
        emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, OnTouch);
        emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
        emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
    }

    // Must mirror Listen target for target: a null callback removes the handler, and one left
    // behind would be called with a dangling pointer.
    void Unlisten() {
        if (!context) return;
        emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    }
};

WebDriver::WebDriver(Runtime& runtime, WebDriverOptions options)
    : _impl(std::make_unique<Impl>(runtime, std::move(options))) {}

WebDriver::~WebDriver() = default;

bool WebDriver::Open() {
    Impl& d = *_impl;
    // Opening again succeeds without registering anything twice. After a failure the context is
    // still null, so Open can be retried.
    if (d.context) return true;
    std::string error;
    d.context = GlesContext::Create({.title = d.options.title, .visible = true}, &error);
    if (!d.context) {
        Debug::LogError("Cannot draw in this browser (" + error + ")");
        return false;
    }
    d.target = std::make_unique<ScreenTarget>(d.runtime);
    d.UpdateCanvasSize();
    d.Listen();
    d.lastFrameMs = 0;
    return true;
}

bool WebDriver::IsOpen() const {
    return _impl->context != nullptr;
}

bool WebDriver::Quitting() const {
    return Application::QuitRequested();
}

bool WebDriver::Step() {
    Impl& d = *_impl;
    if (!d.context || Quitting()) return false;
    const int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
    const double now = emscripten_get_now();
    // A first frame has no predecessor to measure from and lasts one nominal frame, as steady
    // frames do. Otherwise the whole elapsed time is passed on, so a gap of 250 ms gives 0.25.
    const float dt = d.lastFrameMs == 0 || d.options.steadyFrames
                         ? 1.0f / static_cast<float>(fps)
                         : static_cast<float>((now - d.lastFrameMs) / 1000.0);
    if (d.options.steadyFrames) {
        const double frameMs = 1000.0 / fps;
        // Adds the real time since the last Step and takes off the frame about to run. The clamp
        // keeps the debt within one frame either way, so after a stall of 500 ms at 60 frames a
        // second about 16.7 ms is owed, not thirty frames.
        d.owedMs = d.lastFrameMs == 0
                       ? 0
                       : std::clamp(d.owedMs + (now - d.lastFrameMs) - frameMs, -frameMs, frameMs);
    }
    // Taken from the start of this Step, so the time the frame itself costs counts towards the
    // next interval.
    d.lastFrameMs = now;
    // Before the frame, so that it lays out and draws at the size the canvas has now.
    d.UpdateCanvasSize();
    d.context->MakeCurrent();
    d.runtime.Frame(dt);
    d.frameCostMs = emscripten_get_now() - now;
    d.frameEnd = std::chrono::steady_clock::now();
    return true;
}

bool WebDriver::FrameDue() const {
    const Impl& d = *_impl;
    if (!d.options.steadyFrames || d.lastFrameMs == 0) return true;
    const int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
    // Half a frame owed is enough: a display at the target rate, jitter and all, runs every one.
    return d.owedMs + (emscripten_get_now() - d.lastFrameMs) >= 500.0 / fps;
}

// The clock's epoch until a Step has run. It is on steady_clock, so it cannot be compared with the
// millisecond times kept from emscripten_get_now.
std::chrono::steady_clock::time_point WebDriver::LastPresentEnd() const {
    return _impl->frameEnd;
}

double WebDriver::LastFrameSeconds() const {
    return _impl->frameCostMs / 1000.0;
}

namespace {
std::function<bool()>& PageFrame() {
    static std::function<bool()> frame; // the page's one frame loop
    return frame;
}
// Emscripten's main loop takes a plain function without arguments, so the callable is reached
// through PageFrame.
void RunPageFrame() {
    if (!PageFrame()()) {
        // The loop is cancelled before the function is cleared, since calling an empty one would
        // throw. Clearing it also frees whatever it captured, once its last call has returned.
        emscripten_cancel_main_loop();
        PageFrame() = nullptr;
    }
}
} // namespace

void WebDriver::RunOnAnimationFrames(std::function<bool()> frame) {
    // Stored before the loop starts, so the first animation frame finds it.
    PageFrame() = std::move(frame);
    // 0 frames a second: the browser's animation frames. No simulated infinite loop: the
    // caller returns normally and keeps its objects alive itself.
    emscripten_set_main_loop(RunPageFrame, 0, EM_FALSE);
}

} // namespace engine
