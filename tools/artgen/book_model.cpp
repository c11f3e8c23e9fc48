#include "book_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "palette.h"
#include "shapes.h"

namespace glimmer::art {

namespace {

using Json = nlohmann::json;
constexpr double kPi = 3.14159265358979323846;

// Book measures, in the book's units: a page is 0.8 wide and 1 tall.
constexpr double kPageW = 0.8, kPageH = 1.0;
constexpr double kCoverW = 0.83, kCoverH = 1.05, kCoverT = 0.018;
constexpr double kBlockT = 0.11;                  // all the pages together
constexpr double kHinge = kCoverT + kBlockT / 2;  // middle of the spine: every part turns here
constexpr double kLeafLift = 0.003;               // a leaf floats this far above the page it covers

double Round(double v) { return std::round(v * 10000.0) / 10000.0; }

struct Uv {
  double u0, v0, u1, v1;  // lower-left based
};

Uv AtlasUv(BookModel::Region r) {
  const double s = BookModel::kAtlasSize;
  return {r.x / s, 1 - (r.y + r.h) / s, (r.x + r.w) / s, 1 - r.y / s};
}

constexpr Uv kWholePicture{0, 0, 1, 1};

// Positions, uvs and one triangle list per material slot.
class MeshBuilder {
 public:
  explicit MeshBuilder(std::vector<std::string> slots) : slots_(std::move(slots)), lists_(slots_.size()) {}

  // A quad from corner a along edge u (to b) and edge v (to d), tessellated cols x rows,
  // counter-clockwise seen from the side its normal (u x v) points to.
  void Quad(int slot, std::array<double, 3> a, std::array<double, 3> b, std::array<double, 3> d, Uv uv, int cols = 1,
            int rows = 1) {
    const int first = static_cast<int>(positions_.size() / 3);
    for (int r = 0; r <= rows; ++r) {
      for (int c = 0; c <= cols; ++c) {
        const double s = static_cast<double>(c) / cols, t = static_cast<double>(r) / rows;
        for (int k = 0; k < 3; ++k) positions_.push_back(Round(a[k] + (b[k] - a[k]) * s + (d[k] - a[k]) * t));
        uvs_.push_back(Round(uv.u0 + (uv.u1 - uv.u0) * s));
        uvs_.push_back(Round(uv.v0 + (uv.v1 - uv.v0) * t));
      }
    }
    auto& list = lists_[static_cast<std::size_t>(slot)];
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const int i = first + r * (cols + 1) + c;
        const int j = i + 1, k = i + cols + 1, l = k + 1;
        list.insert(list.end(), {i, j, l, i, l, k});
      }
    }
  }

  // An axis-aligned box; faces[k] = {slot, uv} for -x, +x, -y, +y, -z, +z (slot < 0: no face).
  struct Face {
    int slot = -1;
    Uv uv = kWholePicture;
    int cols = 1, rows = 1;
  };
  void Box(double x0, double x1, double y0, double y1, double z0, double z1, const std::array<Face, 6>& faces) {
    const auto& f = faces;
    if (f[0].slot >= 0) Quad(f[0].slot, {x0, y1, z0}, {x0, y0, z0}, {x0, y1, z1}, f[0].uv, f[0].cols, f[0].rows);
    if (f[1].slot >= 0) Quad(f[1].slot, {x1, y0, z0}, {x1, y1, z0}, {x1, y0, z1}, f[1].uv, f[1].cols, f[1].rows);
    if (f[2].slot >= 0) Quad(f[2].slot, {x0, y0, z0}, {x1, y0, z0}, {x0, y0, z1}, f[2].uv, f[2].cols, f[2].rows);
    if (f[3].slot >= 0) Quad(f[3].slot, {x1, y1, z0}, {x0, y1, z0}, {x1, y1, z1}, f[3].uv, f[3].cols, f[3].rows);
    if (f[4].slot >= 0) Quad(f[4].slot, {x1, y0, z0}, {x0, y0, z0}, {x1, y1, z0}, f[4].uv, f[4].cols, f[4].rows);
    if (f[5].slot >= 0) Quad(f[5].slot, {x0, y0, z1}, {x1, y0, z1}, {x0, y1, z1}, f[5].uv, f[5].cols, f[5].rows);
  }

  Json ToJson() const {
    Json mesh;
    mesh["positions"] = positions_;
    mesh["uvs"] = uvs_;
    mesh["submeshes"] = lists_;
    return mesh;
  }
  const std::vector<std::string>& Slots() const { return slots_; }

