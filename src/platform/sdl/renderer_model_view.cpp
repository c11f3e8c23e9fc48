#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/sdl/model_view_textures.h"
#include "platform/sdl/renderer.h"
#include "platform/ui/model_view.h"

namespace glimmer {

void Renderer::DrawModelView(const ModelView& view, const Affine2D& localToTarget) {
  if (surveyingAhead_) return;
  const Color color = TintOf(view, view.color);
  if (color.a <= 0) return;
  const Rect local = view.Object().Transform().LocalRect();
  if (local.width <= 0 || local.height <= 0) return;
  // The view is drawn upright over the bounds of its rectangle on the target.
  const Vector2 corners[4] = {localToTarget.Apply({local.x, local.y}),
                              localToTarget.Apply({local.x + local.width, local.y}),
                              localToTarget.Apply({local.x, local.y + local.height}),
                              localToTarget.Apply({local.x + local.width, local.y + local.height})};
  float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const Vector2& c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  constexpr int kLargest = 4096;
  SDL_Rect target{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), 0, 0};
  target.w = std::min(kLargest, static_cast<int>(std::lround(right)) - target.x);
  target.h = std::min(kLargest, static_cast<int>(std::lround(bottom)) - target.y);
  if (target.w <= 0 || target.h <= 0) return;
  if (!modelViews_) modelViews_ = std::make_unique<ModelViewTextures>(renderer_);
  if (surveying_) {
    // The 3D frame is drawn now, so the survey knows whether the view's picture changed.
    const std::uint64_t revision = modelViews_->Prepare(view, target);
    Sign(&view);
    Sign(target);
    Sign(color);
    Sign(revision);
  }
  if (!TakeStep(false, {target.x, target.y, target.x + target.w, target.y + target.h})) return;
  bool uploaded = false;
  for (std::size_t cursor = 0; NextDamagedClip(cursor);) {
    // The first draw brings the view's texture up to date; the others copy it again.
    if (uploaded ? modelViews_->DrawAgain(view, target) : modelViews_->Draw(view, target)) {
      ++stats_.drawCalls;
      if (!uploaded) {
        if (const ModelFrame* frame = modelViews_->FrameOf(view)) stats_.triangles += frame->LastStats().triangles;
      }
      uploaded = true;
    }
  }
}

}  // namespace glimmer
