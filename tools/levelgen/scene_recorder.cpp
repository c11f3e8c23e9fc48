/*
 * Turns a scene before and after its level's changes into the plain record the plausibility rules
 * read. Surroundings takes the ground line and water from the backdrop, Record adds an entry for
 * each item id, and Plausible runs the rules over the result. RestFor serves the earlier step of
 * placing an item: it picks the support its spot offers and reads water from the same
 * Surroundings, so placing and checking agree on where the water lies.
 */
#include "scene_recorder.h"

#include <map>

#include "plausibility_rules.h"

namespace glimmer::content {
namespace {

std::optional<SceneRecord::Point> BaseOf(const SceneItem* item) {
  if (item == nullptr || !item->visible) return std::nullopt;
  return SceneRecord::Point{item->x, item->y};
}

// The standing surface is 0.8 of the item's size wide and lies above its base, with y growing
// downwards. An item at (100, 200) with size 50 and topUnits 60 gives x from 80 to 120 at y = 170.
std::optional<SceneRecord::Span> TopOf(const SceneItem* item) {
  if (item == nullptr || !item->visible || item->topUnits <= 0) return std::nullopt;
  const double half = 0.4 * item->size;
  return SceneRecord::Span{item->x - half, item->x + half, item->y - item->topUnits * item->size / 100};
}

// The map points into scene.items, so the scene must outlive it unchanged. When ids repeat, the
// last item wins.
std::map<int, const SceneItem*> ById(const Scene& scene) {
  std::map<int, const SceneItem*> items;
  for (const SceneItem& item : scene.items) items[item.id] = &item;
  return items;
}

}  // namespace

SceneRecord SceneRecorder::Surroundings(const Scene& scene) {
  const Backdrop& b = scene.backdrop;
  SceneRecord record;
  record.groundY = b.horizon;
  switch (b.kind) {
    case BackdropKind::kLandscape:
      if (b.lake) record.ponds.push_back({b.lakeX, b.horizon + 60, 150, 26});
      break;
    case BackdropKind::kShore:
      // The beach's edge waves between horizon + 76 and + 100; the sea is surely above it.
      record.seas.emplace_back(b.horizon, b.horizon + 74);
      record.groundY = b.horizon + 76;
      break;
    case BackdropKind::kDeck:
      record.seas.emplace_back(b.horizon, b.horizon + 56);
      record.groundY = b.horizon + 60;
      break;
    case BackdropKind::kRoom:
    case BackdropKind::kStreet:
    case BackdropKind::kUnderwater:
    case BackdropKind::kSpace:
      break;
  }
  return record;
}

SceneRecord SceneRecorder::Record(const Scene& original, const Scene& changed) {
  SceneRecord record = Surroundings(original);
  const auto before = ById(original);
  const auto after = ById(changed);
  // insert keeps entries that already exist, so shape, rest and holder come from the original for
  // an item found in both scenes, and from the changed scene for an added one.
  std::map<int, const SceneItem*> all = before;
  all.insert(after.begin(), after.end());
  for (const auto& [id, item] : all) {
    const SceneItem* was = before.count(id) ? before.at(id) : nullptr;
    const SceneItem* now = after.count(id) ? after.at(id) : nullptr;
    SceneRecord::Item entry;
    entry.id = id;
    entry.shape = TraitsOf(item->shape).name;
    entry.rest = item->rest;
    entry.holder = item->holder;
    entry.before = BaseOf(was);
    entry.after = BaseOf(now);
    record.items.push_back(std::move(entry));
    if (item->topUnits > 0) record.tops[id] = {TopOf(was), TopOf(now)};
  }
  return record;
}

bool SceneRecorder::Plausible(const Scene& original, const Scene& changed) {
  return PlausibilityRules::Check(0, Record(original, changed)).empty();
}

const char* SceneRecorder::RestFor(const Scene& scene, const SceneItem& item, Layer layer,
                                   bool perspective) {
  const BackdropKind kind = scene.backdrop.kind;
  const char* rest = "ground";
  if (layer == Layer::kSky) {
    rest = kind == BackdropKind::kRoom ? "ceiling" : "sky";
  } else if (layer == Layer::kWall) {
    rest = "wall";
  } else if (!perspective) {
    // Things placed freely float in whatever fills the scene: the sea, the air or space.
    switch (kind) {
      case BackdropKind::kUnderwater: rest = "swim"; break;
      case BackdropKind::kShore:
      case BackdropKind::kDeck: rest = "water"; break;
      case BackdropKind::kSpace: rest = "sky"; break;
      default: rest = "air"; break;
    }
  }
  const char* name = TraitsOf(item.shape).name;
  // Comparing through string_view tests the text, not the pointer. Only a ground rest can turn
  // into water here.
  if (std::string_view(rest) == "ground" &&
      Surroundings(scene).InWater(SceneRecord::Point{item.x, item.y})) {
    rest = "water";
  }
  return PlausibilityRules::Allows(name, rest) ? rest : nullptr;
}

}  // namespace glimmer::content
