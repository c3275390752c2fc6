#include "platform/app/Screenshot.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/app/OffscreenRenderer.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataFiles.h"

// Private to this file so another copy of stb in the program cannot clash with it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool Screenshot::WritePng(const Texture& image, const std::string& path) {
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0) {
        Debug::LogError("Screenshot '" + path + "': the image is empty; nothing written");
        return false;
    }
    // PNG rows run top to bottom; the texture's bottom to top.
    std::vector<unsigned char> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const auto& pixels = image.GetPixels32();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color32 c = pixels[static_cast<std::size_t>(x) +
                                     static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w)];
            unsigned char* out = &rows[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                        static_cast<std::size_t>(x)) *
                                       4];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        }
    }
    std::vector<std::uint8_t> encoded;
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &encoded, w, h, 4, rows.data(), w * 4)) {
        Debug::LogError("Screenshot '" + path + "' could not be encoded; nothing written");
        return false;
    }
    // Whole or not at all: a full disk leaves no truncated picture behind.
    if (Status written = DataFiles::WriteFileAtomic(path, encoded); !written) {
        Debug::LogError("Screenshot " + written.Error());
        return false;
    }
    return true;
}

bool Screenshot::Capture(Runtime& runtime, const std::string& path, int width, int height) {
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
    const std::shared_ptr<Texture> image = renderer->Render(*system);
    if (!image) return false;
    if (!WritePng(*image, path)) return false;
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
