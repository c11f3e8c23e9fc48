#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math_types.h"
#include "platform/graphics/picture.h"

namespace glimmer {

// One textured quad in world (canvas) units: corners in order lower-left, lower-right,
// upper-right, upper-left; uv from the picture's lower-left corner, 0..1.
struct DrawQuad {
  std::shared_ptr<Picture> picture;  // none: a flat colour
  Vector2 corners[4];
  Rect uv{0, 0, 1, 1};
  Color color = Color::White();
  bool additive = false;
};

// A component that draws itself as quads (particle effects, the skeletal character). The
// renderer asks for them each frame, after the object's own image, in the object's draw order.
class QuadSource : public Component {
 public:
  virtual void CollectQuads(std::vector<DrawQuad>& out) const = 0;
};

}  // namespace glimmer
