#pragma once

#include <string>
#include <vector>

#include "art_output.h"
#include "art_surface.h"

namespace glimmer::art {

// The guide character as separate body parts for the skeletal runtime, her dress in the colours
// of each package, and the rig that says how the parts hang together ("Character/rig.json").
//
// Every part is drawn in one model space (pixels, y up, origin between the feet), so the parts
// meet exactly; each part's picture is the block of model space given by its rectangle.
class CharacterArt {
 public:
  struct Part {
    std::string name;
    std::string image;   // resource path, or "@clothes" for the package's dress
    std::string parent;  // empty for the root
    double x0, y0;       // lower-left corner of the picture in model space
    int width, height;
    double pivotX, pivotY;  // model-space pivot (joint) of the part
    int order;           // draw order, back to front
    bool visible;        // shown in the bind pose (alternates start hidden)
    std::string slot;    // parts of one slot are alternatives (eyes, mouth); empty if none
  };

  static void DrawAll(ArtOutput& out);
  static const std::vector<Part>& Parts();
  // The rig as JSON text.
  static std::string RigJson();

 private:
  static ArtSurface DrawPart(const Part& part, int package);
  static void PaintPart(cairo_t* cr, const std::string& name, int package);
};

}  // namespace glimmer::art
