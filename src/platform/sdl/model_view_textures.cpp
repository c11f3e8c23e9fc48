/*
 * Keeps one slot per view address, pairing a frame rasterized in memory with the streaming texture
 * it is uploaded to. Prepare renders and records what changed; Draw prepares only if nothing did
 * since the last Draw, then uploads and copies to the target. DrawAgain just copies, and EndFrame
 * ages idle slots out.
 */
#include "platform/sdl/model_view_textures.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace glimmer {

// Must run before the SDL renderer is destroyed, because SDL frees a renderer's textures along
// with it; Renderer resets this object first.
ModelViewTextures::~ModelViewTextures() {
  for (auto& [view, slot] : views_) Release(*slot);
}

void ModelViewTextures::Release(Slot& slot) {
  if (slot.texture) SDL_DestroyTexture(slot.texture);
  slot.texture = nullptr;
}

const ModelFrame* ModelViewTextures::FrameOf(const ModelView& view) const {
  const auto it = views_.find(&view);
  return it == views_.end() ? nullptr : &it->second->frame;
}

ModelViewTextures::Slot& ModelViewTextures::SlotOf(const ModelView& view) {
  auto& owned = views_[&view];
  if (!owned) owned = std::make_unique<Slot>();
  return *owned;
}

std::uint64_t ModelViewTextures::Prepare(const ModelView& view, const SDL_Rect& target) {
  if (target.w <= 0 || target.h <= 0) return 0;
  Slot& slot = SlotOf(view);
  slot.lastUsed = frame_;
  if (slot.frame.Render(view, target.w, target.h)) {
    ++slot.revision;
    slot.uploadPending = true;
    // Merged rather than replaced, so a render that was never drawn still has its changes in the
    // next upload.
    slot.pendingBox = slot.pendingBox.Union(slot.frame.ChangedBox());
  }
  slot.prepared = true;
  return slot.revision;
}

bool ModelViewTextures::Draw(const ModelView& view, const SDL_Rect& target) {
  if (target.w <= 0 || target.h <= 0) return false;
  Slot& slot = SlotOf(view);
  if (!slot.prepared) Prepare(view, target);
  slot.prepared = false;
  const bool changed = slot.uploadPending;
  slot.uploadPending = false;
  const DepthRasterizer::Box pending = slot.pendingBox;
  slot.pendingBox = {};
  const bool opaque = view.clearColor.a >= 1;
  if (!slot.texture || slot.width != target.w || slot.height != target.h) {
    Release(slot);
    slot.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, target.w, target.h);
    // The pending state is already cleared here, but nothing is lost: with no texture, the next
    // Draw tries again and uploads the whole frame.
    if (!slot.texture) {
      Log::Warning("Model view: no texture of ", target.w, " x ", target.h, ": ", SDL_GetError());
      return false;
    }
    slot.width = target.w;
    slot.height = target.h;
    slot.opaque = !opaque;  // forces the blend mode below
    SDL_UpdateTexture(slot.texture, nullptr, slot.frame.Raster().Pixels(), target.w * 4);
  } else if (changed) {
    // Only the part that changed goes up: a leaf in the air, not the whole book.
    const DepthRasterizer::Box box = pending;
    if (!box.Empty()) {
      const SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
      // Rows are target.w pixels apart: at width 200, a box at x0 10, y0 3 starts at pixel 610,
      // and the pitch stays a full row of 800 bytes.
      const std::uint32_t* first =
          slot.frame.Raster().Pixels() + static_cast<std::size_t>(box.y0) * static_cast<std::size_t>(target.w) +
          static_cast<std::size_t>(box.x0);
      SDL_UpdateTexture(slot.texture, &rect, first, target.w * 4);
    }
  }
  if (slot.opaque != opaque) {
    SDL_SetTextureBlendMode(slot.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    slot.opaque = opaque;
  }
  SDL_RenderCopy(renderer_, slot.texture, nullptr, &target);
  return true;
}

bool ModelViewTextures::DrawAgain(const ModelView& view, const SDL_Rect& target) {
  const auto it = views_.find(&view);
  if (it == views_.end() || !it->second->texture) return false;
  return SDL_RenderCopy(renderer_, it->second->texture, nullptr, &target) == 0;
}

void ModelViewTextures::EndFrame() {
  ++frame_;
  for (auto it = views_.begin(); it != views_.end();) {
    // The counter has already advanced: a view last prepared in frame 0 survives at 30 and goes
    // when it reaches 31. DrawAgain does not refresh lastUsed.
    if (frame_ - it->second->lastUsed > kIdleFrames) {
      Release(*it->second);
      it = views_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace glimmer
