#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/graphics/mesh.h"
#include "platform/ui/material.h"

namespace glimmer {

// Draws a mesh on its object in 3D, as part of the model a ModelView above it shows. Slot k of
// the material list dresses submesh k; materials are shared by reference, so one material set on
// several slots (or changed in place) changes all of them together.
class ModelRenderer : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;
  // Faces seen from behind are dropped (closed solids); sheets seen from both sides keep them.
  bool cullBackFaces = false;
  // Shaded by the view's light; unlit surfaces show their pictures as they are.
  bool lit = true;
};

}  // namespace glimmer
