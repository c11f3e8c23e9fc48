#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmer::content {

// What the level generator knows about how a level's objects stand, written beside the level
// description as "<name>_scene.txt" so the checker can hold every level to the plausibility
// rules. Nothing of it ships. One level's lines, each ended by a line feed:
//   L;ground;Y                      ground (or floor) starts at row Y of the 480 x 350 picture
//   L;pond;CX;CY;RX;RY              water inside this ellipse
//   L;sea;Y0;Y1                     water in rows Y0 to Y1
//   L;item;ID;SHAPE;REST;HOLDER;BEFORE;AFTER
//       REST: ground, water, swim, air, sky, wall, ceiling or on (then HOLDER is the ID of the
//       object it stands on, otherwise -1); BEFORE and AFTER its base point "X,Y" in the
//       original and the changed picture, "-" where it is not there
//   L;top;ID;BEFORE;AFTER           the surface object ID offers: "X0,X1,Y" or "-"
struct SceneRecord {
  struct Point {
    double x = 0.0;
    double y = 0.0;
  };
  struct Span {
    double x0 = 0.0;
    double x1 = 0.0;
    double y = 0.0;
  };
  struct Pond {
    double cx, cy, rx, ry;
  };
  struct Item {
    int id = 0;
    std::string shape;
    std::string rest;
    int holder = -1;
    std::optional<Point> before;
    std::optional<Point> after;
  };
  struct Top {
    std::optional<Span> before;
    std::optional<Span> after;
  };

  double groundY = 0.0;
  std::vector<Pond> ponds;
  std::vector<std::pair<double, double>> seas;
  std::vector<Item> items;
  std::map<int, Top> tops;

  bool InWater(Point point) const;
  std::string Format(int level) const;
};

// Every level's record of a package.
class SceneRecordFile {
 public:
  static SceneRecordFile Parse(std::string_view text, std::vector<std::string>* problems);
  // nullptr when the file has no lines for `level`.
  const SceneRecord* Of(int level) const;

 private:
  std::map<int, SceneRecord> levels_;
};

}  // namespace glimmer::content
