#include "platform/app/Screenshot.h"

#include <memory>

#include "platform/app/OffscreenRenderer.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/PngEncoder.h"

namespace engine {

Status Screenshot::Save(const Texture& image, const std::string& path) {
    if (image.Width() <= 0 || image.Height() <= 0)
        return Status::Failure("'" + path + "': the image is empty; nothing written");
    // The fast setting: a picture is written while the game plays, and is still lossless.
    auto encoded = PngEncoder::Encode(image, PngCompression::Fast);
    if (!encoded) return Status::Failure("'" + path + "': " + encoded.Error() + "; nothing written");
    // Whole or not at all: a full disk leaves no truncated picture behind.
    return DataFiles::WriteFileAtomic(path, encoded.Value());
}

bool Screenshot::WritePng(const Texture& image, const std::string& path) {
    const Status saved = Save(image, path);
    if (!saved) Debug::LogError("Screenshot " + saved.Error());
    return saved.Ok();
}

std::shared_ptr<Texture> Screenshot::Render(Runtime& runtime, int width, int height) {
    std::unique_ptr<RenderSystem> temporary;
    RenderSystem* system = runtime.GetService<RenderSystem>();
    if (!system) {
        temporary = std::make_unique<RenderSystem>(runtime);
        system = temporary.get();
    }
    // One renderer (and GL context) per runtime serves every picture; making one per picture
    // exhausts the driver after about a thousand.
    std::unique_ptr<OffscreenRenderer> own;
    OffscreenRenderer* renderer = runtime.GetService<OffscreenRenderer>();
    if (!renderer) {
        own = std::make_unique<OffscreenRenderer>(width, height);
        renderer = own.get();
    }
    renderer->Resize(width, height);
    return renderer->Render(*system);
}

bool Screenshot::Capture(Runtime& runtime, const std::string& path, int width, int height) {
    const std::shared_ptr<Texture> image = Render(runtime, width, height);
    if (!image || !WritePng(*image, path)) return false;
    Debug::Log("Screenshot written: " + path);
    return true;
}

FrameCapture::FrameCapture(Runtime& runtime, FrameCaptureRequest request)
    : _runtime(runtime)
    , _request(std::move(request)) {
    Screen::SetSize(_request.width, _request.height);
    _runtime.AddSubsystem(*this, 1000); // after the render system's own pass
}

FrameCapture::~FrameCapture() {
    _runtime.RemoveSubsystem(*this);
}

void FrameCapture::OnRender() {
    if (_done || _runtime.Clock().frameCount < _request.frame) return;
    _done = true;
    _succeeded = Screenshot::Capture(_runtime, _request.path, _request.width, _request.height);
}

} // namespace engine
