// CoursePieces: builds one piece of a course level (Piece, CourseLevels.h) under the level's
// root, with its volumes, kit components, visuals and a world label saying what it does.
#pragma once

#include "content/course/CourseBuilder.h"
#include "content/course/CourseLevels.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace content::course {

/// The carryable crate the crate pieces and spawners use (clones are named "Crate(Clone)").
[[nodiscard]] engine::TemplateRef MakeCrateTemplate(const std::shared_ptr<const CourseLook>& look);

/// Adds `piece` under `root`.
void BuildPiece(const CourseLook& look, engine::Transform& root, const Piece& piece,
                const engine::TemplateRef& crate);

/// The kill zone under the whole level and the wall at its end.
void BuildBounds(const CourseLook& look, engine::Transform& root, const CourseLevel& level);

} // namespace content::course
