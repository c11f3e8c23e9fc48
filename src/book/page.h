#pragma once

#include <array>
#include <functional>
#include <memory>

#include "book/book_enums.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/ui/material.h"

namespace glimmer {

class ModelRenderer;

// One leaf of the book's pool: an animated sheet laid over the book and dressed with the two
// sides of the page being turned. Its state machine plays "TurnForward" or "TurnBackward" at
// the speed that makes the turn last the time asked; the state where a turn ends reports back
// through PageAnimationCompleted.
class Page : public Component {
 public:
  using TurnDirectionEnum = glimmer::TurnDirectionEnum;

  static constexpr const char* PageFrontMaterialName = "PageFront";
  static constexpr const char* PageBackMaterialName = "PageBack";

  std::array<float, book_names::kDirectionCount> animationClipLengths{};
  const int AnimationSpeedHash = Animator::StringToHash("AnimationSpeed");
  const int AnimationDirectionForwardHash = Animator::StringToHash("TurnForward");
  const int AnimationDirectionBackwardHash = Animator::StringToHash("TurnBackward");
  Animator* controller = nullptr;
  ModelRenderer* pageRenderer = nullptr;
  int pageFrontMaterialIndex = 0;
  int pageBackMaterialIndex = 1;
  std::function<void(Page&)> pageTurnCompleted;

  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }

  std::shared_ptr<Material> PageFrontMaterial() const;
  std::shared_ptr<Material> PageBackMaterial() const;

  // Shows the leaf dressed with the two materials and plays the turn over `time` seconds.
  // Returns false when the leaf cannot animate (no time, no state machine or no clip): the caller
  // then treats the sheet as landed at once.
  bool Turn(TurnDirectionEnum direction, float time, std::shared_ptr<Material> frontMaterial,
            std::shared_ptr<Material> backMaterial);
  // The turn has ended: hides the leaf and tells the book.
  void PageAnimationCompleted();

  // Leaf start-up: finds the state machine, the renderer, the clip lengths and the two side
  // slots. Runs when the leaf is created and again if it was not ready then.
  void Prepare();

 protected:
  void OnCreate() override { Prepare(); }

 private:
  int index_ = 0;
  bool prepared_ = false;
};

}  // namespace glimmer
