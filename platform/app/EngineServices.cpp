/*
 * Builds a runtime's services in the order the header declares them, which C++ follows whatever
 * the initializer list says. The options choose the settings and audio backends on the way. The
 * constructor body then registers the bundle and the offscreen renderer with the runtime, and the
 * destructor withdraws both.
 */
#include "platform/app/EngineServices.h"

#include "platform/core/Object.h"

#include "platform/analytics/JsonLinesAnalyticsSink.h"
#ifndef __EMSCRIPTEN__
#include "platform/audio/sdl/LateAudioBackend.h"
#endif
#include "platform/core/Time.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/MemorySettingsBackend.h"

namespace engine {
namespace {

std::unique_ptr<SettingsStore> MakeSettings(Runtime& runtime, const EngineOptions& options) {
    // A folder takes precedence: memorySettings is ignored when both are given.
    if (!options.persistentFolder.empty()) {
        (void)DataFiles::EnsureFolder(options.persistentFolder);
        return std::make_unique<SettingsStore>(runtime, options.persistentFolder);
    }
    auto backend = options.memorySettings ? std::make_unique<MemorySettingsBackend>(options.memorySettings)
                                          : std::make_unique<MemorySettingsBackend>();
    return std::make_unique<SettingsStore>(runtime, std::move(backend));
}

std::unique_ptr<AudioBackend> MakeAudio(const EngineOptions& options, LateAudioBackend*& late) {
#ifndef __EMSCRIPTEN__
    if (!options.headlessAudio && options.audioDeviceLater) {
        auto backend = std::make_unique<LateAudioBackend>();
        // Taken before ownership leaves with the return. This writes EngineServices::lateAudio,
        // which must stay declared ahead of audio, or its null default would run afterwards and
        // erase the pointer.
        late = backend.get();
        return backend;
    }
#else
    (void)late;
#endif
    return AudioSystem::OpenBackend(options.headlessAudio);
}

} // namespace

EngineServices::EngineServices(Runtime& rt, const EngineOptions& options)
    : runtime(rt)
    , input(rt)
    , ui(rt)
    , events(rt)
    , tweens(rt)
    , physics(rt)
    , settings(MakeSettings(rt, options))
    , pools(rt)
    , analytics(rt)
    , analyticsRecord(analytics.AddSink<RecordingAnalyticsSink>())
    , audio(rt, MakeAudio(options, lateAudio))
    , render(rt) {
    runtime.SetService<EngineServices>(this);
    runtime.SetService<OffscreenRenderer>(&offscreen);
    if (!options.persistentFolder.empty()) {
        analyticsOutbox = &analytics.AddSink<JsonLinesAnalyticsSink>(options.persistentFolder);
        Application::SetPersistentDataPath(options.persistentFolder.string());
    }
}

void EngineServices::OpenAudioDevice() {
#ifndef __EMSCRIPTEN__
    if (lateAudio) lateAudio->StartOpening();
#endif
}

bool EngineServices::Validate() const {
    // Stops at the first check that fails, so later ones do not run then.
    return ui.Validate() && tweens.Validate() && physics.Validate() && render.Validate() &&
           ObjectTable::Validate();
}

EngineServices::~EngineServices() {
    // Each slot is cleared only while it still points here, so a registration that has since
    // replaced this one survives.
    if (runtime.GetService<OffscreenRenderer>() == &offscreen) runtime.SetService<OffscreenRenderer>(nullptr);
    if (runtime.GetService<EngineServices>() == this) runtime.SetService<EngineServices>(nullptr);
}

} // namespace engine
