#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/graphics/picture.h"
#include "platform/sdl/label_rasterizer.h"
#include "platform/sdl/renderer_surface_painter.h"
#include "platform/sdl/scaled_texture_cache.h"
#include "platform/sdl/texture_cache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;
struct SDL_Color;

namespace glimmer {

class Button;
class Graphic;
class Image;
class MeshRenderer;
class ModelView;
class ModelViewTextures;
class PictureElement;
class QuadSource;
class Scene;
class SceneObject;
class TextLabel;
struct CanvasPass;
struct DrawQuad;

// Draws the whole scene, every frame, in the order of RenderPlan: images (sprite region, tint,
// fills, preserved aspect), picture elements (uv rectangle), text labels (pictures from the
// label rasterizer), quads of quad sources and perspective meshes, each with its object's
// position, rotation and scale, children after parents, inactive objects and disabled graphics
// left out. A button's CurrentTint() is multiplied onto its target graphic's colour.
//
// Headless, it draws with SDL's software renderer into a surface of the screen's size; with a
// window, into a target texture of the screen's size that Present() shows letterboxed. Either
// way the frame can be read back (Capture, SaveScreenshot) at exactly the screen's pixels.
//
// Each frame is first surveyed: every drawing step feeds what it would draw (pictures and their
// revisions, placements, colours, vertices, the clip, whether a scaled copy is ready) into a
// signature of its own, gives the bounds of the pixels it may touch, and says whether it hides
// the whole screen. The steps hidden under the last opaque full-screen picture are left out.
// The visible steps are matched, in order, against those of the last drawn frame; the old and new
// bounds of every step without a match are the frame's damage. Only the damage is drawn again:
// the steps that touch it, clipped to it, over what the target already holds. The result is the
// frame a full redraw gives, pixel for pixel, because a pixel outside the damage is covered by the
// same steps, in the same order, as before. A frame without damage is not drawn at all (Present()
// shows it again). Any new way of drawing must take part in the survey (TakeStep) and draw inside
// a NextDamagedClip loop.
class Renderer {
 public:
  struct FrameStats {
    int passes = 0;
    int drawCalls = 0;
    int triangles = 0;
    // The frame looked as the last one drawn, so nothing was drawn.
    bool unchanged = false;
    // Steps left out because an opaque full-screen picture drawn later hides them.
    int hiddenSteps = 0;
    // Steps left out because an opaque upright picture drawn later covers all they would draw.
    int coveredSteps = 0;
    // The drawn part of the target: disjoint rectangles and their pixels (the whole target when
    // the frame was drawn in full).
    int damageRects = 0;
    long damagedPixels = 0;
    // Where the frame's time went: the survey (with the uploads and copies it asks for) and the drawing.
    double surveyMs = 0;
    double drawMs = 0;
    std::uint64_t uploads = 0;  // pictures uploaded into textures
    // Steps not drawn because the kept picture of the layers under a changing one stood for them,
    // and the pixels of that picture drawn again because a layer under it changed.
    int underlaySteps = 0;
    long underlayRepairedPixels = 0;
    // The full-screen copy over the kept picture was blended straight over it (not over the target
    // after putting the picture back).
    bool blendedOverUnderlay = false;
  };

  static std::unique_ptr<Renderer> CreateHeadless(int width, int height, std::string* error = nullptr);
  // `accelerated` asks for a GPU renderer (falling back to software if there is none).
  static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, int width, int height, bool accelerated,
                                                   bool vsync, std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // One frame of the scene into the screen-sized target.
  void Render(Scene& scene);
  // Before the first frame, while the rest of the scene is still being built: surveys what the
  // scene would show now and begins the scaled copies of its pictures on the worker pool (software
  // renderer), so the first frame draws from copies rather than scaling pictures as it draws
  // them; its labels are handed to the label rasterizer to begin ahead. Draws nothing, and changes nothing a frame
  // drawn later depends on.
  void SurveyAhead(Scene& scene);
  // A target of another size, for a screen that changed while the game runs. Headless, the
  // surface and its software renderer are made anew (the pictures are uploaded again as they are
  // drawn). False, keeping the old target, when the new one cannot be made.
  bool Resize(int width, int height, std::string* error = nullptr);
  // The next Render draws even if the frame looks unchanged (the target's contents were lost).
  void Invalidate() { haveFrame_ = false; }
  // Off: every changed frame is drawn whole (the reference the partial redraw must equal).
  void SetPartialRedraw(bool on) { partialRedraw_ = on; }
  // Shows the last frame in the window (letterboxed); nothing when headless.
  void Present();
  // The last frame, origin lower-left, at the screen's size.
  Picture Capture();
  bool SaveScreenshot(const std::filesystem::path& path);

