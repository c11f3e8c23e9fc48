#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/graphics/mesh.h"

namespace glimmer {

class AnimationClip;
class SceneObject;

// A 3D model read from a model file (JSON): a tree of named nodes with their placement, meshes
// with named material slots, hinge bends, and animation clips keyed on the nodes' paths.
//
//   {"nodes": [{"name": "", "position": [0, 0, 0]},                       the model's own object
//              {"name": "cover", "position": [0, 0, 0.06], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//               "active": true, "cull": true, "lit": true,
//               "mesh": {"positions": [x, y, z, ...], "uvs": [u, v, ...], "submeshes": [[0, 1, 2, ...], ...]},
//               "materials": ["BookCover"], "bend": {"angle": 0, "curl": 0, "lift": 0, "length": 0.8}}],
//    "clips": [{"name": "Open", "length": 1, "curves": [{"path": "cover", "property": "BendAngle",
//                                                        "keys": [[0, 0], [1, 180]]}]}]}
//
// Node names are paths below the model ("a/b" is b under a), each parent listed before its
// children. Parsing checks everything an instance relies on (index ranges, counts, known
// properties), so a damaged file is refused whole with a reason, never half built.
class ModelAsset {
 public:
  // nullptr and a reason when the text is not a sound model.
  static std::shared_ptr<const ModelAsset> Parse(std::string_view text, std::string* error);

  // A new object named `name` under `parent` with the whole tree below it. Every material slot
  // gets its own material named as in the file, with no picture, so the owner can dress it.
  SceneObject& Instantiate(SceneObject& parent, const std::string& name) const;

  const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return clips_; }
  int NodeCount() const { return static_cast<int>(nodes_.size()); }

 private:
  struct Bend {
    float angle = 0, curl = 0, lift = 0, length = 0;
  };
  struct Node {
    std::string path;  // "" for the model's own object
    Vector3 position, rotation, scale{1, 1, 1};
    bool active = true;
    bool cull = true;
    bool lit = true;
    std::shared_ptr<const Mesh> mesh;
    std::vector<std::string> materials;
    bool hasBend = false;
    Bend bend;
  };

  std::vector<Node> nodes_;
  std::vector<std::shared_ptr<const AnimationClip>> clips_;
};

}  // namespace glimmer
