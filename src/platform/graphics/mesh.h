#pragma once

#include <vector>

#include "platform/core/math_types.h"

namespace glimmer {

// Triangles of a 3D model in its object's local units (z toward the viewer), split into one
// triangle list per material slot. Counter-clockwise seen from outside is the front of a triangle.
struct Mesh {
  std::vector<Vector3> positions;
  // From the picture's lower-left corner, one per position.
  std::vector<Vector2> uvs;
  // Three position indices per triangle, one list per material slot.
  std::vector<std::vector<int>> submeshes;

  int TriangleCount() const {
    std::size_t count = 0;
    for (const auto& list : submeshes) count += list.size() / 3;
    return static_cast<int>(count);
  }
};

}  // namespace glimmer
