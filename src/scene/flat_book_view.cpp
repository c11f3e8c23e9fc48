#include "scene/flat_book_view.h"

#include <cmath>

#include "book/page.h"
#include "book/volumina.h"
#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"
#include "platform/ui/material.h"
#include "platform/ui/picture_element.h"

namespace glimmer {

namespace {

std::shared_ptr<Picture> PictureOf(const std::shared_ptr<Material>& material) {
  return material ? material->mainTexture : nullptr;
}

void ShowPicture(PictureElement* element, std::shared_ptr<Picture> picture) {
  if (!element) return;
  element->Object().SetActive(picture != nullptr);
  element->texture = std::move(picture);
}

}  // namespace

void FlatBookView::Refresh() {
  if (!book) return;
  // During a change of state the book still shows the state it is leaving.
  switch (book->CurrentState()) {
    case StateEnum::ClosedFront:
      ShowPicture(leftPage, nullptr);
      ShowPicture(rightPage, coverFront);
      break;
    case StateEnum::OpenFront:
      ShowPicture(leftPage, coverInside);
      ShowPicture(rightPage, blankRight);
      break;
    case StateEnum::OpenMiddle:
      ShowPicture(leftPage, PictureOf(book->GetMaterial(MaterialEnum::BookPageLeft)));
      ShowPicture(rightPage, PictureOf(book->GetMaterial(MaterialEnum::BookPageRight)));
      break;
    case StateEnum::OpenBack:
      ShowPicture(leftPage, blankLeft);
      ShowPicture(rightPage, coverInside);
      break;
    case StateEnum::ClosedBack:
      ShowPicture(leftPage, coverBack);
      ShowPicture(rightPage, nullptr);
      break;
  }
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    PictureElement* sheet = leaves[i];
    if (!sheet) continue;
    const Page* leaf = i < book->pages.size() ? book->pages[i] : nullptr;
    const Animator* animator = leaf ? leaf->controller : nullptr;
    const bool turning = leaf && leaf->Object().ActiveSelf() && animator &&
                         (animator->IsInState("TurnForward") || animator->IsInState("TurnBackward"));
    sheet->Object().SetActive(turning);
    if (!turning) continue;
    // Forward: the sheet rises off the right page and lies down on the left; backward the other way.
    const float t = std::fmin(1.0f, std::fmax(0.0f, animator->CurrentStateNormalizedTime()));
    const bool forward = animator->IsInState("TurnForward");
    const float angle = static_cast<float>(M_PI) * t;  // 0: lying right, pi: lying left
    const float reach = std::cos(forward ? angle : static_cast<float>(M_PI) - angle);
    // Over the right page the sheet shows its front, over the left page its back.
    sheet->texture = PictureOf(reach > 0 ? leaf->PageFrontMaterial() : leaf->PageBackMaterial());
    RectTransform& rect = sheet->Object().Transform();
    const float width = pageWidth * std::fabs(reach);
    rect.sizeDelta.x = std::fmax(1.0f, width);
    rect.localPosition.x = (reach >= 0 ? 1.0f : -1.0f) * width / 2;
  }
}

}  // namespace glimmer
