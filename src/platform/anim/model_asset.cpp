/*
 * Turns a JSON model description into a checked, immutable asset, and builds scene objects from
 * it. Parsing goes through the nodes first and the clips second, because curves may only name
 * nodes already read. Any problem in either part is thrown, caught at the end of parsing and
 * returned as a null asset with a reason. Instantiation then walks the same node list without
 * checking again, relying on the parent-first order and the index ranges that parsing enforced.
 */
#include "platform/anim/model_asset.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

#include "platform/anim/animation_clip.h"
#include "platform/core/scene_object.h"
#include "platform/ui/hinge_bend.h"
#include "platform/ui/material.h"
#include "platform/ui/model_renderer.h"

namespace glimmer {

namespace {

using Json = nlohmann::json;

// Thrown by the readers below and caught inside Parse, so a helper deep in the file structure can
// reject the whole model without passing error codes back. It must not leave Parse.
struct Refusal {
  std::string reason;
};

float Number(const Json& value, const std::string& what) {
  if (!value.is_number()) throw Refusal{what + " is not a number"};
  const double v = value.get<double>();
  if (!std::isfinite(v)) throw Refusal{what + " is not finite"};
  return static_cast<float>(v);
}

// Only an absent key gives the fallback. A key that is present but has the wrong shape refuses the
// model instead of being replaced quietly.
Vector3 Triple(const Json& node, const char* key, Vector3 fallback) {
  if (!node.contains(key)) return fallback;
  const Json& v = node[key];
  if (!v.is_array() || v.size() != 3) throw Refusal{std::string(key) + " is not three numbers"};
  return {Number(v[0], key), Number(v[1], key), Number(v[2], key)};
}

bool Flag(const Json& node, const char* key, bool fallback) {
  if (!node.contains(key)) return fallback;
  if (!node[key].is_boolean()) throw Refusal{std::string(key) + " is not true or false"};
  return node[key].get<bool>();
}

// The property names a clip may use. A property missing from this table is refused by Parse even
// if the enum has it, as with ColorA, so a new animatable property must be added here too. The map
// is built on first use, and the same one is returned each time, which lets Parse compare its
// iterators with end().
const std::map<std::string, AnimatedProperty>& Properties() {
  static const std::map<std::string, AnimatedProperty> properties = {
      {"LocalPositionX", AnimatedProperty::LocalPositionX}, {"LocalPositionY", AnimatedProperty::LocalPositionY},
      {"LocalPositionZ", AnimatedProperty::LocalPositionZ}, {"LocalScaleX", AnimatedProperty::LocalScaleX},
      {"LocalScaleY", AnimatedProperty::LocalScaleY},       {"LocalScaleZ", AnimatedProperty::LocalScaleZ},
      {"RotationX", AnimatedProperty::RotationX},           {"RotationY", AnimatedProperty::RotationY},
      {"RotationZ", AnimatedProperty::RotationZ},           {"Active", AnimatedProperty::Active},
      {"BendAngle", AnimatedProperty::BendAngle},           {"BendCurl", AnimatedProperty::BendCurl},
      {"BendLift", AnimatedProperty::BendLift}};
  return properties;
}

// Reads the flat number arrays into vertices and one index list per material slot. The sizes are
// checked before any element is read, so the loops can index freely. Four vertices, for example,
// need 12 position numbers and 8 uv numbers, and their valid indices are 0 to 3.
std::shared_ptr<const Mesh> ReadMesh(const Json& json, std::size_t slots, const std::string& where) {
  if (!json.is_object()) throw Refusal{where + ": mesh is not an object"};
  auto mesh = std::make_shared<Mesh>();
  const Json& positions = json.value("positions", Json::array());
  const Json& uvs = json.value("uvs", Json::array());
  const Json& submeshes = json.value("submeshes", Json::array());
  if (!positions.is_array() || positions.size() % 3 != 0) throw Refusal{where + ": positions are not triples"};
  const std::size_t count = positions.size() / 3;
  if (!uvs.is_array() || uvs.size() != count * 2) throw Refusal{where + ": not one uv per position"};
  // Lists and material slots are matched by position, so their counts must agree. A node without
  // materials can only have a mesh with no triangle lists.
  if (!submeshes.is_array() || submeshes.size() != slots) {
    throw Refusal{where + ": not one triangle list per material slot"};
  }
  mesh->positions.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    mesh->positions.push_back({Number(positions[i * 3], where), Number(positions[i * 3 + 1], where),
                               Number(positions[i * 3 + 2], where)});
    mesh->uvs.push_back({Number(uvs[i * 2], where), Number(uvs[i * 2 + 1], where)});
  }
  for (const Json& list : submeshes) {
    if (!list.is_array() || list.size() % 3 != 0) throw Refusal{where + ": a triangle list is not in threes"};
    std::vector<int> indices;
    indices.reserve(list.size());
    for (const Json& index : list) {
      if (!index.is_number_integer()) throw Refusal{where + ": a vertex index is not an integer"};
      const long long v = index.get<long long>();
      // The range is tested on the wide integer before narrowing, so a huge index cannot wrap
      // round to a valid int.
      if (v < 0 || v >= static_cast<long long>(count)) throw Refusal{where + ": a vertex index is out of range"};
      indices.push_back(static_cast<int>(v));
    }
    mesh->submeshes.push_back(std::move(indices));
  }
  return mesh;
}

}  // namespace

