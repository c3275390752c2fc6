#include "platform/app/OffscreenRenderer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/app/GlDriverModules.h"
#include "platform/core/Debug.h"
#include "platform/render/gles/GlesBackend.h"
#include "platform/render/gles/GlesContext.h"
#include "platform/render/gles/GlesLog.h"

namespace engine {
namespace {

// Mesa's software rasteriser reserves well over 100 MB of address space per rendering thread
// and starts one per core; under an address-space limit (ulimit -v) that crashes inside the
// driver. The number of threads is chosen to fit the limit unless the user chose one.
void FitRasteriserThreadsToTheAddressSpace() {
    constexpr const char* kThreads = "LP_NUM_THREADS";
    if (std::getenv(kThreads)) return;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    constexpr rlim_t kMiB = rlim_t{1024} * 1024;
    constexpr rlim_t kBase = 512 * kMiB;      // the process and the driver itself
    constexpr rlim_t kPerThread = 192 * kMiB; // measured: about 130 MB, with room
    const rlim_t threads = limit.rlim_cur > kBase ? (limit.rlim_cur - kBase) / kPerThread : 0;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    const long chosen = std::min<long>(static_cast<long>(std::min<rlim_t>(threads, 64)), std::max(cores, 1L));
    setenv(kThreads, std::to_string(chosen).c_str(), 0);
    Debug::Log("offscreen rendering: " + std::to_string(chosen) +
               " rasteriser thread(s) fit the address-space limit");
}

} // namespace

OffscreenRenderer::OffscreenRenderer(int width, int height)
    : _width(std::max(1, width))
    , _height(std::max(1, height)) {}

OffscreenRenderer::~OffscreenRenderer() {
    if (_opener.joinable()) _opener.join();
    if (_context) _context->MakeCurrent();
    _backend.reset(); // GL objects go while their context is current
    _context.reset();
}

bool OffscreenRenderer::Build(std::string& error) {
    _context = GlesContext::Create({.title = "offscreen",
                                    .width = 16,
                                    .height = 16,
                                    .visible = false,
                                    .resizable = false,
                                    .vsync = false},
                                   &error);
    if (!_context) return false;
    KeepGlDriverLoaded();
    _backend = std::make_unique<GlesBackend>();
    _backend->UseOffscreenTarget(_width, _height);
    return true;
}

void OffscreenRenderer::Fail(const std::string& error) {
    _failed = true;
    Debug::LogError("Offscreen rendering is unavailable (" + error + "); nothing is drawn");
}

bool OffscreenRenderer::Open() {
    TakeOver();
    if (_backend) return true;
    if (_failed) return false;
    FitRasteriserThreadsToTheAddressSpace();
    std::string error;
    if (!Build(error)) Fail(error);
    return !_failed;
}

void OffscreenRenderer::OpenInBackground() {
#ifndef __EMSCRIPTEN__ // the page has one thread
    if (_backend || _failed || _opener.joinable()) return;
    FitRasteriserThreadsToTheAddressSpace(); // sets the driver's variable before any thread reads it
    _opener = std::thread([this] {
        GlesLogCapture capture;
        _openerBuilt = Build(_openerError);
        if (_context) _context->Release();
        GlesContext::EndThread();
        _openerLog = capture.Take();
    });
#endif
}

void OffscreenRenderer::TakeOver() {
    if (!_opener.joinable()) return;
    _opener.join();
    GlesLogCapture::Replay(_openerLog);
    _openerLog.clear();
    if (!_openerBuilt) {
        _backend.reset();
        _context.reset();
        Fail(_openerError);
        return;
    }
    _context->MakeCurrent();
    _backend->UseOffscreenTarget(_width, _height);
}

void OffscreenRenderer::Resize(int width, int height) {
    TakeOver();
    _width = std::max(1, width);
    _height = std::max(1, height);
    if (_backend) _backend->UseOffscreenTarget(_width, _height);
}

void OffscreenRenderer::Draw(RenderSystem& system, bool wait) {
    if (!Open()) return;
    _context->MakeCurrent();
    system.RenderTo(*_backend, _width, _height);
    if (wait) _backend->Finish();
}

std::shared_ptr<Texture> OffscreenRenderer::Render(RenderSystem& system) {
    if (!Open()) return nullptr;
    Draw(system, false);
    return _backend->ReadPixels();
}

RenderStats OffscreenRenderer::Stats() const {
    return IsOpen() ? _backend->LastStats() : RenderStats{};
}

} // namespace engine
