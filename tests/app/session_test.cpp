// A game session in one process: a scene loaded from inside the game (as the scene chooser does)
// plays on its own progress, and coming back finds the runner's progress as it was.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "content/common/SkinCatalogue.h"
#include "game/flow/LevelsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/sdl/SdlLibrary.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/app/AppProcess.h"

namespace {

std::unique_ptr<stackrun::GameSession> OpenHeadless(const std::filesystem::path& dir, std::string& error) {
    stackrun::Options options;
    options.headless = true;
    options.mute = true;
    options.dataDir = (dir / "data").string();
    return stackrun::GameSession::Open(options, error);
}

} // namespace

TEST(GameSession, EachSceneLoadedInProcessPlaysOnItsOwnProgress) {
    const std::filesystem::path dir = apptest::TempFolder("session_progress");
    std::string error;
    auto session = OpenHeadless(dir, error);
    ASSERT_TRUE(session) << error;
    session->Step();
    engine::PlayerPrefs::SetInt(Gulfway::LevelsManager::levelIndexKey, 2);

    engine::SceneManager::Register("Other", [] { engine::GameObject::Create("Nothing"); });
    engine::SceneManager::LoadScene("Other");
    session->Step();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Gulfway::LevelsManager::levelIndexKey, 0), 0) << "its own progress";
    engine::PlayerPrefs::SetInt(Gulfway::LevelsManager::levelIndexKey, 5);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "other"));

    engine::SceneManager::LoadScene("Runner");
    session->Step();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Gulfway::LevelsManager::levelIndexKey, 0), 2)
        << "the runner's, as it was";
    session.reset();
    engine::SceneManager::ClearRegistry();
    std::filesystem::remove_all(dir);
}

TEST(GameSession, TheRunnersStorePicturesAreQueuedToPaintAheadOnceHoweverOftenTheSceneLoads) {
    const std::filesystem::path dir = apptest::TempFolder("session_paint_ahead");
    std::string error;
    auto session = OpenHeadless(dir, error);
    ASSERT_TRUE(session) << error;
    engine::SceneManager::LoadScene("Runner"); // built again: nothing queued twice
    session->Step();
    auto* render = session->GetRuntime().GetService<engine::RenderSystem>();
    ASSERT_NE(render, nullptr);
    int painted = 0;
    while (render->PaintNextAhead())
        ++painted;
    const auto skins = content::GetSkinsSettings();
    for (const auto* list : {&skins->ballSkins, &skins->holeSkins})
        for (const auto& skin : *list)
            EXPECT_TRUE(skin.storeIcon->IsPainted()) << "skin " << skin.index;
    // The icons, the padlock, the coin, the close button's disc and cross, and two box sizes, at
    // most (a picture some earlier test or frame drew is passed over).
    EXPECT_LE(painted, 16);
    session.reset();
    engine::SceneManager::ClearRegistry();
    std::filesystem::remove_all(dir);
}

TEST(GameSession, AHeadlessSessionPlaysWithoutSdlInTheProcess) {
    if (engine::SdlLibrary::Loaded()) GTEST_SKIP() << "an earlier test in this process opened a window";
    const std::filesystem::path dir = apptest::TempFolder("session_no_sdl");
    std::string error;
    auto session = OpenHeadless(dir, error);
    ASSERT_TRUE(session) << error;
    for (int frame = 0; frame < 30; ++frame)
        session->Step();
    EXPECT_FALSE(engine::SdlLibrary::Loaded());
    // Nor linked: SDL and the fifty libraries it brings are mapped by a window or a sound device only.
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_EQ(sdl, nullptr);
    if (sdl) dlclose(sdl);
    session.reset();
    engine::SceneManager::ClearRegistry();
    std::filesystem::remove_all(dir);
}
