#pragma once

#include "platform/core/component.h"
#include "platform/core/math_types.h"

namespace glimmer {

// Vertex animation of a sheet hinged along its object's local y axis (x = 0): the mesh is modelled
// lying flat along +x, and is drawn turned about the hinge by `angle` degrees (0 flat to the
// right, 180 flat to the left, toward +z in between) and bent into a circular arc whose far edge
// (x = `length`) is turned `curl` degrees further than the hinge. A vertex's z is its height
// above the sheet's middle surface; `lift` adds to every height, so a sheet can ride on another.
// Clips key these through AnimatedProperty::BendAngle, BendCurl and BendLift.
class HingeBend : public Component {
 public:
  float angle = 0;
  float curl = 0;
  float lift = 0;
  // The modelled width over which `curl` is reached; 0 or less: no curl.
  float length = 1;

  // Where the modelled point lands, in the object's local units.
  Vector3 Deform(Vector3 modelled) const;
};

}  // namespace glimmer
