#pragma once

namespace glimmer {

// A property of a scene object that an animation clip can key.
enum class AnimatedProperty {
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
  RotationX,  // degrees; x and y turn objects drawn in 3D (the book)
  RotationY,
  RotationZ,  // degrees, the in-plane angle
  SizeDeltaX,
  SizeDeltaY,
  ColorR,  // of the object's graphic (image, text label, ...)
  ColorG,
  ColorB,
  ColorA,
  FillAmount,  // of the object's image
  Active,      // shown while the value is 0.5 or more
  BendAngle,   // of the object's HingeBend (vertex animation of sheets and covers)
  BendCurl,
  BendLift,
};

}  // namespace glimmer
