/*
 * Turns two JSON texts, a rig and its animations, into one skeleton that is looked up by name. The
 * rig is read first, as slots and animations refer to its parts by name and store indices.
 * Structural errors, such as a parent loop or a repeated part, end the load with a reason and no
 * object; smaller ones, such as an animated bone the rig lacks, are logged and skipped. Playback
 * then borrows clips, orders and a setup pose from the finished object.
 */
#include "platform/anim/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace glimmer {

namespace {

using Json = nlohmann::json;

// Binary mode keeps the bytes as they are. An empty file gives an empty string, not a failure, and
// is rejected later as invalid JSON.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Beyond this no coordinate, angle or draw order of a rig means anything; such a number (or an
// infinite one) is taken as absent, so it can never overflow a conversion.
constexpr double kLargestNumber = 1e7;

// The limit itself is kept: 1e7 passes, 2e7 gives the fallback. The range test comes before the
// narrowing, and the draw order relies on it when it is converted to int.
float Number(const Json& object, const char* key, float fallback) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return fallback;
  const double value = it->get<double>();
  if (!std::isfinite(value) || std::fabs(value) > kLargestNumber) return fallback;
  return static_cast<float>(value);
}

// A missing value, a value of another type and an empty text look the same to the caller.
std::string Text(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return "";
  return it->get<std::string>();
}

// [x, y] or {"x": .., "y": ..}.
Vector2 Point(const Json& object, const char* key, Vector2 fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (it->is_array() && it->size() >= 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
  }
  if (it->is_object()) return {Number(*it, "x", fallback.x), Number(*it, "y", fallback.y)};
  return fallback;
}

// Unknown or missing curve names mean linear.
Interpolation CurveOf(const Json& key) {
  const std::string curve = Text(key, "curve");
  if (curve == "stepped") return Interpolation::Stepped;
  if (curve == "ease") return Interpolation::EaseInOut;
  return Interpolation::Linear;
}

// Keys are objects with a time and the named channels; a key without a channel keeps the default.
void ReadChannels(const Json& keys, const char* first, const char* second, float defaultValue,
                  AnimationCurve& a, AnimationCurve* b, float& lastTime) {
  if (!keys.is_array()) return;
  for (const Json& key : keys) {
    if (!key.is_object()) continue;
    const float time = std::max(Number(key, "time", 0), 0.0f);
    const Interpolation curve = CurveOf(key);
    a.AddKey({time, Number(key, first, defaultValue), curve});
    // Both curves get a key even if only one channel is given: a translate key with just an x of 5
    // also pins y to 0 at that time. For scale the default is 1.
    if (b) b->AddKey({time, Number(key, second, defaultValue), curve});
    lastTime = std::max(lastTime, time);
  }
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view rigJson, std::string_view animationsJson,
                                                  const PictureLoader& loadPicture, std::string* error) {
  auto data = std::shared_ptr<SkeletonData>(new SkeletonData());
  std::string reason;
  bool ok = false;
  // Parsing itself runs without exceptions; this catches type errors thrown while values are read.
  // A half-filled object is dropped on failure, so callers get a complete skeleton or null.
  try {
    ok = data->ReadRig(rigJson, loadPicture, reason) && data->ReadAnimations(animationsJson, reason);
  } catch (const Json::exception& e) {
    reason = e.what();
    ok = false;
  }
  if (!ok) {
    if (error) *error = reason;
    return nullptr;
  }
  return data;
}

std::shared_ptr<SkeletonData> SkeletonData::Load(const std::filesystem::path& rigFile,
                                                 const std::filesystem::path& animationsFile,
                                                 const PictureLoader& loadPicture, std::string* error) {
  const auto rig = ReadFile(rigFile);
  if (!rig) {
    if (error) *error = "cannot read " + rigFile.string();
    return nullptr;
  }
  const auto animations = ReadFile(animationsFile);
  if (!animations) {
    if (error) *error = "cannot read " + animationsFile.string();
    return nullptr;
  }
  return Parse(*rig, *animations, loadPicture, error);
}

std::shared_ptr<SkeletonData> SkeletonData::LoadFromResourceRoot(const std::filesystem::path& root,
                                                                 const PictureLoader& loadPicture, std::string* error) {
  return Load(root / "Character" / "rig.json", root / "Character" / "animations.json", loadPicture, error);
}

