// EngineServices: every engine service a game runtime needs, created in dependency order and
// destroyed in reverse: input, UI and its event system, tweens, physics, settings, pools,
// analytics (with a recording sink, and a JSON-lines outbox when there is a data folder),
// audio and rendering. The app and the game tests build one per runtime; the bundle itself is
// a service of the runtime too (tools read the analytics record and the audio log through it).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/JsonLinesAnalyticsSink.h"
#include "platform/analytics/RecordingAnalyticsSink.h"
#include "platform/app/OffscreenRenderer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pool/PoolSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/SettingsBackend.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

namespace engine {

class LateAudioBackend;

struct EngineOptions {
    /// Where progress and the analytics outbox are kept; empty = settings in memory only.
    std::filesystem::path persistentFolder;
    /// In-memory settings shared with an earlier store (a process restart in tests); used when
    /// no folder is set. Null = fresh, empty settings.
    std::shared_ptr<std::map<std::string, SettingValue, std::less<>>> memorySettings;
    /// No sound device: the null audio backend records what would have played.
    bool headlessAudio = true;
    /// With a sound device: opened on a thread when OpenAudioDevice is called, not while the
    /// services are made (a window's start does not wait for it). Native builds only.
    bool audioDeviceLater = false;
};

class EngineServices {
public:
    EngineServices(Runtime& runtime, const EngineOptions& options = {});
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    /// Starts opening the sound device put off by `audioDeviceLater`; does nothing otherwise.
    void OpenAudioDevice();

    /// Debug check of every service that keeps its own tables (UI, tweens, physics, rendering)
    /// and of the object table: what each's Validate says (the tests run it after each test).
    [[nodiscard]] bool Validate() const;

    Runtime& runtime;
    InputSystem input;
    UiSystem ui;
    EventSystem events;
    TweenEngine tweens;
    PhysicsWorld physics;
    std::unique_ptr<SettingsStore> settings;
    PoolSystem pools;
    AnalyticsService analytics;
    RecordingAnalyticsSink& analyticsRecord;
    /// The JSON-lines outbox in the persistent folder; null without one.
    JsonLinesAnalyticsSink* analyticsOutbox = nullptr;
    /// The sound device still to open when the options asked for it later; owned by `audio`.
    LateAudioBackend* lateAudio = nullptr;
    AudioSystem audio;
    RenderSystem render;
    /// Screenshots of this runtime; its GL context is made at the first picture, never before.
    OffscreenRenderer offscreen;
};

} // namespace engine