std::shared_ptr<const ModelAsset> ModelAsset::Parse(std::string_view text, std::string* error) {
  const auto fail = [error](std::string reason) -> std::shared_ptr<const ModelAsset> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  // With exceptions turned off here, malformed text comes back as a discarded value, which has to
  // be tested before anything else is asked of root.
  Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) return fail("not JSON");
  if (!root.is_object() || !root.contains("nodes") || !root["nodes"].is_array() || root["nodes"].empty()) {
    return fail("no nodes");
  }
  auto asset = std::make_shared<ModelAsset>();
  try {
    // The paths read so far. It catches duplicates, proves that a parent came earlier, and later
    // tells which nodes the clips may key.
    std::map<std::string, bool> known;
    for (const Json& json : root["nodes"]) {
      if (!json.is_object() || !json.contains("name") || !json["name"].is_string()) throw Refusal{"a node has no name"};
      Node node;
      node.path = json["name"].get<std::string>();
      // The two tests must agree: the first node needs an empty path, and every later one a path
      // that is not empty.
      if (asset->nodes_.empty() != node.path.empty()) throw Refusal{"the first node, and only it, is the model itself"};
      if (known.count(node.path)) throw Refusal{"node '" + node.path + "' is listed twice"};
      const auto slash = node.path.rfind('/');
      // For "a/b" the path "a" must already be known. A path without a slash belongs directly to
      // the model and needs no check.
      if (slash != std::string::npos && !known.count(node.path.substr(0, slash))) {
        throw Refusal{"node '" + node.path + "' comes before its parent"};
      }
      node.position = Triple(json, "position", {});
      node.rotation = Triple(json, "rotation", {});
      node.scale = Triple(json, "scale", {1, 1, 1});
      node.active = Flag(json, "active", true);
      node.cull = Flag(json, "cull", true);
      node.lit = Flag(json, "lit", true);
      if (json.contains("materials")) {
        if (!json["materials"].is_array()) throw Refusal{"node '" + node.path + "': materials is not a list"};
        for (const Json& m : json["materials"]) {
          if (!m.is_string()) throw Refusal{"node '" + node.path + "': a material name is not text"};
          node.materials.push_back(m.get<std::string>());
        }
      }
      // Must follow the reading of the materials, since their number is what the mesh's triangle
      // lists are checked against.
      if (json.contains("mesh")) node.mesh = ReadMesh(json["mesh"], node.materials.size(), "node '" + node.path + "'");
      if (json.contains("bend")) {
        const Json& b = json["bend"];
        if (!b.is_object()) throw Refusal{"node '" + node.path + "': bend is not an object"};
        node.hasBend = true;
        node.bend.angle = b.contains("angle") ? Number(b["angle"], "bend angle") : 0;
        node.bend.curl = b.contains("curl") ? Number(b["curl"], "bend curl") : 0;
        node.bend.lift = b.contains("lift") ? Number(b["lift"], "bend lift") : 0;
        // An absent length counts as 1, unlike the other bend values, which default to 0.
        node.bend.length = b.contains("length") ? Number(b["length"], "bend length") : 1;
      }
      known[node.path] = true;
      asset->nodes_.push_back(std::move(node));
    }
    if (root.contains("clips")) {
      if (!root["clips"].is_array()) throw Refusal{"clips is not a list"};
      for (const Json& json : root["clips"]) {
        if (!json.is_object() || !json.contains("name") || !json["name"].is_string()) throw Refusal{"a clip has no name"};
        const std::string name = json["name"].get<std::string>();
        const float length = json.contains("length") ? Number(json["length"], "clip length") : 0;
        if (length < 0) throw Refusal{"clip '" + name + "' has a negative length"};
        auto clip = std::make_shared<AnimationClip>(name, length);
        for (const Json& curve : json.value("curves", Json::array())) {
          if (!curve.is_object()) throw Refusal{"clip '" + name + "': a curve is not an object"};
          const std::string path = curve.value("path", std::string());
          // An empty or absent path keys the model's own object, which is known because the first
          // node has the empty path.
          if (!known.count(path)) throw Refusal{"clip '" + name + "' keys the unknown node '" + path + "'"};
          const auto property = Properties().find(curve.value("property", std::string()));
          if (property == Properties().end()) throw Refusal{"clip '" + name + "' keys an unknown property"};
          std::vector<Keyframe> keys;
          for (const Json& key : curve.value("keys", Json::array())) {
            if (!key.is_array() || key.size() != 2) throw Refusal{"clip '" + name + "': a key is not [time, value]"};
            Keyframe k;
            k.time = Number(key[0], "key time");
            k.value = Number(key[1], "key value");
            // An active flag is on or off, so its keys hold their value instead of blending
            // through fractions.
            if (property->second == AnimatedProperty::Active) k.interpolation = Interpolation::Stepped;
            keys.push_back(k);
          }
          if (keys.empty()) throw Refusal{"clip '" + name + "' has a curve without keys"};
          clip->AddCurve(path, property->second, std::move(keys));
        }
        asset->clips_.push_back(std::move(clip));
      }
    }
  } catch (const Refusal& refusal) {
    return fail(refusal.reason);
  } catch (const Json::exception& e) {
    // Errors thrown by the JSON library end up here, such as a curve whose path is a number, which
    // value() rejects with a type error.
    return fail(e.what());
  }
  return asset;
}

