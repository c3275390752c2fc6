#include "content/course/CourseLives.h"

#include <string>

#include "content/course/CourseBuilder.h"
#include "content/course/CourseControls.h"
#include "framework/Events.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GameManager.h"
#include "kit/controls/CharacterControls.h"
#include "kit/movement/MovementCharacterController.h"
#include "platform/core/Debug.h"
#include "platform/tween/Tweens.h"

using Torvane::Events;

namespace content::course {
namespace {

constexpr float kFlashAlpha = 0.45f;
constexpr float kFlashSeconds = 0.5f;

} // namespace

void CourseLives::Awake() {
    _instance = *this;
    Events::GamePostReset += {this, &CourseLives::OnGamePostReset};
    Show();
}

void CourseLives::OnDestroy() {
    Events::GamePostReset -= {this, &CourseLives::OnGamePostReset};
}

// Post-reset: the builder has made the new run's character, with no returns yet.
void CourseLives::OnGamePostReset() {
    _lives = CourseLivesPerRun;
    _loadsSeen = 0;
    _flashTween.Kill(false);
    if (engine::Image* tint = flash.Get()) {
        engine::Color c = tint->GetColor();
        c.a = 0;
        tint->SetColor(c);
    }
    Show();
}

void CourseLives::Update() {
    if (!GameManager::IsRunning()) return;
    const CourseBuilder* builder = CourseBuilder::Instance();
    const Gulfway::CharacterControls* controls = builder ? builder->Controls() : nullptr;
    if (!controls) return;
    while (_loadsSeen < controls->CheckPointLoads() && GameManager::IsRunning()) {
        ++_loadsSeen;
        LoseLife();
    }
}

void CourseLives::LoseLife() {
    _lives = _lives > 0 ? _lives - 1 : 0;
    Show();
    engine::Debug::Log("Life lost, " + std::to_string(_lives) + " left");
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayPlayerHitSound();
    // The camera is where the character was put back, not sweeping there from the fall.
    if (const CourseBuilder* builder = CourseBuilder::Instance())
        if (CourseView* view = builder->view.Get()) view->Snap();
    if (engine::Image* tint = flash.Get()) {
        _flashTween.Kill(false);
        engine::Color c = tint->GetColor();
        c.a = kFlashAlpha;
        tint->SetColor(c);
        _flashTween = engine::Tweens::Fade(*tint, 0, kFlashSeconds);
    }
    if (_lives > 0) return;
    // The lost run's character stands where it was put back instead of running on into the gap
    // behind the fail screen; the reset builds a new one.
    if (const CourseBuilder* builder = CourseBuilder::Instance())
        if (Gulfway::MovementCharacterController* movement = builder->Movement()) movement->SetEnabled(false);
    Events::PlayerBroken.Call();
}

void CourseLives::Show() {
    engine::Text* text = readout.Get();
    if (!text) return;
    text->SetText("LIVES " + std::to_string(_lives));
}

} // namespace content::course
