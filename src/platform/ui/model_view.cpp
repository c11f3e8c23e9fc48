/*
 * Draws the meshes below a view object into a depth-buffered raster, redrawing as little as it
 * can. Render sets up the eye, collects each renderer with its matrix and a fingerprint of its
 * look, and compares fingerprints with the previous call. An unchanged frame is skipped; otherwise
 * unchanged items form a kept layer and the changed ones are drawn over it. The eye fields, item
 * list and scratch arrays are shared between these steps, so Collect and DrawItem depend on what
 * Render has prepared.
 */
#include "platform/ui/model_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/scene_object.h"
#include "platform/ui/hinge_bend.h"
#include "platform/ui/model_renderer.h"

namespace glimmer {

namespace {

constexpr float kRadians = 3.14159265358979f / 180.0f;

// 3 x 4 affine matrix, row major: rows are x, y, z; the last column is the translation.
using Matrix = float[12];

void Identity(float* m) {
  const float id[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  std::memcpy(m, id, sizeof(id));
}

// Treats both matrices as having a last row of 0 0 0 1, hence a's translation is added in the last
// column only. The result is built in r first, so out may be the same array as a or b.
void Multiply(const float* a, const float* b, float* out) {
  float r[12];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      r[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] + (j == 3 ? a[i * 4 + 3] : 0);
    }
  }
  std::memcpy(out, r, sizeof(r));
}

Vector3 Apply(const float* m, Vector3 p) {
  return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
          m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

// Position, then rotation (z first, then x, then y), then scale.
void LocalMatrix(const RectTransform& t, float* out) {
  const float x = t.localEulerAngles.x * kRadians, y = t.localEulerAngles.y * kRadians,
              z = t.localEulerAngles.z * kRadians;
  const float cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y), cz = std::cos(z),
              sz = std::sin(z);
  // Ry * Rx * Rz
  const float r[9] = {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx,
                      cx * sz,                cx * cz,                 -sx,
                      -sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx};
  const Vector3 s = t.localScale, p = t.localPosition;
  // Scaling the columns of the rotation makes scale act first on a point, then rotation, then
  // position.
  const float m[12] = {r[0] * s.x, r[1] * s.y, r[2] * s.z, p.x, r[3] * s.x, r[4] * s.y,
                       r[5] * s.z, p.y,        r[6] * s.x, r[7] * s.y, r[8] * s.z, p.z};
  std::memcpy(out, m, sizeof(m));
}

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vector3 Normalized(Vector3 v, Vector3 fallback) {
  const float length = v.Length();
  return length > 1e-9f ? v * (1.0f / length) : fallback;
}

// FNV-1a over raw bytes, for telling whether anything drawn has changed.
struct Hasher {
  std::uint64_t value = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value ^= p[i];
      value *= 1099511628211ull;
    }
  }
  // Hashes the value's own bytes: pointers count by address, and any padding in T would enter the
  // hash as well.
  template <typename T>
  void Add(const T& v) {
    Bytes(&v, sizeof(v));
  }
};

std::uint32_t PackColour(Color c) {
  const auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return channel(c.r) | (channel(c.g) << 8) | (channel(c.b) << 16) | (channel(c.a) << 24);
}

}  // namespace

// Projects with the same eye axes and shorter-side focal length as ModelFrame::Render, but in the
// rectangle's units with y up, so a label can be placed over a model point. On false, out is left
// as it was.
bool ModelView::LocalPoint(Vector3 world, Vector2& out) const {
  const Rect rect = Object().Transform().LocalRect();
  const Vector3 forward = Normalized(lookAt - eyePosition, {0, 0, -1});
  const Vector3 right = Normalized(Cross(forward, up), {1, 0, 0});
  const Vector3 upward = Cross(right, forward);
  const Vector3 relative = world - eyePosition;
  const float depth = Dot(relative, forward);
  if (depth < 1e-3f) return false;
  const float fov = std::clamp(fieldOfView, 1.0f, 170.0f) * kRadians;
  const float focal = std::min(std::fabs(rect.width), std::fabs(rect.height)) / 2 / std::tan(fov / 2);
  out = rect.Center() + Vector2{Dot(relative, right), Dot(relative, upward)} * (focal / depth);
  return true;
}

// With no fingerprints and no last frame, the next Render cannot skip and treats each item as
// changed.
void ModelFrame::Reset() {
  raster_.DropLayer();
  samplers_.clear();
  lastFingerprints_.clear();
  layerKey_ = 0;
  hasLastFrame_ = false;
}

