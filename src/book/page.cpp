/*
 * Plays one sheet's turn. Prepare looks up the animator, the renderer, the clip length for each
 * direction and the two material slots; Turn uses these to dress the leaf and start the clip. The
 * leaf is active only while it turns: Turn shows it, and PageAnimationCompleted hides it and
 * passes the landing on through pageTurnCompleted.
 */
#include "book/page.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/model_renderer.h"

namespace glimmer {

namespace {

// Gives null for a missing renderer or a slot outside the list, such as back slot 1 on a renderer
// with one material.
std::shared_ptr<Material> SlotMaterial(const ModelRenderer* renderer, int index) {
  if (!renderer || index < 0 || index >= static_cast<int>(renderer->materials.size())) return nullptr;
  return renderer->materials[static_cast<std::size_t>(index)];
}

}  // namespace

void Page::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  controller = Object().GetComponent<Animator>();
  pageRenderer = Object().GetComponentInChildren<ModelRenderer>();
  // A direction without a clip keeps length 0, which makes Turn refuse it.
  animationClipLengths = {};
  if (controller) {
    for (const auto& clip : controller->Clips()) {
      if (const auto direction = ParseTurnDirectionEnum(clip->Name())) {
        animationClipLengths[static_cast<std::size_t>(*direction)] = clip->Length();
      } else {
        Log::Warning("Leaf '", Object().Name(), "': clip '", clip->Name(), "' is not a turn direction");
      }
    }
  }
  if (pageRenderer) {
    // The slots are found by name before Turn replaces the materials, which need not carry these
    // names. Without a match the defaults 0 and 1 stay.
    for (std::size_t i = 0; i < pageRenderer->materials.size(); ++i) {
      const auto& material = pageRenderer->materials[i];
      if (!material) continue;
      if (material->name == PageFrontMaterialName) pageFrontMaterialIndex = static_cast<int>(i);
      if (material->name == PageBackMaterialName) pageBackMaterialIndex = static_cast<int>(i);
    }
  }
}

std::shared_ptr<Material> Page::PageFrontMaterial() const { return SlotMaterial(pageRenderer, pageFrontMaterialIndex); }
std::shared_ptr<Material> Page::PageBackMaterial() const { return SlotMaterial(pageRenderer, pageBackMaterialIndex); }

bool Page::Turn(TurnDirectionEnum direction, float time, std::shared_ptr<Material> frontMaterial,
                std::shared_ptr<Material> backMaterial) {
  if (time <= 0) return false;
  Object().SetActive(true);
  Prepare();
  if (pageRenderer) {
    auto list = pageRenderer->materials;
    const auto put = [&list](int index, std::shared_ptr<Material> material) {
      if (index < 0) return;
      if (index >= static_cast<int>(list.size())) list.resize(static_cast<std::size_t>(index) + 1);
      list[static_cast<std::size_t>(index)] = std::move(material);
    };
    put(pageFrontMaterialIndex, std::move(frontMaterial));
    put(pageBackMaterialIndex, std::move(backMaterial));
    pageRenderer->materials = std::move(list);
  }
  const float length = animationClipLengths[static_cast<std::size_t>(direction)];
  if (!controller || length <= 0) {
    Object().SetActive(false);
    return false;
  }
  // A 2-second clip asked to last 0.5 seconds plays at speed 4.
  controller->SetFloat(AnimationSpeedHash, length / time);
  controller->SetTrigger(direction == TurnDirectionEnum::TurnForward ? AnimationDirectionForwardHash
                                                                      : AnimationDirectionBackwardHash);
  // Enter the turn now, so the leaf never shows a stale pose for a frame.
  controller->Update(0);
  return true;
}

void Page::PageAnimationCompleted() {
  // Hidden before the callback, so a callback that reuses this leaf for another turn does not have
  // it hidden again.
  Object().SetActive(false);
  if (pageTurnCompleted) pageTurnCompleted(*this);
}

}  // namespace glimmer
