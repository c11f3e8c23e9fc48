#include "difference_planner.h"

#include <algorithm>
#include <string>

#include "difference_measure.h"
#include "item_bounds.h"
#include "level_layout.h"
#include "pixel_view.h"
#include "scene_recorder.h"
#include "scene_renderer.h"

namespace glimmer::content {
namespace {

enum class Change { kAdd, kRemove, kRecolour, kResize, kMove, kMirror };

struct Proposal {
  Change change;
  int index = -1;  // item changed, -1 for an added item
  SceneItem item;  // the item after the change
};

// Rectangles keep this many pixels apart, so neighbouring differences read as separate.
constexpr int kGap = 4;
constexpr int kMaxSide = 170;
constexpr int kMinSide = 14;

bool Inside(const ItemBounds& box) {
  return box.x0 >= 1 && box.y0 >= 1 && box.x1 <= kPictureWidth - 1 &&
         box.y1 <= kPictureHeight - 1;
}

std::string Note(Change change, const SceneItem& item) {
  static const char* verbs[] = {"added", "removed", "recoloured", "resized", "moved", "mirrored"};
  return std::string(verbs[static_cast<int>(change)]) + " " + TraitsOf(item.shape).name;
}

// Recolouring picks a colour far from the current one from the item's own pool, so a sun stays
// sunny and a camel sandy; an item whose pool has no such colour is not recoloured.
bool PickColour(const Scene& scene, const SceneItem& item, LevelRng& rng, Rgb* colour) {
  std::vector<Rgb> choices;
  for (const Rgb& candidate : scene.pools[static_cast<std::size_t>(item.pool)]) {
    if (candidate.Distance(item.colour) > 0.16) choices.push_back(candidate);
  }
  if (choices.empty()) return false;
  *colour = rng.Pick(choices);
  return true;
}

bool Propose(const Scene& scene, int index, Change change, LevelRng& rng, Proposal* proposal) {
  const SceneItem& item = scene.items[static_cast<std::size_t>(index)];
  proposal->change = change;
  proposal->index = index;
  proposal->item = item;
  SceneItem& after = proposal->item;
  switch (change) {
    case Change::kRemove:
      after.visible = false;
      return true;
    case Change::kRecolour:
      return TraitsOf(item.shape).recolourable && PickColour(scene, item, rng, &after.colour);
    case Change::kResize:
      after.size *= rng.Chance(0.5) ? rng.Real(1.35, 1.5) : rng.Real(0.6, 0.7);
      return true;
    case Change::kMove: {
      const ItemBounds box = ItemBounds::Of(item);
      const double shift = std::max(10.0, box.Width() * rng.Real(0.45, 0.7));
      after.x += rng.Chance(0.5) ? shift : -shift;
      return true;
    }
    case Change::kMirror:
      after.mirrored = !after.mirrored;
      return TraitsOf(item.shape).asymmetric;
    case Change::kAdd:
      return false;
  }
  return false;
}

bool ProposeAdd(const Scene& scene, LevelRng& rng, Proposal* proposal) {
  if (scene.addable.empty()) return false;
  const Spawn& spawn = rng.Pick(scene.addable);
  SceneItem item;
  item.shape = spawn.shape;
  item.y = rng.Real(spawn.zone.yMin, spawn.zone.yMax);
  item.x = rng.Real(spawn.zone.xMin, spawn.zone.xMax);
  double size = rng.Real(spawn.minSize, spawn.maxSize) * scene.sizeScale;
  if (spawn.zone.perspective) {
    const double t = std::clamp((item.y - scene.horizon) / (350.0 - scene.horizon), 0.0, 1.0);
    size *= 0.6 + 0.55 * t;
  }
  item.size = size;
  item.pool = spawn.pool;
  item.colour = rng.Pick(scene.pools[static_cast<std::size_t>(spawn.pool)]);
  item.accent = rng.Pick(scene.pools[static_cast<std::size_t>(spawn.accentPool)]);
  item.mirrored = TraitsOf(spawn.shape).asymmetric && rng.Chance(0.5);
  item.order = spawn.zone.layer == Layer::kSky ? item.y - 10000
               : spawn.zone.layer == Layer::kWall ? item.y - 5000
                                                  : item.y;
  item.rest = SceneRecorder::RestFor(scene, item, spawn.zone.layer, spawn.zone.perspective);
  if (item.rest == nullptr) return false;
  proposal->change = Change::kAdd;
  proposal->index = -1;
  proposal->item = item;
  return true;
}

void Apply(Scene* scene, const Proposal& proposal) {
  if (proposal.index >= 0) {
    scene->items[static_cast<std::size_t>(proposal.index)] = proposal.item;
    return;
  }
  // Appended, so indices stay those of the original scene; the renderer paints by order.
  SceneItem added = proposal.item;
  added.id = SceneItem::kAddedIdBase + static_cast<int>(scene->items.size());
  scene->items.push_back(added);
}

}  // namespace

bool DifferencePlanner::Plan(int level, const Scene& original, cairo_surface_t* originalPicture,
                             LevelRng& rng, Scene* changed, std::vector<DifferenceLine>* lines) {
  *changed = original;
  lines->clear();
  std::vector<ItemBounds> taken;
  std::vector<int> candidates;
  for (int i = 0; i < static_cast<int>(original.items.size()); ++i) {
    const SceneItem& item = original.items[static_cast<std::size_t>(i)];
    if (!item.changeable) continue;
    const ItemBounds box = ItemBounds::Of(item);
    if (!Inside(box) || box.Width() < kMinSide || box.Height() < kMinSide) continue;
    if (box.Width() > kMaxSide - 10 || box.Height() > kMaxSide - 10) continue;
    candidates.push_back(i);
  }
  rng.Shuffle(candidates);
  const PixelView originalView = PixelView::OfSurface(originalPicture);
  int useCount[6] = {0, 0, 0, 0, 0, 0};
  std::size_t next = 0;
  int addTries = 0;
  std::vector<int> usedItems;

  while (lines->size() < static_cast<std::size_t>(kDifferencesPerLevel)) {
    Proposal proposal;
    const bool tryAdd = addTries < 8 && useCount[0] < 2 && (next >= candidates.size() || rng.Chance(0.22));
    if (tryAdd) {
      ++addTries;
      if (!ProposeAdd(original, rng, &proposal)) continue;
    } else {
      if (next >= candidates.size()) return false;
      const int index = candidates[next++];
      std::vector<Change> changes = {Change::kRemove, Change::kRecolour, Change::kResize,
                                     Change::kMove, Change::kMirror};
      rng.Shuffle(changes);
      // Prefer the kinds used least so far, for a varied puzzle.
      std::stable_sort(changes.begin(), changes.end(), [&](Change a, Change b) {
        return useCount[static_cast<int>(a)] < useCount[static_cast<int>(b)];
      });
      bool proposed = false;
      for (Change change : changes) {
        if (Propose(original, index, change, rng, &proposal)) {
          proposed = true;
          break;
        }
      }
      if (!proposed) continue;
    }
    ItemBounds box;
    if (proposal.index >= 0) {
      box = ItemBounds::Of(original.items[static_cast<std::size_t>(proposal.index)]);
    }
    if (proposal.item.visible) box = box.Union(ItemBounds::Of(proposal.item));
    box = box.Grown(1);
    if (!Inside(box) || box.Width() > kMaxSide || box.Height() > kMaxSide) continue;
    bool clashes = false;
    for (const ItemBounds& other : taken) {
      if (box.Grown(kGap).OverlapArea(other) > 0) clashes = true;
    }
    // An item already changed stays as it is; a second change would merge two differences.
    if (std::find(usedItems.begin(), usedItems.end(), proposal.index) != usedItems.end()) {
      clashes = true;
    }
    if (clashes) continue;

    Scene trial = *changed;
    Apply(&trial, proposal);
    if (!SceneRecorder::Plausible(original, trial)) continue;
    cairo_surface_t* block =
        SceneRenderer::RenderBlock(trial, box.x0, box.y0, box.Width(), box.Height());
    const DifferenceMeasure measure =
        DifferenceMeasure::Of(originalView.Block(box.x0, box.y0, box.Width(), box.Height()),
                              PixelView::OfSurface(block), 0, 0, box.Width(), box.Height());
    cairo_surface_destroy(block);
    // A margin over the checker's thresholds, so every accepted difference passes with room.
    const bool clear = measure.strongPixels >= DifferenceMeasure::kMinStrongPixels * 5 / 4 &&
                       measure.strongFraction >= DifferenceMeasure::kMinStrongFraction * 1.25 &&
                       measure.meanDistance >= DifferenceMeasure::kMinMeanDistance * 1.25;
    if (!clear) continue;

    *changed = std::move(trial);
    taken.push_back(box);
    if (proposal.index >= 0) usedItems.push_back(proposal.index);
    ++useCount[static_cast<int>(proposal.change)];
    DifferenceLine line;
    line.level = level;
    line.note = Note(proposal.change, proposal.item);
    line.x = box.x0;
    line.y = box.y0 + kOriginalTop;
    line.w = box.Width();
    line.h = box.Height();
    lines->push_back(line);
  }
  return true;
}

}  // namespace glimmer::content
