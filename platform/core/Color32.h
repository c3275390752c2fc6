// Color32: RGBA as four bytes. Declared with Color in Color.h (the two convert into each
// other); this header exists so "platform/core/Color32.h" is a valid include path too.
#pragma once

#include "platform/core/Color.h"
