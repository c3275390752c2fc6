#include "platform/app/EngineServices.h"

#include "platform/analytics/JsonLinesAnalyticsSink.h"
#include "platform/core/Time.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/MemorySettingsBackend.h"

namespace engine {
namespace {

std::unique_ptr<SettingsStore> MakeSettings(Runtime& runtime, const EngineOptions& options) {
    if (!options.persistentFolder.empty()) {
        (void)DataFiles::EnsureFolder(options.persistentFolder);
        return std::make_unique<SettingsStore>(runtime, options.persistentFolder);
    }
    auto backend = options.memorySettings ? std::make_unique<MemorySettingsBackend>(options.memorySettings)
                                          : std::make_unique<MemorySettingsBackend>();
    return std::make_unique<SettingsStore>(runtime, std::move(backend));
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
    , audio(rt, AudioSystem::OpenBackend(options.headlessAudio))
    , render(rt) {
    runtime.SetService<EngineServices>(this);
    runtime.SetService<OffscreenRenderer>(&offscreen);
    if (!options.persistentFolder.empty()) {
        analytics.AddSink<JsonLinesAnalyticsSink>(options.persistentFolder);
        Application::SetPersistentDataPath(options.persistentFolder.string());
    }
}

EngineServices::~EngineServices() {
    if (runtime.GetService<OffscreenRenderer>() == &offscreen) runtime.SetService<OffscreenRenderer>(nullptr);
    if (runtime.GetService<EngineServices>() == this) runtime.SetService<EngineServices>(nullptr);
}

} // namespace engine
