/*
 * Judges from the scene record alone, without looking at pixels, whether a level's objects rest
 * plausibly. Allows looks a shape up in a fixed table of permitted rests. Check runs that lookup
 * for each item, then compares its base point in the original and the changed picture with the
 * record's water, ground line and holder surfaces. The result is a list of messages, empty when no
 * rule is broken.
 */
#include "plausibility_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace glimmer::content {
namespace {

using Rests = std::vector<std::string_view>;

// Built on the first call and only read after that. Keys and rests are views of string literals,
// so they stay valid for the whole run. List a shape once: the map holds a single entry per key.
const std::map<std::string_view, Rests, std::less<>>& Table() {
  // Land things stand on the ground, or on the floor indoors (which the record calls ground too).
  static const Rests land = {"ground"};
  static const std::map<std::string_view, Rests, std::less<>> table = {
      {"round tree", land}, {"pine", land}, {"fruit tree", land}, {"bush", land},
      {"flower", land}, {"tulip", land}, {"mushroom", land}, {"rock", {"ground", "swim"}},
      {"cloud", {"sky"}}, {"sun", {"sky"}}, {"bird", {"sky", "ground", "on"}},
      {"butterfly", {"air", "sky"}}, {"fence", land}, {"hay bale", land}, {"pumpkin", land},
      {"house", land}, {"barn", land}, {"cow", land}, {"sheep", land}, {"pig", land},
      {"chicken", land}, {"duck", {"ground", "water"}}, {"rabbit", land}, {"windmill", land},
      {"signpost", land}, {"well", land}, {"apple", land},
      {"sofa", land}, {"armchair", land}, {"table", land}, {"chair", land}, {"floor lamp", land},
      {"frame", {"wall"}}, {"wall clock", {"wall"}}, {"bookshelf", land}, {"potted plant", {"ground", "on"}},
      {"bed", land}, {"teddy", {"ground", "on"}}, {"teapot", {"on"}}, {"vase", {"on"}},
      {"cupboard", land}, {"ball", {"ground", "on"}}, {"blackboard", {"wall"}}, {"desk", land},
      {"globe", {"ground", "on"}}, {"stall", land}, {"street lamp", land}, {"car", land},
      {"shop", land}, {"cat", {"ground", "on"}}, {"dog", land}, {"cup", {"on"}}, {"cake", {"on"}},
      {"window", {"wall"}}, {"books", {"ground", "on"}}, {"pendant lamp", {"ceiling"}},
      {"fish", {"swim", "ground"}}, {"starfish", {"ground"}}, {"shell", {"ground"}},
      {"crab", {"ground"}}, {"seaweed", {"ground"}}, {"coral", {"ground"}},
      {"sailboat", {"water"}}, {"lighthouse", land}, {"beach umbrella", land}, {"bucket", land},
      {"palm", land}, {"jellyfish", {"swim"}}, {"chest", land}, {"anchor", land}, {"barrel", land},
      {"lifebuoy", land}, {"crate", land}, {"buoy", {"water"}}, {"gull", {"sky"}},
      {"bubbles", {"swim"}}, {"planet", {"sky"}}, {"star", {"sky"}}, {"rocket", {"sky", "ground"}},
      {"ufo", {"sky"}}, {"alien", land}, {"cactus", land}, {"pyramid", land}, {"snowman", land},
      {"igloo", land}, {"penguin", land}, {"castle tower", land}, {"flag", land}, {"tent", land},
      {"balloon", {"air", "sky"}}, {"parrot", {"ground", "on", "sky"}}, {"crater", land},
      {"monkey", {"ground", "on"}}, {"crystal", land}, {"camel", land}, {"lantern", {"ground", "on"}},
  };
  return table;
}

std::string Prefix(int level) { return "level " + std::to_string(level) + ": "; }

// How far off a surface an object's base may sit and still stand on it, in picture pixels.
constexpr double kStandTolerance = 3.0;

}  // namespace

bool PlausibilityRules::Allows(std::string_view shape, std::string_view rest) {
  const auto found = Table().find(shape);
  // An unlisted shape passes, so a new or misspelt name raises no problem here.
  if (found == Table().end()) return true;
  return std::find(found->second.begin(), found->second.end(), rest) != found->second.end();
}

std::vector<std::string> PlausibilityRules::Check(int level, const SceneRecord& record) {
  std::vector<std::string> problems;
  for (const SceneRecord::Item& item : record.items) {
    const std::string what = Prefix(level) + item.shape + " " + std::to_string(item.id) + " ";
    if (!Allows(item.shape, item.rest)) problems.push_back(what + "cannot rest on " + item.rest);
    for (int picture = 0; picture < 2; ++picture) {
      const auto& base = picture == 0 ? item.before : item.after;
      if (!base) continue;
      const char* where = picture == 0 ? " in the original picture" : " in the changed picture";
      // Ground, water and on are the rests tested by position; for the others the table lookup is
      // the only test.
      if (item.rest == "ground") {
        if (record.InWater(*base)) problems.push_back(what + "stands in water" + where);
        // Rows count downwards, so a smaller y is higher up. With groundY 170, a base at 167 still
        // passes and one at 166.9 is reported.
        if (base->y < record.groundY - kStandTolerance) {
          problems.push_back(what + "stands above the ground" + where);
        }
      } else if (item.rest == "water" && !record.InWater(*base)) {
        problems.push_back(what + "floats out of the water" + where);
      } else if (item.rest == "on") {
        const auto top = record.tops.find(item.holder);
        // A holder with no top, or none in this picture, gives an empty span. That is how a holder
        // taken away in the changed picture is noticed while its object remains.
        const auto& span = top == record.tops.end()
                               ? std::optional<SceneRecord::Span>()
                               : (picture == 0 ? top->second.before : top->second.after);
        // The tolerance applies to height only: with a span from 100 to 160 at y 200, a base at
        // (160, 203) holds, while (161, 200) is off the side.
        if (!span) {
          problems.push_back(what + "has nothing under it" + where);
        } else if (base->x < span->x0 || base->x > span->x1 ||
                   std::abs(base->y - span->y) > kStandTolerance) {
          problems.push_back(what + "floats beside what held it" + where);
        }
      }
    }
  }
  return problems;
}

}  // namespace glimmer::content