  void SetLabelRasterizer(std::shared_ptr<LabelRasterizer> rasterizer) { labelRasterizer_ = std::move(rasterizer); }
  void SetClearColor(Color color) { clearColor_ = color; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Accelerated() const { return accelerated_; }
  std::string BackendName() const;
  // Where Present() puts the screen inside the window's drawable area, in drawable pixels
  // (x, y from the top-left, width, height).
  Rect OutputLetterbox() const;
  SDL_Renderer* Handle() const { return renderer_; }
  TextureCache& Textures() { return *textures_; }
  // Drawn 3D views; null until one is drawn.
  ModelViewTextures* ModelViews() { return modelViews_.get(); }
  // Null on an accelerated renderer.
  ScaledTextureCache* ScaledTextures() { return scaledTextures_.get(); }
  const FrameStats& LastFrameStats() const { return stats_; }

 private:
  Renderer() = default;
  bool Initialize(std::string* error);
  // Headless: a target surface over `memory` (made to its size).
  static SDL_Surface* CreateTargetSurface(int width, int height, std::vector<std::uint32_t>& memory);

  // Target pixels, x0/y0 inclusive, x1/y1 exclusive.
  struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Overlaps(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelBox Intersect(const PixelBox& o) const {
      return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelBox&) const = default;
  };
  // How the software renderer draws an upright rectangle (the same answer in the survey and when
  // drawing, so the survey can ask for the scaled copy the drawing will use).
  struct UprightPlan {
    enum class Kind { General, Nothing, Plain, Copy, Flat } kind = Kind::General;
    int x0 = 0, y0 = 0, width = 0, height = 0;
    int region[4] = {0, 0, 0, 0};  // picture pixels from the lower-left
  };
  // One visible drawing step of the frame being drawn.
  struct Step {
    std::uint64_t signature = 0;
    PixelBox bounds;
    std::shared_ptr<const Picture> picture;  // its texture is kept alive while it is on the screen
    // The scaled copy it draws from, asked for after the survey (Copy or Flat plans only).
    UprightPlan plan;
    std::uint8_t flatColour[4] = {0, 0, 0, 0};
    ScaledTextureCache::Copy copy;
    // An upright picture's rectangle exactly (its bounds have a pixel's margin), and whether it is
    // painted opaque there; empty for any other step.
    PixelBox paintedBox;
    bool paintsOpaque = false;
    // A later step's opaqueBox holds all of its bounds: it is not drawn.
    bool covered = false;
  };
  // What is left of a drawn step for the next frame's comparison.
  struct DrawnStep {
    std::uint64_t key = 0;
    PixelBox bounds;
  };

  // Signs every step the scene would draw into steps_, with its bounds and the step that hides all
  // before it; returns the passes surveyed.
  std::vector<CanvasPass> Survey(Scene& scene);
  void DrawPass(const CanvasPass& pass);
  void DrawObject(const SceneObject& object, const Affine2D& worldToTarget);
  void DrawImage(const Image& image, const Affine2D& localToTarget);
  void DrawPictureElement(const PictureElement& element, const Affine2D& localToTarget);
  void DrawLabel(const TextLabel& label, const Affine2D& localToTarget);
  void DrawMesh(const MeshRenderer& mesh, const Affine2D& localToTarget);
  // 3D models through their own depth-buffered rasterizer (renderer_model_view.cpp).
  void DrawModelView(const ModelView& view, const Affine2D& localToTarget);
  void DrawQuads(const QuadSource& source, const Affine2D& worldToTarget);
  void DrawRadialFill(const Picture* picture, const TextureCache::Entry* texture, const Affine2D& localToTarget,
                      Rect local, Rect uv, float amount, Color color);
  // A rectangle of local units with a uv rectangle of the picture (null: flat colour).
  void DrawRect(const std::shared_ptr<const Picture>& picture, const Affine2D& localToTarget, Rect local, Rect uv,
                Color color);


  // The software renderer's way for an upright rectangle: false if it does not apply.
  bool DrawClippedFill(const std::shared_ptr<const Picture>& texture, const Affine2D& m, Rect local, Rect uv,
                       float amount, bool horizontal, Color color);
  UprightPlan PlanUpright(const Picture* picture, float left, float top, float right, float bottom, Rect uv,
                          const SDL_Color& color) const;
  bool DrawUprightSoftware(const std::shared_ptr<const Picture>& picture, const TextureCache::Entry* texture,
                           float left, float top, float right, float bottom, Rect uv, const SDL_Color& color);
  void DrawGeometry(const Picture* picture, const TextureCache::Entry* texture, const SDL_Vertex* vertices,
                    int vertexCount, const int* indices, int indexCount, bool opaque, bool additive);
  Color TintOf(const Graphic& graphic, Color color) const;
  // One drawing step, in the order of drawing, touching at most `bounds` (target pixels, clipped
  // here to the current clip). In the survey it closes the step's signature, notes whether the
  // step covers the whole screen and answers false; when drawing, it answers whether the step is
  // visible and touches the damage.
  bool TakeStep(bool coversScreen, PixelBox bounds, const std::shared_ptr<const Picture>& picture = nullptr);
  // Target-pixel bounds of points, with a pixel to spare for rounding.
  static PixelBox BoundsOf(const Vector2* points, std::size_t count);
  // Runs `draw` once for every damage rectangle the current step touches, with SDL's clip set to
  // that rectangle within the current clip.
  // Call in a loop around each SDL drawing call: sets SDL's clip to the next damage rectangle the
  // current step touches, within the current clip, and answers false when there is none left.
  bool NextDamagedClip(std::size_t& cursor);
  // After the survey: the visible steps' textures and scaled copies, then the damage.
  void ResolveVisibleSteps();
  // Marks the steps an opaque upright picture drawn after them covers whole.
  void MarkCoveredSteps();
  void FindDamage();
  void MarkDamage(const PixelBox& box);
  // Damage tiles: cleared, marked where the new steps from `first` to `end` and the `oldCount`
  // old ones fail to match, and joined into rectangles.
  void ClearDamageTiles();
  void MarkUnmatched(const DrawnStep* old, std::size_t oldCount, std::size_t first, std::size_t end);
  void DamageRectangles(std::vector<PixelBox>& out) const;
  // Where the first `length` visible steps differ from the last frame's first `oldLength`:
  // rectangles into `out`, and their pixels.
  long UnderDamage(std::size_t oldLength, std::size_t length, std::vector<PixelBox>& out);
  // Where the layers under the kept picture are drawn again, the layers over it are drawn again
  // too: a step going from (or coming into) the kept ones moves the one above it into (out of)
  // their count, and where that one did not change, nothing else would draw over it.
  void AddUnderDamageToDamage();
  // Brings the kept picture up to date where the layers under it were drawn again.
  void SaveUnderDamage();
  // The kept underlay: whether it stands for this frame's first visible steps (and where they
  // changed), or whether to keep one.
  void PlanUnderlay();
  // The target as the underlay, but for `savedLater` (saved once drawn again this frame); without
  // `copy`, the underlay's memory already holds it.
  void KeepUnderlay(const std::vector<PixelBox>* savedLater = nullptr, bool copy = true);
  // The target as it stands (the last frame), as the picture of the first `length` steps. False
  // when it was taken by swapping memories: the target then holds nothing of that frame.
  bool KeepTargetAsUnderlay(std::size_t length);
  // Keeps the target's first `length` visible steps by swapping memories, when the step after them
  // is a picture over the whole screen that will blend over them (false: it is not, nothing done).
  bool SwapTargetIntoUnderlay(std::size_t length);
  // Headless: makes the underlay's memory ready ahead of its first use, a slice after each frame
  // that took less than a few milliseconds.
  void PrepareUnderlay(double frameMs);
  void RestoreUnderlay(const PixelBox& box);
  // Whether step `index` draws a picture scaled over the whole screen (from its copy or scaled as it
  // is drawn, with the painter), which can then blend over the kept picture instead of the target.
  bool PictureOverWholeScreen(std::size_t index) const;
  // For that step, about to draw: the kept picture to blend over (null for any other step).
  const std::uint32_t* UnderlayToBlendOver();
  // Puts the kept picture back where it was left out for a step that has not blended over it.
  void RestoreUnderlayNow();
  // Whether a target-pixel rectangle covers the whole target within the current clip.
  bool CoversScreen(float left, float top, float right, float bottom) const;
  void Sign(const void* bytes, std::size_t size);
  template <typename T>
  void Sign(const T& value) {
    Sign(&value, sizeof value);
  }
  void SignPicture(const Picture* picture);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target, over targetMemory_
  std::vector<std::uint32_t> targetMemory_;
  SDL_Texture* target_ = nullptr;   // window target
  SDL_Window* window_ = nullptr;
  bool accelerated_ = false;
  int width_ = 0;
  int height_ = 0;
  Color clearColor_ = Color::Black();
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<ScaledTextureCache> scaledTextures_;  // software renderer only
  std::unique_ptr<ModelViewTextures> modelViews_;
  std::unique_ptr<SurfacePainter> painter_;  // headless only
  SurfacePainter::Box damageClip_{0, 0, 0, 0};  // SDL's clip, as NextDamagedClip set it
  std::shared_ptr<LabelRasterizer> labelRasterizer_;
  std::unordered_map<const Graphic*, const Button*> buttonsByTarget_;
  FrameStats stats_;
  bool surveying_ = false;
  bool surveyingAhead_ = false;  // surveying_ too: labels are begun ahead, 3D views left for the frame
  int step_ = 0;
  int coverStep_ = 0;
  int framesCovered_ = 0;  // frames in a row with steps hidden under a cover
  int clipRect_[4] = {0, 0, 0, 0};
  std::uint64_t signature_ = 0;  // of the step being surveyed
  bool haveFrame_ = false;
  bool partialRedraw_ = true;
  Color drawnClearColor_ = Color::Black();
  std::vector<Step> steps_;
  std::vector<DrawnStep> drawnSteps_;  // the visible steps of the frame the target holds
  int currentStep_ = -1;
  std::vector<std::uint8_t> damageTiles_;
  std::vector<PixelBox> damage_;
  // Where the layers under the kept picture changed this frame; the steps under it draw into
  // these, the others into damage_.
  std::vector<PixelBox> underDamage_;
  const std::vector<PixelBox>* activeDamage_ = &damage_;
  // Headless: the picture of the frame's first underlayLength_ visible steps, kept from a frame drawn
  // whole when a layer over them began to change (a fade, a shade, a panel sliding in), so that
  // only the layers over them are drawn again, and of those under it only what changed (a
  // character moving under a fading mask), which is then brought into the kept picture too.
  // Its memory is kept for the run once made: a new one on fresh pages costs more than a frame.
  std::vector<std::uint32_t> underlay_;
  bool underlayKept_ = false;
  bool underlayCurrent_ = false;  // it holds the layers of the frame the target holds
  bool underlayUnderCover_ = false;  // it lies under the topmost full-screen layer
  bool keepUnderCover_ = false;
  bool underlayFromTarget_ = false;  // this frame: taken from the target before anything was drawn
  std::size_t underlayLength_ = 0;
  int underlaySize_[2] = {0, 0};
  int underlayIdleFrames_ = 0;
  bool underlayUsed_ = false;
  std::size_t fromUnderlay_ = 0;  // this frame: visible steps the underlay stands for
  bool restoreUnderlayLater_ = false;  // this frame: the first step over it blends over it instead
  std::size_t keepUnderlayAt_ = 0;  // this frame: keep the underlay before this visible step (0: no)
  std::unordered_map<std::uint64_t, int> unmatchedOld_;
  std::unordered_map<std::uint64_t, int> unmatchedNew_;
  std::vector<SDL_Vertex> vertexScratch_;
  std::vector<SDL_Vertex> expandedScratch_;
  std::vector<int> indexScratch_;
  std::vector<DrawQuad> quadScratch_;
};

}  // namespace glimmer
