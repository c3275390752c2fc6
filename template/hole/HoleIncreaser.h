// HoleIncreaser: turns a run of quick catches into a short enlargement of the hole.
//
// Charging: every catch adds increaseCoefficient to currentProgress, which drains to zero in
// timeToLose seconds; reaching 1 starts the effect. Enlarged: the hole scales to effectScale
// (0.2 s, OutBack), its material's "_ColorSaturation" pulses 0..1 every 0.4 s (sequence "c"),
// the progress drains from 1 to 0 over effectDuration, then the pulse fades out and the hole
// shrinks back while charging already resumes. Catches during the effect leave the progress
// alone. A reset stops everything at once and puts scale and saturation back.
#pragma once

#include "framework/Base.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"

namespace Gulfway {

class HoleIncreaser : public Torvane::Core::Base {
public:
    float increaseCoefficient = 0;            ///< progress per catch, 0..1
    float timeToLose = 0;                     ///< seconds for a full bar to drain, >= 0
    float effectDuration = 0;                 ///< seconds the enlargement lasts, >= 0
    float effectScale = 1.5f;                 ///< uniform scale while enlarged
    engine::Ref<engine::Image> imageProgress; ///< wired in the scene; not driven here
    engine::MaterialPtr holeMaterial;         ///< receives "_ColorSaturation"
    float currentProgress = 0;
    bool isIncreased = false;
    const int ColorSaturationID = engine::Material::PropertyToID("_ColorSaturation");

    /// The validation hook: clamps the coefficient to 0..1 and the durations to >= 0.
    void OnValidate();
    void RunEffect();
    void OnObstacleHit();
    void OnGamePreReset();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SetSaturation(float value);
};

} // namespace Gulfway