// Walks depth first, handing each child the accumulated matrix of its parents. The view object
// itself is not collected, so its own placement does not move the model.
void ModelFrame::Collect(const ModelView& view, const SceneObject& object, const float* parentMatrix) {
  for (const auto& child : object.Children()) {
    // An inactive child takes its whole subtree out of the picture.
    if (!child->ActiveSelf()) continue;
    float local[12], matrix[12];
    LocalMatrix(child->Transform(), local);
    Multiply(parentMatrix, local, matrix);
    for (const auto& component : child->Components()) {
      const auto* renderer = dynamic_cast<const ModelRenderer*>(component.get());
      if (!renderer || !renderer->Enabled() || !renderer->mesh) continue;
      Item item;
      item.renderer = renderer;
      std::memcpy(item.matrix, matrix, sizeof(matrix));
      Hasher h;
      // The matrix includes all transforms from the view down, so moving a parent also changes the
      // fingerprints of the renderers below it.
      h.Bytes(matrix, sizeof(matrix));
      h.Add(renderer->mesh.get());
      h.Add(renderer->cullBackFaces);
      h.Add(renderer->lit);
      if (const auto* bend = child->GetComponent<HingeBend>()) {
        h.Add(bend->angle);
        h.Add(bend->curl);
        h.Add(bend->lift);
        h.Add(bend->length);
      }
      for (const auto& material : renderer->materials) {
        // The address is hashed even when null, so emptying or swapping a slot is noticed.
        h.Add(material.get());
        if (!material) continue;
        h.Add(material->color);
        h.Add(material->mainTexture.get());
        // The revision reveals a picture repainted in place, whose address stays the same.
        if (material->mainTexture) h.Add(material->mainTexture->Revision());
      }
      item.fingerprint = h.value;
      items_.push_back(item);
    }
    Collect(view, *child, matrix);
  }
}

// Returns a sampler for the picture, rebuilt when its revision changes, or null for a missing or
// empty picture. The pointer belongs to the cache and must not be kept past the cleanup at the end
// of Render.
const TextureSampler* ModelFrame::SamplerFor(const std::shared_ptr<Picture>& picture) {
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return nullptr;
  CachedSampler& slot = samplers_[picture.get()];
  // The cache is keyed by address, which a new picture may reuse after the old one is freed. The
  // weak reference has expired by then, so the comparison fails and the sampler is rebuilt.
  const std::shared_ptr<const Picture> held = slot.picture.lock();
  if (!slot.sampler || held != picture || slot.revision != picture->Revision()) {
    slot.picture = picture;
    slot.revision = picture->Revision();
    slot.sampler = std::make_unique<TextureSampler>(*picture);
  }
  slot.lastUsed = frame_;
  return slot.sampler.get();
}

