// CameraRig: the scenes' camera rig: the main camera (tagged "MainCamera") under the runner with its
// three framings and the slow motion, the sky backdrop fitted to the view, the directional
// light and the fog.
#pragma once

#include "game/camera/CameraState.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace content {

/// The camera's framings (local to the runner) and how far the fog starts and ends.
struct CameraFramings {
    Gulfway::CameraState game, fail, succeed;
    float fogStart = 70, fogEnd = 190; ///< world units from the camera
    /// Nearest distance drawn: the farther it is, the finer the depth buffer's steps far off.
    float nearClip = 0.3f;
    /// With a tower to frame, where the holder stands before a run (local): the start screen's
    /// wider view of the road ahead, from which the run's first second eases into `game`.
    engine::Vector3 startOffset = engine::Vector3::Zero();
};

/// A view from high over the road's middle, for scenes that keep their own follow.
[[nodiscard]] CameraFramings OverheadFramings();
/// The runner's framings: closer behind the runner than the overhead view once a run is going.
[[nodiscard]] CameraFramings RunnerFramings();

/// The sky behind the road, bottom to top (also the fog's colour and the page's splash).
struct SkyColours {
    engine::Color horizon, zenith;
};
[[nodiscard]] SkyColours RunnerSky();

/// A hero that grows: the camera keeps `top` (the head on the tower) and `base` (its foot) in
/// the picture, clear of the HUD across the top.
struct FramedTower {
    engine::Ref<engine::Transform> top, base;
};

/// Builds the rig and returns the camera's object; the camera is a child of `runner` (the
/// object moving along z), so its framings follow the run but not the steering. With a tower
/// to frame, a holder between them ("CameraHolder", with a TowerFraming) keeps it in view.
engine::GameObject& BuildCamera(engine::Transform& runner,
                                const CameraFramings& framings = OverheadFramings(),
                                const FramedTower& tower = {});

} // namespace content
