#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/ui/model_view.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace glimmer {

// The drawn frames of the ModelViews on one SDL renderer: each view draws into its ModelFrame
// and the result streams into a texture of the view's size on the target, uploaded only when
// the frame changed. Views not drawn for a few frames let go of their buffers.
class ModelViewTextures {
 public:
  static constexpr std::uint64_t kIdleFrames = 30;

  explicit ModelViewTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ModelViewTextures();
  ModelViewTextures(const ModelViewTextures&) = delete;
  ModelViewTextures& operator=(const ModelViewTextures&) = delete;

  // Brings the view's frame up to date for `target` ahead of drawing, and returns a number that
  // changes whenever the view's picture does (the renderer's survey of the frame signs it).
  std::uint64_t Prepare(const ModelView& view, const SDL_Rect& target);
  // Draws the view over `target` (pixels of the render target); false if nothing could be drawn.
  bool Draw(const ModelView& view, const SDL_Rect& target);
  // Draws the texture Draw() last brought up to date again (within another clip).
  bool DrawAgain(const ModelView& view, const SDL_Rect& target);
  void EndFrame();
  std::size_t Size() const { return views_.size(); }
  // The frame state of a view drawn lately, or null.
  const ModelFrame* FrameOf(const ModelView& view) const;

 private:
  struct Slot {
    ModelFrame frame;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;
    std::uint64_t lastUsed = 0;
    // Counts the pictures drawn; `uploadPending` until the newest is in the texture.
    std::uint64_t revision = 0;
    bool uploadPending = false;
    // Everything changed since the last upload (frames may be drawn without being shown).
    DepthRasterizer::Box pendingBox;
    bool prepared = false;
  };
  Slot& SlotOf(const ModelView& view);
  void Release(Slot& slot);

  SDL_Renderer* renderer_;
  std::uint64_t frame_ = 0;
  std::unordered_map<const ModelView*, std::unique_ptr<Slot>> views_;
};

}  // namespace glimmer
