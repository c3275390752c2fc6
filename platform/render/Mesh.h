// Meshes are plain data in core, so physics can read their triangles without the renderer;
// code that draws them keeps including them from here.
#pragma once

#include "platform/core/Mesh.h"
#include "platform/core/MeshFilter.h"
