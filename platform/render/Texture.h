// Textures are plain pixel data in core, so storage can decode images into them without the
// renderer; code that draws them keeps including them from here.
#pragma once

#include "platform/core/Texture.h"
