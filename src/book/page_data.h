#pragma once

#include <functional>
#include <memory>

#include "book/book_enums.h"
#include "platform/ui/material.h"

namespace glimmer {

class Page;

// Called when a state change ends, and when a run of page turns ends.
using StateChangedDelegate = std::function<void(StateEnum fromState, StateEnum toState, int pageNumber)>;

// Called when a leaf starts and when it lands.
using PageTurnDelegate = std::function<void(Page* page, int pageNumberFront, int pageNumberBack,
                                            int pageNumberFirstVisible, int pageNumberLastVisible,
                                            TurnDirectionEnum turnDirection)>;

// One page of the book: the material that shows its content (none: nothing drawn on the paper).
struct PageData {
  std::shared_ptr<Material> material;
  static PageData Default() { return {}; }
};

// The plan of a run of page turns.
struct TurnToPageData {
  int pageNumber = 0;
  float time = 0;
  float delayBetweenPageTurns = 0;
  float delayTimeRemaining = 0;
  float pageTurnTime = 0;
  int pagesLeftToTurn = 0;
  int pagesLeftToComplete = 0;
  int lastActivePageIndex = -1;
  int lastPageNumber = 0;
  int farPageNumber = 0;
  TurnDirectionEnum turnDirection = TurnDirectionEnum::TurnForward;
  PageTurnTimeTypeEnum turnTimeType = PageTurnTimeTypeEnum::TimePerPage;
  StateChangedDelegate onCompleted;
  PageTurnDelegate onPageTurnStart;
  PageTurnDelegate onPageTurnEnd;
};

}  // namespace glimmer