 private:
  std::vector<std::string> slots_;
  std::vector<std::vector<int>> lists_;
  std::vector<double> positions_;
  std::vector<double> uvs_;
};

enum class Quality { kHigh, kLow, kMedium };

int Tess(Quality q, int high) { return q == Quality::kHigh ? high : q == Quality::kMedium ? std::max(1, high / 2) : 1; }

// A cover modelled lying flat to the right of the hinge, heights 0..thickness.
MeshBuilder Cover(bool front, Quality q) {
  MeshBuilder m({"BookCover"});
  // Faces read the right way round from above: the top one as it lies to the right, the bottom
  // one once the cover has turned over to the left (its corners run from the far edge inward).
  const Uv outside = AtlasUv(front ? BookModel::kFrontOutside : BookModel::kBackOutside);
  const Uv inside = AtlasUv(BookModel::kInside);
  const Uv edge = AtlasUv(BookModel::kCoverEdge);
  const Uv spine = AtlasUv(BookModel::kSpine);
  const int n = Tess(q, 4);
  // The front cover shows its art upward while it lies closed on the right; the back cover
  // shows its inside upward there and its art once it is turned over to the left.
  MeshBuilder::Face top{0, front ? outside : inside, n, n};
  MeshBuilder::Face bottom{0, front ? inside : outside, n, n};
  m.Box(0, kCoverW, -kCoverH / 2, kCoverH / 2, 0, kCoverT,
        {MeshBuilder::Face{0, spine}, MeshBuilder::Face{0, edge}, MeshBuilder::Face{0, edge},
         MeshBuilder::Face{0, edge}, bottom, top});
  return m;
}

// A block of pages lying to the right of the hinge (x 0..width), its top and bottom in the given
// slots (-1: none), gilt on the three outer edges.
MeshBuilder Pages(double x0, double x1, double z0, double z1, int topSlot, int bottomSlot, Quality q,
                  std::vector<std::string> slots) {
  MeshBuilder m(std::move(slots));
  const Uv gilt = AtlasUv(BookModel::kGilt);
  const Uv paper = AtlasUv(BookModel::kPaperEdge);
  const int n = Tess(q, 6);
  const bool mirrored = x1 <= 0;
  const MeshBuilder::Face outer{0, gilt, 1, 1};
  const MeshBuilder::Face spineSide{0, paper, 1, 1};
  MeshBuilder::Face top{topSlot, kWholePicture, n, n};
  MeshBuilder::Face bottom{bottomSlot, kWholePicture, n, n};
  m.Box(x0, x1, -kPageH / 2, kPageH / 2, z0, z1,
        {mirrored ? outer : spineSide, mirrored ? spineSide : outer, outer, outer, bottom, top});
  return m;
}

// The little cloth bands at the head and foot of the spine, seen in the open book's gutter.
MeshBuilder Headbands() {
  MeshBuilder m({"BookCover"});
  const Uv band = AtlasUv(BookModel::kHeadband);
  for (const double y : {-kPageH / 2 - 0.004, kPageH / 2 - 0.006}) {
    m.Box(-0.012, 0.012, y, y + 0.01, kCoverT, kHinge + 0.004,
          {MeshBuilder::Face{0, band}, MeshBuilder::Face{0, band}, MeshBuilder::Face{0, band},
           MeshBuilder::Face{0, band}, MeshBuilder::Face{}, MeshBuilder::Face{0, band}});
  }
  return m;
}

Json Node(const std::string& name, const MeshBuilder& mesh, std::array<double, 3> position = {0, 0, 0}) {
  Json node;
  node["name"] = name;
  node["position"] = {Round(position[0]), Round(position[1]), Round(position[2])};
  node["mesh"] = mesh.ToJson();
  node["materials"] = mesh.Slots();
  node["cull"] = true;
  return node;
}

Json Bend(double angle, double length, double curl = 0, double lift = 0) {
  return Json{{"angle", angle}, {"curl", curl}, {"lift", Round(lift)}, {"length", length}};
}

// --- Poses of the resting states.

struct Pose {
  double rootX;
  double frontAngle, backAngle;
  double right, left;  // thickness of the page blocks on each side
};