// The root is moved into the returned function, so that can be kept and called later. The reason
// for a failed load is dropped here; a null result makes ReadRig log the part and its path.
SkeletonData::PictureLoader SkeletonData::PngFileLoader(std::filesystem::path root) {
  return [root = std::move(root)](const std::string& path) -> std::shared_ptr<Picture> {
    std::string why;
    auto picture = Picture::LoadPngFile(root / (path + ".png"), &why);
    if (!picture) return nullptr;
    return std::make_shared<Picture>(std::move(*picture));
  };
}

// Parts are read in one pass and parents resolved in a second, so a child may be listed before its
// parent. Part indices are list positions and stay fixed from then on, which lets orders, slots
// and timelines store them.
bool SkeletonData::ReadRig(std::string_view text, const PictureLoader& loadPicture, std::string& error) {
  const Json rig = Json::parse(text, nullptr, false);
  if (rig.is_discarded()) {
    error = "the rig is not valid JSON";
    return false;
  }
  const Json* list = &rig;
  if (rig.is_object()) {
    const auto it = rig.find("parts");
    if (it == rig.end()) {
      error = "the rig has no parts";
      return false;
    }
    list = &*it;
  }
  if (!list->is_array() || list->empty()) {
    error = "the rig has no parts";
    return false;
  }
  std::vector<std::string> parentNames;
  std::vector<std::string> slotNames;
  for (const Json& entry : *list) {
    if (!entry.is_object()) {
      error = "a rig part is not an object";
      return false;
    }
    SkeletonPart part;
    part.name = Text(entry, "name");
    if (part.name.empty()) {
      error = "a rig part has no name";
      return false;
    }
    // Later references find the first match, so a second part of the same name could not be
    // reached.
    if (FindPart(part.name) >= 0) {
      error = "the rig names part '" + part.name + "' twice";
      return false;
    }
    part.image = Text(entry, "image");
    part.pivot = Point(entry, "pivot", {0, 0});
    part.bindPosition = Point(entry, entry.contains("position") ? "position" : "bind", {0, 0});
    part.bindRotation = Number(entry, "rotation", 0);
    const char* orderKey = entry.contains("order") ? "order" : "drawOrder";
    // Without an order a part takes its list position: the third part gets 2.
    part.drawOrder = static_cast<int>(Number(entry, orderKey, static_cast<float>(parts_.size())));
    part.size = Point(entry, "size", {0, 0});
    if (const auto visible = entry.find("visible"); visible != entry.end() && visible->is_boolean()) {
      part.visible = visible->get<bool>();
    }
    parentNames.push_back(Text(entry, "parent"));
    slotNames.push_back(Text(entry, "slot"));
    parts_.push_back(std::move(part));
  }
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (parentNames[i].empty()) continue;
    parts_[i].parent = FindPart(parentNames[i]);
    if (parts_[i].parent < 0) {
      error = "part '" + parts_[i].name + "' has an unknown parent '" + parentNames[i] + "'";
      return false;
    }
  }
  // Done before pictures are loaded, so a rig with a parent loop fails without that cost.
  if (!Order(error)) return false;
  for (SkeletonPart& part : parts_) {
    if (part.image.empty() || part.image == kClothesImage) continue;
    if (!loadPicture) continue;  // data only: tools and checks that draw nothing
    part.picture = loadPicture(part.image);
    // A missing picture is not fatal: the part remains for its children to hang on and is left out
    // when quads are made.
    if (!part.picture) Log::Warning("Character part '", part.name, "': no picture at '", part.image, "'");
  }
  slotOfPart_.assign(parts_.size(), -1);
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (slotNames[i].empty()) continue;
    int slot = FindSlot(slotNames[i]);
    if (slot < 0) {
      slot = static_cast<int>(slots_.size());
      slots_.push_back(SkeletonSlot{slotNames[i], {}, -1});
    }
    SkeletonSlot& s = slots_[static_cast<std::size_t>(slot)];
    s.parts.push_back(static_cast<int>(i));
    // The first part marked visible becomes the default, so with hidden, visible, visible the
    // second is shown. With none visible it stays -1 and the slot starts empty.
    if (s.defaultPart < 0 && parts_[i].visible) s.defaultPart = static_cast<int>(i);
    slotOfPart_[i] = slot;
  }
  return true;
}

