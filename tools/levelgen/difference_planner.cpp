#include "difference_planner.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "difference_difficulty.h"
#include "difference_measure.h"
#include "item_bounds.h"
#include "level_layout.h"
#include "pixel_view.h"
#include "scene_recorder.h"
#include "scene_renderer.h"

namespace glimmer::content {
namespace {

// Whole-object changes come first; the subtle ones after them grow more common as a package's
// levels go on.
enum class Change {
  kAdd, kRemove, kRecolour, kResize, kMove,
  kMirror, kPartRecolour, kDetail, kNudge, kCount
};
constexpr int kChangeKinds = 10;
const std::vector<Change> kWholeChanges = {Change::kRemove, Change::kRecolour, Change::kResize,
                                           Change::kMove};
const std::vector<Change> kSubtleChanges = {Change::kMirror, Change::kPartRecolour,
                                            Change::kDetail, Change::kNudge, Change::kCount};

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
  static const char* verbs[] = {"added", "removed", "recoloured", "resized", "moved", "mirrored",
                                "part recoloured", "", "nudged", "one more"};
  const char* verb = change == Change::kDetail ? DetailChangeOf(item.shape)
                                               : verbs[static_cast<int>(change)];
  return std::string(verb) + " " + TraitsOf(item.shape).name;
}

// Recolouring picks a colour far from the current one from the item's own pool (of its main or
// its accent colour), so a sun stays sunny and a camel sandy; without such a colour, nothing.
bool PickColour(const Scene& scene, int pool, const Rgb& current, double minDistance,
                LevelRng& rng, Rgb* colour) {
  std::vector<Rgb> choices;
  for (const Rgb& candidate : scene.pools[static_cast<std::size_t>(pool)]) {
    if (candidate.Distance(current) > minDistance) choices.push_back(candidate);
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
      return TraitsOf(item.shape).recolourable && PickColour(scene, item.pool, item.colour, 0.16, rng, &after.colour);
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
    case Change::kPartRecolour:
      return PickColour(scene, item.accentPool, item.accent, 0.2, rng, &after.accent);
    case Change::kDetail:
      after.detail = !after.detail;
      return DetailChangeOf(item.shape) != nullptr;
    case Change::kNudge: {
      const ItemBounds box = ItemBounds::Of(item);
      const double shift = std::max(6.0, box.Width() * rng.Real(0.2, 0.32));
      after.x += rng.Chance(0.5) ? shift : -shift;
      return true;
    }
    case Change::kCount: {
      // One more of a small thing, set down beside it: the item stays, its twin is added.
      const ItemBounds box = ItemBounds::Of(item);
      if (box.Width() > 60 || box.Height() > 70) return false;
      proposal->index = -1;
      after.x += (rng.Chance(0.5) ? 1 : -1) * box.Width() * rng.Real(0.95, 1.2);
      after.order += 0.001;
      return true;
    }
    case Change::kAdd:
      return false;
  }
  return false;
}

bool ProposeAdd(const Scene& scene, double progress, LevelRng& rng, Proposal* proposal) {
  if (scene.addable.empty()) return false;
  const Spawn& spawn = rng.Pick(scene.addable);
  SceneItem item;
  item.shape = spawn.shape;
  item.y = rng.Real(spawn.zone.yMin, spawn.zone.yMax);
  item.x = rng.Real(spawn.zone.xMin, spawn.zone.xMax);
  // Late in a package an added object is a smaller one.
  double size = rng.Real(spawn.minSize, spawn.maxSize) * scene.sizeScale * (1.0 - 0.3 * progress);
  if (spawn.zone.perspective) {
    const double t = std::clamp((item.y - scene.horizon) / (350.0 - scene.horizon), 0.0, 1.0);
    size *= 0.6 + 0.55 * t;
  }
  item.size = size;
  item.pool = spawn.pool;
  item.colour = rng.Pick(scene.pools[static_cast<std::size_t>(spawn.pool)]);
  item.accent = rng.Pick(scene.pools[static_cast<std::size_t>(spawn.accentPool)]);
  item.accentPool = spawn.accentPool;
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
  // How far into its package the level is: 0 for the first level, 1 for the last.
  const double progress = std::clamp((level - 1) / 199.0, 0.0, 1.0);
  // Early levels change the big things of the scene, later ones the small: candidates go largest
  // first at the start of a package and smallest first at its end.
  std::vector<std::pair<double, int>> keyed;
  for (int index : candidates) {
    const ItemBounds box = ItemBounds::Of(original.items[static_cast<std::size_t>(index)]);
    const double key = (2 * progress - 1) * std::log(std::max(1, box.Area())) + rng.Real(0, 2.0);
    keyed.emplace_back(key, index);
  }
  std::sort(keyed.begin(), keyed.end());
  candidates.clear();
  for (const auto& [key, index] : keyed) candidates.push_back(index);
  const double subtleChance = std::clamp(1.15 * progress - 0.05, 0.0, 0.95);
  // Early differences keep a wide margin over the checker's thresholds, late ones a narrow one.
  const double margin = 2.2 - 1.0 * progress;
  const PixelView originalView = PixelView::OfSurface(originalPicture);
  int useCount[kChangeKinds] = {};
  std::size_t next = 0;
  int addTries = 0;
  std::vector<int> usedItems;

  // A proposal that fits beside the differences so far, keeps the scene plausible and shows with
  // the level's margin, ready to be taken.
  struct Fit {
    Proposal proposal;
    Scene trial;
    ItemBounds box;        // what the change may touch, kept apart from the other differences
    ItemBounds rectangle;  // what it really changed: the level's rectangle
    double difficulty = 0.0;
  };
  auto evaluate = [&](const Proposal& proposal) -> std::optional<Fit> {
    ItemBounds box;
    if (proposal.index >= 0) {
      box = ItemBounds::Of(original.items[static_cast<std::size_t>(proposal.index)]);
    }
    if (proposal.item.visible) box = box.Union(ItemBounds::Of(proposal.item));
    box = box.Grown(1);
    if (!Inside(box) || box.Width() > kMaxSide || box.Height() > kMaxSide) return std::nullopt;
    for (const ItemBounds& other : taken) {
      if (box.Grown(kGap).OverlapArea(other) > 0) return std::nullopt;
    }
    // An item already changed stays as it is; a second change would merge two differences.
    if (std::find(usedItems.begin(), usedItems.end(), proposal.index) != usedItems.end()) {
      return std::nullopt;
    }
    Fit fit{proposal, *changed, box, {}, 0.0};
    Apply(&fit.trial, proposal);
    if (!SceneRecorder::Plausible(original, fit.trial)) return std::nullopt;
    cairo_surface_t* block =
        SceneRenderer::RenderBlock(fit.trial, box.x0, box.y0, box.Width(), box.Height());
    const PixelView before = originalView.Block(box.x0, box.y0, box.Width(), box.Height());
    const PixelView after = PixelView::OfSurface(block);
    // The rectangle is what really changed (a chimney, not the whole house), so a small change
    // gets a small rectangle and its share of changed pixels is fair.
    ItemBounds tight{box.Width(), box.Height(), 0, 0};
    for (int y = 0; y < box.Height(); ++y) {
      for (int x = 0; x < box.Width(); ++x) {
        if ((before.At(x, y) & 0xffffff) == (after.At(x, y) & 0xffffff)) continue;
        tight = {std::min(tight.x0, x), std::min(tight.y0, y), std::max(tight.x1, x + 1),
                 std::max(tight.y1, y + 1)};
      }
    }
    bool clear = !tight.Empty();
    if (clear) {
      tight = tight.Grown(1);
      tight = {std::max(0, tight.x0), std::max(0, tight.y0), std::min(box.Width(), tight.x1),
               std::min(box.Height(), tight.y1)};
      const DifferenceMeasure measure = DifferenceMeasure::Of(before, after, tight.x0, tight.y0,
                                                              tight.Width(), tight.Height());
      clear = measure.strongPixels >= DifferenceMeasure::kMinStrongPixels * margin &&
              measure.strongFraction >= DifferenceMeasure::kMinStrongFraction * margin &&
              measure.meanDistance >= DifferenceMeasure::kMinMeanDistance * margin;
      fit.difficulty =
          DifferenceDifficulty::Of(before, after, tight.x0, tight.y0, tight.Width(), tight.Height())
              .score;
    }
    cairo_surface_destroy(block);
    if (!clear) return std::nullopt;
    fit.rectangle = {box.x0 + tight.x0, box.y0 + tight.y0, box.x0 + tight.x1, box.y0 + tight.y1};
    return fit;
  };
  auto take = [&](Fit& fit) {
    *changed = std::move(fit.trial);
    taken.push_back(fit.box);
    if (fit.proposal.index >= 0) usedItems.push_back(fit.proposal.index);
    ++useCount[static_cast<int>(fit.proposal.change)];
    DifferenceLine line;
    line.level = level;
    line.note = Note(fit.proposal.change, fit.proposal.item);
    line.x = fit.rectangle.x0;
    line.y = fit.rectangle.y0 + kOriginalTop;
    line.w = fit.rectangle.Width();
    line.h = fit.rectangle.Height();
    lines->push_back(line);
  };
  // Early in a package the easiest change an item offers is taken, later the hardest that still
  // shows; late levels also pass over items whose changes are all too easy while others remain.
  const bool wantHard = progress > 0.3;
  const double targetDifficulty = 1.0 + 3.0 * progress * progress;
  constexpr int kProposalsPerItem = 5;

  while (lines->size() < static_cast<std::size_t>(kDifferencesPerLevel)) {
    const bool subtle = rng.Chance(subtleChance);
    const bool outOfItems = next >= candidates.size();
    const bool tryAdd = (outOfItems || (!subtle && rng.Chance(0.22))) && addTries < 8 &&
                        useCount[0] < 2;
    if (tryAdd) {
      ++addTries;
      Proposal proposal;
      if (ProposeAdd(original, progress, rng, &proposal)) {
        if (auto fit = evaluate(proposal)) take(*fit);
      }
      continue;
    }
    if (outOfItems) return false;
    const int index = candidates[next++];
    std::vector<Change> changes = subtle ? kSubtleChanges : kWholeChanges;
    rng.Shuffle(changes);
    // Prefer the kinds used least so far, for a varied puzzle; the other group is the fallback.
    std::stable_sort(changes.begin(), changes.end(), [&](Change a, Change b) {
      return useCount[static_cast<int>(a)] < useCount[static_cast<int>(b)];
    });
    for (Change other : subtle ? kWholeChanges : kSubtleChanges) changes.push_back(other);
    std::optional<Fit> best;
    int tried = 0;
    for (Change change : changes) {
      if (tried == kProposalsPerItem) break;
      Proposal proposal;
      if (!Propose(original, index, change, rng, &proposal)) continue;
      ++tried;
      auto fit = evaluate(proposal);
      if (!fit) continue;
      if (!best || (wantHard ? fit->difficulty > best->difficulty
                             : fit->difficulty < best->difficulty)) {
        best = std::move(fit);
      }
      if (!wantHard) break;
    }
    const bool scarce = next + 3 >= candidates.size();
    if (best && (!wantHard || scarce || best->difficulty >= targetDifficulty)) take(*best);
  }
  return true;
}

}  // namespace glimmer::content