constexpr std::array<Pose, 5> kPoses = {{
    {-kCoverW / 2, 0, 0, kBlockT, 0},   // ClosedFront
    {0, 180, 0, kBlockT, 0},            // OpenFront
    {0, 180, 0, kBlockT / 2, kBlockT / 2},  // OpenMiddle
    {0, 180, 0, 0, kBlockT},            // OpenBack
    {kCoverW / 2, 180, 180, 0, kBlockT},  // ClosedBack
}};
constexpr std::array<const char*, 5> kStateNames = {"ClosedFront", "OpenFront", "OpenMiddle", "OpenBack", "ClosedBack"};

// Covers keep one lift through every turn: the front cover rides on the pages, the back cover
// under them.
constexpr double kFrontLift = kBlockT / 2;
constexpr double kBackLift = -kBlockT / 2 - kCoverT;

Json Standin(int state, Quality q) {
  const Pose& p = kPoses[static_cast<std::size_t>(state)];
  Json nodes = Json::array();
  Json root;
  root["name"] = "";
  root["position"] = {Round(p.rootX), 0, 0};
  nodes.push_back(root);
  Json front = Node("frontCover", Cover(true, q), {0, 0, kHinge});
  front["bend"] = Bend(p.frontAngle, kCoverW, 0, kFrontLift);
  nodes.push_back(front);
  Json back = Node("backCover", Cover(false, q), {0, 0, kHinge});
  back["bend"] = Bend(p.backAngle, kCoverW, 0, kBackLift);
  nodes.push_back(back);
  // The page shown on top of each side depends on the state.
  const std::string rightTop = state == 1 || state == 0 ? "BookPageFront" : "BookPageRight";
  const std::string leftTop = state >= 3 ? "BookPageBack" : "BookPageLeft";
  if (p.right > 0) {
    nodes.push_back(Node("rightPages", Pages(0, kPageW, kCoverT, kCoverT + p.right, 1, -1, q, {"BookCover", rightTop})));
  }
  if (p.left > 0) {
    nodes.push_back(Node("leftPages", Pages(-kPageW, 0, kCoverT, kCoverT + p.left, 1, -1, q, {"BookCover", leftTop})));
  }
  if (q != Quality::kLow && state >= 1 && state <= 3) nodes.push_back(Node("headbands", Headbands()));
  return Json{{"nodes", nodes}};
}

// --- The animated model and its clips.

struct Keys {
  std::string path, property;
  std::vector<std::array<double, 2>> keys;
};

double Smooth(double t) { return t * t * (3 - 2 * t); }

std::vector<std::array<double, 2>> Eased(double from, double to, double length, double start = 0, double end = 1) {
  std::vector<std::array<double, 2>> keys;
  constexpr int kSteps = 12;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps;
    const double f = t <= start ? 0 : t >= end ? 1 : Smooth((t - start) / (end - start));
    keys.push_back({Round(t * length), Round(from + (to - from) * f)});
  }
  return keys;
}

std::vector<std::array<double, 2>> Step(double from, double to, double at, double length) {
  if (at <= 0) return {{0, to}};
  if (at >= 1) return {{0, from}, {Round(length), from}};
  return {{0, from}, {Round(at * length - 0.001), from}, {Round(at * length), to}};
}

std::vector<std::array<double, 2>> Hold(double v) { return {{0, Round(v)}}; }

// A curl that bends the far edge back through the middle of a turn.
std::vector<std::array<double, 2>> Curl(double amount, double length) {
  std::vector<std::array<double, 2>> keys;
  constexpr int kSteps = 12;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps;
    keys.push_back({Round(t * length), Round(amount * std::sin(kPi * t))});
  }
  return keys;
}

