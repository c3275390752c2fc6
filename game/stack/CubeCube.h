// CubeCube: marks a cube template; it reacts to nothing.
#pragma once

#include "platform/core/Component.h"

class CubeCube : public engine::Component {};
