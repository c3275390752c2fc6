// TowerFraming: keeps a tall hero in the picture. It sits on a holder between the camera's
// parent and the camera, and moves that holder (never the camera itself, whose framings
// CameraMain tweens) so the top point (the head on the tower) stays below a line of the view
// and the base point (the tower's foot) above another: first the view climbs along its own
// up axis, and once the foot reaches its line it also backs away along its view; across, it
// steps sideways to keep both inside the picture's sides. The holder eases towards that place
// (quickly as the tower grows, slowly as it shrinks, closely while the run's end framing
// swings the view) and the fog moves out with it. Before a run it stands at `startOffset` (the
// start screen's view of the road ahead); a reset puts it back there at once, as CameraMain
// does with its framing, and the run's start eases it in from there.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"

namespace Gulfway {

class TowerFraming : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;  ///< a child of this object
    engine::Ref<engine::Transform> top;  ///< kept below topLine (the head)
    engine::Ref<engine::Transform> base; ///< kept above bottomLine (the foot)
    engine::Ref<engine::Fog> fog;        ///< pushed out by the distance the holder moved
    float topLine = 0.3f;                ///< highest place of `top`, in view heights from the centre (-1..1)
    float bottomLine = -0.8f;            ///< lowest place of `base`
    float sideLine = 0.85f;              ///< farthest place of both from the centre across, in half widths
    float riseSeconds = 0.15f;           ///< time constant of the ease while the holder moves out
    float settleSeconds = 0.8f;          ///< and while it comes back
    /// Time constant while the run's end framing swings the view round: the view itself is
    /// moving then, and a slower ease lets a tall tower slip out of the side of the picture.
    float swingSeconds = 0.03f;
    float fogStart = 70, fogEnd = 190;                     ///< the fog's distances with the holder in place
    engine::Vector3 startOffset = engine::Vector3::Zero(); ///< where it stands before a run (local)
    float startSeconds = 0.35f; ///< time constant of the start view's fade as a run starts

    /// Where the holder should be now (local, the camera's parent's axes) to frame top and base.
    [[nodiscard]] engine::Vector3 Wanted() const;

    void LateUpdate() override;

private:
    void Place(engine::Vector3 offset);

    engine::Vector3 _framed = engine::Vector3::Zero();    // the offset that frames the tower
    engine::Vector3 _fromStart = engine::Vector3::Zero(); // what is left of the start view
};

} // namespace Gulfway