Json Clip(int low, int high) {
  const Pose& a = kPoses[static_cast<std::size_t>(low)];
  const Pose& b = kPoses[static_cast<std::size_t>(high)];
  const double length = 1.0;
  std::vector<Keys> curves;
  curves.push_back({"", "LocalPositionX", Eased(a.rootX, b.rootX, length)});
  const double moved = a.right - b.right;
  const bool half = std::fabs(moved - kBlockT / 2) < 1e-6;
  const bool full = std::fabs(moved - kBlockT) < 1e-6;
  const bool bundleMoves = half || full;
  const std::string bundle = half ? "bundleHalf" : "bundleFull";
  const double bundleLift = a.right > moved + 1e-6 ? -kBlockT / 2 + (a.right - moved) : -kBlockT / 2;
  // A cover that rides on the turning pages turns exactly with them; the back cover follows
  // behind them.
  const double turnStart = 0.05, turnEnd = 0.9;
  curves.push_back({"frontCover", "BendAngle",
                    bundleMoves ? Eased(a.frontAngle, b.frontAngle, length, turnStart, turnEnd)
                                : Eased(a.frontAngle, b.frontAngle, length)});
  curves.push_back({"backCover", "BendAngle", Eased(a.backAngle, b.backAngle, length, bundleMoves ? 0.35 : 0, 1)});
  curves.push_back({"bundleHalf", "Active", Hold(half ? 1 : 0)});
  curves.push_back({"bundleFull", "Active", Hold(full ? 1 : 0)});
  if (bundleMoves) {
    curves.push_back({bundle, "BendAngle", Eased(0, 180, length, turnStart, turnEnd)});
    // Pages under a turning cover turn flat with it; alone they bend as paper does.
    const bool coverRides = a.frontAngle != b.frontAngle;
    curves.push_back({bundle, "BendCurl", coverRides ? Hold(0) : Curl(-18, length)});
    curves.push_back({bundle, "BendLift", Hold(bundleLift)});
  }
  // The blocks: what stays on the right from the start, what arrives on the left at the end.
  // The front page tops the right block in front of the pages; the back page the left one
  // behind them.
  const double rightStay = std::min(a.right, b.right);
  const double land = bundleMoves ? turnEnd : 0.0;
  const double lo = 0.0005;
  const bool frontOnTop = high <= 1;
  const std::string rightNode = frontOnTop ? "rightPagesFront" : "rightPages";
  curves.push_back({rightNode, "LocalScaleZ", Hold(std::max(rightStay, lo))});
  curves.push_back({rightNode, "Active", Hold(rightStay > 0 ? 1 : 0)});
  curves.push_back({frontOnTop ? "rightPages" : "rightPagesFront", "Active", Hold(0)});
  // The left block shows the left page of the spread, or the back page once behind the pages.
  const bool backBefore = low >= 3, backAfter = high >= 3;
  const auto leftActive = [&](bool back) {
    const double before = a.left > 0 && backBefore == back ? 1 : 0;
    const double after = b.left > 0 && backAfter == back ? 1 : 0;
    return Step(before, after, land, length);
  };
  for (const std::string node : {"leftPages", "leftPagesBack"}) {
    curves.push_back({node, "LocalScaleZ", Step(std::max(a.left, lo), std::max(b.left, lo), land, length)});
    curves.push_back({node, "Active", leftActive(node == "leftPagesBack")});
  }
  return Json{{"name", std::string(kStateNames[static_cast<std::size_t>(low)]) + "To" + kStateNames[static_cast<std::size_t>(high)]},
              {"length", length},
              {"curves", [&] {
                 Json list = Json::array();
                 for (const Keys& k : curves) list.push_back(Json{{"path", k.path}, {"property", k.property}, {"keys", k.keys}});
                 return list;
               }()}};
}

Json AnimatedModel() {
  const Quality q = Quality::kMedium;
  Json nodes = Json::array();
  Json root;
  root["name"] = "";
  nodes.push_back(root);
  Json front = Node("frontCover", Cover(true, q), {0, 0, kHinge});
  front["bend"] = Bend(0, kCoverW, 0, kFrontLift);
  nodes.push_back(front);
  Json back = Node("backCover", Cover(false, q), {0, 0, kHinge});
  back["bend"] = Bend(0, kCoverW, 0, kBackLift);
  nodes.push_back(back);
  // Blocks of unit height, scaled to their thickness by the clips.
  for (const auto& [name, top] : {std::pair{"rightPages", "BookPageRight"}, std::pair{"rightPagesFront", "BookPageFront"}}) {
    nodes.push_back(Node(name, Pages(0, kPageW, 0, 1, 1, -1, q, {"BookCover", top}), {0, 0, kCoverT}));
  }
  for (const auto& [name, top] : {std::pair{"leftPages", "BookPageLeft"}, std::pair{"leftPagesBack", "BookPageBack"}}) {
    nodes.push_back(Node(name, Pages(-kPageW, 0, 0, 1, 1, -1, q, {"BookCover", top}), {0, 0, kCoverT}));
  }
  for (const bool full : {false, true}) {
    const double t = full ? kBlockT : kBlockT / 2;
    Json bundle = Node(full ? "bundleFull" : "bundleHalf",
                       Pages(0, kPageW, 0, t, 1, 2, Quality::kHigh,
                             {"BookCover", full ? "BookPageFront" : "BookPageRight", full ? "BookPageBack" : "BookPageLeft"}),
                       {0, 0, kHinge});
    // Shown while registering its material slots; every clip says whether it takes part.
    bundle["bend"] = Bend(0, kPageW, 0, -kBlockT / 2);
    nodes.push_back(bundle);
  }
  Json clips = Json::array();
  for (int low = 0; low < 5; ++low) {
    for (int high = low + 1; high < 5; ++high) clips.push_back(Clip(low, high));
  }
  return Json{{"nodes", nodes}, {"clips", clips}};
}

