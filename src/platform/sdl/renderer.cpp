#include "platform/sdl/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/mesh_renderer.h"
#include "platform/ui/model_view.h"
#include "platform/sdl/model_view_textures.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/quad_source.h"
#include "platform/ui/render_plan.h"
#include "platform/ui/text_label.h"

namespace glimmer {

namespace {

SDL_Color ToSdl(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

bool NearlyIntegral(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

void CollectButtons(const SceneObject& object, std::unordered_map<const Graphic*, const Button*>& out) {
  if (!object.ActiveSelf()) return;
  for (const auto& component : object.Components()) {
    if (auto* button = dynamic_cast<const Button*>(component.get()); button && button->Enabled() && button->targetGraphic) {
      out.emplace(button->targetGraphic, button);
    }
  }
  for (const auto& child : object.Children()) CollectButtons(*child, out);
}

// The scale a transform applies to lengths (exact for uniform scale, a mean otherwise).
float LinearScale(const Affine2D& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    SetError(error, "bad screen size");
    return nullptr;
  }
  std::unique_ptr<Renderer> renderer(new Renderer());
  renderer->width_ = width;
  renderer->height_ = height;
  renderer->surface_ = CreateTargetSurface(width, height, renderer->targetMemory_);
  if (!renderer->surface_) {
    SetError(error, std::string("cannot create the off-screen surface: ") + SDL_GetError());
    return nullptr;
  }
  renderer->renderer_ = SDL_CreateSoftwareRenderer(renderer->surface_);
  if (!renderer->renderer_) {
    SetError(error, std::string("cannot create the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  if (!renderer->Initialize(error)) return nullptr;
  return renderer;
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, int width, int height, bool accelerated,
                                                    bool vsync, std::string* error) {
  if (!window || width <= 0 || height <= 0) {
    SetError(error, "no window or bad screen size");
    return nullptr;
  }
  std::unique_ptr<Renderer> renderer(new Renderer());
  renderer->window_ = window;
  renderer->width_ = width;
  renderer->height_ = height;
  const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (accelerated) {
    renderer->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsyncFlag);
    if (!renderer->renderer_) Log::Warning("Renderer: no accelerated renderer (", SDL_GetError(), "), using software");
  }
  if (!renderer->renderer_) {
    renderer->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!renderer->renderer_) {
    SetError(error, std::string("cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  renderer->target_ = SDL_CreateTexture(renderer->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!renderer->target_) {
    SetError(error, std::string("cannot create the screen texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(renderer->target_, SDL_ScaleModeLinear);
  if (!renderer->Initialize(error)) return nullptr;
  return renderer;
}

bool Renderer::Resize(int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    SetError(error, "bad screen size");
    return false;
  }
  if (width == width_ && height == height_) return true;
  if (target_) {
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) {
      SetError(error, std::string("cannot create the screen texture: ") + SDL_GetError());
      return false;
    }
    SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    SDL_DestroyTexture(target_);
    target_ = target;
  } else {
    std::vector<std::uint32_t> memory;
    SDL_Surface* surface = CreateTargetSurface(width, height, memory);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
      SetError(error, std::string("cannot create the off-screen surface: ") + SDL_GetError());
      if (surface) SDL_FreeSurface(surface);
      return false;
    }
    // The cached textures belong to the old renderer.
    modelViews_.reset();
    scaledTextures_.reset();
    textures_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    surface_ = surface;
    targetMemory_ = std::move(memory);  // the buffer moves, its address stays
    renderer_ = renderer;
  }
  width_ = width;
  height_ = height;
  haveFrame_ = false;
  if (!target_) return Initialize(error);
  Log::Info("Renderer: target now ", width_, " x ", height_);
  return true;
}

SDL_Surface* Renderer::CreateTargetSurface(int width, int height, std::vector<std::uint32_t>& memory) {
  // The pixels are the renderer's own, so that the kept underlay can take them by a swap.
  memory.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  return SDL_CreateRGBSurfaceWithFormatFrom(memory.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
}

bool Renderer::Initialize(std::string*) {
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer_, &info);
  accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
  // Headless, the painter draws most pictures from their own pixels: textures wait for need.
  textures_ = std::make_unique<TextureCache>(renderer_, accelerated_, surface_ != nullptr);
  painter_ = surface_ ? std::make_unique<SurfacePainter>(surface_) : nullptr;
  if (!accelerated_) scaledTextures_ = std::make_unique<ScaledTextureCache>(renderer_, painter_ != nullptr);
  Log::Info("Renderer: ", info.name, accelerated_ ? " (accelerated)" : " (software)", ", ", width_, " x ", height_);
  return true;
}

Renderer::~Renderer() {
  modelViews_.reset();
  scaledTextures_.reset();
  textures_.reset();
  if (target_) SDL_DestroyTexture(target_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

std::string Renderer::BackendName() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
  return info.name;
}

Rect Renderer::OutputLetterbox() const {
  int outputWidth = width_, outputHeight = height_;
  if (window_) SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const float scale = std::min(static_cast<float>(outputWidth) / width_, static_cast<float>(outputHeight) / height_);
  const float w = width_ * scale, h = height_ * scale;
  return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

namespace {

constexpr std::uint64_t kSignatureBasis = 14695981039346656037ull;
// Damage is gathered on a grid of tiles this many pixels wide, then drawn as rectangles of tiles.
constexpr int kDamageTile = 32;
// The kept underlay's memory is made ready a slice at a time, after frames that left time to spare.
constexpr double kPrepareUnderlayBelowMs = 4;
constexpr std::size_t kUnderlayPixelsPerFrame = std::size_t{1} << 18;
// How long after a cover went up the copies of what it hides are still asked for (a second).
constexpr int kAskForHiddenCopiesFrames = 60;
// Bytes of hidden pictures' regions copied a frame, at most, to begin their scaled copies (the
// first one is begun whatever its size).
constexpr std::uint64_t kHiddenSnapshotBytesPerFrame = std::uint64_t{256} << 10;

}  // namespace

void Renderer::Render(Scene& scene) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const std::uint64_t uploadsBefore = textures_->UploadCount();
  auto millisecondsSince = [](Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
  };
  stats_ = {};
  const std::vector<CanvasPass> passes = Survey(scene);
  ResolveVisibleSteps();
  FindDamage();
  if (damage_.empty()) {
    stats_.unchanged = true;  // the target still holds this very frame
    steps_.clear();
    // The survey asked for the textures and copies of everything seen: they age by frames shown,
    // so what a hidden panel left behind goes while the screen stands still.
    textures_->EndFrame();
    if (scaledTextures_) scaledTextures_->EndFrame();
    stats_.surveyMs = millisecondsSince(start);
    stats_.uploads = textures_->UploadCount() - uploadsBefore;
    PrepareUnderlay(stats_.surveyMs);
    if (labelRasterizer_) labelRasterizer_->FrameDrawn();
    return;
  }

  stats_ = {};
  stats_.surveyMs = millisecondsSince(start);
  const Clock::time_point drawStart = Clock::now();
  step_ = 0;
  currentStep_ = -1;
  if (target_) SDL_SetRenderTarget(renderer_, target_);
  PlanUnderlay();
  const SDL_Color clear = ToSdl(clearColor_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  // Taken from the target this very frame, the kept picture is what the target holds. Otherwise it
  // is put back, unless the first step over it is a picture scaled over the whole screen (the
  // loading mask fading, from its copy or before it): that one is blended straight over the kept
  // picture, putting it back as it goes.
  const bool restore = fromUnderlay_ > 0 && !underlayFromTarget_;
  restoreUnderlayLater_ = restore && PictureOverWholeScreen(static_cast<std::size_t>(coverStep_) + fromUnderlay_);
  // An opaque picture first (a menu's backdrop) paints every pixel the clear colour would.
  const std::size_t bottom = static_cast<std::size_t>(coverStep_);
  const bool cleared = bottom < steps_.size() && steps_[bottom].paintsOpaque &&
                       steps_[bottom].paintedBox == PixelBox{0, 0, width_, height_};
  for (const PixelBox& box : damage_) {
    if (fromUnderlay_ > 0) {
      if (restore && !restoreUnderlayLater_) RestoreUnderlay(box);
    } else if (!cleared) {
      const SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
      SDL_RenderSetClipRect(renderer_, &rect);
      SDL_RenderFillRect(renderer_, &rect);
    }
    stats_.damagedPixels += box.Area();
  }
  // Where the layers under the kept picture changed, they are drawn again from the clear colour.
  for (const PixelBox& box : underDamage_) {
    if (!cleared) {
      const SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
      SDL_RenderSetClipRect(renderer_, &rect);
      SDL_RenderFillRect(renderer_, &rect);
    }
    stats_.underlayRepairedPixels += box.Area();
  }
  activeDamage_ = underDamage_.empty() ? &damage_ : &underDamage_;
  stats_.damageRects = static_cast<int>(damage_.size());
  for (const CanvasPass& pass : passes) DrawPass(pass);
  if (!underDamage_.empty()) SaveUnderDamage();
  RestoreUnderlayNow();
  SDL_RenderSetClipRect(renderer_, nullptr);
  textures_->EndFrame();
  if (scaledTextures_) scaledTextures_->EndFrame();
  if (modelViews_) modelViews_->EndFrame();
  drawnSteps_.clear();
  for (std::size_t i = static_cast<std::size_t>(coverStep_); i < steps_.size(); ++i) {
    drawnSteps_.push_back({steps_[i].signature, steps_[i].bounds});
  }
  steps_.clear();  // lets go of this frame's pictures
  drawnClearColor_ = clearColor_;
  haveFrame_ = true;
  stats_.drawMs = millisecondsSince(drawStart);
  stats_.uploads = textures_->UploadCount() - uploadsBefore;
  PrepareUnderlay(stats_.surveyMs + stats_.drawMs);
  if (labelRasterizer_) labelRasterizer_->FrameDrawn();
}

std::vector<CanvasPass> Renderer::Survey(Scene& scene) {
  buttonsByTarget_.clear();
  for (const auto& root : scene.Roots()) CollectButtons(*root, buttonsByTarget_);
  std::vector<CanvasPass> passes = RenderPlan::Build(scene);
  // The survey: what each step would draw and where, and the last step that hides everything before it.
  surveying_ = true;
  step_ = 0;
  coverStep_ = 0;
  steps_.clear();
  signature_ = kSignatureBasis;
  for (const CanvasPass& pass : passes) DrawPass(pass);
  surveying_ = false;
  return passes;
}

void Renderer::SurveyAhead(Scene& scene) {
  if (haveFrame_) return;
  surveyingAhead_ = true;
  Survey(scene);
  surveyingAhead_ = false;
  for (std::size_t i = static_cast<std::size_t>(coverStep_); scaledTextures_ && i < steps_.size(); ++i) {
    const Step& step = steps_[i];
    if (step.plan.kind == UprightPlan::Kind::Copy && step.picture) {
      scaledTextures_->Prepare(step.picture, step.plan.region, step.plan.width, step.plan.height);
    }
  }
  steps_.clear();
  buttonsByTarget_.clear();
  step_ = 0;
  coverStep_ = 0;
  signature_ = kSignatureBasis;
  stats_ = {};
}

void Renderer::PlanUnderlay() {
  fromUnderlay_ = 0;
  keepUnderlayAt_ = 0;
  underlayFromTarget_ = false;
  underDamage_.clear();
  const bool current = underlayCurrent_;
  underlayCurrent_ = false;
  // Off, every frame is drawn whole: the reference a partial redraw must equal.
  if (!painter_ || !partialRedraw_) return;
  const std::size_t first = static_cast<std::size_t>(coverStep_);
  const std::size_t visible = steps_.size() - std::min(steps_.size(), first);
  const long screenPixels = static_cast<long>(width_) * height_;
  // The kept picture holds the last frame's first underlayLength_ steps: where those steps changed
  // since, they are drawn again over it (clipped to what changed), and it is brought up to date.
  // Kept under a full-screen layer, it stays under the topmost one, however many steps come and go
  // under it.
  const PixelBox screen{0, 0, width_, height_};
  // The steps under the topmost one over the whole screen (visible + 1: there is none).
  std::size_t underTop = visible;
  while (underTop > 0 && !(steps_[first + underTop - 1].bounds == screen)) --underTop;
  underTop = underTop > 0 ? underTop - 1 : visible + 1;
  const std::size_t length = underlayUnderCover_ ? underTop : underlayLength_;
  const bool whole = damage_.size() == 1 && damage_.front() == PixelBox{0, 0, width_, height_};
  // A layer over the whole screen changing over more steps than a kept prefix holds (the loading
  // mask coming over a screen with a still part kept): the picture under that layer serves better.
  const bool deeperCover = whole && !underlayUnderCover_ && underTop <= visible && underTop > underlayLength_;
  if (underlayKept_ && current && haveFrame_ && underlaySize_[0] == width_ && underlaySize_[1] == height_ &&
      clearColor_ == drawnClearColor_ && length <= visible && underlayLength_ <= drawnSteps_.size() && !deeperCover) {
    if (UnderDamage(underlayLength_, length, underDamage_) * 2 <= screenPixels) {
      AddUnderDamageToDamage();
      fromUnderlay_ = length;
      underlayLength_ = length;
      underlayIdleFrames_ = 0;
      underlayUsed_ = true;
      underlayCurrent_ = true;
      return;
    }
    underDamage_.clear();
  }
  // A layer over the whole screen appeared or changed over what the target holds already, which is
  // the picture of the last frame's steps: that picture is taken as the one under the layer.
  if (whole && haveFrame_ && clearColor_ == drawnClearColor_ && underTop > 0 && underTop <= visible) {
    if (UnderDamage(drawnSteps_.size(), underTop, underDamage_) * 2 <= screenPixels) {
      underlayFromTarget_ = KeepTargetAsUnderlay(underTop);
      fromUnderlay_ = underTop;
      underlayUsed_ = true;
      return;
    }
    underDamage_.clear();
  }
  if (underlayKept_) ++underlayIdleFrames_;
  // A frame drawn whole whose first steps are those of the last frame: a layer over them changed.
  // Keep their picture, unless the last one kept was never used and is still young, and the
  // layers it would keep reach no further than its.
  if (!whole || !haveFrame_ || !(clearColor_ == drawnClearColor_)) return;
  std::size_t same = 0;
  while (same < visible && same < drawnSteps_.size() && steps_[first + same].signature == drawnSteps_[same].key) {
    ++same;
  }
  std::size_t keep = same;
  bool underCover = false;
  // The topmost layer over the whole screen, when it changed (a fade, a shade) with little changing
  // under it: keep what lies under it, and draw only that little again under it while it fades.
  for (std::size_t i = std::min(visible, drawnSteps_.size()); i-- > same + 1;) {
    if (!(steps_[first + i].bounds == screen)) continue;
    std::vector<PixelBox> under;
    if (steps_[first + i].signature != drawnSteps_[i].key && UnderDamage(i, i, under) * 2 <= screenPixels) {
      keep = i;
      underCover = true;
    }
    break;
  }
  // The picture over the whole screen that hid everything under it begins to fade (the loading mask
  // going): what it reveals is drawn whole once, and kept under it for the frames of the fade.
  if (!underCover && underTop > same && underTop < visible && PictureOverWholeScreen(first + underTop) &&
      drawnSteps_.size() == 1 && drawnSteps_.front().bounds == screen &&
      steps_[first + underTop].signature != drawnSteps_.front().key) {
    keep = underTop;
    underCover = true;
  }
  if (!underlayUsed_ && underlayKept_ && underlayIdleFrames_ < 30 && keep <= underlayLength_) return;
  if (keep > 0 && keep < visible) {
    keepUnderlayAt_ = keep;
    keepUnderCover_ = underCover;
  }
}

long Renderer::UnderDamage(std::size_t oldLength, std::size_t length, std::vector<PixelBox>& out) {
  ClearDamageTiles();
  const std::size_t first = static_cast<std::size_t>(coverStep_);
  MarkUnmatched(drawnSteps_.data(), oldLength, first, first + length);
  long marked = 0;
  for (std::uint8_t tile : damageTiles_) marked += tile;
  if (marked == 0) return 0;
  DamageRectangles(out);
  long pixels = 0;
  for (const PixelBox& box : out) pixels += box.Area();
  return pixels;
}

void Renderer::AddUnderDamageToDamage() {
  if (underDamage_.empty()) return;
  ClearDamageTiles();
  for (const PixelBox& box : damage_) MarkDamage(box);
  for (const PixelBox& box : underDamage_) MarkDamage(box);
  damage_.clear();
  DamageRectangles(damage_);
}

void Renderer::SaveUnderDamage() {
  SDL_RenderFlush(renderer_);
  const auto* pixels = static_cast<const std::uint8_t*>(surface_->pixels);
  for (const PixelBox& box : underDamage_) {
    for (int row = box.y0; row < box.y1; ++row) {
      std::copy_n(reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(row) * surface_->pitch) + box.x0,
                  box.x1 - box.x0, underlay_.data() + static_cast<std::size_t>(row) * width_ + box.x0);
    }
  }
  underDamage_.clear();
  activeDamage_ = &damage_;
}

void Renderer::PrepareUnderlay(double frameMs) {
  const std::size_t full = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (!painter_ || underlay_.size() >= full || frameMs > kPrepareUnderlayBelowMs) return;
  // Reserved whole at once, touched a slice at a time (fresh pages cost a fault each).
  underlay_.reserve(full);
  underlay_.resize(std::min(full, underlay_.size() + kUnderlayPixelsPerFrame));
}

bool Renderer::KeepTargetAsUnderlay(std::size_t length) {
  keepUnderlayAt_ = length;
  keepUnderCover_ = true;
  if (SwapTargetIntoUnderlay(length)) return false;
  // Where the layers under it changed, their picture is saved once they are drawn again.
  KeepUnderlay(&underDamage_);
  return true;
}

bool Renderer::SwapTargetIntoUnderlay(std::size_t length) {
  const std::size_t full = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  // When the step over it is a picture over the whole screen that blends over the kept picture (the
  // loading mask), it writes every pixel of the target anew: the target's memory can become the kept
  // picture as it is, and the underlay's the target's.
  if (underlay_.size() != full || targetMemory_.size() != full || surface_->pixels != targetMemory_.data() ||
      surface_->pitch != width_ * 4 || !PictureOverWholeScreen(static_cast<std::size_t>(coverStep_) + length)) {
    return false;
  }
  SDL_RenderFlush(renderer_);
  std::swap(targetMemory_, underlay_);
  surface_->pixels = targetMemory_.data();
  KeepUnderlay(nullptr, false);
  return true;
}

void Renderer::KeepUnderlay(const std::vector<PixelBox>* savedLater, bool copy) {
  SDL_RenderFlush(renderer_);
  underlay_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  underlayKept_ = true;
  const auto* pixels = static_cast<const std::uint8_t*>(surface_->pixels);
  auto copyRows = [&](int x0, int y0, int x1, int y1) {
    for (int row = y0; row < y1; ++row) {
      std::copy_n(reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(row) * surface_->pitch) + x0,
                  x1 - x0, underlay_.data() + static_cast<std::size_t>(row) * width_ + x0);
    }
  };
  // Band by band (the boxes are made of damage tiles), what lies outside the boxes.
  std::vector<std::pair<int, int>> skipped;
  for (int y0 = 0; copy && y0 < height_; y0 += kDamageTile) {
    const int y1 = std::min(height_, y0 + kDamageTile);
    skipped.clear();
    if (savedLater) {
      for (const PixelBox& box : *savedLater) {
        if (box.y0 <= y0 && box.y1 >= y1) skipped.emplace_back(box.x0, box.x1);
      }
    }
    std::sort(skipped.begin(), skipped.end());
    int x = 0;
    for (const auto& [x0, x1] : skipped) {
      if (x0 > x) copyRows(x, y0, x0, y1);
      x = std::max(x, x1);
    }
    if (x < width_) copyRows(x, y0, width_, y1);
  }
  underlayLength_ = keepUnderlayAt_;
  underlaySize_[0] = width_;
  underlaySize_[1] = height_;
  underlayIdleFrames_ = 0;
  underlayUsed_ = false;
  underlayCurrent_ = true;
  underlayUnderCover_ = keepUnderCover_;
  keepUnderlayAt_ = 0;
}

bool Renderer::PictureOverWholeScreen(std::size_t index) const {
  if (!painter_ || index >= steps_.size()) return false;
  const Step& step = steps_[index];
  const UprightPlan& plan = step.plan;
  return step.bounds == PixelBox{0, 0, width_, height_} && plan.kind == UprightPlan::Kind::Copy && plan.x0 <= 0 &&
         plan.y0 <= 0 && plan.x0 + plan.width >= width_ && plan.y0 + plan.height >= height_;
}

const std::uint32_t* Renderer::UnderlayToBlendOver() {
  if (!restoreUnderlayLater_ || currentStep_ != coverStep_ + static_cast<int>(fromUnderlay_)) return nullptr;
  restoreUnderlayLater_ = false;
  stats_.blendedOverUnderlay = true;
  return underlay_.data();
}

void Renderer::RestoreUnderlayNow() {
  if (!restoreUnderlayLater_) return;
  restoreUnderlayLater_ = false;
  for (const PixelBox& box : damage_) RestoreUnderlay(box);
}

void Renderer::RestoreUnderlay(const PixelBox& box) {
  SDL_RenderFlush(renderer_);
  auto* pixels = static_cast<std::uint8_t*>(surface_->pixels);
  for (int row = box.y0; row < box.y1; ++row) {
    std::copy_n(underlay_.data() + static_cast<std::size_t>(row) * width_ + box.x0, box.x1 - box.x0,
                reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(row) * surface_->pitch) + box.x0);
  }
}

void Renderer::ResolveVisibleSteps() {
  // For a while after a cover went up (the loading mask while the next level is made under it),
  // the textures and scaled copies of what it hides are asked for too: they are ready when it
  // fades away, and the frames the cover stands still in make them.
  framesCovered_ = coverStep_ > 0 ? framesCovered_ + 1 : 0;
  if (scaledTextures_ && painter_ && framesCovered_ <= kAskForHiddenCopiesFrames) {
    // One upload a frame at most, and new copies begun only until their regions' snapshots reach
    // a budget (a fresh full-screen picture's costs a millisecond): the frame a level is made in
    // has little time to spare, and the cover stands for many frames.
    const std::uint64_t uploads = textures_->UploadCount();
    const std::uint64_t snapshotted = scaledTextures_->SnapshotBytes();
    for (std::size_t i = 0; i < static_cast<std::size_t>(coverStep_) && i < steps_.size(); ++i) {
      const Step& step = steps_[i];
      if (step.picture && textures_->UploadCount() == uploads) textures_->Get(step.picture);
      if (step.plan.kind == UprightPlan::Kind::Copy) {
        const bool mayStart = scaledTextures_->SnapshotBytes() - snapshotted < kHiddenSnapshotBytesPerFrame;
        scaledTextures_->Get(step.picture, step.plan.region, step.plan.width, step.plan.height, mayStart);
      }
    }
  }
  MarkCoveredSteps();
  for (std::size_t i = static_cast<std::size_t>(coverStep_); i < steps_.size(); ++i) {
    Step& step = steps_[i];
    // Touched every frame it is seen, so a picture on the screen keeps its texture even when its
    // part of the screen is not drawn again.
    if (step.picture) textures_->Get(step.picture);
    if (!scaledTextures_ || step.covered) continue;
    const UprightPlan& plan = step.plan;
    if (plan.kind == UprightPlan::Kind::Copy) {
      step.copy = scaledTextures_->Get(step.picture, plan.region, plan.width, plan.height);
    } else if (plan.kind == UprightPlan::Kind::Flat) {
      step.copy = scaledTextures_->GetFlat(plan.width, plan.height, step.flatColour);
    } else {
      continue;
    }
    // A copy samples differently from the direct path: its arrival changes the step's pixels.
    const bool ready = step.copy.Ready();
    signature_ = step.signature;
    Sign(ready);
    step.signature = signature_;
  }
  signature_ = kSignatureBasis;
}

void Renderer::MarkCoveredSteps() {
  // From the top down: the opaque rectangles drawn after each step. A few are enough (the level
  // pictures over their frames, a thumbnail over its slot).
  constexpr std::size_t kMostCovers = 8;
  PixelBox covers[kMostCovers];
  std::size_t count = 0;
  for (std::size_t i = steps_.size(); i-- > static_cast<std::size_t>(coverStep_);) {
    Step& step = steps_[i];
    const PixelBox& b = step.paintedBox.Empty() ? step.bounds : step.paintedBox;
    step.covered = !b.Empty() && std::any_of(covers, covers + count, [&](const PixelBox& c) {
      return c.x0 <= b.x0 && c.y0 <= b.y0 && c.x1 >= b.x1 && c.y1 >= b.y1;
    });
    if (!step.covered && step.paintsOpaque && !step.paintedBox.Empty() && count < kMostCovers) {
      covers[count++] = step.paintedBox;
    }
  }
}

void Renderer::MarkDamage(const PixelBox& box) {
  const PixelBox seen = box.Intersect({0, 0, width_, height_});
  if (seen.Empty()) return;
  const int columns = (width_ + kDamageTile - 1) / kDamageTile;
  for (int row = seen.y0 / kDamageTile; row <= (seen.y1 - 1) / kDamageTile; ++row) {
    std::uint8_t* tiles = damageTiles_.data() + static_cast<std::size_t>(row) * columns;
    std::fill(tiles + seen.x0 / kDamageTile, tiles + (seen.x1 - 1) / kDamageTile + 1, std::uint8_t{1});
  }
}

void Renderer::FindDamage() {
  damage_.clear();
  const PixelBox screen{0, 0, width_, height_};
  const std::size_t first = static_cast<std::size_t>(coverStep_);
  const std::size_t count = steps_.size() - std::min(first, steps_.size());
  bool full = !partialRedraw_ || !haveFrame_ || !(clearColor_ == drawnClearColor_);
  if (!full && count == drawnSteps_.size()) {
    bool same = true;
    for (std::size_t i = 0; i < count && same; ++i) same = steps_[first + i].signature == drawnSteps_[i].key;
    if (same) return;  // nothing changed
  }
  if (full) {
    damage_.push_back(screen);
    return;
  }

  ClearDamageTiles();
  MarkUnmatched(drawnSteps_.data(), drawnSteps_.size(), first, steps_.size());
  long marked = 0;
  for (std::uint8_t tile : damageTiles_) marked += tile;
  if (marked == 0) return;
  // Mostly damaged: one rectangle draws faster than many.
  if (marked * 10 >= static_cast<long>(damageTiles_.size()) * 7) {
    damage_.push_back(screen);
    return;
  }
  DamageRectangles(damage_);
}

void Renderer::ClearDamageTiles() {
  const int columns = (width_ + kDamageTile - 1) / kDamageTile;
  const int rows = (height_ + kDamageTile - 1) / kDamageTile;
  damageTiles_.assign(static_cast<std::size_t>(columns) * rows, 0);
}

void Renderer::MarkUnmatched(const DrawnStep* old, std::size_t oldCount, std::size_t first, std::size_t end) {
  // Match the steps in order; a match needs an equal signature, which covers the step's bounds.
  // Any order-keeping match gives the right pixels; a greedy one is enough.
  unmatchedOld_.clear();
  unmatchedNew_.clear();
  for (std::size_t i = 0; i < oldCount; ++i) ++unmatchedOld_[old[i].key];
  for (std::size_t i = first; i < end; ++i) ++unmatchedNew_[steps_[i].signature];
  std::size_t o = 0, n = first;
  while (o < oldCount || n < end) {
    const bool haveOld = o < oldCount, haveNew = n < end;
    if (haveOld && haveNew && old[o].key == steps_[n].signature) {
      --unmatchedOld_[old[o].key];
      --unmatchedNew_[steps_[n].signature];
      ++o;
      ++n;
    } else if (haveNew && (!haveOld || unmatchedOld_[steps_[n].signature] == 0)) {
      MarkDamage(steps_[n].bounds);  // a new step
      --unmatchedNew_[steps_[n].signature];
      ++n;
    } else {
      MarkDamage(old[o].bounds);  // a step gone, or one that moved in the order
      --unmatchedOld_[old[o].key];
      ++o;
    }
  }
}

void Renderer::DamageRectangles(std::vector<PixelBox>& out) const {
  const PixelBox screen{0, 0, width_, height_};
  const int columns = (width_ + kDamageTile - 1) / kDamageTile;
  const int rows = (height_ + kDamageTile - 1) / kDamageTile;
  // Runs of damaged tiles in each row; a run with the same columns as one in the row above
  // lengthens that rectangle.
  struct Open {
    int column0, column1, row0, row1;
  };
  std::vector<Open> open, closed;
  for (int row = 0; row < rows; ++row) {
    const std::uint8_t* tiles = damageTiles_.data() + static_cast<std::size_t>(row) * columns;
    std::vector<Open> next;
    for (int c = 0; c < columns;) {
      if (!tiles[c]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < columns && tiles[end]) ++end;
      auto above = std::find_if(open.begin(), open.end(), [&](const Open& r) { return r.column0 == c && r.column1 == end; });
      if (above != open.end()) {
        above->row1 = row + 1;
        next.push_back(*above);
        open.erase(above);
      } else {
        next.push_back({c, end, row, row + 1});
      }
      c = end;
    }
    closed.insert(closed.end(), open.begin(), open.end());
    open = std::move(next);
  }
  closed.insert(closed.end(), open.begin(), open.end());
  for (const Open& r : closed) {
    out.push_back(PixelBox{r.column0 * kDamageTile, r.row0 * kDamageTile, r.column1 * kDamageTile, r.row1 * kDamageTile}
                      .Intersect(screen));
  }
}

bool Renderer::NextDamagedClip(std::size_t& cursor) {
  // A step over the kept picture drawn some other way than blended over it draws over it put back.
  if (currentStep_ >= coverStep_ + static_cast<int>(fromUnderlay_)) RestoreUnderlayNow();
  const PixelBox clip{clipRect_[0], clipRect_[1], clipRect_[2], clipRect_[3]};
  const PixelBox& bounds = steps_[static_cast<std::size_t>(currentStep_)].bounds;
  const std::vector<PixelBox>& damage = *activeDamage_;
  while (cursor < damage.size()) {
    const PixelBox& box = damage[cursor++];
    if (!bounds.Overlaps(box)) continue;
    const PixelBox drawn = box.Intersect(clip);
    if (drawn.Empty()) continue;
    const SDL_Rect rect{drawn.x0, drawn.y0, drawn.x1 - drawn.x0, drawn.y1 - drawn.y0};
    SDL_RenderSetClipRect(renderer_, &rect);
    damageClip_ = {drawn.x0, drawn.y0, drawn.x1, drawn.y1};
    // What SDL still holds must reach the surface before the painter draws over it.
    if (painter_) SDL_RenderFlush(renderer_);
    return true;
  }
  return false;
}

Renderer::PixelBox Renderer::BoundsOf(const Vector2* points, std::size_t count) {
  if (count == 0) return {};
  float left = points[0].x, right = left, top = points[0].y, bottom = top;
  for (std::size_t i = 1; i < count; ++i) {
    left = std::min(left, points[i].x);
    right = std::max(right, points[i].x);
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  // Far outside the screen (a picture mostly beyond its camera) the clip takes over.
  auto pixel = [](float v) { return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f)); };
  return {pixel(std::floor(left)) - 1, pixel(std::floor(top)) - 1, pixel(std::ceil(right)) + 1,
          pixel(std::ceil(bottom)) + 1};
}

void Renderer::Sign(const void* bytes, std::size_t size) {
  // FNV-1a: the signature only has to tell frames apart, not resist anyone.
  const auto* data = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) signature_ = (signature_ ^ data[i]) * 1099511628211ull;
}

void Renderer::SignPicture(const Picture* picture) {
  Sign(picture);
  if (picture) Sign(picture->Revision());
}

bool Renderer::TakeStep(bool coversScreen, PixelBox bounds, const std::shared_ptr<const Picture>& picture) {
  const int index = step_++;
  if (surveying_) {
    if (coversScreen) coverStep_ = index;
    bounds = bounds.Intersect({clipRect_[0], clipRect_[1], clipRect_[2], clipRect_[3]});
    Sign(clipRect_);
    Sign(bounds);
    Step step;
    step.signature = signature_;
    step.bounds = bounds;
    step.picture = picture;
    steps_.push_back(std::move(step));
    signature_ = kSignatureBasis;
    return false;
  }
  if (index < coverStep_) {
    ++stats_.hiddenSteps;
    return false;
  }
  const std::size_t position = static_cast<std::size_t>(index - coverStep_);
  const PixelBox& drawn = steps_[static_cast<std::size_t>(index)].bounds;
  const bool covered = steps_[static_cast<std::size_t>(index)].covered;
  stats_.coveredSteps += covered;
  if (position < fromUnderlay_) {
    // Under the kept picture: drawn only where it changed.
    if (!std::any_of(underDamage_.begin(), underDamage_.end(), [&](const PixelBox& box) { return drawn.Overlaps(box); })) {
      ++stats_.underlaySteps;
      return false;
    }
    currentStep_ = index;
    return !covered;
  }
  if (position == fromUnderlay_ && !underDamage_.empty()) SaveUnderDamage();
  // The step meant to blend over the kept picture drew nothing (its texture could not be had).
  if (position > fromUnderlay_) RestoreUnderlayNow();
  if (keepUnderlayAt_ > 0 && position == keepUnderlayAt_) {
    // Kept before the picture over the whole screen, that picture blends straight over it.
    if (SwapTargetIntoUnderlay(position)) {
      fromUnderlay_ = position;
      restoreUnderlayLater_ = true;
    } else {
      KeepUnderlay();
    }
  }
  currentStep_ = index;
  return !covered && std::any_of(damage_.begin(), damage_.end(), [&](const PixelBox& box) { return drawn.Overlaps(box); });
}

bool Renderer::CoversScreen(float left, float top, float right, float bottom) const {
  const bool fullClip = clipRect_[0] <= 0 && clipRect_[1] <= 0 && clipRect_[2] >= width_ && clipRect_[3] >= height_;
  return fullClip && left <= 0.5f && top <= 0.5f && right >= width_ - 0.5f && bottom >= height_ - 0.5f;
}

void Renderer::DrawPass(const CanvasPass& pass) {
  ++stats_.passes;
  // Screen pixels (origin lower-left) to target pixels (origin top-left), stretched if the
  // screen the layout was made for differs from the target.
  const Vector2 screen = Camera::ScreenSize();
  const float sx = width_ / std::max(1.0f, screen.x), sy = height_ / std::max(1.0f, screen.y);
  const Affine2D screenToTarget{sx, 0, 0, -sy, 0, static_cast<float>(height_)};

  const Rect clip = Intersect(pass.pixelClip, {0, 0, screen.x, screen.y});
  if (clip.width <= 0 || clip.height <= 0) return;
  const int left = static_cast<int>(std::lround(clip.x * sx));
  const int right = static_cast<int>(std::lround((clip.x + clip.width) * sx));
  const int top = static_cast<int>(std::lround(height_ - (clip.y + clip.height) * sy));
  const int bottom = static_cast<int>(std::lround(height_ - clip.y * sy));
  const SDL_Rect clipRect{left, top, right - left, bottom - top};
  if (clipRect.w <= 0 || clipRect.h <= 0) return;
  clipRect_[0] = left;
  clipRect_[1] = top;
  clipRect_[2] = right;
  clipRect_[3] = bottom;

  if (pass.clear) {
    if (surveying_) Sign(pass.clearColor);
    if (TakeStep(CoversScreen(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                              static_cast<float>(bottom)),
                 {left, top, right, bottom})) {
      const SDL_Color c = ToSdl(pass.clearColor);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      for (std::size_t cursor = 0; NextDamagedClip(cursor);) {
        SDL_RenderFillRect(renderer_, &clipRect);
        ++stats_.drawCalls;
      }
    }
  }
  if (pass.canvas) DrawObject(pass.canvas->Object(), screenToTarget * pass.worldToScreen);
}

void Renderer::DrawObject(const SceneObject& object, const Affine2D& worldToTarget) {
  if (!object.ActiveSelf()) return;
  const Affine2D localToTarget = worldToTarget * object.Transform().LocalToWorld();
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(component.get())) {
      DrawImage(*image, localToTarget);
    } else if (auto* element = dynamic_cast<const PictureElement*>(component.get())) {
      DrawPictureElement(*element, localToTarget);
    } else if (auto* label = dynamic_cast<const TextLabel*>(component.get())) {
      DrawLabel(*label, localToTarget);
    } else if (auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
      DrawMesh(*mesh, localToTarget);
    } else if (auto* view = dynamic_cast<const ModelView*>(component.get())) {
      DrawModelView(*view, localToTarget);
    }
  }
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    if (auto* source = dynamic_cast<const QuadSource*>(component.get())) DrawQuads(*source, worldToTarget);
  }
  for (const auto& child : object.Children()) DrawObject(*child, worldToTarget);
}

Color Renderer::TintOf(const Graphic& graphic, Color color) const {
  auto it = buttonsByTarget_.find(&graphic);
  if (it == buttonsByTarget_.end() || !it->second->IsActiveAndEnabled()) return color;
  return color * it->second->CurrentTint();
}

void Renderer::DrawImage(const Image& image, const Affine2D& localToTarget) {
  const Color color = TintOf(image, image.color);
  if (color.a <= 0) return;
  Rect local = image.Object().Transform().LocalRect();
  if (local.width <= 0 || local.height <= 0) return;

  std::shared_ptr<const Picture> texture;
  Rect uv{0, 0, 1, 1};
  if (image.sprite && image.sprite->picture) {
    const Picture& picture = *image.sprite->picture;
    texture = image.sprite->picture;
    const Rect region = image.sprite->region;
    if (region.width <= 0 || region.height <= 0) return;
    uv = {region.x / picture.Width(), region.y / picture.Height(), region.width / picture.Width(),
          region.height / picture.Height()};
    if (image.preserveAspect) {
      // Shrink the rectangle to the sprite's shape, keeping the pivot where it is.
      const Vector2 pivot = image.Object().Transform().pivot;
      const float spriteAspect = region.width / region.height;
      const float rectAspect = local.width / local.height;
      if (spriteAspect > rectAspect) {
        const float height = local.width / spriteAspect;
        local.y += (local.height - height) * pivot.y;
        local.height = height;
      } else {
        const float width = local.height * spriteAspect;
        local.x += (local.width - width) * pivot.x;
        local.width = width;
      }
    }
  }

  if (image.filled) {
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (amount < 1 && image.fillMethod != ImageFillMethod::Radial360 &&
        DrawClippedFill(texture, localToTarget, local, uv, amount, image.fillMethod == ImageFillMethod::Horizontal,
                        color)) {
      return;
    }
    switch (image.fillMethod) {
      case ImageFillMethod::Horizontal:
        local.width *= amount;
        uv.width *= amount;
        break;
      case ImageFillMethod::Vertical:
        local.height *= amount;
        uv.height *= amount;
        break;
      case ImageFillMethod::Radial360:
        if (amount < 1) {
          if (surveying_) {
            SignPicture(texture.get());
            Sign(localToTarget);
            Sign(local);
            Sign(uv);
            Sign(amount);
            Sign(color);
          }
          const Vector2 corners[4] = {localToTarget.Apply({local.x, local.y}),
                                      localToTarget.Apply({local.x + local.width, local.y}),
                                      localToTarget.Apply({local.x, local.y + local.height}),
                                      localToTarget.Apply({local.x + local.width, local.y + local.height})};
          if (!TakeStep(false, BoundsOf(corners, 4), texture)) return;
          const TextureCache::Entry* entry = texture ? textures_->Get(texture) : nullptr;
          if (texture && !entry) return;
          DrawRadialFill(texture.get(), entry, localToTarget, local, uv, amount, color);
          return;
        }
        break;
    }
  }
  DrawRect(texture, localToTarget, local, uv, color);
}

// A progress bar changes its amount often: drawn whole and clipped to the filled part, its scaled
// copy is made once instead of once for every amount, and its edge needs no fractional texels.
bool Renderer::DrawClippedFill(const std::shared_ptr<const Picture>& texture, const Affine2D& m, Rect local, Rect uv,
                               float amount, bool horizontal, Color color) {
  const bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d < 0;
  if (!upright) return false;
  Rect filled = local;
  if (horizontal) filled.width *= amount;
  else filled.height *= amount;
  const int left = std::max(clipRect_[0], static_cast<int>(std::lround(m.a * filled.x + m.tx)));
  const int right = std::min(clipRect_[2], static_cast<int>(std::lround(m.a * (filled.x + filled.width) + m.tx)));
  const int top = std::max(clipRect_[1], static_cast<int>(std::lround(m.d * (filled.y + filled.height) + m.ty)));
  const int bottom = std::min(clipRect_[3], static_cast<int>(std::lround(m.d * filled.y + m.ty)));
  if (right <= left || bottom <= top) return true;  // nothing of it is seen
  const int saved[4] = {clipRect_[0], clipRect_[1], clipRect_[2], clipRect_[3]};
  clipRect_[0] = left;
  clipRect_[1] = top;
  clipRect_[2] = right;
  clipRect_[3] = bottom;
  DrawRect(texture, m, local, uv, color);
  std::copy(std::begin(saved), std::end(saved), clipRect_);
  return true;
}

void Renderer::DrawPictureElement(const PictureElement& element, const Affine2D& localToTarget) {
  const Color color = TintOf(element, element.color);
  if (color.a <= 0) return;
  Rect local = element.Object().Transform().LocalRect();
  if (local.width <= 0 || local.height <= 0) return;
  if (!element.texture) {
    DrawRect(nullptr, localToTarget, local, {0, 0, 1, 1}, color);
    return;
  }
  // Parts of the uv rectangle outside the picture show nothing, rather than smeared edges.
  Rect uv = element.uvRect;
  if (uv.width <= 0 || uv.height <= 0) return;
  const Rect inside = Intersect(uv, {0, 0, 1, 1});
  if (inside.width <= 0 || inside.height <= 0) return;
  const Rect drawn{local.x + (inside.x - uv.x) / uv.width * local.width,
                   local.y + (inside.y - uv.y) / uv.height * local.height, inside.width / uv.width * local.width,
                   inside.height / uv.height * local.height};
  DrawRect(element.texture, localToTarget, drawn, inside, color);
}

void Renderer::DrawLabel(const TextLabel& label, const Affine2D& localToTarget) {
  if (!labelRasterizer_ || label.text.empty()) return;
  const Color color = TintOf(label, label.color);
  if (color.a <= 0) return;
  if (surveyingAhead_) {
    labelRasterizer_->RasterizeAhead(label, LinearScale(localToTarget));
    return;
  }
  const LabelPicture drawn = labelRasterizer_->Rasterize(label, LinearScale(localToTarget));
  if (!drawn.picture) return;
  DrawRect(drawn.picture, localToTarget, drawn.localRect, {0, 0, 1, 1}, color);
}

void Renderer::DrawMesh(const MeshRenderer& mesh, const Affine2D& localToTarget) {
  const Color color = TintOf(mesh, mesh.color);
  if (color.a <= 0 || mesh.vertices.empty()) return;
  MeshRenderer::Projection projection;
  mesh.Project(projection);
  if (projection.triangles.empty()) return;
  if (surveying_) {
    SignPicture(mesh.texture.get());
    Sign(localToTarget);
    Sign(color);
    Sign(projection.points.data(), projection.points.size() * sizeof(projection.points[0]));
    Sign(projection.triangles.data(), projection.triangles.size() * sizeof(projection.triangles[0]));
    Sign(mesh.uvs.data(), mesh.uvs.size() * sizeof(mesh.uvs[0]));
    Sign(mesh.colors.data(), mesh.colors.size() * sizeof(mesh.colors[0]));
  }
  if (surveying_) {
    float left = 0, right = 0, top = 0, bottom = 0;
    for (std::size_t i = 0; i < projection.points.size(); ++i) {
      const Vector2 p = localToTarget.Apply(projection.points[i]);
      left = i ? std::min(left, p.x) : p.x;
      right = i ? std::max(right, p.x) : p.x;
      top = i ? std::min(top, p.y) : p.y;
      bottom = i ? std::max(bottom, p.y) : p.y;
    }
    const Vector2 box[2] = {{left, top}, {right, bottom}};
    TakeStep(false, BoundsOf(box, 2), mesh.texture);
    return;
  }
  if (!TakeStep(false, {})) return;
  const TextureCache::Entry* texture = nullptr;
  if (mesh.texture) {
    texture = textures_->Get(mesh.texture);
    if (!texture) return;
  }

  bool opaque = color.a >= 1;
  vertexScratch_.resize(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector2 p = localToTarget.Apply(projection.points[i]);
    const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2{};
    const Color vertexColor = i < mesh.colors.size() ? color * mesh.colors[i] : color;
    if (vertexColor.a < 1) opaque = false;
    vertexScratch_[i] = SDL_Vertex{{p.x, p.y}, ToSdl(vertexColor), {uv.x, 1 - uv.y}};
  }
  DrawGeometry(mesh.texture.get(), texture, vertexScratch_.data(), static_cast<int>(vertexScratch_.size()), projection.triangles.data(),
               static_cast<int>(projection.triangles.size()), opaque, false);
}

void Renderer::DrawQuads(const QuadSource& source, const Affine2D& worldToTarget) {
  quadScratch_.clear();
  source.CollectQuads(quadScratch_);
  for (const DrawQuad& quad : quadScratch_) {
    if (quad.color.a <= 0) continue;
    if (surveying_) {
      SignPicture(quad.picture.get());
      Sign(worldToTarget);
      Sign(quad.corners);
      Sign(quad.uv);
      Sign(quad.color);
      Sign(quad.additive);
    }
    Vector2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = worldToTarget.Apply(quad.corners[i]);
    if (!TakeStep(false, BoundsOf(corners, 4), quad.picture)) continue;
    const TextureCache::Entry* texture = nullptr;
    if (quad.picture) {
      texture = textures_->Get(quad.picture);
      if (!texture) continue;
    }
    const SDL_Color c = ToSdl(quad.color);
    const Vector2 uvCorners[4] = {{quad.uv.x, quad.uv.y},
                                  {quad.uv.x + quad.uv.width, quad.uv.y},
                                  {quad.uv.x + quad.uv.width, quad.uv.y + quad.uv.height},
                                  {quad.uv.x, quad.uv.y + quad.uv.height}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
      vertices[i] = SDL_Vertex{{corners[i].x, corners[i].y}, c, {uvCorners[i].x, 1 - uvCorners[i].y}};
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(quad.picture.get(), texture, vertices, 4, kIndices, 6, c.a == 255, quad.additive);
  }
}

void Renderer::DrawRadialFill(const Picture* picture, const TextureCache::Entry* texture, const Affine2D& localToTarget,
                              Rect local, Rect uv, float amount, Color color) {
  // Clockwise from the bottom, as a fan around the centre, with the rectangle's corners as
  // extra points so the edge stays straight.
  constexpr float kPi = 3.14159265358979f;
  const Vector2 centre = local.Center();
  const float halfWidth = local.width / 2, halfHeight = local.height / 2;
  const float start = -kPi / 2, sweep = -2 * kPi * amount;
  std::vector<float> angles;
  constexpr int kSteps = 48;
  for (int i = 0; i <= kSteps; ++i) angles.push_back(start + sweep * i / kSteps);
  const float cornerAngles[4] = {std::atan2(-halfHeight, -halfWidth), std::atan2(halfHeight, -halfWidth),
                                 std::atan2(halfHeight, halfWidth), std::atan2(-halfHeight, halfWidth)};
  for (float corner : cornerAngles) {
    for (float turn = -2 * kPi; turn <= 0; turn += 2 * kPi) {
      const float a = corner + turn;
      if (a < start && a > start + sweep) angles.push_back(a);
    }
  }
  std::sort(angles.begin(), angles.end(), std::greater<float>());

  const SDL_Color c = ToSdl(color);
  auto vertexAt = [&](Vector2 p) {
    const float u = uv.x + (p.x - local.x) / local.width * uv.width;
    const float v = uv.y + (p.y - local.y) / local.height * uv.height;
    const Vector2 target = localToTarget.Apply(p);
    return SDL_Vertex{{target.x, target.y}, c, {u, 1 - v}};
  };
  vertexScratch_.clear();
  indexScratch_.clear();
  vertexScratch_.push_back(vertexAt(centre));
  for (float a : angles) {
    const float dx = std::cos(a), dy = std::sin(a);
    const float reach = std::min(std::fabs(dx) > 1e-6f ? halfWidth / std::fabs(dx) : 1e30f,
                                 std::fabs(dy) > 1e-6f ? halfHeight / std::fabs(dy) : 1e30f);
    vertexScratch_.push_back(vertexAt({centre.x + dx * reach, centre.y + dy * reach}));
  }
  for (int i = 1; i + 1 < static_cast<int>(vertexScratch_.size()); ++i) {
    indexScratch_.insert(indexScratch_.end(), {0, i, i + 1});
  }
  DrawGeometry(picture, texture, vertexScratch_.data(), static_cast<int>(vertexScratch_.size()), indexScratch_.data(),
               static_cast<int>(indexScratch_.size()), c.a == 255, false);
}

void Renderer::DrawRect(const std::shared_ptr<const Picture>& picture, const Affine2D& m, Rect local, Rect uv,
                        Color color) {
  const SDL_Color c = ToSdl(color);
  if (c.a == 0) return;
  if (surveying_) {
    SignPicture(picture.get());
    Sign(m);
    Sign(local);
    Sign(uv);
    Sign(c);
  }
  {
    // An opaque upright picture over the whole screen hides everything drawn before it.
    const bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d < 0;
    const bool opaquePicture = !picture || picture->Format() == PixelFormat::RGB24;
    bool covers = false;
    PixelBox bounds;
    if (surveying_) {
      if (upright && c.a == 255 && opaquePicture) {
        covers = CoversScreen(m.a * local.x + m.tx, m.d * (local.y + local.height) + m.ty,
                              m.a * (local.x + local.width) + m.tx, m.d * local.y + m.ty);
      }
      const Vector2 corners[4] = {m.Apply({local.x, local.y}), m.Apply({local.x + local.width, local.y}),
                                  m.Apply({local.x, local.y + local.height}),
                                  m.Apply({local.x + local.width, local.y + local.height})};
      bounds = BoundsOf(corners, 4);
    }
    if (!TakeStep(covers, bounds, picture)) {
      if (surveying_ && upright && !accelerated_) {
        // The scaled copy this step will draw from is asked for once the survey knows what is seen.
        const UprightPlan plan = PlanUpright(picture.get(), m.a * local.x + m.tx, m.d * (local.y + local.height) + m.ty,
                                             m.a * (local.x + local.width) + m.tx, m.d * local.y + m.ty, uv, c);
        if (plan.kind == UprightPlan::Kind::Copy || plan.kind == UprightPlan::Kind::Flat) {
          Step& step = steps_.back();
          step.plan = plan;
          step.flatColour[0] = c.r;
          step.flatColour[1] = c.g;
          step.flatColour[2] = c.b;
          step.flatColour[3] = c.a;
        }
        // Drawn from its copy, scaled as it is drawn or blitted at its own size, a picture paints its
        // rectangle and nothing outside it (a blit its region's size from the same corner); an opaque
        // one paints every pixel of it.
        const bool plain = plan.kind == UprightPlan::Kind::Plain;
        if (painter_ && picture && (plain || plan.kind == UprightPlan::Kind::Copy)) {
          Step& step = steps_.back();
          step.paintsOpaque = opaquePicture && c.a == 255;
          // Within a pixel of rounding, a blit is its region's size: the larger for where it may
          // reach, the smaller for what it surely covers.
          const int width = !plain ? plan.width
                            : step.paintsOpaque ? std::min(plan.width, plan.region[2])
                                                : std::max(plan.width, plan.region[2]);
          const int height = !plain ? plan.height
                             : step.paintsOpaque ? std::min(plan.height, plan.region[3])
                                                 : std::max(plan.height, plan.region[3]);
          step.paintedBox = PixelBox{plan.x0, plan.y0, plan.x0 + width, plan.y0 + height}.Intersect(
              {clipRect_[0], clipRect_[1], clipRect_[2], clipRect_[3]});
        }
      }
      return;
    }
  }
  const TextureCache::Entry* texture = nullptr;
  if (picture) {
    texture = textures_->Get(picture);
    if (!texture) return;
  }
  const bool opaque = c.a == 255 && (!texture || texture->opaque);
  const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;

  // Upright rectangles (no rotation, no mirroring) take the blitter's fast path.
  const bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d < 0;
  if (upright) {
    const float left = m.a * local.x + m.tx, right = m.a * (local.x + local.width) + m.tx;
    const float top = m.d * (local.y + local.height) + m.ty, bottom = m.d * local.y + m.ty;
    if (!accelerated_ && DrawUprightSoftware(picture, texture, left, top, right, bottom, uv, c)) return;
    const SDL_FRect destination{left, top, right - left, bottom - top};
    if (!texture) {
      if (painter_ && blend == SDL_BLENDMODE_BLEND) {
        // SDL's blended fill is slow; an opaque one is as fast as it gets.
        const int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(top));
        const int x1 = static_cast<int>(std::lround(right)), y1 = static_cast<int>(std::lround(bottom));
        const std::uint8_t colour[4] = {c.r, c.g, c.b, c.a};
        for (std::size_t cursor = 0; NextDamagedClip(cursor);) {
          painter_->Fill(x0, y0, x1 - x0, y1 - y0, colour, SurfacePainter::Blend::Blend, damageClip_);
          ++stats_.drawCalls;
        }
        return;
      }
      SDL_SetRenderDrawBlendMode(renderer_, blend);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      for (std::size_t cursor = 0; NextDamagedClip(cursor);) {
        SDL_RenderFillRectF(renderer_, &destination);
        ++stats_.drawCalls;
      }
      return;
    }
    const float x0 = uv.x * texture->width, x1 = (uv.x + uv.width) * texture->width;
    const float y0 = (1 - uv.y - uv.height) * texture->height, y1 = (1 - uv.y) * texture->height;
    if (painter_ && NearlyIntegral(x0) && NearlyIntegral(x1) && NearlyIntegral(y0) && NearlyIntegral(y1)) {
      // Scaled as it is drawn (its copy is not ready): SDL's scaling blitter is far slower.
      const int region[4] = {static_cast<int>(std::lround(uv.x * picture->Width())),
                             static_cast<int>(std::lround(uv.y * picture->Height())),
                             static_cast<int>(std::lround(uv.width * picture->Width())),
                             static_cast<int>(std::lround(uv.height * picture->Height()))};
      const int px0 = static_cast<int>(std::lround(left)), py0 = static_cast<int>(std::lround(top));
      const int px1 = static_cast<int>(std::lround(right)), py1 = static_cast<int>(std::lround(bottom));
      const std::uint8_t colour[4] = {c.r, c.g, c.b, c.a};
      const SurfacePainter::Blend mode = opaque ? SurfacePainter::Blend::None : SurfacePainter::Blend::Blend;
      const std::uint32_t* under = UnderlayToBlendOver();
      for (std::size_t cursor = 0; NextDamagedClip(cursor);) {
        painter_->DrawScaled(*picture, region, px0, py0, px1 - px0, py1 - py0, colour, mode, damageClip_, under,
                             width_);
        ++stats_.drawCalls;
      }
      return;
    }
    if (NearlyIntegral(x0) && NearlyIntegral(x1) && NearlyIntegral(y0) && NearlyIntegral(y1)) {
      const SDL_Rect source{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                            static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
      SDL_Texture* handle = textures_->Handle(*texture);
      if (!handle) return;
      SDL_SetTextureBlendMode(handle, blend);
      SDL_SetTextureColorMod(handle, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(handle, c.a);
      for (std::size_t cursor = 0; NextDamagedClip(cursor);) {
        SDL_RenderCopyF(renderer_, handle, &source, &destination);
        ++stats_.drawCalls;
      }
      return;
    }
  }

  const Vector2 corners[4] = {{local.x, local.y},
                              {local.x + local.width, local.y},
                              {local.x + local.width, local.y + local.height},
                              {local.x, local.y + local.height}};
  const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    const Vector2 p = m.Apply(corners[i]);
    vertices[i] = SDL_Vertex{{p.x, p.y}, c, {uvs[i].x, 1 - uvs[i].y}};
  }
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  DrawGeometry(picture.get(), texture, vertices, 4, kIndices, 6, opaque, false);
}

Renderer::UprightPlan Renderer::PlanUpright(const Picture* picture, float left, float top, float right, float bottom,
                                            Rect uv, const SDL_Color& c) const {
  using Kind = UprightPlan::Kind;
  UprightPlan plan;
  int x0 = static_cast<int>(std::lround(left)), x1 = static_cast<int>(std::lround(right));
  int y0 = static_cast<int>(std::lround(top)), y1 = static_cast<int>(std::lround(bottom));
  if (!picture) {
    // A flat rectangle (a shade far larger than the screen) is only ever seen inside the clip.
    x0 = std::max(x0, clipRect_[0]);
    y0 = std::max(y0, clipRect_[1]);
    x1 = std::min(x1, clipRect_[2]);
    y1 = std::min(y1, clipRect_[3]);
  }
  plan.x0 = x0;
  plan.y0 = y0;
  plan.width = x1 - x0;
  plan.height = y1 - y0;
  if (plan.width <= 0 || plan.height <= 0) {
    plan.kind = Kind::Nothing;
    return plan;
  }
  if (picture) {
    // The region in picture pixels (from the lower-left); fractional ones go the general way.
    const float rx = uv.x * picture->Width(), ry = uv.y * picture->Height();
    const float rw = uv.width * picture->Width(), rh = uv.height * picture->Height();
    if (!NearlyIntegral(rx) || !NearlyIntegral(ry) || !NearlyIntegral(rw) || !NearlyIntegral(rh)) return plan;
    plan.region[0] = static_cast<int>(std::lround(rx));
    plan.region[1] = static_cast<int>(std::lround(ry));
    plan.region[2] = static_cast<int>(std::lround(rw));
    plan.region[3] = static_cast<int>(std::lround(rh));
    // Drawn at its own size (within a pixel of rounding): a plain blit, tinted as it goes.
    if (std::abs(plan.width - plan.region[2]) <= 1 && std::abs(plan.height - plan.region[3]) <= 1) {
      plan.kind = Kind::Plain;
      return plan;
    }
  } else if (c.a == 255 || painter_) {
    return plan;  // an opaque fill is as fast as it gets, and so is the painter's blended one
  }
  // Copies far larger than the screen (a picture mostly outside its camera) cost more than they save.
  if (static_cast<long>(plan.width) * plan.height > 2L * width_ * height_) return plan;
  plan.kind = picture ? Kind::Copy : Kind::Flat;
  return plan;
}

bool Renderer::DrawUprightSoftware(const std::shared_ptr<const Picture>& picture, const TextureCache::Entry* texture,
                                   float left, float top, float right, float bottom, Rect uv, const SDL_Color& c) {
  using Kind = UprightPlan::Kind;
  const UprightPlan plan = PlanUpright(picture.get(), left, top, right, bottom, uv, c);
  switch (plan.kind) {
    case Kind::General:
      return false;
    case Kind::Nothing:
      return true;
    case Kind::Plain: {
      const SDL_Rect source{plan.region[0], picture->Height() - plan.region[1] - plan.region[3], plan.region[2],
                            plan.region[3]};
      const SDL_Rect destination{plan.x0, plan.y0, plan.region[2], plan.region[3]};
      SDL_Texture* handle = textures_->Handle(*texture);
      if (!handle) return true;
      SDL_SetTextureBlendMode(handle, texture->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(handle, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(handle, c.a);
      for (std::size_t cursor = 0; NextDamagedClip(cursor);) {
        SDL_RenderCopy(renderer_, handle, &source, &destination);
        ++stats_.drawCalls;
      }
      return true;
    }
    case Kind::Copy:
    case Kind::Flat:
      break;
  }
  // The copy the survey asked for; until it is ready the picture is drawn the general way.
  const ScaledTextureCache::Copy copy = steps_[static_cast<std::size_t>(currentStep_)].copy;
  if (!copy.Ready()) return false;
  if (copy.pixels) {
    const std::uint8_t colour[4] = {c.r, c.g, c.b, c.a};
    const std::uint32_t* under = UnderlayToBlendOver();
    for (std::size_t cursor = 0; NextDamagedClip(cursor);) {
      painter_->DrawCopy(copy.pixels, copy.width, copy.height, plan.x0, plan.y0, copy.opaque, colour, damageClip_,
                         under, width_);
      ++stats_.drawCalls;
    }
    return true;
  }
  if (plan.kind == Kind::Flat) {
    // A flat copy holds its colour already; only its alpha is applied.
    SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(copy.texture, 255, 255, 255);
  } else {
    // The copy is untinted: the blitter applies tint and alpha as it draws.
    SDL_SetTextureBlendMode(copy.texture, copy.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(copy.texture, c.r, c.g, c.b);
  }
  SDL_SetTextureAlphaMod(copy.texture, c.a);
  const SDL_Rect destination{plan.x0, plan.y0, plan.width, plan.height};
  for (std::size_t cursor = 0; NextDamagedClip(cursor);) {
    SDL_RenderCopy(renderer_, copy.texture, nullptr, &destination);
    ++stats_.drawCalls;
  }
  return true;
}

void Renderer::DrawGeometry(const Picture* picture, const TextureCache::Entry* texture, const SDL_Vertex* vertices,
                            int vertexCount, const int* indices, int indexCount, bool opaque, bool additive) {
  const SDL_BlendMode blend = additive ? SDL_BLENDMODE_ADD
                              : opaque && (!texture || texture->opaque) ? SDL_BLENDMODE_NONE
                                                                        : SDL_BLENDMODE_BLEND;
  if (!texture) SDL_SetRenderDrawBlendMode(renderer_, blend);
  const SDL_Vertex* drawn = vertices;
  const int* drawnIndices = indices;
  int drawnCount = indexCount;
  if (!accelerated_) {
    // SDL's software path may turn pairs of triangles that share indices into rectangle blits,
    // and its triangle filler leaves one-pixel seams between triangles whose shared edges end
    // between pixels. Unshared vertices on whole pixels keep every triangle a triangle and the
    // cells of a mesh closed.
    expandedScratch_.clear();
    expandedScratch_.reserve(static_cast<std::size_t>(indexCount));
    for (int i = 0; i < indexCount; ++i) {
      if (indices[i] < 0 || indices[i] >= vertexCount) return;
      SDL_Vertex vertex = vertices[indices[i]];
      vertex.position.x = std::floor(vertex.position.x + 0.5f);
      vertex.position.y = std::floor(vertex.position.y + 0.5f);
      expandedScratch_.push_back(vertex);
    }
    drawn = expandedScratch_.data();
    drawnIndices = nullptr;
    vertexCount = static_cast<int>(expandedScratch_.size());
    drawnCount = 0;
    // Triangles of one colour (quads, sparks, fills) skip SDL's generic triangle filler.
    const bool oneColour = std::all_of(expandedScratch_.begin(), expandedScratch_.end(), [&](const SDL_Vertex& v) {
      const SDL_Color& a = v.color, &b = expandedScratch_.front().color;
      return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    });
    if (painter_ && oneColour && !expandedScratch_.empty() && (picture || !texture)) {
      const SDL_Color& c = expandedScratch_.front().color;
      const std::uint8_t colour[4] = {c.r, c.g, c.b, c.a};
      const SurfacePainter::Blend mode = blend == SDL_BLENDMODE_ADD    ? SurfacePainter::Blend::Add
                                         : blend == SDL_BLENDMODE_NONE ? SurfacePainter::Blend::None
                                                                       : SurfacePainter::Blend::Blend;
      for (std::size_t cursor = 0; NextDamagedClip(cursor);) {
        painter_->DrawTriangles(picture, drawn, vertexCount, colour, mode, damageClip_);
        ++stats_.drawCalls;
        stats_.triangles += indexCount / 3;
      }
      return;
    }
  }
  // Only SDL's own drawing needs the texture (the painter draws from the picture).
  SDL_Texture* handle = nullptr;
  if (texture) {
    handle = textures_->Handle(*texture);
    if (!handle) return;
    SDL_SetTextureBlendMode(handle, blend);
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
  }
  for (std::size_t cursor = 0; NextDamagedClip(cursor);) {
    if (SDL_RenderGeometry(renderer_, handle, drawn, vertexCount, drawnIndices, drawnCount) == 0) {
      ++stats_.drawCalls;
      stats_.triangles += indexCount / 3;
    }
  }
}

void Renderer::Present() {
  if (!window_) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Rect box = OutputLetterbox();
  const SDL_FRect destination{box.x, box.y, box.width, box.height};
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_RenderCopyF(renderer_, target_, nullptr, &destination);
  SDL_RenderPresent(renderer_);
}

Picture Renderer::Capture() {
  Picture picture(width_, height_, PixelFormat::RGB24);
  if (target_) SDL_SetRenderTarget(renderer_, target_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4) != 0) {
    Log::Warning("Renderer: cannot read the frame back: ", SDL_GetError());
    return picture;
  }
  std::uint8_t* out = picture.MutableData();
  for (int row = 0; row < height_; ++row) {
    const std::uint8_t* in = rgba.data() + static_cast<std::size_t>(height_ - 1 - row) * width_ * 4;
    std::uint8_t* line = out + static_cast<std::size_t>(row) * width_ * 3;
    for (int x = 0; x < width_; ++x) {
      line[x * 3] = in[x * 4];
      line[x * 3 + 1] = in[x * 4 + 1];
      line[x * 3 + 2] = in[x * 4 + 2];
    }
  }
  picture.Apply();
  return picture;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path) {
  const Picture frame = Capture();
  if (!frame.SavePngFile(path)) {
    Log::Warning("Renderer: cannot write the screenshot ", path.string());
    return false;
  }
  return true;
}

}  // namespace glimmer