// Creates the objects in list order and remembers each by its path, so children can find their
// owner. Meshes are shared with the asset and between instances; the materials are created anew
// for each instance.
SceneObject& ModelAsset::Instantiate(SceneObject& parent, const std::string& name) const {
  SceneObject& root = parent.CreateChild(name);
  std::map<std::string, SceneObject*> objects;
  for (const Node& node : nodes_) {
    SceneObject* object = &root;
    if (!node.path.empty()) {
      const auto slash = node.path.rfind('/');
      // Parse made sure the parent is listed earlier, so this lookup finds an object. For "a/b"
      // the owner is "a" and the new child is called "b".
      SceneObject* owner = slash == std::string::npos ? &root : objects[node.path.substr(0, slash)];
      object = &owner->CreateChild(slash == std::string::npos ? node.path : node.path.substr(slash + 1));
      objects[node.path] = object;
    }
    RectTransform& t = object->Transform();
    t.localPosition = node.position;
    t.localEulerAngles = node.rotation;
    t.localScale = node.scale;
    if (node.mesh) {
      auto& renderer = object->AddComponent<ModelRenderer>();
      renderer.mesh = node.mesh;
      renderer.cullBackFaces = node.cull;
      renderer.lit = node.lit;
      for (const std::string& material : node.materials) {
        auto slot = std::make_shared<Material>();
        slot->name = material;
        renderer.materials.push_back(std::move(slot));
      }
    }
    if (node.hasBend) {
      auto& bend = object->AddComponent<HingeBend>();
      bend.angle = node.bend.angle;
      bend.curl = node.bend.curl;
      bend.lift = node.bend.lift;
      bend.length = node.bend.length;
    }
    // Done last, when the node's transform and components have been filled in.
    if (!node.active) object->SetActive(false);
  }
  return root;
}

}  // namespace glimmer
