#pragma once

#include <memory>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/graphics/picture.h"
#include "platform/ui/graphic.h"

namespace glimmer {

// A simple perspective eye, in the local units of the mesh's object (z toward the viewer).
// The eye's vertical field of view spans the height of the object's rectangle and its centre
// is the rectangle's centre: the rectangle is the viewport.
struct PerspectiveView {
  float fieldOfView = 30;
  // Puts the eye in front of the rectangle's centre, at the distance where the z = 0 plane fills
  // the rectangle exactly, so an unrotated flat mesh lands where a flat image would.
  bool fitRectangle = true;
  Vector3 position{0, 0, 10};
  Vector3 lookAt{0, 0, 0};
  Vector3 up{0, 1, 0};
};

// A textured triangle mesh drawn in perspective over its object's rectangle (the 3D book).
// Vertices are in the object's local units from its pivot, uvs from the picture's lower-left
// corner. The model turns by `rotation` (degrees; z first, then x, then y) about
// `rotationCentre`, then by the x and y angles of the object's own localEulerAngles about the
// pivot; the object's 2D placement (position, in-plane angle, scale) is applied after projection.
// Triangles are drawn far to near (painter's order); back faces are dropped when asked.
class MeshRenderer : public Graphic {
 public:
  MeshRenderer() { raycastTarget = false; }

  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  // Optional, per vertex; multiplied with the graphic's colour.
  std::vector<Color> colors;
  // Three vertex indices per triangle; counter-clockwise, seen from the eye, is the front.
  std::vector<int> triangles;
  std::shared_ptr<Picture> texture;
  Vector3 rotation;
  Vector3 rotationCentre;
  bool cullBackFaces = false;
  PerspectiveView view;

  struct Projection {
    // Per vertex, in the object's local 2D units.
    std::vector<Vector2> points;
    // Per vertex, distance in front of the eye along its view direction.
    std::vector<float> depths;
    // The drawable triangles (valid indices, in front of the eye, not culled), far to near.
    std::vector<int> triangles;
  };
  void Project(Projection& out) const;

  // A flat grid of columns x rows cells over `rect` in the z = 0 plane, uvs 0..1 over it.
  void SetGrid(Rect rect, int columns, int rows);

  Vector3 EyePosition() const;
  Vector3 EyeTarget() const;
  // Local units on the image plane per unit of (lateral offset / depth).
  float FocalLength() const;
};

}  // namespace glimmer