// Walks from each part up to a root or to a part already done, then adds the walked chain in
// reverse. If 0 hangs on 1 and 1 on 2, starting at 0 gives 2, 1, 0; the later starts at 1 and 2
// add nothing.
bool SkeletonData::Order(std::string& error) {
  // Parents before children; a part that is its own ancestor makes the rig unusable.
  boneOrder_.clear();
  std::vector<int> state(parts_.size(), 0);  // 0 unvisited, 1 on the path, 2 done
  for (std::size_t start = 0; start < parts_.size(); ++start) {
    std::vector<int> chain;
    int p = static_cast<int>(start);
    while (p >= 0 && state[static_cast<std::size_t>(p)] == 0) {
      state[static_cast<std::size_t>(p)] = 1;
      chain.push_back(p);
      p = parts_[static_cast<std::size_t>(p)].parent;
    }
    // State 1 can only belong to the present walk, since finished walks are marked 2; meeting it
    // means the walk has come back on itself.
    if (p >= 0 && state[static_cast<std::size_t>(p)] == 1) {
      error = "the rig's parents form a loop at part '" + parts_[static_cast<std::size_t>(p)].name + "'";
      return false;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      state[static_cast<std::size_t>(*it)] = 2;
      boneOrder_.push_back(*it);
    }
  }
  drawOrder_.resize(parts_.size());
  std::iota(drawOrder_.begin(), drawOrder_.end(), 0);
  // Lower orders are drawn first; equal ones keep their place in the list.
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [&](int a, int b) {
    return parts_[static_cast<std::size_t>(a)].drawOrder < parts_[static_cast<std::size_t>(b)].drawOrder;
  });
  return true;
}

