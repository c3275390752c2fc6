// HoleTemplates: the hole scene's templates. The pooled ones (a road piece, cubes in several
// colours, black cubes, coins) are registered by path so the element pools find them at
// start-up; the obstacle sets and the finish are made here and listed by the levels.
#pragma once

#include <vector>

#include "content/hole/HoleLook.h"
#include "platform/core/Template.h"
#include "platform/core/Vector3.h"
#include "template/obstacles/ObstacleType.h"

namespace content::hole {

/// Length of one road piece along z (the settings' roadLength), world units.
inline constexpr int RoadLength = 40;

/// Registers the pooled templates under "Hole/..." (before the framework's start-up hook).
void RegisterPoolTemplates(const std::shared_ptr<const HoleLook>& look);

/// The finish: a chequered line across the road between two posts, winning the run when the
/// player reaches it.
[[nodiscard]] engine::TemplateRef FinishTemplate(const std::shared_ptr<const HoleLook>& look);

/// One obstacle of a data-described set: its type and offset (rotation in degrees).
struct Spot {
    Gulfway::ObstacleType type;
    engine::Vector3 position;
    engine::Vector3 rotation{};
};

/// Spots of the common shapes, offsets from the set's origin (x across, z along the road).
namespace shapes {
/// `rows` lines of `count` cubes across the road, centred on x.
[[nodiscard]] std::vector<Spot> Rows(float x, int count, int rows);
/// A solid block of cubes, `w` across, `d` along and `h` high, centred on x.
[[nodiscard]] std::vector<Spot> Block(float x, int w, int d, int h);
/// A stepped pyramid of cubes with a `base` x `base` footprint, centred on x.
[[nodiscard]] std::vector<Spot> Pyramid(float x, int base);
/// A line of `count` standing coins along the road at x.
[[nodiscard]] std::vector<Spot> CoinLine(float x, int count);
/// A ring of `count` cubes of radius `r` around the origin; a column every other spot when
/// `layers` > 1.
[[nodiscard]] std::vector<Spot> Ring(float r, int count, int layers);
/// A wheel of `spokes` spokes of `length` cubes in the xy plane around a hub cube at the origin.
[[nodiscard]] std::vector<Spot> Wheel(int spokes, int length);
/// Bombs (black obstacles: swallowing one loses the run) on the road at each x, `z` along.
[[nodiscard]] std::vector<Spot> Bombs(const std::vector<float>& xs, float z);
/// `a` and then `b`, as one set.
[[nodiscard]] std::vector<Spot> With(std::vector<Spot> a, const std::vector<Spot>& b);
} // namespace shapes

/// A set that spawns `spots` from the element pools.
[[nodiscard]] engine::TemplateRef DataSet(const char* name, std::vector<Spot> spots);
/// A set spinning `spots` about the vertical axis through (x, 0, 0), `speed` degrees/s.
[[nodiscard]] engine::TemplateRef SpinningSet(const char* name, float x, float speed,
                                              std::vector<Spot> spots);
/// A set spinning `spots` about the forward axis through (x, y, 0), `speed` degrees/s.
[[nodiscard]] engine::TemplateRef WheelSet(const char* name, float x, float y, float speed,
                                           std::vector<Spot> spots);
/// A set of `w` x `d` loose crates (ordinary children), `h` high, centred on x.
[[nodiscard]] engine::TemplateRef CrateSet(const std::shared_ptr<const HoleLook>& look, const char* name,
                                           float x, int w, int d, int h);

} // namespace content::hole
