#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/graphics/depth_rasterizer.h"
#include "platform/ui/graphic.h"

namespace glimmer {

class ModelRenderer;
class SceneObject;

// A window onto a small 3D world: draws every shown ModelRenderer below its object, seen from a
// perspective eye, lit by one light, into its rectangle. The objects below it are placed in 3D
// by their local position, rotation (z, then x, then y, in degrees) and scale, in the view's own
// units (z toward the eye); a HingeBend on a renderer's object bends its mesh first.
//
// Drawing goes through a depth buffer, so surfaces hide each other correctly in any order and
// within one bending sheet. What stood still since the last frame is drawn once into a kept layer
// and later frames start from it, so a resting model costs a copy and a moving sheet only itself.
class ModelView : public Graphic {
 public:
  ModelView() { raycastTarget = false; }

  // Vertical span of the view in degrees, over the shorter side of the rectangle.
  float fieldOfView = 32;
  Vector3 eyePosition{0, -1.75f, 2.95f};
  Vector3 lookAt{0, 0, 0};
  Vector3 up{0, 1, 0};
  // Toward the light, in the view's units.
  Vector3 lightDirection{-0.35f, 0.4f, 1.0f};
  float ambient = 0.62f;
  float diffuse = 0.42f;
  // Behind the models; opaque colours let the frame be shown without blending.
  Color clearColor = Color::Clear();

  // Where a point of the view's 3D world appears on the view's rectangle, in the rectangle's
  // local units (from its pivot, y up); false when it lies behind the eye.
  bool LocalPoint(Vector3 world, Vector2& out) const;
};

// The drawing state of one ModelView: its buffers, kept layer and texture copies. Owned by
// whoever shows the view (the renderer keeps one per view).
class ModelFrame {
 public:
  struct Stats {
    int renderers = 0;
    int moving = 0;
    int triangles = 0;
    bool layerRebuilt = false;
    std::uint64_t pixels = 0;
  };

  // Draws the view at width x height pixels. Returns false when the picture is the same as the
  // last one drawn (nothing to upload).
  bool Render(const ModelView& view, int width, int height);
  const DepthRasterizer& Raster() const { return raster_; }
  // The part of the picture the last Render changed (all of it after a full draw).
  DepthRasterizer::Box ChangedBox() const { return changed_; }
  const Stats& LastStats() const { return stats_; }
  // Forget the kept layer and the texture copies (memory back; the next frame draws all).
  void Reset();

 private:
  struct Item {
    const ModelRenderer* renderer = nullptr;
    float matrix[12] = {};
    std::uint64_t fingerprint = 0;
  };
  struct CachedSampler {
    std::weak_ptr<const Picture> picture;
    std::uint64_t revision = 0;
    std::unique_ptr<TextureSampler> sampler;
    std::uint64_t lastUsed = 0;
  };

  void Collect(const ModelView& view, const SceneObject& object, const float* parentMatrix);
  void DrawItem(const ModelView& view, const Item& item);
  const TextureSampler* SamplerFor(const std::shared_ptr<Picture>& picture);

  DepthRasterizer raster_;
  std::vector<Item> items_;
  std::unordered_map<const ModelRenderer*, std::uint64_t> lastFingerprints_;
  std::uint64_t layerKey_ = 0;
  // What the moving things covered in the last frame drawn over the kept layer.
  DepthRasterizer::Box movingBox_;
  DepthRasterizer::Box changed_;
  std::uint64_t lastFrameKey_ = 0;
  bool hasLastFrame_ = false;
  std::unordered_map<const Picture*, CachedSampler> samplers_;
  std::uint64_t frame_ = 0;
  Stats stats_;
  // Scratch per renderer.
  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<RasterVertex> projected_;
  std::vector<bool> visible_;
  // The eye, set per frame.
  Vector3 eye_, right_, upward_, forward_, light_;
  float focal_ = 1;
  float centreX_ = 0, centreY_ = 0;
};

}  // namespace glimmer
