#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "book/book_enums.h"
#include "book/page_data.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/ui/material.h"

namespace glimmer {

class ModelRenderer;
class Page;
class SceneObject;

// The 3D book: five resting states, each shown by a still model (its standin), and the changes
// between them played on the animated book model at the speed that makes them last the time
// asked. Keeps every material slot of the animated model and of the standins registered under
// its type, so one SetMaterial dresses them all. Holds the pages (one entry per page, the spread
// shown in the left and right page slots) and turns them with a small pool of leaves, several in
// the air at once on long runs. Main thread only.
class Volumina : public Component {
 public:
  using StateEnum = glimmer::StateEnum;
  using AnimationClipName = glimmer::AnimationClipName;
  using StandinQualityEnum = glimmer::StandinQualityEnum;
  using MaterialEnum = glimmer::MaterialEnum;
  using PageTurnTimeTypeEnum = glimmer::PageTurnTimeTypeEnum;
  using PageData = glimmer::PageData;
  using TurnToPageData = glimmer::TurnToPageData;
  using StateChangedDelegate = glimmer::StateChangedDelegate;
  using PageTurnDelegate = glimmer::PageTurnDelegate;

  struct MaterialRendererMapping {
    SceneObject* parentObject = nullptr;
    ModelRenderer* renderer = nullptr;
    int index = 0;
  };
  struct MaterialMapping {
    MaterialEnum materialType = MaterialEnum::BookCover;
    std::vector<MaterialRendererMapping> mappings;
  };
  struct StandinQualityQueue {
    StateEnum state = StateEnum::OpenMiddle;
    StandinQualityEnum quality = StandinQualityEnum::High;
  };

  static constexpr const char* BookPageRightMaterialName = "BookPageRight";
  static constexpr const char* BookPageLeftMaterialName = "BookPageLeft";

  // --- Fields, in the order of the book's design.
  std::vector<float> animationClipLengths;
  StateEnum newState = StateEnum::ClosedFront;
  StateChangedDelegate onCompletedAction;
  TurnToPageData turnToPage;
  bool isChangingState = false;
  bool isTurningPages = false;
  int queueMaxPagesTurning = 0;
  bool queueStandingQuality = false;
  StandinQualityQueue queueStandinQualityData;
  const int AnimationSpeedHash = Animator::StringToHash("AnimationSpeed");
  Animator* bookController = nullptr;
  StateEnum currentState = StateEnum::ClosedFront;
  SceneObject* standinsTransform = nullptr;
  SceneObject* pagesTransform = nullptr;
  std::vector<StandinQualityEnum> standinQualities;
  std::vector<SceneObject*> standins;
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<MaterialMapping> materialMappings;
  std::vector<PageData> pageData;
  std::vector<Page*> pages;
  int currentPageNumber = 1;
  int maxPagesTurningCount = 5;
  std::shared_ptr<Material> pageFillerMaterial;

  // Creates an instance of a packaged model resource ("BookStandinOpenMiddle_High", "Page")
  // under `parent`, or returns nullptr (and logs) when it is missing or damaged. Set by the scene.
  std::function<SceneObject*(const std::string& resourceName, SceneObject& parent)> instantiateResource;
  // Levels of a package (GameManager::LEVELS_COUNT); the page list grows to one page per level.
  int levelsCount = 200;

  // The first-open flag of the book's placement (BookPosition::RUNNED_ONCE binds to it): false
  // at program start, never stored; the first state change that animates sets it.
  static bool& FirstOpenFlag();

  // --- States.
  StateEnum CurrentState() const { return currentState; }
  void SetState(StateEnum state, float animationTime, StateChangedDelegate onCompleted);
  void BookAnimationCompleted();
  void SetStandinQuality(StateEnum state, StandinQualityEnum quality);
  StandinQualityEnum GetStandinQuality(StateEnum state) const;
  void SetMaterial(MaterialEnum materialType, std::shared_ptr<Material> material);
  std::shared_ptr<Material> GetMaterial(MaterialEnum mat) const;
  void RemapMaterials();
  void CheckSettings();
  // Registers every slot of every active renderer under `obj`; false (and a log line) when a
  // slot's material is not named after a material type.
  bool AddMaterialMappings(SceneObject& obj);
  SceneObject* LoadStandin(StateEnum state);

  // --- Pages.
  void SetPageNumber(int pageNumber);
  PageData GetPageData(int pageNumber) const;
  PageData AddPageData();
  PageData InsertPageData(int pageNumber);
  void SetPageData(int pageNumber, PageData data);
  void RemovePageData(int pageNumber);
  void MovePageData(int pageNumber, int direction);
  void SetPageFillerMaterial(std::shared_ptr<Material> material);

  const std::shared_ptr<Material>& PageFillerMaterial() const { return pageFillerMaterial; }
  int MaxPagesTurningCount() const { return maxPagesTurningCount; }
  int LastPageNumber() const { return static_cast<int>(pageData.size()); }
  int CurrentPageNumber() const { return currentPageNumber; }
  int CurrentLeftPageNumber() const { return LeftPage(currentPageNumber); }
  int CurrentRightPageNumber() const { return RightPage(currentPageNumber); }
  bool IsFirstPageGroup() const { return LeftPage(currentPageNumber) == 1; }
  bool IsLastPageGroup() const { return RightPage(currentPageNumber) == RightPage(LastPageNumber()); }
  bool IsInCurrentPageGroup(int pageNumber) const { return RightPage(pageNumber) == RightPage(currentPageNumber); }
  // The filler beyond the last page, else the page's own material (possibly none).
  std::shared_ptr<Material> PageMaterial(int pageNumber) const;

  static int LeftPage(int n) { return n % 2 != 0 ? n : n - 1; }
  static int RightPage(int n) { return n % 2 == 0 ? n : n + 1; }

  // --- Turning.
  void TurnToPage(int pageNumber, PageTurnTimeTypeEnum turnType, float time, float openTime,
                  StateChangedDelegate onCompleted, PageTurnDelegate onPageTurnStart, PageTurnDelegate onPageTurnEnd);
  void TurnForward(float time, StateChangedDelegate onCompleted, PageTurnDelegate onPageTurnStart,
                   PageTurnDelegate onPageTurnEnd);
  void TurnBackward(float time, StateChangedDelegate onCompleted, PageTurnDelegate onPageTurnStart,
                    PageTurnDelegate onPageTurnEnd);
  void StopTurningPages();
  void SetMaxPagesTurningCount(int newCount);
  // The planner: plans the run from `pageNumber`, the page shown.
  void TurnToPageInternal(StateEnum fromState, StateEnum toState, int pageNumber);
  void PageTurnCompleted(Page& leaf);

  // Runs the start-up steps now if they have not run yet (they also run when the book is created).
  void Prepare();

 protected:
  void OnCreate() override { Prepare(); }
  void OnDisable() override;
  void OnFrame() override;

 private:
  void WarnInvalidPage() const;
  bool ValidPage(int pageNumber) const { return pageNumber >= 1 && pageNumber <= LastPageNumber(); }
  void RefreshIfLastPageShown();
  void TurnPage(Page& leaf);
  void EndRun();
  Page* CreateLeaf(int index);
  void SetActiveIfPresent(SceneObject* object, bool active);
  static void SetLayerRecursively(SceneObject& object, int layer);

  bool prepared_ = false;
};

}  // namespace glimmer