// Works in three passes: bend and place the vertices and sum their normals, project and shade
// them, then draw the triangles submesh by submesh. The scratch arrays are refilled for each item.
void ModelFrame::DrawItem(const ModelView& view, const Item& item) {
  const ModelRenderer& renderer = *item.renderer;
  const Mesh& mesh = *renderer.mesh;
  const std::size_t count = mesh.positions.size();
  const HingeBend* bend = renderer.Object().GetComponent<HingeBend>();
  positions_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The bend is defined in the mesh's own space, so it has to come before the matrix.
    const Vector3 local = bend ? bend->Deform(mesh.positions[i]) : mesh.positions[i];
    positions_[i] = Apply(item.matrix, local);
  }
  // Smooth normals over shared corners; meshes keep hard edges by not sharing them.
  normals_.assign(count, Vector3{});
  for (const auto& list : mesh.submeshes) {
    for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
      const int ia = list[t], ib = list[t + 1], ic = list[t + 2];
      // The index check comes before any array access; a triangle with a bad index is skipped here
      // and again when drawing.
      if (ia < 0 || ib < 0 || ic < 0 || ia >= static_cast<int>(count) || ib >= static_cast<int>(count) ||
          ic >= static_cast<int>(count)) {
        continue;
      }
      // The cross product is left unnormalized: its length is twice the triangle's area, so larger
      // faces weigh more in a shared normal.
      const Vector3 n = Cross(positions_[static_cast<std::size_t>(ib)] - positions_[static_cast<std::size_t>(ia)],
                              positions_[static_cast<std::size_t>(ic)] - positions_[static_cast<std::size_t>(ia)]);
      for (const int k : {ia, ib, ic}) normals_[static_cast<std::size_t>(k)] = normals_[static_cast<std::size_t>(k)] + n;
    }
  }
  projected_.resize(count);
  visible_.assign(count, false);
  const float nearest = 1e-3f;
  for (std::size_t i = 0; i < count; ++i) {
    const Vector3 relative = positions_[i] - eye_;
    const float depth = Dot(relative, forward_);
    RasterVertex& out = projected_[i];
    out.depth = depth;
    out.u = i < mesh.uvs.size() ? mesh.uvs[i].x : 0.0f;
    out.v = i < mesh.uvs.size() ? mesh.uvs[i].y : 0.0f;
    out.shade = 1;
    // A vertex too close or behind gets no new x and y, and those may be left from an earlier
    // item; visible_ stays false so that no triangle reads them.
    if (depth < nearest) continue;
    visible_[i] = true;
    out.x = centreX_ + Dot(relative, right_) * focal_ / depth;
    // Raster rows grow downward while the eye's up axis grows upward, hence the minus.
    out.y = centreY_ - Dot(relative, upward_) * focal_ / depth;
    if (renderer.lit) {
      Vector3 n = Normalized(normals_[i], {0, 0, 1});
      // A sheet seen from behind is lit on the side facing the eye.
      if (Dot(n, relative) > 0) n = n * -1.0f;
      // With ambient 0.5, diffuse 0.5 and a normal 60 degrees from the light, the shade is 0.5 +
      // 0.5 * 0.5 = 0.75. Normals facing away from the light get the ambient part alone.
      out.shade = view.ambient + view.diffuse * std::max(0.0f, Dot(n, light_));
    }
  }
  const Color viewTint = view.color;
  for (std::size_t slot = 0; slot < mesh.submeshes.size(); ++slot) {
    const auto& list = mesh.submeshes[slot];
    // A submesh without a material is still drawn, in white times the view's colour and without a
    // sampler.
    const Material* material = slot < renderer.materials.size() ? renderer.materials[slot].get() : nullptr;
    const TextureSampler* sampler = material ? SamplerFor(material->mainTexture) : nullptr;
    const Color tint = (material ? material->color : Color::White()) * viewTint;
    for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
      const int ia = list[t], ib = list[t + 1], ic = list[t + 2];
      if (ia < 0 || ib < 0 || ic < 0 || ia >= static_cast<int>(count) || ib >= static_cast<int>(count) ||
          ic >= static_cast<int>(count)) {
        continue;
      }
      if (!visible_[static_cast<std::size_t>(ia)] || !visible_[static_cast<std::size_t>(ib)] ||
          !visible_[static_cast<std::size_t>(ic)]) {
        continue;
      }
      const RasterVertex& a = projected_[static_cast<std::size_t>(ia)];
      const RasterVertex& b = projected_[static_cast<std::size_t>(ib)];
      const RasterVertex& c = projected_[static_cast<std::size_t>(ic)];
      if (renderer.cullBackFaces) {
        // Rows grow downward, so a front face turns clockwise on the target.
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        // For corners (0,0), (10,0), (0,-10) the value is 10 * -10 = -100, a front face. Zero, an
        // edge-on triangle, is dropped with the back faces.
        if (area >= 0) continue;
      }
      raster_.DrawTriangle(a, b, c, sampler, tint);
      ++stats_.triangles;
    }
  }
}

