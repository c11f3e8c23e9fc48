/*
 * Builds one scene from a package number, a scene kind and a seed: a coloured backdrop, the
 * objects standing in it and a list of objects that may be added later. Compose picks the branch
 * for the kind, which sets the backdrop and horizon first and then hands spawn recipes to a
 * Placer; that rolls a count for each recipe and tries random positions until one fits. Both work
 * on the same Scene and draw from the same random generator, so the order of calls shapes the
 * result. Items stay in insertion order while they are being placed, because ids and bounding
 * boxes go by index, and are sorted by depth at the very end.
 */
#include "scene_composer.h"

#include <algorithm>

#include "item_bounds.h"
#include "level_rng.h"
#include "package_palette.h"
#include "scene_recorder.h"

namespace glimmer::content {
namespace {

using S = ItemShape;

// Pool indices.
enum Pool {
  // These values index scene.pools, so the order here must match the list built in Compose entry
  // for entry. Inserting a name in the middle without moving its colours would silently recolour
  // every pool after it.
  kBright, kFoliage, kWood, kStone, kFur, kCloud, kWool, kPig, kSun, kSand, kDarkFur, kBoard,
  kFruit, kEvergreen, kPenguinBlack
};

// Turns 0xRRGGBB literals into a pool, keeping their order. Since Pick chooses by random draw,
// changing the length or order of a list changes the colours an existing seed gives.
std::vector<Rgb> Colours(std::initializer_list<std::uint32_t> values) {
  std::vector<Rgb> colours;
  for (std::uint32_t value : values) colours.push_back(Rgb::Hex(value));
  return colours;
}

// Places the spawns of one scene kind.
class Placer {
 public:
  // Holds references, so the scene and generator must outlive the placer. Nothing is read from the
  // scene yet; its backdrop kind, horizon and size scale are looked up on each call and must be
  // set before the first Add that depends on them.
  Placer(Scene& scene, LevelRng& rng) : scene_(scene), rng_(rng) {}

  // Rolls how many objects to try for and places them one by one. The count is a target, not a
  // promise: PlaceOne may give up on a full scene and its null result is ignored, so even a spawn
  // with minCount 1 can end up missing. Earlier calls find more free room, so the objects a scene
  // depends on should come early.
  void Add(const Spawn& spawn) {
    // Small things come in a few more, so a scene is busy enough to hunt through.
    // (A deck is crowded with cargo already.)
    const int most = scene_.backdrop.kind == BackdropKind::kDeck ? 1 : 2;
    // The limit is tested on the unscaled maxSize, and 60 itself still counts as small. The bonus
    // is added to optional spawns too: a fence with counts 0 to 1 and maxSize 54 can come out as 0
    // to 3, or 0 to 2 on a deck. Zones made by Free are in the ground layer and qualify, while sky
    // and wall objects don't. No random number is drawn when the spawn doesn't qualify.
    const int extra = spawn.maxSize <= 60 && spawn.zone.layer == Layer::kGround ? rng_.Int(0, most) : 0;
    const int count = rng_.Int(spawn.minCount, spawn.maxCount) + extra;
    for (int i = 0; i < count; ++i) PlaceOne(spawn);
  }

  // An object set on top of another (a cup on a table).
  void AddOn(std::size_t baseIndex, double topUnits, S shape, double size, int pool) {
    // The base is named by index because items may move in memory when the vector grows. For the
    // same reason this reference must not be used after the push_back below.
    SceneItem& holder = scene_.items[baseIndex];
    // Records on the base itself how high its top is, so the base also shows that it carries
    // something.
    holder.topUnits = topUnits;
    const SceneItem base = holder;
    SceneItem item;
    item.shape = shape;
    // The size passed in is meant for a base of size 60 and grows with the real one, which already
    // includes room scale and perspective. On a table of size 100, an 18 becomes 18 * 100 / 60 =
    // 30.
    item.size = size * base.size / 60.0;
    // Stays within 35% of the base's size to either side of its x, so the object doesn't hang off
    // the edge. No crowding or canvas test follows, unlike in PlaceOne.
    item.x = base.x + rng_.Real(-0.35, 0.35) * base.size;
    // topUnits is in hundredths of the base's size, and y grows downwards. With 62 units, a table
    // of size 100 standing at y 300 puts the cup at 300 - 62 = 238.
    item.y = base.y - topUnits * base.size / 100.0;
    item.pool = pool;
    item.colour = rng_.Pick(scene_.pools[static_cast<std::size_t>(pool)]);
    item.accent = rng_.Pick(scene_.pools[kBright]);
    item.mirrored = rng_.Chance(0.5);
    // The object's own y is smaller than the base's, so ordering by it would put the cup behind
    // the table. The base's order plus a hair sorts it just after the base instead; several
    // objects on one base tie and keep their insertion order.
    item.order = base.order + 0.01;
    item.rest = "on";
    // Links to the base by id, not by position, because the final sort moves items around.
    item.holder = base.id;
    item.id = static_cast<int>(scene_.items.size());
    scene_.items.push_back(item);
  }

  // Tries up to 30 freshly rolled candidates and keeps the first that has a place to rest, fits
  // the canvas and isn't crowded; returns null if none does. Each attempt rerolls everything, size
  // and colours included, so the number of failures also shifts the random numbers used by later
  // objects. The returned pointer is good only until the next item is added.
  SceneItem* PlaceOne(const Spawn& spawn) {
    for (int attempt = 0; attempt < 30; ++attempt) {
      SceneItem item = Make(spawn);
      item.rest = SceneRecorder::RestFor(scene_, item, spawn.zone.layer, spawn.zone.perspective);
      // A null rest means the candidate has nowhere to rest at this spot. It is tested first,
      // which spares the bounds work for a hopeless position.
      if (item.rest == nullptr) continue;
      const ItemBounds box = ItemBounds::Of(item);
      // Left, right and top must lie inside the 480 wide canvas. The bottom is left unchecked on
      // purpose of the foreground band, whose objects stand at y 352 to 372.
      if (box.x0 < 0 || box.x1 > 480 || box.y0 < 0) continue;
      // AddOn appends items without recording a box, so the list may lag behind. Catching up here
      // makes cups and vases count as obstacles too, and keeps bounds_[i] the box of items[i].
      while (bounds_.size() < scene_.items.size()) {
        bounds_.push_back(ItemBounds::Of(scene_.items[bounds_.size()]));
      }
      bool crowded = false;
      for (const ItemBounds& otherBox : bounds_) {
        // Overlap is measured against the smaller box, so a little object can't vanish in front of
        // or behind a big one. A flower of area 1200 may share at most 360 with a house of area
        // 10000; measured against the house, it could be covered entirely.
        const int smaller = std::max(1, std::min(box.Area(), otherBox.Area()));
        if (box.OverlapArea(otherBox) * 100 > smaller * 30) {
          crowded = true;
          break;
        }
      }
      if (crowded) continue;
      // The id is the index at insertion, which is unique because nothing is removed. After the
      // sort in Compose it no longer matches the item's position.
      item.id = static_cast<int>(scene_.items.size());
      scene_.items.push_back(item);
      bounds_.push_back(box);
      return &scene_.items.back();
    }
    return nullptr;
  }

  // Rolls one candidate without judging whether it fits; id and rest are left to PlaceOne. The
  // order of the draws is part of what a seed means, so swapping y and x, say, would change the
  // scenes that existing seeds give.
  SceneItem Make(const Spawn& spawn) {
    SceneItem item;
    item.shape = spawn.shape;
    item.y = rng_.Real(spawn.zone.yMin, spawn.zone.yMax);
    item.x = rng_.Real(spawn.zone.xMin, spawn.zone.xMax);
    double size = rng_.Real(spawn.minSize, spawn.maxSize) * scene_.sizeScale;
    if (spawn.zone.perspective) {
      // Runs from 0 at the horizon to 1 at y 350 and is held there beyond, so foreground objects
      // at 372 grow no further. The horizon has to stay below 350 or the division breaks down.
      const double t = std::clamp((item.y - scene_.horizon) / (350.0 - scene_.horizon), 0.0, 1.0);
      // Scales from 0.6 at the horizon to 1.15 at the front. With the horizon at 150 and an object
      // at y 250, t is 0.5 and the factor 0.875, so a size of 40 becomes 35.
      size *= 0.6 + 0.55 * t;
    }
    item.size = size;
    item.pool = spawn.pool;
    item.colour = rng_.Pick(scene_.pools[static_cast<std::size_t>(spawn.pool)]);
    item.accent = rng_.Pick(scene_.pools[static_cast<std::size_t>(spawn.accentPool)]);
    item.accentPool = spawn.accentPool;
    // Symmetric shapes skip the coin toss altogether, so a change to a shape's asymmetric trait
    // also shifts the random numbers that follow.
    item.mirrored = TraitsOf(spawn.shape).asymmetric && rng_.Chance(0.5);
    item.variant = rng_.Int(0, 5);
    item.changeable = spawn.changeable;
    // Sorting by order must give sky, then wall, then ground, and within a layer the smaller y
    // first. The offsets are far larger than any y used here, so the three ranges can't meet: a
    // cloud at y 140 gets -9860, a window at 150 gets -4850.
    switch (spawn.zone.layer) {
      case Layer::kSky: item.order = item.y - 10000; break;
      case Layer::kWall: item.order = item.y - 5000; break;
      case Layer::kGround: item.order = item.y; break;
    }
    return item;
  }

