/*
 * Draws a scene object through Cairo and answers fixed questions about its shape. Painting moves
 * the context into the object's own frame, then offers the shape to the theme painters in turn
 * until one accepts it. The two lookups keep no state: one reads a table by enumerator position,
 * the other switches on the shape, so a new ItemShape has to be considered in both as well as in a
 * theme painter.
 */
#include "item_painter.h"

#include <array>

namespace glimmer::content {
namespace {

// Rows are found by position, so they must stand in the order of the ItemShape enumerators. The
// array takes its length from kCount: a row too many does not compile, but a row too few or two
// swapped rows do, and shapes then get the wrong traits.
constexpr std::array<ShapeTraits, static_cast<std::size_t>(ItemShape::kCount)> kTraits = {{
    {"round tree", false, true}, {"pine", false, true}, {"fruit tree", false, true},
    {"bush", false, true}, {"flower", false, true}, {"tulip", false, true},
    {"mushroom", false, true}, {"rock", false, false}, {"cloud", true, false},
    {"sun", false, true}, {"bird", true, true}, {"butterfly", false, true},
    {"fence", false, true}, {"hay bale", true, false}, {"pumpkin", false, true},
    {"house", true, true}, {"barn", true, true}, {"cow", true, true}, {"sheep", true, true},
    {"pig", true, true}, {"chicken", true, true}, {"duck", true, true}, {"rabbit", true, true},
    {"windmill", true, true}, {"signpost", true, true}, {"well", false, true},
    {"apple", false, true},
    {"sofa", false, true}, {"armchair", false, true}, {"table", false, true},
    {"chair", true, true}, {"floor lamp", true, true}, {"frame", false, true},
    {"wall clock", false, true}, {"bookshelf", false, true}, {"potted plant", false, true},
    {"bed", true, true}, {"teddy", false, true}, {"teapot", true, true}, {"vase", false, true},
    {"cupboard", false, true}, {"ball", false, true}, {"blackboard", false, true},
    {"desk", true, true}, {"globe", true, true}, {"stall", false, true},
    {"street lamp", true, true}, {"car", true, true}, {"shop", true, true}, {"cat", true, true},
    {"dog", true, true}, {"cup", true, true}, {"cake", false, true}, {"window", false, true},
    {"books", true, true}, {"pendant lamp", false, true},
    {"fish", true, true}, {"starfish", false, true}, {"shell", false, true},
    {"crab", false, true}, {"seaweed", true, true}, {"coral", true, true},
    {"sailboat", true, true}, {"lighthouse", false, true}, {"beach umbrella", false, true},
    {"bucket", true, true}, {"palm", true, true}, {"jellyfish", false, true},
    {"chest", false, true}, {"anchor", false, true}, {"barrel", false, true},
    {"lifebuoy", false, true}, {"crate", false, true}, {"buoy", false, true},
    {"gull", true, false}, {"bubbles", true, false},
    {"planet", true, true}, {"star", false, true}, {"rocket", true, true}, {"ufo", false, true},
    {"alien", true, true}, {"cactus", true, true}, {"pyramid", true, true},
    {"snowman", true, true}, {"igloo", true, false}, {"penguin", true, true},
    {"castle tower", false, true}, {"flag", true, true}, {"tent", false, true},
    {"balloon", false, true}, {"parrot", true, true}, {"crater", false, false},
    {"monkey", true, true}, {"crystal", true, true}, {"camel", true, true},
    {"lantern", false, true},
}};

}  // namespace

const ShapeTraits& TraitsOf(ItemShape shape) { return kTraits[static_cast<std::size_t>(shape)]; }

// The strings are literals, so the caller frees nothing. Null is the answer for shapes not listed
// here and must be tested for before the text is used.
const char* DetailChangeOf(ItemShape shape) {
  switch (shape) {
    case ItemShape::kSun:
    case ItemShape::kAlien:
      return "changed expression";
    case ItemShape::kTreeFruit:
    case ItemShape::kMushroom:
      return "changed count";
    case ItemShape::kHouse:
    case ItemShape::kBush:
    case ItemShape::kBookshelf:
    case ItemShape::kSnowman:
    case ItemShape::kCactus:
    case ItemShape::kRocket:
    case ItemShape::kPenguin:
      return "missing part";
    case ItemShape::kCow:
    case ItemShape::kCup:
    case ItemShape::kShopHouse:
    case ItemShape::kFish:
    case ItemShape::kLighthouse:
    case ItemShape::kBeachUmbrella:
    case ItemShape::kLifebuoy:
    case ItemShape::kTent:
      return "changed pattern";
    case ItemShape::kWallClock:
      return "changed hands";
    default:
      return nullptr;
  }
}

void ItemPainter::Paint(cairo_t* cr, const SceneItem& item) {
  if (!item.visible) return;
  const double scale = item.size / 100.0;
  cairo_save(cr);
  // Moving before scaling keeps the position in the caller's units. With x 200 and size 50, a
  // shape point at 10 lands at 205, or at 195 when mirrored, since the flip turns about the
  // object's own x.
  cairo_translate(cr, item.x, item.y);
  cairo_scale(cr, item.mirrored ? -scale : scale, scale);
  // The brush gets the scale without its mirror sign.
  StorybookBrush brush(cr, scale);
  // The first painter to return true ends the chain; the last one's result is not needed.
  if (!PaintCountryside(brush, item) && !PaintHome(brush, item) && !PaintSea(brush, item)) {
    PaintFaraway(brush, item);
  }
  cairo_restore(cr);
}

}  // namespace glimmer::content