// Needs the parts and slots from ReadRig. Slots are completed before the animations are read,
// since attachment keys are checked against them.
bool SkeletonData::ReadAnimations(std::string_view text, std::string& error) {
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "the animations are not a valid JSON object";
    return false;
  }
  if (const auto slots = root.find("slots"); slots != root.end() && slots->is_array()) {
    for (const Json& entry : *slots) {
      if (!entry.is_object()) continue;
      const std::string slotName = Text(entry, "name");
      if (slotName.empty()) {
        Log::Warning("Character slot without a name: skipped");
        continue;
      }
      // A slot the rig has already gains the parts listed here.
      int index = FindSlot(slotName);
      if (index < 0) {
        index = static_cast<int>(slots_.size());
        slots_.push_back(SkeletonSlot{slotName, {}, -1});
      }
      SkeletonSlot& slot = slots_[static_cast<std::size_t>(index)];
      if (const auto parts = entry.find("attachments"); parts != entry.end() && parts->is_array()) {
        for (const Json& name : *parts) {
          const int part = name.is_string() ? FindPart(name.get<std::string>()) : -1;
          if (part < 0) {
            Log::Warning("Character slot '", slot.name, "': unknown part ", name.dump());
            continue;
          }
          // A part has at most one slot, as a single attachment decides its visibility. Listing it
          // again in its own slot changes nothing; a claim by another slot is refused and the
          // first owner stays.
          const int owner = slotOfPart_[static_cast<std::size_t>(part)];
          if (owner == index) continue;
          if (owner >= 0) {
            Log::Warning("Character slot '", slot.name, "': part ", name.dump(), " is in another slot already");
            continue;
          }
          slotOfPart_[static_cast<std::size_t>(part)] = index;
          slot.parts.push_back(part);
        }
      }
      if (entry.contains("default")) {
        const int part = FindPart(Text(entry, "default"));
        // An unknown name gives -1, which is in no slot's list, so it ends in the warning and the
        // earlier default stays.
        if (std::find(slot.parts.begin(), slot.parts.end(), part) != slot.parts.end()) {
          slot.defaultPart = part;
        } else {
          Log::Warning("Character slot '", slot.name, "': its default is not one of its parts");
        }
      }
    }
  }

  const auto animations = root.find("animations");
  if (animations == root.end() || !animations->is_object()) {
    error = "the animation data has no animations";
    return false;
  }
  for (const auto& [name, body] : animations->items()) {
    if (!body.is_object()) continue;
    float lastTime = 0;
    std::vector<BoneTimeline> bones;
    if (const auto list = body.find("bones"); list != body.end() && list->is_object()) {
      for (const auto& [boneName, channels] : list->items()) {
        BoneTimeline timeline;
        timeline.part = FindPart(boneName);
        if (timeline.part < 0 || !channels.is_object()) {
          Log::Warning("Character animation '", name, "': no part '", boneName, "' in the rig");
          continue;
        }
        // Rotation has a single channel, so no second curve is passed and the second name is not
        // read.
        if (const auto k = channels.find("rotate"); k != channels.end()) {
          ReadChannels(*k, "angle", "", 0, timeline.rotation, nullptr, lastTime);
        }
        if (const auto k = channels.find("translate"); k != channels.end()) {
          ReadChannels(*k, "x", "y", 0, timeline.translateX, &timeline.translateY, lastTime);
        }
        if (const auto k = channels.find("scale"); k != channels.end()) {
          ReadChannels(*k, "x", "y", 1, timeline.scaleX, &timeline.scaleY, lastTime);
        }
        bones.push_back(std::move(timeline));
      }
    }
    std::vector<SlotTimeline> slots;
    if (const auto list = body.find("slots"); list != body.end() && list->is_object()) {
      for (const auto& [slotName, keys] : list->items()) {
        SlotTimeline timeline;
        timeline.slot = FindSlot(slotName);
        if (timeline.slot < 0 || !keys.is_array()) {
          Log::Warning("Character animation '", name, "': no slot '", slotName, "'");
          continue;
        }
        const SkeletonSlot& slot = slots_[static_cast<std::size_t>(timeline.slot)];
        for (const Json& key : keys) {
          if (!key.is_object()) continue;
          AttachmentKey attachment;
          attachment.time = std::max(Number(key, "time", 0), 0.0f);
          const std::string partName = Text(key, "attachment");
          // No name means the slot shows nothing from this key on. A wrong name can also give -1,
          // so it must be told apart and dropped below, or a typo would hide the slot.
          attachment.part = partName.empty() ? -1 : FindPart(partName);
          if (!partName.empty() &&
              std::find(slot.parts.begin(), slot.parts.end(), attachment.part) == slot.parts.end()) {
            Log::Warning("Character animation '", name, "': '", partName, "' is not in slot '", slotName, "'");
            continue;
          }
          // Comes after the check, so a rejected key does not lengthen the animation.
          lastTime = std::max(lastTime, attachment.time);
          timeline.keys.push_back(attachment);
        }
        slots.push_back(std::move(timeline));
      }
    }
    std::vector<SkeletonEvent> events;
    if (const auto list = body.find("events"); list != body.end() && list->is_array()) {
      for (const Json& e : *list) {
        if (!e.is_object() || Text(e, "name").empty()) continue;
        // Negative times move to 0, where the start of playback still reports them.
        events.push_back({std::max(Number(e, "time", 0), 0.0f), Text(e, "name")});
        lastTime = std::max(lastTime, events.back().time);
      }
    }
    // Without a usable duration the latest key or event sets the length: keys up to 0.8 and an
    // event at 1.2 give 1.2. A stated duration wins even if it is shorter.
    const float duration = Number(body, "duration", lastTime);
    animations_.emplace_back(name, std::max(duration, 0.0f), std::move(bones), std::move(slots), std::move(events));
  }
  return true;
}

int SkeletonData::FindPart(std::string_view name) const {
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The pointer leads into this object, so it is valid only as long as the skeleton is kept.
const SkeletonClip* SkeletonData::FindAnimation(std::string_view name) const {
  for (const SkeletonClip& clip : animations_) {
    if (clip.Name() == name) return &clip;
  }
  return nullptr;
}

// Both a bad index and a part outside all slots give -1, and the animation then uses the part's
// own visible flag.
int SkeletonData::SlotOfPart(int part) const {
  if (part < 0 || part >= static_cast<int>(slotOfPart_.size())) return -1;
  return slotOfPart_[static_cast<std::size_t>(part)];
}

// One default offset per part and the default part of each slot, in index order, so pose indices
// match those the timelines store. Each call makes a new pose, free for the caller to change.
SkeletonPose SkeletonData::SetupPose() const {
  SkeletonPose pose;
  pose.bones.assign(parts_.size(), BoneOffset{});
  pose.slotAttachments.reserve(slots_.size());
  for (const SkeletonSlot& slot : slots_) pose.slotAttachments.push_back(slot.defaultPart);
  return pose;
}

}  // namespace glimmer
