#pragma once

#include "rgb.h"

namespace glimmer::content {

enum class ItemShape {
  // Countryside.
  kTreeRound, kTreePine, kTreeFruit, kBush, kFlower, kTulip, kMushroom, kRock, kCloud, kSun,
  kBird, kButterfly, kFence, kHayBale, kPumpkin, kHouse, kBarn, kCow, kSheep, kPig, kChicken,
  kDuck, kRabbit, kWindmill, kSignpost, kWell, kApple,
  // Home and town.
  kSofa, kArmchair, kTable, kChair, kFloorLamp, kFrame, kWallClock, kBookshelf, kPottedPlant,
  kBed, kTeddy, kTeapot, kVase, kCupboard, kBall, kBlackboard, kDesk, kGlobe, kStall,
  kStreetLamp, kCar, kShopHouse, kCat, kDog, kCup, kCake, kWindowPane, kBookStack, kPendantLamp,
  // Sea.
  kFish, kStarfish, kShell, kCrab, kSeaweed, kCoral, kSailboat, kLighthouse, kBeachUmbrella,
  kBucket, kPalm, kJellyfish, kChest, kAnchor, kBarrel, kLifebuoy, kCrate, kBuoy, kGull,
  kBubbles,
  // Far away and make-believe.
  kPlanet, kStar, kRocket, kUfo, kAlien, kCactus, kPyramid, kSnowman, kIgloo, kPenguin,
  kCastleTower, kFlag, kTent, kBalloon, kParrot, kCrater, kMonkey, kCrystal, kCamel, kLantern,
  kCount
};

struct ShapeTraits {
  const char* name;
  // Mirroring it shows: the shape is not left-right symmetric.
  bool asymmetric;
  // Its main colour covers enough of it that recolouring shows.
  bool recolourable;
};

const ShapeTraits& TraitsOf(ItemShape shape);
// What setting SceneItem::detail changes on `shape` ("missing part", ...), nullptr if nothing.
const char* DetailChangeOf(ItemShape shape);

// One object of a scene. Shapes are drawn in a frame about 100 units tall, base at (0, 0),
// growing upwards; `size` is how many picture pixels those 100 units cover.
struct SceneItem {
  ItemShape shape = ItemShape::kRock;
  double x = 0.0;
  double y = 0.0;
  double size = 40.0;
  Rgb colour;
  Rgb accent;
  bool mirrored = false;
  bool visible = true;
  // A small change of the shape's own (a missing part, another expression, pattern or count);
  // DetailChangeOf names it, and shapes without one ignore the flag.
  bool detail = false;
  int variant = 0;
  // Paint order, lower first: sky, wall, then ground objects from far to near.
  double order = 0.0;
  // False for scenery the differences must not touch (a big building behind everything).
  bool changeable = true;
  // Index of the colour pool the main colour came from (recolouring picks another from it).
  int pool = 0;
  // The same for the accent colour, which a part recolour changes.
  int accentPool = 0;
  // Stable name within the level (paint order sorts the items); added differences get ids from
  // kAddedIdBase.
  int id = -1;
  // What it rests on, as the plausibility rules name it ("ground", "on", "wall", ...), and for
  // "on" the id of the item under it.
  const char* rest = "ground";
  int holder = -1;
  // Units above its base where things set on it stand; 0 when nothing can stand on it.
  double topUnits = 0.0;

  static constexpr int kAddedIdBase = 1000;
};

}  // namespace glimmer::content