Json Leaf() {
  MeshBuilder m({"PageFront", "PageBack"});
  constexpr double kHalf = 0.0008;
  // The front faces up while the leaf lies on the right; the back once it has turned.
  m.Quad(0, {0, -kPageH / 2, kHalf}, {kPageW, -kPageH / 2, kHalf}, {0, kPageH / 2, kHalf}, kWholePicture, 16, 4);
  m.Quad(1, {kPageW, -kPageH / 2, -kHalf}, {0, -kPageH / 2, -kHalf}, {kPageW, kPageH / 2, -kHalf}, kWholePicture, 16, 4);
  Json root;
  root["name"] = "";
  Json sheet = Node("sheet", m, {0, 0, kHinge + kLeafLift});
  sheet["bend"] = Bend(0, kPageW);
  sheet["cull"] = true;
  const double length = 1.0;
  Json clips = Json::array();
  for (const bool forward : {true, false}) {
    Json curves = Json::array();
    curves.push_back(Json{{"path", "sheet"}, {"property", "BendAngle"}, {"keys", forward ? Eased(0, 180, length) : Eased(180, 0, length)}});
    curves.push_back(Json{{"path", "sheet"}, {"property", "BendCurl"}, {"keys", Curl(forward ? -38 : 38, length)}});
    clips.push_back(Json{{"name", forward ? "TurnForward" : "TurnBackward"}, {"length", length}, {"curves", curves}});
  }
  return Json{{"nodes", Json::array({root, sheet})}, {"clips", clips}};
}

// The fine lines of the sheets seen edge on.
void SheetLines(cairo_t* cr, BookModel::Region r, const Colour& colour) {
  for (int i = 0; i < 40; ++i) {
    const double y = r.y + 2 + i * (r.h - 4) / 40.0;
    cairo_move_to(cr, r.x, y);
    cairo_line_to(cr, r.x + r.w, y);
  }
  shapes::InkStroke(cr, 0.8, colour);
  cairo_new_path(cr);
}

}  // namespace

void BookModel::PaintEdges(ArtSurface& atlas) {
  cairo_t* cr = atlas.Cr();
  const auto region = [&](Region r) { cairo_rectangle(cr, r.x, r.y, r.w, r.h); };
  // Gilt: warm gold with the fine lines of the page edges.
  region(kGilt);
  shapes::FillGold(cr, kGilt.y, kGilt.y + kGilt.h);
  cairo_new_path(cr);
  SheetLines(cr, kGilt, palette::kGoldDark.WithAlpha(0.35));
  // Plain paper edges, for the spine side of the blocks.
  region(kPaperEdge);
  shapes::SetColour(cr, palette::kPaperDark);
  cairo_fill(cr);
  SheetLines(cr, kPaperEdge, palette::kPaperEdge.WithAlpha(0.6));
  region(kCoverEdge);
  shapes::SetColour(cr, palette::kLeatherDark);
  cairo_fill(cr);
  region(kHeadband);
  shapes::SetColour(cr, palette::kRed);
  cairo_fill(cr);
  for (int i = 0; i < kHeadband.w; i += 6) {
    cairo_rectangle(cr, kHeadband.x + i, kHeadband.y, 3, kHeadband.h);
  }
  shapes::SetColour(cr, palette::kGoldLight);
  cairo_fill(cr);
}

void BookModel::WriteAll(ArtOutput& out) {
  const auto save = [&out](const std::string& name, const Json& model) { out.SaveText("Models/Book/" + name + ".txt", model.dump()); };
  save("BookModel", AnimatedModel());
  save("Page", Leaf());
  constexpr std::array<const char*, 3> kQualityNames = {"High", "Low", "Medium"};
  for (int state = 0; state < 5; ++state) {
    for (int q = 0; q < 3; ++q) {
      save(std::string("BookStandin") + kStateNames[static_cast<std::size_t>(state)] + "_" + kQualityNames[static_cast<std::size_t>(q)],
           Standin(state, static_cast<Quality>(q)));
    }
  }
}

}  // namespace glimmer::art