// Returns true when the raster was redrawn, and false when the size is empty or nothing changed,
// in which case the previous pixels stand.
bool ModelFrame::Render(const ModelView& view, int width, int height) {
  // Advances on skipped frames too, so sampler ages are measured in calls, not in drawn frames.
  ++frame_;
  stats_ = Stats{};
  // Must be read before Resize, which would make the sizes equal.
  const bool resized = width != raster_.Width() || height != raster_.Height();
  raster_.Resize(width, height);
  if (width <= 0 || height <= 0) return false;

  // The eye.
  eye_ = view.eyePosition;
  forward_ = Normalized(view.lookAt - eye_, {0, 0, -1});
  right_ = Normalized(Cross(forward_, view.up), {1, 0, 0});
  upward_ = Cross(right_, forward_);
  light_ = Normalized(view.lightDirection, {0, 0, 1});
  const float fov = std::clamp(view.fieldOfView, 1.0f, 170.0f) * kRadians;
  // The field of view spans the shorter side: at 400 x 600 and 90 degrees this is 200 / tan 45 =
  // 200 pixels.
  focal_ = static_cast<float>(std::min(width, height)) / 2 / std::tan(fov / 2);
  centreX_ = static_cast<float>(width) / 2;
  centreY_ = static_cast<float>(height) / 2;

  items_.clear();
  float root[12];
  Identity(root);
  // Starting from the identity makes the view object's local space the model's world, the space
  // eyePosition and lookAt are given in.
  Collect(view, view.Object(), root);
  stats_.renderers = static_cast<int>(items_.size());

  Hasher viewHash;
  // Each view setting that affects the pixels belongs in this hash. One left out could change
  // without causing a redraw.
  viewHash.Add(width);
  viewHash.Add(height);
  viewHash.Add(view.fieldOfView);
  viewHash.Add(view.eyePosition);
  viewHash.Add(view.lookAt);
  viewHash.Add(view.up);
  viewHash.Add(view.lightDirection);
  viewHash.Add(view.ambient);
  viewHash.Add(view.diffuse);
  viewHash.Add(view.clearColor);
  viewHash.Add(view.color);

  // What stood still since the last frame goes into the kept layer; the rest is drawn on top.
  std::vector<const Item*> still, moving;
  // The frame hash covers every item and decides whether to draw at all; the layer hash covers
  // just the still ones and decides whether the kept layer can be reused.
  Hasher layerHash = viewHash;
  Hasher frameHash = viewHash;
  std::unordered_map<const ModelRenderer*, std::uint64_t> fingerprints;
  fingerprints.reserve(items_.size());
  for (const Item& item : items_) {
    fingerprints[item.renderer] = item.fingerprint;
    frameHash.Add(item.fingerprint);
    const auto last = lastFingerprints_.find(item.renderer);
    // An item not seen in the previous call has no entry and counts as moving, so on the first
    // call everything does.
    if (last != lastFingerprints_.end() && last->second == item.fingerprint) {
      still.push_back(&item);
      layerHash.Add(item.renderer);
      layerHash.Add(item.fingerprint);
    } else {
      moving.push_back(&item);
    }
  }
  // Replaced only after the loop, which still reads the old values. Renderers that are gone drop
  // out because the map is built anew.
  lastFingerprints_ = std::move(fingerprints);
  stats_.moving = static_cast<int>(moving.size());

  // An item that has just stopped also ends up here, since its picture is already right. The layer
  // takes it in at the next real change.
  if (!resized && hasLastFrame_ && frameHash.value == lastFrameKey_) return false;

  const DepthRasterizer::Box whole{0, 0, width, height};
  // If A and B stand still while C moves for several frames, the first such frame builds a layer
  // of A and B, and the following ones find the same hash and redraw C alone.
  if (resized || !raster_.HasLayer() || layerHash.value != layerKey_) {
    raster_.Clear(PackColour(view.clearColor));
    for (const Item* item : still) DrawItem(view, *item);
    // A layer pays off only when there is something to keep and something to draw over it. It has
    // to be saved after the still items and before the moving ones, or the moving ones would be
    // baked in.
    if (!moving.empty() && !still.empty()) {
      raster_.SaveLayer();
      layerKey_ = layerHash.value;
    } else {
      raster_.DropLayer();
      layerKey_ = 0;
    }
    stats_.layerRebuilt = true;
    // Discards the area covered by the still items, so that movingBox_ takes in the moving ones
    // alone.
    raster_.TakeDrawnBox();
    for (const Item* item : moving) DrawItem(view, *item);
    movingBox_ = raster_.TakeDrawnBox();
    changed_ = whole;
  } else {
    // Only where the moving things were, and where they are now, differs from the kept layer.
    raster_.RestoreLayer(movingBox_);
    raster_.TakeDrawnBox();
    for (const Item* item : moving) DrawItem(view, *item);
    const DepthRasterizer::Box now = raster_.TakeDrawnBox();
    // The old area counts as changed too, because the background has reappeared there.
    changed_ = movingBox_.Union(now);
    movingBox_ = now;
  }
  stats_.pixels = raster_.PixelsDrawn();

  // Let go of texture copies unused for a while.
  for (auto it = samplers_.begin(); it != samplers_.end();) {
    // A sampler last used in call 10 survives call 130 and goes in call 131. One whose picture has
    // been freed goes at once. This runs after all drawing, when no sampler pointer is in use.
    if (frame_ - it->second.lastUsed > 120 || it->second.picture.expired()) it = samplers_.erase(it);
    else ++it;
  }
  // Recorded only once the frame is fully drawn, so a matching key means that the raster really
  // holds that picture.
  lastFrameKey_ = frameHash.value;
  hasLastFrame_ = true;
  return true;
}

}  // namespace glimmer