 private:
  Scene& scene_;
  LevelRng& rng_;
  // Entry i belongs to scene_.items[i], which holds only while items are appended and never
  // reordered. Boxes are measured once and not refreshed if an item changes later.
  std::vector<ItemBounds> bounds_;  // of scene_.items, filled as items arrive
};

// Objects standing on the ground, shrunk with distance. Like the other three helpers it leaves
// xMin and xMax at their defaults of 10 and 470.
PlaceZone Ground(double yMin, double yMax = 345) { return PlaceZone{yMin, yMax, true, Layer::kGround}; }
// Sorted behind everything else and not shrunk near the horizon, where perspective would make
// clouds smallest.
PlaceZone Sky(double yMin, double yMax) { return PlaceZone{yMin, yMax, false, Layer::kSky}; }
PlaceZone Wall(double yMin, double yMax) { return PlaceZone{yMin, yMax, false, Layer::kWall}; }
// For things that float, fly or swim: no perspective, but still the ground layer. They are
// therefore ordered by y among the standing objects, and small ones get the bonus count in
// Placer::Add.
PlaceZone Free(double yMin, double yMax) { return PlaceZone{yMin, yMax, false, Layer::kGround}; }

// Shorthand for the recipe tables below. Both pools default to kBright, the package's own bright
// colours, and every spawn made here is changeable.
Spawn Sp(S shape, int minCount, int maxCount, PlaceZone zone, double minSize, double maxSize,
         int pool = kBright, int accent = kBright) {
  return Spawn{shape, minCount, maxCount, zone, minSize, maxSize, pool, accent, true};
}

// Sets the shared look of outdoor scenes. Call it before a kind's own colours, since it overwrites
// them, and before any placement, since perspective and clouds read scene.horizon.
void Landscape(Scene& scene, LevelRng& rng, const PackagePalette& palette, double horizon) {
  Backdrop& b = scene.backdrop;
  b.kind = BackdropKind::kLandscape;
  b.horizon = horizon;
  // A random shade between 0.92 and 1.05 makes skies of the same package differ slightly.
  b.skyTop = palette.skyTop.Shade(rng.Real(0.92, 1.05));
  b.skyBottom = palette.skyBottom;
  b.far = Rgb::Hex(0x9cc7a4);
  b.near = Rgb::Hex(0x86bd62);
  b.groundTop = Rgb::Hex(0x9fd06a);
  b.groundBottom = Rgb::Hex(0x6aa84a);
  b.water = Rgb::Hex(0x6cc0e0);
  scene.horizon = horizon;
}

// Sets up an indoor scene whose wall meets the floor at floorY. It must run before anything is
// placed, because it replaces both the horizon and the size scale that Compose set.
void Room(Scene& scene, LevelRng& rng, double floorY) {
  static const std::uint32_t walls[] = {0xf1dcb4, 0xcfe3d4, 0xf3cfc4, 0xd6dff0, 0xf4e6a8, 0xe2d4ec};
  static const std::uint32_t patterns[] = {0xe0b97c, 0x9cc4ad, 0xe3a596, 0xa9b8dc, 0xe4c468, 0xc2a8d8};
  static const std::uint32_t floors[] = {0xc08a57, 0xa8703f, 0xd0a070, 0xb7865a};
  Backdrop& b = scene.backdrop;
  b.kind = BackdropKind::kRoom;
  b.horizon = floorY;
  // One index serves both arrays, so a wall always gets its matching pattern colour. The two lists
  // must keep the same length and order, and the range must follow if they grow.
  const int wall = rng.Int(0, 5);
  b.wall = Rgb::Hex(walls[wall]);
  b.wallPattern = Rgb::Hex(patterns[wall]);
  b.wallPatternKind = rng.Int(0, 2);
  b.floor = Rgb::Hex(floors[rng.Int(0, 3)]);
  b.rug = rng.Chance(0.6);
  // Perspective starts 60 above the real floor line, so furniture at the wall isn't shrunk to 0.6.
  // With floorY 235 the horizon is 175, and an object at 235 has t = 60 / 175, or about 0.34, for
  // a factor of about 0.79.
  scene.horizon = floorY - 60;  // gentle perspective on the floor
  scene.sizeScale = 1.3;
}

}  // namespace

// The kind selects a group and then a recipe within it. All randomness comes from one generator
// seeded here, so adding, removing or reordering a draw or an Add call changes the scenes of
// existing seeds from that point on.
Scene SceneComposer::Compose(int package, std::string_view kind, std::uint32_t seed) {
  LevelRng rng(seed);
  const PackagePalette& palette = PackagePalette::Of(package);
  Scene scene;
  scene.backdrop.seed = rng.Next();
  // Listed in the order of the Pool enum. The pools must be filled before the first placement,
  // because each item picks its colours from them at once.
  scene.pools = {
      palette.bright,
      [&] {
        // Works on a copy, so the two orange tones are added for this scene and the package
        // palette stays as it is.
        auto pool = palette.foliage;
        pool.push_back(Rgb::Hex(0xe3a33a));
        pool.push_back(Rgb::Hex(0xd9663a));
        return pool;
      }(),
      Colours({0xa8703f, 0x8a5a3b, 0xc08a57, 0x6f4a2f}),
      Colours({0x9a9490, 0xb5aa9a, 0x8a8f99, 0xc9bfae}),
      Colours({0xc98f5a, 0x8a6a4a, 0xe8dccb, 0xd9b48a, 0x6b6b6b}),
      Colours({0xffffff, 0xf4f0ff, 0xfff6ec}),
      Colours({0xf7f3ea, 0xe8e0d0, 0x4a4a4a}),
      Colours({0xf4a9a8, 0xe88f9a, 0xc98f5a}),
      Colours({0xf7c948, 0xf2a93b}),
      Colours({0xe8c98a, 0xd8b070, 0xc9a06a}),
      Colours({0x3a3a3a, 0x8a5a3b, 0x6b4a30}),
      Colours({0x2f5d4a, 0x2f3f5d, 0x3a4a3a}),
      Colours({0xd9383a, 0xf08a2a, 0xf4c542, 0x9ccf4a}),
      Colours({0x3f7a45, 0x5f9a4a, 0x2f6a5a, 0x8cbf5f}),
      Colours({0x2a2e3a, 0x1f2a44, 0x33363f}),
  };
  // The placer refers to this scene, so later changes to its horizon or size scale affect the
  // objects placed after them, and not those already there.
  Placer place(scene, rng);
  // Adds between clouds - 1 and clouds clouds, and a sun six times in ten if one is allowed. The
  // horizon is read when the lambda runs, so each branch must set it first: at 150, clouds lie
  // between y 40 and 140.
  auto sky = [&](int clouds, bool sun) {
    if (sun && rng.Chance(0.6)) place.Add(Sp(S::kSun, 1, 1, Sky(60, 110), 60, 75, kSun));
    place.Add(Sp(S::kCloud, clouds - 1, clouds, Sky(40, scene.horizon - 10), 50, 80, kCloud));
  };
  // Drawn for every kind, even those that choose their own horizon. Moving it into the branches
  // that use it would shift the random numbers of the others.
  const double h = rng.Real(150, 185);
  scene.sizeScale = 1.15;

  // A kind named here also needs its own branch below. One without it would fall through to the
  // last branch and come out as an orchard.
  if (kind == "meadow" || kind == "garden" || kind == "orchard" || kind == "farm" ||
      kind == "village" || kind == "lakeside" || kind == "forest" || kind == "mountain") {
    Landscape(scene, rng, palette, h);
    Backdrop& b = scene.backdrop;
    sky(3, true);
    place.Add(Sp(S::kBird, 1, 2, Sky(40, h - 40), 34, 42));
    if (kind == "meadow") {
      b.path = rng.Chance(0.5);
      place.Add(Sp(S::kTreeRound, 2, 3, Ground(h + 30, h + 70), 110, 140, kFoliage));
      place.Add(Sp(S::kBush, 2, 3, Ground(h + 40, 330), 50, 60, kFoliage));
      place.Add(Sp(S::kFlower, 5, 8, Ground(h + 50, 345), 38, 46));
      // Free keeps butterflies the same size at any height. With maxSize 32 they also get the
      // bonus count, so 2 to 3 can become 2 to 5.
      place.Add(Sp(S::kButterfly, 2, 3, Free(h + 10, 300), 26, 32));
      place.Add(Sp(S::kRabbit, 1, 2, Ground(h + 60, 340), 50, 60, kFur));
      place.Add(Sp(S::kMushroom, 1, 2, Ground(h + 50, 340), 40, 48));
      place.Add(Sp(S::kRock, 1, 2, Ground(h + 40, 340), 34, 44, kStone));
      place.Add(Sp(S::kTulip, 2, 3, Ground(h + 50, 345), 36, 44));
      place.Add(Sp(S::kFence, 0, 1, Ground(h + 40, h + 70), 46, 54, kWood));
      // The same shape as the birds above, but in a ground zone: it is shrunk with distance and
      // sorted among the flowers and rabbits.
      place.Add(Sp(S::kBird, 0, 1, Ground(h + 60, 340), 30, 34));
      // These are only listed, not placed. Their zones depend on this scene's random horizon,
      // which is why the list is built here and not kept in a fixed table; sizes are still without
      // scale and perspective.
      scene.addable = {Sp(S::kFlower, 1, 1, Ground(h + 60, 340), 40, 48),
                       Sp(S::kButterfly, 1, 1, Free(h + 20, 300), 28, 34),
                       Sp(S::kMushroom, 1, 1, Ground(h + 60, 340), 40, 48),
                       Sp(S::kRabbit, 1, 1, Ground(h + 60, 340), 50, 60, kFur)};
    } else if (kind == "farm") {
      place.Add(Sp(S::kBarn, 1, 1, Ground(h + 30, h + 50), 120, 140, kBright, kStone));
      place.Add(Sp(S::kTreeRound, 1, 2, Ground(h + 30, h + 60), 110, 130, kFoliage));
      place.Add(Sp(S::kFence, 1, 2, Ground(h + 60, h + 100), 50, 60, kWood));
      place.Add(Sp(S::kCow, 1, 2, Ground(h + 70, 330), 70, 80, kBright, kDarkFur));
      place.Add(Sp(S::kSheep, 1, 2, Ground(h + 70, 330), 58, 66, kWool));
      place.Add(Sp(S::kPig, 0, 1, Ground(h + 80, 340), 56, 62, kPig));
      place.Add(Sp(S::kChicken, 2, 3, Ground(h + 90, 345), 40, 46, kFur));
      place.Add(Sp(S::kHayBale, 1, 2, Ground(h + 60, 330), 50, 60, kSun));
      place.Add(Sp(S::kDuck, 0, 1, Ground(h + 90, 345), 38, 44, kCloud));
      place.Add(Sp(S::kPumpkin, 1, 2, Ground(h + 90, 345), 38, 44));
      place.Add(Sp(S::kBucket, 0, 1, Ground(h + 80, 345), 34, 40));
      place.Add(Sp(S::kFlower, 1, 2, Ground(h + 90, 345), 36, 42));
      scene.addable = {Sp(S::kChicken, 1, 1, Ground(h + 90, 345), 40, 46, kFur),
                       Sp(S::kDuck, 1, 1, Ground(h + 90, 345), 40, 46, kCloud),
                       Sp(S::kPumpkin, 1, 1, Ground(h + 90, 345), 40, 46, kBright)};
    } else if (kind == "forest") {
      // Replaces the general greens from Landscape, so it has to come after that call.
      b.far = Rgb::Hex(0x6f9f7a);
      b.near = Rgb::Hex(0x5e9a4c);
      b.groundTop = Rgb::Hex(0x7fb257);
      b.groundBottom = Rgb::Hex(0x4f8a3c);
      place.Add(Sp(S::kTreePine, 5, 7, Ground(h + 25, h + 90), 120, 150, kEvergreen));
      place.Add(Sp(S::kTreeRound, 2, 3, Ground(h + 40, h + 110), 120, 140, kFoliage));
      place.Add(Sp(S::kMushroom, 2, 3, Ground(h + 80, 345), 40, 50));
      place.Add(Sp(S::kBush, 1, 2, Ground(h + 80, 340), 50, 60, kFoliage));
      place.Add(Sp(S::kRabbit, 0, 1, Ground(h + 90, 340), 50, 60, kFur));
      place.Add(Sp(S::kRock, 1, 2, Ground(h + 80, 340), 36, 46, kStone));
      place.Add(Sp(S::kSignpost, 0, 1, Ground(h + 80, 340), 50, 56));
      place.Add(Sp(S::kFlower, 1, 2, Ground(h + 90, 345), 36, 42));
      place.Add(Sp(S::kButterfly, 0, 1, Free(h + 20, 300), 26, 30));
      scene.addable = {Sp(S::kMushroom, 1, 1, Ground(h + 80, 345), 42, 50),
                       Sp(S::kRabbit, 1, 1, Ground(h + 90, 340), 50, 60, kFur),
                       Sp(S::kFlower, 1, 1, Ground(h + 90, 345), 40, 46)};
    } else if (kind == "lakeside") {
      b.lake = true;
      // Keeps lakeX at least 140 away from either side of the 480 wide canvas.
      b.lakeX = rng.Real(140, 340);
      place.Add(Sp(S::kTreeRound, 1, 2, Ground(h + 25, h + 40), 100, 130, kFoliage));
      place.Add(Sp(S::kTreePine, 1, 2, Ground(h + 25, h + 40), 110, 130, kEvergreen));
      place.Add(Sp(S::kHouse, 0, 1, Ground(h + 28, h + 36), 90, 100, kBright));
      place.Add(Sp(S::kDuck, 2, 3, Ground(h + 100, 345), 40, 48, kCloud));
      place.Add(Sp(S::kRock, 1, 2, Ground(h + 100, 340), 36, 44, kStone));
      place.Add(Sp(S::kFlower, 3, 5, Ground(h + 100, 345), 38, 44));
      place.Add(Sp(S::kSignpost, 0, 1, Ground(h + 100, 340), 50, 56));
      // A second, smaller group of ducks for the strip between h + 44 and h + 78. The trees and
      // house stand behind it, up to h + 40, and the other objects begin at h + 95, so the strip
      // is left to them.
      place.Add(Sp(S::kDuck, 1, 2, Ground(h + 44, h + 78), 34, 40, kCloud));
      place.Add(Sp(S::kBush, 1, 2, Ground(h + 95, 340), 46, 56, kFoliage));
      place.Add(Sp(S::kMushroom, 0, 1, Ground(h + 100, 345), 36, 42));
      place.Add(Sp(S::kTulip, 1, 2, Ground(h + 100, 345), 36, 42));
      scene.addable = {Sp(S::kDuck, 1, 1, Ground(h + 100, 345), 40, 48, kCloud),
                       Sp(S::kFlower, 1, 1, Ground(h + 100, 345), 40, 46)};
    } else if (kind == "mountain") {
      b.mountains = true;
      b.snowCaps = true;
      b.far = Rgb::Hex(0x8e9cb8);
      place.Add(Sp(S::kTreePine, 3, 5, Ground(h + 30, h + 110), 100, 140, kEvergreen));
      place.Add(Sp(S::kHouse, 1, 1, Ground(h + 40, h + 80), 90, 100, kWood));
      place.Add(Sp(S::kRock, 2, 3, Ground(h + 60, 340), 40, 50, kStone));
      place.Add(Sp(S::kSheep, 1, 2, Ground(h + 80, 340), 56, 64, kWool));
      place.Add(Sp(S::kSignpost, 1, 1, Ground(h + 80, 340), 50, 56));
      place.Add(Sp(S::kFlower, 2, 3, Ground(h + 100, 345), 36, 42));
      place.Add(Sp(S::kFence, 0, 1, Ground(h + 70, 330), 46, 54, kWood));
      place.Add(Sp(S::kBush, 1, 2, Ground(h + 80, 340), 44, 52, kFoliage));
      place.Add(Sp(S::kBird, 0, 1, Ground(h + 90, 340), 30, 34));
      scene.addable = {Sp(S::kSheep, 1, 1, Ground(h + 80, 340), 56, 64, kWool),
                       Sp(S::kRock, 1, 1, Ground(h + 80, 340), 40, 48, kStone)};
    } else if (kind == "garden") {
      place.Add(Sp(S::kHouse, 1, 1, Ground(h + 30, h + 40), 110, 120, kBright));
      place.Add(Sp(S::kTreeFruit, 1, 2, Ground(h + 40, h + 80), 110, 130, kFruit, kFoliage));
      place.Add(Sp(S::kFence, 1, 2, Ground(h + 50, h + 80), 46, 54, kBright));
      place.Add(Sp(S::kWell, 0, 1, Ground(h + 70, 330), 60, 70, kStone, kBright));
      place.Add(Sp(S::kTulip, 3, 5, Ground(h + 80, 345), 38, 46));
      place.Add(Sp(S::kFlower, 3, 5, Ground(h + 80, 345), 38, 46));
      place.Add(Sp(S::kBush, 1, 2, Ground(h + 70, 340), 46, 56, kFoliage));
      place.Add(Sp(S::kPumpkin, 1, 2, Ground(h + 90, 345), 40, 46));
      place.Add(Sp(S::kButterfly, 1, 2, Free(h + 10, 280), 26, 30));
      place.Add(Sp(S::kMushroom, 0, 1, Ground(h + 90, 345), 36, 42));
      place.Add(Sp(S::kBucket, 0, 1, Ground(h + 90, 345), 34, 40));
      place.Add(Sp(S::kCat, 0, 1, Ground(h + 90, 345), 40, 46, kFur, kBright));
      scene.addable = {Sp(S::kTulip, 1, 1, Ground(h + 80, 345), 40, 46),
                       Sp(S::kButterfly, 1, 1, Free(h + 10, 280), 28, 32),
                       Sp(S::kPumpkin, 1, 1, Ground(h + 90, 345), 40, 46)};
    } else if (kind == "village") {
      b.path = true;
      place.Add(Sp(S::kHouse, 3, 4, Ground(h + 25, h + 60), 100, 120, kBright));
      place.Add(Sp(S::kTreeRound, 1, 2, Ground(h + 30, h + 70), 110, 130, kFoliage));
      place.Add(Sp(S::kWell, 0, 1, Ground(h + 80, 330), 60, 70, kStone, kBright));
      place.Add(Sp(S::kFence, 1, 1, Ground(h + 80, 330), 46, 54, kWood));
      place.Add(Sp(S::kChicken, 1, 2, Ground(h + 90, 345), 40, 46, kFur));
      place.Add(Sp(S::kSignpost, 0, 1, Ground(h + 90, 340), 50, 56));
      place.Add(Sp(S::kFlower, 2, 4, Ground(h + 90, 345), 36, 42));
      place.Add(Sp(S::kBush, 1, 2, Ground(h + 80, 340), 44, 52, kFoliage));
      place.Add(Sp(S::kTulip, 1, 2, Ground(h + 90, 345), 36, 42));
      place.Add(Sp(S::kCat, 0, 1, Ground(h + 90, 345), 40, 46, kFur, kBright));
      place.Add(Sp(S::kPumpkin, 0, 1, Ground(h + 90, 345), 36, 42));
      scene.addable = {Sp(S::kChicken, 1, 1, Ground(h + 90, 345), 40, 46, kFur),
                       Sp(S::kFlower, 1, 1, Ground(h + 90, 345), 38, 44)};
    } else {  // orchard
      place.Add(Sp(S::kWindmill, 0, 1, Ground(h + 25, h + 35), 110, 120, kBright, kBright));
      place.Add(Sp(S::kTreeFruit, 4, 5, Ground(h + 35, h + 110), 110, 140, kFruit, kFoliage));
      place.Add(Sp(S::kFence, 0, 1, Ground(h + 90, 330), 46, 54, kWood));
      place.Add(Sp(S::kHayBale, 0, 1, Ground(h + 90, 330), 50, 56, kSun));
      // Apples start at h + 110, in front of the rows of trees, which end there.
      place.Add(Sp(S::kApple, 2, 3, Ground(h + 110, 345), 20, 24, kFruit));
      place.Add(Sp(S::kRabbit, 0, 1, Ground(h + 100, 340), 50, 60, kFur));
      place.Add(Sp(S::kBucket, 0, 1, Ground(h + 100, 340), 40, 46));
      place.Add(Sp(S::kChicken, 1, 2, Ground(h + 100, 345), 38, 44, kFur));
      place.Add(Sp(S::kFlower, 1, 2, Ground(h + 100, 345), 36, 42));
      place.Add(Sp(S::kButterfly, 0, 1, Free(h + 20, 280), 26, 30));
      scene.addable = {Sp(S::kApple, 1, 1, Ground(h + 110, 345), 22, 26, kFruit),
                       Sp(S::kRabbit, 1, 1, Ground(h + 100, 340), 50, 60, kFur)};
    }
  } else if (kind == "livingroom" || kind == "kitchen" || kind == "bedroom" ||
             kind == "library" || kind == "cafe" || kind == "classroom") {
    // Rooms use their own floor line in place of h. At 225 to 245 it leaves at least 100 units of
    // floor down to y 345.
    const double floorY = rng.Real(225, 245);
    Room(scene, rng, floorY);
    // Hangs objects with their base 60 to 100 above the floor line. The wall layer gets no bonus
    // count and no perspective, so the counts given here are upper limits.
    auto wallItem = [&](S shape, int minCount, int maxCount, double minSize, double maxSize,
                        int pool = kBright, int accent = kBright) {
      place.Add(Sp(shape, minCount, maxCount, Wall(floorY - 100, floorY - 60), minSize, maxSize,
                   pool, accent));
    };
    const PlaceZone floor = Ground(floorY + 8, 345);
    // A shallow strip along the wall for tall furniture. It overlaps the general floor zone, so
    // the crowding test is what keeps the two groups apart.
    const PlaceZone back = Ground(floorY + 4, floorY + 30);
    // Sets each listed object on each base of the given shape with a chance of 75%. Call it right
    // after placing the bases: it does nothing if none found room, and later furniture then avoids
    // the tops as well.
    auto onTable = [&](S base, std::initializer_list<S> tops) {
      // The list grows while the loop runs, so it goes by index and rereads the size. It ends
      // because the new objects have a different shape from the base; listing the base shape among
      // the tops could keep it going.
      for (std::size_t i = 0; i < scene.items.size(); ++i) {
        if (scene.items[i].shape != base) continue;
        for (S top : tops) {
          // The height of the tabletop in hundredths of the base's size: 58 for a desk, 62 for a
          // table.
          if (rng.Chance(0.75)) place.AddOn(i, base == S::kDesk ? 58 : 62, top, 18, kBright);
        }
      }
    };
    if (kind == "livingroom") {
      wallItem(S::kWindowPane, 1, 1, 100, 110);
      wallItem(S::kFrame, 1, 2, 60, 70, kWood, kFoliage);
      wallItem(S::kWallClock, 0, 1, 40, 46, kBright);
      place.Add(Sp(S::kSofa, 1, 1, back, 90, 100));
      place.Add(Sp(S::kArmchair, 0, 1, back, 90, 100));
      place.Add(Sp(S::kFloorLamp, 1, 1, back, 120, 130));
      place.Add(Sp(S::kPottedPlant, 1, 2, floor, 60, 70, kBright, kFoliage));
      place.Add(Sp(S::kTable, 1, 1, Ground(floorY + 50, floorY + 70), 70, 80));
      onTable(S::kTable, {S::kCup, S::kVase});
      place.Add(Sp(S::kCat, 1, 1, floor, 44, 52, kFur, kBright));
      place.Add(Sp(S::kBall, 0, 1, floor, 30, 36));
      place.Add(Sp(S::kBookStack, 0, 1, floor, 36, 42));
      place.Add(Sp(S::kTeddy, 0, 1, floor, 42, 48));
      place.Add(Sp(S::kBookshelf, 0, 1, back, 130, 150, kWood));
      scene.addable = {Sp(S::kBall, 1, 1, floor, 32, 36), Sp(S::kTeddy, 1, 1, floor, 44, 50),
                       Sp(S::kBookStack, 1, 1, floor, 36, 42)};
    } else if (kind == "kitchen") {
      wallItem(S::kWindowPane, 1, 1, 90, 100);
      wallItem(S::kWallClock, 1, 1, 40, 46);
      // The sky zone is borrowed for its lack of perspective and bonus count. The range of only 10
      // units hangs the lamps at almost the same height, and they sort before the wall objects.
      place.Add(Sp(S::kPendantLamp, 1, 2, Sky(floorY - 110, floorY - 100), 80, 90));
      place.Add(Sp(S::kCupboard, 1, 2, back, 110, 130));
      place.Add(Sp(S::kTable, 1, 1, Ground(floorY + 50, floorY + 70), 90, 100));
      onTable(S::kTable, {S::kTeapot, S::kCake, S::kCup});
      place.Add(Sp(S::kChair, 1, 2, floor, 70, 80));
      place.Add(Sp(S::kCat, 0, 1, floor, 44, 50, kFur, kBright));
      place.Add(Sp(S::kPottedPlant, 0, 1, floor, 56, 64, kBright, kFoliage));
      wallItem(S::kFrame, 0, 1, 50, 58, kWood, kFoliage);
      place.Add(Sp(S::kBall, 0, 1, floor, 28, 32));
      scene.addable = {Sp(S::kBall, 1, 1, floor, 30, 34), Sp(S::kCat, 1, 1, floor, 44, 50, kFur)};
    } else if (kind == "bedroom") {
      wallItem(S::kWindowPane, 1, 1, 90, 100);
      wallItem(S::kFrame, 1, 2, 56, 64, kWood, kFoliage);
      place.Add(Sp(S::kBed, 1, 1, Ground(floorY + 30, floorY + 60), 90, 100));
      place.Add(Sp(S::kFloorLamp, 0, 1, back, 110, 120));
      place.Add(Sp(S::kCupboard, 0, 1, back, 110, 130));
      place.Add(Sp(S::kTeddy, 1, 1, floor, 46, 52));
      place.Add(Sp(S::kBall, 1, 1, floor, 30, 36));
      place.Add(Sp(S::kBookStack, 0, 1, floor, 36, 42));
      place.Add(Sp(S::kPottedPlant, 0, 1, floor, 56, 64, kBright, kFoliage));
      wallItem(S::kWallClock, 0, 1, 38, 44);
      place.Add(Sp(S::kCat, 0, 1, floor, 42, 48, kFur, kBright));
      place.Add(Sp(S::kGlobe, 0, 1, floor, 46, 52));
      scene.addable = {Sp(S::kBall, 1, 1, floor, 30, 34), Sp(S::kBookStack, 1, 1, floor, 36, 42),
                       Sp(S::kCat, 1, 1, floor, 44, 50, kFur)};
    } else if (kind == "library") {
      place.Add(Sp(S::kBookshelf, 2, 3, back, 150, 170, kWood));
      wallItem(S::kWallClock, 0, 1, 40, 44);
      place.Add(Sp(S::kArmchair, 1, 1, floor, 90, 100));
      place.Add(Sp(S::kDesk, 1, 1, floor, 80, 90, kWood));
      onTable(S::kDesk, {S::kGlobe});
      place.Add(Sp(S::kFloorLamp, 0, 1, floor, 110, 120));
      place.Add(Sp(S::kBookStack, 1, 2, floor, 36, 42));
      place.Add(Sp(S::kCat, 0, 1, floor, 44, 50, kFur, kBright));
      place.Add(Sp(S::kPottedPlant, 0, 1, floor, 56, 64, kBright, kFoliage));
      scene.addable = {Sp(S::kBookStack, 1, 1, floor, 36, 42), Sp(S::kGlobe, 1, 1, floor, 50, 56)};
    } else if (kind == "cafe") {
      wallItem(S::kWindowPane, 1, 2, 90, 100);
      wallItem(S::kFrame, 0, 1, 56, 64, kWood, kFoliage);
      place.Add(Sp(S::kPendantLamp, 2, 3, Sky(floorY - 110, floorY - 100), 80, 90));
      place.Add(Sp(S::kTable, 2, 3, Ground(floorY + 30, floorY + 90), 80, 90));
      onTable(S::kTable, {S::kCup, S::kCake});
      place.Add(Sp(S::kChair, 1, 3, floor, 70, 80));
      place.Add(Sp(S::kPottedPlant, 1, 1, back, 60, 70, kBright, kFoliage));
      wallItem(S::kWallClock, 0, 1, 38, 44);
      place.Add(Sp(S::kCat, 0, 1, floor, 40, 46, kFur, kBright));
      scene.addable = {Sp(S::kDog, 1, 1, floor, 44, 50, kFur), Sp(S::kCat, 1, 1, floor, 44, 50, kFur)};
    } else {  // classroom
      // Bypasses wallItem to hang lower and within a narrower range, 60 to 80 above the floor
      // line.
      place.Add(Sp(S::kBlackboard, 1, 1, Wall(floorY - 80, floorY - 60), 120, 130, kBoard));
      wallItem(S::kWallClock, 0, 1, 40, 44);
      wallItem(S::kWindowPane, 0, 1, 90, 100);
      place.Add(Sp(S::kDesk, 2, 3, floor, 80, 90, kWood));
      onTable(S::kDesk, {S::kBookStack});
      place.Add(Sp(S::kGlobe, 0, 1, floor, 50, 56));
      place.Add(Sp(S::kBall, 0, 1, floor, 30, 34));
      place.Add(Sp(S::kPottedPlant, 1, 1, back, 56, 64, kBright, kFoliage));
      place.Add(Sp(S::kChair, 0, 2, floor, 70, 76));
      wallItem(S::kFrame, 0, 1, 50, 58, kWood, kFoliage);
      place.Add(Sp(S::kBookStack, 1, 1, floor, 34, 40));
      scene.addable = {Sp(S::kBall, 1, 1, floor, 30, 34), Sp(S::kBookStack, 1, 1, floor, 36, 42)};
    }
  } else if (kind == "street" || kind == "market") {
    Backdrop& b = scene.backdrop;
    b.kind = BackdropKind::kStreet;
    b.horizon = h;
    b.skyTop = palette.skyTop;
    b.skyBottom = palette.skyBottom;
    b.far = Rgb::Hex(0xc9b8a6);
    b.groundTop = Rgb::Hex(0xd8cbb8);
    b.groundBottom = Rgb::Hex(0xb8a58e);
    // Landscape isn't called here, so the horizon has to be set by hand before the clouds and the
    // first ground object need it.
    scene.horizon = h;
    sky(2, true);
    place.Add(Sp(S::kBird, 0, 2, Sky(40, h - 60), 32, 40));
    if (kind == "street") {
      // A band of just 10 units makes the houses stand in a row near the horizon. Being far back
      // they shrink: with h at 150, a house at y 170 has t = 0.1 and a factor of 0.655.
      place.Add(Sp(S::kShopHouse, 3, 4, Ground(h + 10, h + 20), 140, 160, kBright, kBright));
      place.Add(Sp(S::kStreetLamp, 1, 2, Ground(h + 40, 330), 110, 120, kStone));
      place.Add(Sp(S::kCar, 1, 2, Ground(h + 60, 340), 56, 64));
      place.Add(Sp(S::kTreeRound, 0, 1, Ground(h + 30, h + 60), 100, 120, kFoliage));
      place.Add(Sp(S::kDog, 1, 1, Ground(h + 80, 345), 46, 52, kFur, kDarkFur));
      place.Add(Sp(S::kCat, 0, 1, Ground(h + 80, 345), 40, 46, kFur, kBright));
      place.Add(Sp(S::kPottedPlant, 1, 2, Ground(h + 60, 345), 46, 54, kBright, kFoliage));
      scene.addable = {Sp(S::kCat, 1, 1, Ground(h + 80, 345), 40, 46, kFur),
                       Sp(S::kBall, 1, 1, Ground(h + 80, 345), 30, 34)};
    } else {
      place.Add(Sp(S::kShopHouse, 2, 3, Ground(h + 10, h + 16), 140, 160, kBright, kBright));
      place.Add(Sp(S::kStall, 2, 3, Ground(h + 50, 320), 80, 90));
      place.Add(Sp(S::kCrate, 1, 2, Ground(h + 80, 345), 40, 46, kWood));
      place.Add(Sp(S::kBarrel, 0, 1, Ground(h + 80, 345), 44, 50, kWood, kStone));
      place.Add(Sp(S::kDog, 0, 1, Ground(h + 80, 345), 46, 52, kFur, kDarkFur));
      place.Add(Sp(S::kStreetLamp, 0, 1, Ground(h + 40, 330), 110, 120, kStone));
      place.Add(Sp(S::kPumpkin, 1, 2, Ground(h + 100, 345), 36, 42));
      scene.addable = {Sp(S::kPumpkin, 1, 1, Ground(h + 100, 345), 36, 42),
                       Sp(S::kCrate, 1, 1, Ground(h + 80, 345), 40, 46, kWood)};
    }
  } else if (kind == "underwater" || kind == "reef") {
    Backdrop& b = scene.backdrop;
    b.kind = BackdropKind::kUnderwater;
    b.horizon = rng.Real(250, 270);
    b.skyTop = Rgb::Hex(0x5cc6d8);
    b.skyBottom = Rgb::Hex(0x1f6f9a);
    b.far = Rgb::Hex(0x3f7f9a);
    b.groundTop = Rgb::Hex(0xecd7a0);
    b.groundBottom = Rgb::Hex(0xc9a872);
    scene.horizon = b.horizon;
    // The seabed zones start 40 below the horizon, at 290 to 310. The deepest start used, sand +
    // 20, is then at most 330, still above the common limit of 345.
    const double sand = b.horizon + 40;
    // A reef asks for fewer fish because it has more coral. The zone ends 20 above the sand line,
    // so these fish sort behind everything on the seabed.
    place.Add(Sp(S::kFish, kind == "reef" ? 3 : 5, kind == "reef" ? 5 : 7, Free(40, sand - 20), 40, 56));
    place.Add(Sp(S::kJellyfish, 1, 2, Free(50, 200), 44, 54));
    place.Add(Sp(S::kBubbles, 1, 2, Free(60, 220), 40, 50, kCloud));
    if (kind == "reef") {
      place.Add(Sp(S::kCoral, 4, 6, Ground(sand, 345), 70, 90));
      place.Add(Sp(S::kSeaweed, 2, 3, Ground(sand, 345), 70, 90, kFoliage, kFoliage));
    } else {
      place.Add(Sp(S::kSeaweed, 3, 4, Ground(sand, 345), 80, 100, kFoliage, kFoliage));
      place.Add(Sp(S::kCoral, 1, 2, Ground(sand, 345), 70, 80));
      place.Add(Sp(S::kChest, 1, 1, Ground(sand + 20, 345), 56, 64, kSun));
    }
    place.Add(Sp(S::kStarfish, 1, 2, Ground(sand + 10, 345), 34, 40));
    place.Add(Sp(S::kShell, 1, 2, Ground(sand + 10, 345), 30, 36));
    place.Add(Sp(S::kCrab, 0, 1, Ground(sand + 10, 345), 40, 46));
    place.Add(Sp(S::kRock, 1, 2, Ground(sand, 345), 36, 44, kStone));
    // Smaller fish come last and fill the gaps the larger objects left.
    place.Add(Sp(S::kFish, 1, 2, Free(60, sand - 30), 30, 38));
    scene.addable = {Sp(S::kFish, 1, 1, Free(40, sand - 20), 40, 52),
                     Sp(S::kStarfish, 1, 1, Ground(sand + 10, 345), 34, 40),
                     Sp(S::kJellyfish, 1, 1, Free(50, 200), 44, 52)};
  } else if (kind == "beach" || kind == "harbour" || kind == "island" || kind == "lighthouse") {
    Backdrop& b = scene.backdrop;
    b.kind = BackdropKind::kShore;
    b.horizon = rng.Real(130, 150);
    b.skyTop = palette.skyTop;
    b.skyBottom = palette.skyBottom;
    b.water = Rgb::Hex(0x3aa7c8);
    b.far = Rgb::Hex(0x6fa88a);
    b.groundTop = Rgb::Hex(0xf3dfa8);
    b.groundBottom = Rgb::Hex(0xe1c282);
    // Islands always get mountains and skip the draw; the other shores get them three times in
    // ten.
    b.mountains = kind == "island" || rng.Chance(0.3);
    scene.horizon = b.horizon;
    // Beach objects start 100 below the horizon. Boats and buoys use the strip above, no further
    // down than 70 below it, so the two groups don't share a zone.
    const double beach = b.horizon + 100;
    sky(2, true);
    place.Add(Sp(S::kGull, 1, 3, Sky(40, b.horizon - 20), 30, 40, kCloud));
    // Boats use a free zone, as perspective would shrink them to little more than 0.6 so near the
    // horizon. Their maxSize of 64 also keeps them clear of the bonus count.
    place.Add(Sp(S::kSailboat, kind == "harbour" ? 2 : 1, kind == "harbour" ? 3 : 2,
                 Free(b.horizon + 20, b.horizon + 60), 50, 64));
    if (kind == "beach") {
      place.Add(Sp(S::kBeachUmbrella, 1, 2, Ground(beach + 10, 320), 80, 90));
      place.Add(Sp(S::kPalm, 0, 1, Ground(beach, beach + 20), 130, 150, kEvergreen));
      place.Add(Sp(S::kBucket, 1, 1, Ground(beach + 30, 345), 36, 40));
      place.Add(Sp(S::kBall, 1, 1, Ground(beach + 30, 345), 30, 34));
      place.Add(Sp(S::kShell, 1, 2, Ground(beach + 30, 345), 28, 32));
      place.Add(Sp(S::kStarfish, 1, 2, Ground(beach + 30, 345), 30, 34));
      place.Add(Sp(S::kCrab, 0, 1, Ground(beach + 30, 345), 36, 40));
      place.Add(Sp(S::kBucket, 0, 1, Ground(beach + 30, 345), 32, 36));
      place.Add(Sp(S::kChest, 0, 1, Ground(beach + 30, 345), 40, 46, kSun));
      scene.addable = {Sp(S::kStarfish, 1, 1, Ground(beach + 30, 345), 30, 34),
                       Sp(S::kShell, 1, 1, Ground(beach + 30, 345), 30, 34),
                       Sp(S::kBall, 1, 1, Ground(beach + 30, 345), 30, 34)};
    } else if (kind == "harbour") {
      place.Add(Sp(S::kLighthouse, 0, 1, Ground(beach, beach + 10), 130, 150, kBright));
      place.Add(Sp(S::kCrate, 1, 2, Ground(beach + 20, 345), 40, 46, kWood));
      place.Add(Sp(S::kBarrel, 1, 2, Ground(beach + 20, 345), 44, 50, kWood, kStone));
      place.Add(Sp(S::kAnchor, 1, 1, Ground(beach + 20, 345), 46, 52, kStone));
      place.Add(Sp(S::kLifebuoy, 1, 1, Ground(beach + 20, 345), 36, 40));
      place.Add(Sp(S::kBuoy, 0, 1, Free(b.horizon + 40, b.horizon + 70), 40, 46, kBright, kStone));
      place.Add(Sp(S::kBucket, 0, 1, Ground(beach + 20, 345), 32, 36));
      place.Add(Sp(S::kCrab, 0, 1, Ground(beach + 30, 345), 34, 38));
      scene.addable = {Sp(S::kCrate, 1, 1, Ground(beach + 20, 345), 40, 46, kWood),
                       Sp(S::kLifebuoy, 1, 1, Ground(beach + 20, 345), 36, 40)};
    } else if (kind == "island") {
      place.Add(Sp(S::kPalm, 2, 3, Ground(beach, beach + 40), 130, 150, kEvergreen));
      place.Add(Sp(S::kChest, 1, 1, Ground(beach + 30, 345), 50, 56, kSun));
      place.Add(Sp(S::kParrot, 1, 1, Ground(beach + 30, 345), 50, 56));
      place.Add(Sp(S::kCrab, 1, 2, Ground(beach + 30, 345), 36, 40));
      place.Add(Sp(S::kShell, 1, 1, Ground(beach + 30, 345), 28, 32));
      place.Add(Sp(S::kStarfish, 1, 1, Ground(beach + 30, 345), 30, 34));
      place.Add(Sp(S::kBush, 1, 2, Ground(beach + 10, 340), 44, 52, kFoliage));
      place.Add(Sp(S::kParrot, 0, 1, Ground(beach + 30, 345), 44, 50));
      scene.addable = {Sp(S::kCrab, 1, 1, Ground(beach + 30, 345), 36, 40),
                       Sp(S::kStarfish, 1, 1, Ground(beach + 30, 345), 30, 34)};
    } else {
      place.Add(Sp(S::kLighthouse, 1, 1, Ground(beach, beach + 10), 170, 190, kBright));
      place.Add(Sp(S::kRock, 2, 3, Ground(beach + 10, 345), 40, 50, kStone));
      place.Add(Sp(S::kBuoy, 1, 2, Free(b.horizon + 40, b.horizon + 70), 40, 46, kBright, kStone));
      place.Add(Sp(S::kStarfish, 0, 1, Ground(beach + 30, 345), 30, 34));
      place.Add(Sp(S::kLifebuoy, 0, 1, Ground(beach + 20, 345), 36, 40));
      place.Add(Sp(S::kCrab, 1, 1, Ground(beach + 30, 345), 36, 40));
      place.Add(Sp(S::kShell, 1, 1, Ground(beach + 30, 345), 28, 32));
      scene.addable = {Sp(S::kCrab, 1, 1, Ground(beach + 30, 345), 36, 40),
                       Sp(S::kGull, 1, 1, Sky(40, b.horizon - 20), 30, 38, kCloud)};
    }
  } else if (kind == "shipdeck" || kind == "pier") {
    Backdrop& b = scene.backdrop;
    // Must be set before the first Add, which looks for a deck to lower its bonus from 2 to 1.
    b.kind = BackdropKind::kDeck;
    b.horizon = rng.Real(120, 140);
    b.skyTop = palette.skyTop;
    b.skyBottom = palette.skyBottom;
    b.water = Rgb::Hex(0x3aa7c8);
    b.floor = Rgb::Hex(kind == "pier" ? 0xb89a72 : 0xc08a57);
    b.near = Rgb::Hex(kind == "pier" ? 0x8a6a4a : 0xf3ead8);
    scene.horizon = b.horizon;
    const double deck = b.horizon + 66;
    sky(2, true);
    place.Add(Sp(S::kGull, 1, 2, Sky(40, b.horizon - 20), 30, 40, kCloud));
    place.Add(Sp(S::kSailboat, 0, 1, Free(b.horizon + 16, b.horizon + 26), 40, 50));
    // Raised only now, so the sun, clouds, gulls and boat above keep the scale of 1.15 and just
    // the deck objects are enlarged. It also stays in the scene that is returned.
    scene.sizeScale = 1.25;
    place.Add(Sp(S::kBarrel, 2, 3, Ground(deck, 345), 50, 60, kWood, kStone));
    place.Add(Sp(S::kCrate, 2, 3, Ground(deck, 345), 46, 54, kWood));
    place.Add(Sp(S::kLifebuoy, 1, 1, Ground(deck, 345), 40, 46));
    place.Add(Sp(S::kBucket, 0, 1, Ground(deck + 20, 345), 36, 40));
    if (kind == "shipdeck") {
      place.Add(Sp(S::kFlag, 1, 1, Ground(deck, deck + 10), 120, 130));
      place.Add(Sp(S::kAnchor, 1, 1, Ground(deck + 20, 345), 50, 56, kStone));
      place.Add(Sp(S::kChest, 0, 1, Ground(deck + 20, 345), 50, 56, kSun));
      place.Add(Sp(S::kParrot, 0, 1, Ground(deck + 20, 345), 50, 56));
    } else {
      place.Add(Sp(S::kLantern, 1, 2, Ground(deck, 345), 50, 56));
      place.Add(Sp(S::kBucket, 1, 1, Ground(deck + 20, 345), 40, 44));
      place.Add(Sp(S::kFish, 1, 2, Ground(deck + 20, 345), 36, 40));
      place.Add(Sp(S::kCat, 0, 1, Ground(deck + 20, 345), 44, 50, kFur, kBright));
      place.Add(Sp(S::kAnchor, 0, 1, Ground(deck + 20, 345), 46, 52, kStone));
    }
    scene.addable = {Sp(S::kCrate, 1, 1, Ground(deck, 345), 44, 50, kWood),
                     Sp(S::kBucket, 1, 1, Ground(deck + 20, 345), 40, 44)};
  } else if (kind == "space" || kind == "moon") {
    Backdrop& b = scene.backdrop;
    b.kind = BackdropKind::kSpace;
    b.skyTop = Rgb::Hex(0x141a3f);
    b.skyBottom = Rgb::Hex(0x3b2a6b);
    b.far = Rgb::Hex(0xd64f9b);
    b.near = Rgb::Hex(0x41c4d8);
    b.groundTop = Rgb::Hex(0xc9c4d6);
    b.groundBottom = Rgb::Hex(0x8f8aa6);
    if (kind == "space") {
      // Open space has no ground. A backdrop horizon of 400 lies beyond every y used for objects,
      // and the foreground step below recognises this case by it. The scene horizon of 0 has no
      // effect on sizes here, since these zones have no perspective.
      b.horizon = 400;
      scene.horizon = 0;
      place.Add(Sp(S::kPlanet, 2, 3, Free(80, 330), 70, 100));
      place.Add(Sp(S::kStar, 4, 6, Free(40, 340), 28, 36));
      place.Add(Sp(S::kRocket, 1, 1, Free(120, 330), 90, 110));
      place.Add(Sp(S::kUfo, 0, 1, Free(60, 330), 60, 70));
      place.Add(Sp(S::kPlanet, 1, 2, Free(60, 330), 40, 50));
      scene.addable = {Sp(S::kStar, 1, 1, Free(40, 340), 30, 36),
                       Sp(S::kPlanet, 1, 1, Free(80, 330), 56, 64)};
    } else {
      b.horizon = rng.Real(200, 230);
      scene.horizon = b.horizon;
      // Planets, stars and the ufo share the ground layer with the objects on the surface, but end
      // at least 40 above the horizon while those start 30 below it. Ordering by y therefore puts
      // them behind.
      place.Add(Sp(S::kPlanet, 1, 2, Free(60, b.horizon - 60), 70, 90));
      place.Add(Sp(S::kStar, 2, 3, Free(40, b.horizon - 40), 26, 32));
      place.Add(Sp(S::kUfo, 0, 1, Free(60, b.horizon - 40), 56, 64));
      place.Add(Sp(S::kRocket, 1, 1, Ground(b.horizon + 30, 320), 110, 130));
      place.Add(Sp(S::kCrater, 2, 3, Ground(b.horizon + 30, 345), 60, 70, kStone));
      place.Add(Sp(S::kAlien, 1, 2, Ground(b.horizon + 40, 345), 56, 64));
      place.Add(Sp(S::kFlag, 1, 1, Ground(b.horizon + 30, 345), 70, 80));
      place.Add(Sp(S::kCrystal, 1, 2, Ground(b.horizon + 40, 345), 46, 56));
      place.Add(Sp(S::kRock, 1, 2, Ground(b.horizon + 40, 345), 34, 42, kStone));
      scene.addable = {Sp(S::kAlien, 1, 1, Ground(b.horizon + 40, 345), 56, 64),
                       Sp(S::kCrystal, 1, 1, Ground(b.horizon + 40, 345), 46, 54)};
    }
  } else {
    Landscape(scene, rng, palette, h);
    Backdrop& b = scene.backdrop;
    // Takes the sky straight from the package, without the random shade Landscape applied. That
    // draw still counts in the random sequence.
    b.skyTop = palette.skyTop;
    b.skyBottom = palette.skyBottom;
    if (kind == "desert") {
      b.far = Rgb::Hex(0xe6b884);
      b.near = Rgb::Hex(0xeec58c);
      b.groundTop = Rgb::Hex(0xf3d49c);
      b.groundBottom = Rgb::Hex(0xe0b474);
      b.tufts = false;
      // Has to follow the general assignment above, which would otherwise overwrite it.
      b.skyBottom = Rgb::Hex(0xfbe3c0);
      sky(1, true);
      place.Add(Sp(S::kPyramid, 1, 2, Ground(h + 25, h + 40), 110, 130, kSand));
      place.Add(Sp(S::kCactus, 3, 4, Ground(h + 50, 345), 70, 90, kFoliage, kBright));
      place.Add(Sp(S::kCamel, 1, 2, Ground(h + 60, 340), 80, 90, kSand, kBright));
      place.Add(Sp(S::kRock, 1, 2, Ground(h + 60, 345), 36, 44, kSand));
      place.Add(Sp(S::kBird, 0, 1, Sky(40, h - 40), 32, 40));
      // Smaller cacti as a group of their own: at 54 they qualify for the bonus count, which the
      // big ones at 90 don't.
      place.Add(Sp(S::kCactus, 1, 2, Ground(h + 60, 345), 44, 54, kFoliage, kBright));
      place.Add(Sp(S::kTent, 0, 1, Ground(h + 40, h + 70), 70, 80));
      place.Add(Sp(S::kCrystal, 0, 1, Ground(h + 60, 345), 36, 42));
      scene.addable = {Sp(S::kCactus, 1, 1, Ground(h + 60, 345), 60, 70, kFoliage, kBright),
                       Sp(S::kRock, 1, 1, Ground(h + 60, 345), 36, 44, kSand)};
    } else if (kind == "snowfield") {
      b.far = Rgb::Hex(0xc6d6ea);
      b.near = Rgb::Hex(0xe6eef8);
      b.groundTop = Rgb::Hex(0xf6f9fd);
      b.groundBottom = Rgb::Hex(0xd4e2f0);
      b.mountains = true;
      b.snowCaps = true;
      b.tufts = false;
      sky(2, true);
      place.Add(Sp(S::kTreePine, 2, 3, Ground(h + 30, h + 70), 100, 130, kEvergreen));
      place.Add(Sp(S::kIgloo, 1, 1, Ground(h + 40, h + 80), 80, 90, kCloud));
      place.Add(Sp(S::kSnowman, 1, 2, Ground(h + 60, 340), 70, 80));
      place.Add(Sp(S::kPenguin, 2, 3, Ground(h + 70, 345), 50, 58, kPenguinBlack));
      place.Add(Sp(S::kFlag, 0, 1, Ground(h + 60, 340), 60, 70));
      place.Add(Sp(S::kPenguin, 1, 2, Ground(h + 70, 345), 36, 44, kPenguinBlack));
      place.Add(Sp(S::kRock, 0, 1, Ground(h + 60, 345), 34, 40, kStone));
      scene.addable = {Sp(S::kPenguin, 1, 1, Ground(h + 70, 345), 50, 56, kPenguinBlack),
                       Sp(S::kSnowman, 1, 1, Ground(h + 70, 345), 60, 66)};
    } else if (kind == "castle") {
      b.path = true;
      sky(3, true);
      place.Add(Sp(S::kCastleTower, 2, 3, Ground(h + 20, h + 40), 130, 150));
      place.Add(Sp(S::kFlag, 1, 2, Ground(h + 40, 330), 60, 70));
      place.Add(Sp(S::kTreeRound, 1, 2, Ground(h + 30, h + 70), 100, 120, kFoliage));
      // Balloons may float down to h + 40, below the horizon, and then sort among the objects
      // standing there by their y.
      place.Add(Sp(S::kBalloon, 1, 2, Free(60, h + 40), 50, 60));
      place.Add(Sp(S::kBush, 1, 2, Ground(h + 60, 340), 46, 54, kFoliage));
      place.Add(Sp(S::kFlower, 2, 3, Ground(h + 80, 345), 36, 42));
      place.Add(Sp(S::kLantern, 0, 1, Ground(h + 80, 345), 50, 56));
      place.Add(Sp(S::kTent, 0, 1, Ground(h + 60, 330), 70, 80));
      place.Add(Sp(S::kBird, 0, 1, Sky(40, h - 40), 30, 36));
      place.Add(Sp(S::kTulip, 1, 2, Ground(h + 80, 345), 34, 40));
      scene.addable = {Sp(S::kBalloon, 1, 1, Free(60, h + 40), 50, 60),
                       Sp(S::kFlower, 1, 1, Ground(h + 80, 345), 38, 42)};
    } else if (kind == "circus") {
      sky(2, true);
      place.Add(Sp(S::kTent, 1, 2, Ground(h + 30, h + 50), 130, 150));
      place.Add(Sp(S::kBalloon, 2, 4, Free(50, h + 60), 46, 56));
      place.Add(Sp(S::kFlag, 1, 2, Ground(h + 40, 330), 60, 70));
      place.Add(Sp(S::kStall, 0, 1, Ground(h + 60, 330), 80, 90));
      place.Add(Sp(S::kBall, 1, 2, Ground(h + 80, 345), 30, 36));
      place.Add(Sp(S::kMonkey, 0, 1, Ground(h + 80, 345), 50, 56, kFur, kSand));
      place.Add(Sp(S::kLantern, 1, 2, Ground(h + 80, 345), 50, 56));
      place.Add(Sp(S::kBalloon, 1, 2, Free(50, h + 40), 34, 40));
      place.Add(Sp(S::kDog, 0, 1, Ground(h + 80, 345), 40, 46, kFur, kDarkFur));
      scene.addable = {Sp(S::kBalloon, 1, 1, Free(50, h + 40), 46, 54),
                       Sp(S::kBall, 1, 1, Ground(h + 80, 345), 30, 34)};
    } else if (kind == "jungle") {
      b.far = Rgb::Hex(0x4f8f5a);
      b.near = Rgb::Hex(0x3f8a44);
      b.groundTop = Rgb::Hex(0x6fae4c);
      b.groundBottom = Rgb::Hex(0x3f7a35);
      // Passing false leaves out the sun and also its random draw.
      sky(2, false);
      place.Add(Sp(S::kPalm, 2, 3, Ground(h + 30, h + 80), 130, 160, kEvergreen));
      place.Add(Sp(S::kTreeRound, 2, 3, Ground(h + 30, h + 70), 120, 140, kFoliage));
      place.Add(Sp(S::kBush, 2, 3, Ground(h + 60, 340), 50, 60, kFoliage));
      place.Add(Sp(S::kParrot, 1, 2, Ground(h + 70, 345), 50, 56));
      place.Add(Sp(S::kMonkey, 1, 2, Ground(h + 70, 345), 50, 56, kFur, kSand));
      place.Add(Sp(S::kFlower, 2, 3, Ground(h + 90, 345), 38, 44));
      place.Add(Sp(S::kButterfly, 1, 2, Free(h, 300), 26, 30));
      place.Add(Sp(S::kMushroom, 0, 1, Ground(h + 90, 345), 34, 40));
      place.Add(Sp(S::kTulip, 1, 2, Ground(h + 90, 345), 34, 40));
      scene.addable = {Sp(S::kParrot, 1, 1, Ground(h + 70, 345), 50, 56),
                       Sp(S::kButterfly, 1, 1, Free(h, 300), 28, 32)};
    } else {  // volcano
      // The last branch takes any kind not named earlier, so a misspelt or empty kind gives a
      // volcano as well. Its sky colours are fixed, which leaves the package to show only in the
      // object pools.
      b.volcano = true;
      b.far = Rgb::Hex(0x7a5a6a);
      b.near = Rgb::Hex(0x6a8a4a);
      b.groundTop = Rgb::Hex(0x8aa05a);
      b.groundBottom = Rgb::Hex(0x5a7a3a);
      b.skyTop = Rgb::Hex(0xe88a6a);
      b.skyBottom = Rgb::Hex(0xfbe0b0);
      place.Add(Sp(S::kBird, 1, 2, Sky(40, h - 60), 32, 40));
      place.Add(Sp(S::kPalm, 1, 2, Ground(h + 40, h + 90), 120, 140, kEvergreen));
      place.Add(Sp(S::kRock, 2, 3, Ground(h + 50, 345), 40, 50, kStone));
      place.Add(Sp(S::kCrystal, 2, 3, Ground(h + 60, 345), 46, 56));
      place.Add(Sp(S::kParrot, 0, 1, Ground(h + 70, 345), 50, 56));
      place.Add(Sp(S::kBush, 1, 2, Ground(h + 60, 340), 46, 54, kFoliage));
      place.Add(Sp(S::kMonkey, 0, 1, Ground(h + 70, 345), 50, 56, kFur, kSand));
      place.Add(Sp(S::kCactus, 0, 1, Ground(h + 70, 345), 44, 52, kFoliage, kBright));
      place.Add(Sp(S::kFlower, 1, 2, Ground(h + 80, 345), 34, 40));
      scene.addable = {Sp(S::kCrystal, 1, 1, Ground(h + 60, 345), 46, 54),
                       Sp(S::kRock, 1, 1, Ground(h + 60, 345), 40, 46, kStone)};
    }
  }
  // A foreground band that runs off the bottom edge gives the scene depth; cut by the edge, these
  // objects never become differences.
  const PlaceZone front = Ground(352, 372);
  // Runs after the main objects, so when space is short it is the foreground that gives way.
  // Standing at 352 or lower down, these objects sort after all others, whose zones end at 345,
  // and get the full perspective factor of 1.15.
  switch (scene.backdrop.kind) {
    case BackdropKind::kLandscape:
      if (kind == "desert") {
        place.Add(Sp(S::kRock, 1, 2, front, 50, 60, kSand));
      } else if (kind == "snowfield") {
        place.Add(Sp(S::kTreePine, 1, 1, front, 110, 130, kEvergreen));
      } else {
        // Landscape kinds other than the two above share this band. The bushes, at 66, stay at 1
        // to 2, while the flowers, at 52, may reach 5 with the bonus.
        place.Add(Sp(S::kBush, 1, 2, front, 56, 66, kFoliage, kBright));
        place.Add(Sp(S::kFlower, 2, 3, front, 44, 52));
      }
      break;
    case BackdropKind::kShore:
      place.Add(Sp(S::kRock, 1, 2, front, 44, 54, kStone));
      place.Add(Sp(S::kShell, 0, 1, front, 36, 40));
      break;
    case BackdropKind::kUnderwater:
      place.Add(Sp(S::kSeaweed, 2, 3, front, 90, 110, kFoliage, kFoliage));
      break;
    case BackdropKind::kStreet:
      place.Add(Sp(S::kPottedPlant, 1, 2, front, 60, 70, kBright, kFoliage));
      break;
    case BackdropKind::kSpace:
      // Tells the moon, with its horizon at 200 to 230, from open space at 400, where a rock would
      // have no ground to lie on.
      if (scene.backdrop.horizon < 350) place.Add(Sp(S::kRock, 1, 2, front, 44, 54, kStone));
      break;
    case BackdropKind::kRoom:
    case BackdropKind::kDeck:
      break;
  }
  // Must come after the last placement, because the placer matches boxes to items by index. Being
  // stable, it keeps items of equal order, such as a cup and a vase on one table, in the order
  // they were added, so the result doesn't depend on the sort's inner workings.
  std::stable_sort(scene.items.begin(), scene.items.end(),
                   [](const SceneItem& a, const SceneItem& b) { return a.order < b.order; });
  return scene;
}

}  // namespace glimmer::content
