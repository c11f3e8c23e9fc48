/*
 * Drives a book model through its states and its page turns. A state change hides the still model
 * of the current state, plays a clip on the animated model and ends in BookAnimationCompleted,
 * which shows the still model of the new state. A page run is set up by TurnToPage and
 * TurnToPageInternal, fed one leaf at a time by OnFrame, counted down by PageTurnCompleted and
 * closed by EndRun. The flags isChangingState and isTurningPages keep the two apart: SetState and
 * TurnToPage do nothing while either is set. Materials reach the models through SetMaterial, which
 * looks up renderer slots in materialMappings.
 */
#include "book/volumina.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "book/page.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/model_renderer.h"

namespace glimmer {

namespace {

// Enum values serve directly as vector positions, so both enums have to count up from 0 without
// gaps and stay below their book_names counts.
constexpr std::size_t Index(StateEnum s) { return static_cast<std::size_t>(s); }
constexpr std::size_t Index(MaterialEnum m) { return static_cast<std::size_t>(m); }

// Enabled, and shown within `root` (whatever the root's own parents are doing).
bool ActiveUnder(const ModelRenderer& renderer, const SceneObject& root) {
  if (!renderer.Enabled()) return false;
  // The root's own flag is tested before the walk stops there, so an inactive root makes
  // everything below it count as hidden.
  for (const SceneObject* o = &renderer.Object(); o; o = o->Parent()) {
    if (!o->ActiveSelf()) return false;
    if (o == &root) return true;
  }
  // Reached when the walk runs out of parents without meeting the root: an object outside it does
  // not count, even if it is active.
  return false;
}

// The root counts as being within itself.
bool IsWithin(const SceneObject& object, const SceneObject& root) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (o == &root) return true;
  }
  return false;
}

}  // namespace

// The flag is a function-local static, so all books in the process share it and it outlives a
// scene change. SetState reads it to choose how the animated model is started.
bool& Volumina::FirstOpenFlag() {
  static bool runOnce = false;
  return runOnce;
}

// ---------------------------------------------------------------- start-up

void Volumina::Prepare() {
  // Runs once, on the first SetState, TurnToPage or SetStandinQuality. A second pass would append
  // the extra pages below again.
  if (prepared_) return;
  prepared_ = true;
  CheckSettings();
  // Entry m describes material type m, which lets SetMaterial and AddMaterialMappings index the
  // list by type instead of searching it.
  if (materialMappings.size() != static_cast<std::size_t>(book_names::kMaterialCount)) {
    materialMappings.assign(static_cast<std::size_t>(book_names::kMaterialCount), MaterialMapping{});
    for (int m = 0; m < book_names::kMaterialCount; ++m) {
      materialMappings[static_cast<std::size_t>(m)].materialType = static_cast<MaterialEnum>(m);
    }
  }
  // Only grows the list, so still models already assigned keep their places; the added states have
  // none.
  if (standins.size() < static_cast<std::size_t>(book_names::kStateCount)) {
    standins.resize(static_cast<std::size_t>(book_names::kStateCount), nullptr);
  }
  // A clip the model lacks keeps length 0, which SetState takes as a sign to change state without
  // animation.
  if (bookController) {
    animationClipLengths.assign(static_cast<std::size_t>(book_names::kClipCount), 0.0f);
    for (const auto& clip : bookController->Clips()) {
      if (const auto name = ParseAnimationClipName(clip->Name())) {
        animationClipLengths[static_cast<std::size_t>(*name)] = clip->Length();
      } else {
        // Scene data the book cannot use; it still opens and closes, only without this clip.
        Log::Error("Book model: clip '", clip->Name(), "' is not a transition of the book");
      }
    }
  }
  // The count starts at 6: a levelsCount of 8 adds two pages (i = 6 and 7), and 6 or less adds
  // none.
  for (int i = 6; i < levelsCount; ++i) AddPageData();
  // Leaves that are already in the pool report their landing to this book, just as those made by
  // CreateLeaf do. Empty entries are left alone but still use up an index.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (!pages[i]) continue;
    pages[i]->SetIndex(static_cast<int>(i));
    pages[i]->pageTurnCompleted = [this](Page& leaf) { PageTurnCompleted(leaf); };
  }
}

// Resizing keeps the values already stored and fills only new entries, so SetMaterial can call
// this every time without losing anything.
void Volumina::CheckSettings() {
  standinQualities.resize(static_cast<std::size_t>(book_names::kStateCount), StandinQualityEnum::High);
  materials.resize(static_cast<std::size_t>(book_names::kMaterialCount));
}

void Volumina::OnDisable() {
  // Going away with the scene: the objects and callers the callbacks reach may be gone already.
  if (Object().OwnerScene().TearingDown() || Object().IsBeingDestroyed()) return;
  // A run cannot go on while the leaves are hidden with the book: it ends on its target page,
  // so the book is never left refusing every later change.
  StopTurningPages();
  // Settles a state change that is still under way: the book takes its target state, and
  // isChangingState is cleared so that later changes are accepted.
  BookAnimationCompleted();
}

// ---------------------------------------------------------------- states

void Volumina::SetActiveIfPresent(SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Starts a change of state. A request for the current state, or one made during a change or a page
// run, is dropped and its callback is not called. Without a usable clip or a positive time the
// change completes, callback included, before this returns; otherwise isChangingState stays set
// until BookAnimationCompleted.
void Volumina::SetState(StateEnum state, float animationTime, StateChangedDelegate onCompleted) {
  Prepare();
  if (state == currentState || isChangingState || isTurningPages) return;
  newState = state;
  isChangingState = true;
  onCompletedAction = std::move(onCompleted);
  SetActiveIfPresent(standins[Index(currentState)], false);
  if (animationTime <= 0 || !bookController) {
    if (animationTime > 0) Log::Warning("Book: no animated model; the book changes state without moving");
    BookAnimationCompleted();
    return;
  }
  bookController->Object().SetActive(true);
  float clipLength = 0;
  if (const auto clip = TransitionClip(currentState, newState)) {
    clipLength = animationClipLengths.size() > static_cast<std::size_t>(*clip)
                     ? animationClipLengths[static_cast<std::size_t>(*clip)]
                     : 0.0f;
  }
  if (clipLength <= 0) {
    Log::Warning("Book: no clip for ", ToString(currentState), " to ", ToString(newState),
                 "; the book changes state without moving");
    BookAnimationCompleted();
    return;
  }
  // The speed stretches or squeezes the clip to the requested time: a clip of 2 seconds asked to
  // last 0.5 plays at speed 4.
  bookController->SetFloat(AnimationSpeedHash, clipLength / animationTime);
  // The first animated change in the process sets a bool on the controller; later ones name the
  // state left and the state entered through a pair of triggers.
  if (FirstOpenFlag()) {
    bookController->SetTrigger(std::string("Current") + std::string(ToString(currentState)));
    bookController->SetTrigger(std::string("New") + std::string(ToString(newState)));
  } else {
    bookController->SetBool("OpenClosedBook", true);
    FirstOpenFlag() = true;
  }
  // Enter the transition now, so the model never shows the pose it was hidden in for a frame.
  bookController->Update(0);
}

// Ends a change for both the animated and the immediate path. Outside a change, newState still
// equals the state last reached, so the book stays in it.
void Volumina::BookAnimationCompleted() {
  const StateEnum fromState = currentState;
  currentState = newState;
  if (bookController) bookController->Object().SetActive(false);
  if (standins.size() > Index(currentState)) SetActiveIfPresent(standins[Index(currentState)], true);
  // Cleared before the two steps below: SetStandinQuality would otherwise queue itself again, and
  // a SetState or TurnToPage made by the callback would be refused.
  isChangingState = false;
  if (queueStandingQuality) {
    queueStandingQuality = false;
    SetStandinQuality(queueStandinQualityData.state, queueStandinQualityData.quality);
  }
  if (onCompletedAction) {
    // A copy: the callback may start the next change, which replaces the stored one.
    const StateChangedDelegate callback = onCompletedAction;
    callback(fromState, currentState, currentPageNumber);
  }
}

StandinQualityEnum Volumina::GetStandinQuality(StateEnum state) const {
  const std::size_t i = Index(state);
  return i < standinQualities.size() ? standinQualities[i] : StandinQualityEnum::High;
}

// Swaps the still model of the open book for one of another quality; requests for other states are
// ignored. During a state change the request waits in a single slot, so the latest one wins, and
// BookAnimationCompleted carries it out.
void Volumina::SetStandinQuality(StateEnum state, StandinQualityEnum quality) {
  Prepare();
  if (state != StateEnum::OpenMiddle) return;
  if (isChangingState) {
    queueStandingQuality = true;
    queueStandinQualityData = {StateEnum::OpenMiddle, quality};
    return;
  }
  standinQualities[Index(StateEnum::OpenMiddle)] = quality;
  SceneObject*& standin = standins[Index(StateEnum::OpenMiddle)];
  if (standin) {
    // The mappings hold plain pointers to the old model's renderers. They go before the model is
    // destroyed, or the next SetMaterial would write through dangling pointers.
    for (MaterialMapping& mapping : materialMappings) {
      std::erase_if(mapping.mappings, [standin](const MaterialRendererMapping& m) {
        return m.parentObject == standin || (m.renderer && IsWithin(m.renderer->Object(), *standin));
      });
    }
    standin->SetActive(false);
    standin->OwnerScene().Destroy(*standin);
    standin = nullptr;
  }
  standin = LoadStandin(StateEnum::OpenMiddle);
  if (standin) {
    // Mapped before the model may be hidden, because AddMaterialMappings passes over every
    // renderer below an inactive root.
    AddMaterialMappings(*standin);
    standin->SetActive(currentState == StateEnum::OpenMiddle);
  }
  // The new model arrives with its own materials, so the stored ones are put on its slots. The two
  // page materials are left out because SetPageNumber sets them from the page list just after.
  for (int m = 0; m < book_names::kMaterialCount; ++m) {
    const auto type = static_cast<MaterialEnum>(m);
    if (ToString(type) == BookPageRightMaterialName || ToString(type) == BookPageLeftMaterialName) continue;
    SetMaterial(type, materials[Index(type)]);
  }
  SetPageNumber(currentPageNumber);
}

void Volumina::SetLayerRecursively(SceneObject& object, int layer) {
  object.SetLayer(layer);
  for (const auto& child : object.Children()) SetLayerRecursively(*child, layer);
}

// The resource name contains the stored quality, so standinQualities must be updated before the
// call. Null means the state has no still model; SetStandinQuality then leaves the slot empty and
// the book goes on working.
SceneObject* Volumina::LoadStandin(StateEnum state) {
  std::string name = "BookStandin";
  name += ToString(state);
  name += "_";
  name += ToString(GetStandinQuality(state));
  if (!standinsTransform) {
    Log::Error("Book: no place for the standin '", name, "'");
    return nullptr;
  }
  SceneObject* instance = instantiateResource ? instantiateResource(name, *standinsTransform) : nullptr;
  if (!instance) {
    Log::Error("Book: the standin '", name, "' is missing or damaged; that state shows no still model");
    return nullptr;
  }
  instance->SetName(name);
  SetLayerRecursively(*instance, standinsTransform->Layer());
  return instance;
}

// The material is remembered even when no slot uses it yet, which is how a still model loaded
// later gets it in SetStandinQuality.
void Volumina::SetMaterial(MaterialEnum materialType, std::shared_ptr<Material> material) {
  CheckSettings();
  const std::size_t type = Index(materialType);
  if (type >= materials.size()) return;
  materials[type] = material;
  if (type >= materialMappings.size()) return;
  for (const MaterialRendererMapping& m : materialMappings[type].mappings) {
    if (!m.renderer) continue;
    auto list = m.renderer->materials;
    // The slot index was recorded when the model was scanned; if the renderer has fewer slots by
    // now, the entry is passed over.
    if (m.index < 0 || m.index >= static_cast<int>(list.size())) continue;
    list[static_cast<std::size_t>(m.index)] = material;
    m.renderer->materials = std::move(list);
  }
}

std::shared_ptr<Material> Volumina::GetMaterial(MaterialEnum mat) const {
  const std::size_t i = Index(mat);
  return i < materials.size() ? materials[i] : nullptr;
}

// Finds which renderer slots show which book material, going by the name of the material each slot
// holds at the time of the scan. A slot whose material was replaced by one with another name is
// therefore not recognised. Unrecognised slots make the result false, but the others are still
// mapped.
bool Volumina::AddMaterialMappings(SceneObject& obj) {
  if (materialMappings.size() != static_cast<std::size_t>(book_names::kMaterialCount)) {
    materialMappings.assign(static_cast<std::size_t>(book_names::kMaterialCount), MaterialMapping{});
    for (int m = 0; m < book_names::kMaterialCount; ++m) {
      materialMappings[static_cast<std::size_t>(m)].materialType = static_cast<MaterialEnum>(m);
    }
  }
  std::vector<ModelRenderer*> renderers;
  obj.GetComponentsInChildren(renderers);
  bool allNamed = true;
  for (ModelRenderer* renderer : renderers) {
    if (!ActiveUnder(*renderer, obj)) continue;
    for (std::size_t j = 0; j < renderer->materials.size(); ++j) {
      const auto& material = renderer->materials[j];
      const auto type = material ? ParseMaterialEnum(material->name) : std::nullopt;
      if (!type) {
        Log::Error("Book: material slot ", j, " of '", renderer->Object().Path(), "' is named '",
                   material ? material->name : std::string("(none)"), "', not a book material");
        allNamed = false;
        continue;
      }
      auto& list = materialMappings[Index(*type)].mappings;
      const int index = static_cast<int>(j);
      // Scanning the same model twice adds no second entry, since model, renderer and slot
      // together identify one.
      const bool known = std::any_of(list.begin(), list.end(), [&](const MaterialRendererMapping& m) {
        return m.parentObject == &obj && m.renderer == renderer && m.index == index;
      });
      if (!known) list.push_back({&obj, renderer, index});
    }
  }
  return allNamed;
}

void Volumina::RemapMaterials() {
  for (MaterialMapping& mapping : materialMappings) mapping.mappings.clear();
  std::vector<SceneObject*> models;
  if (bookController) models.push_back(&bookController->Object());
  for (SceneObject* standin : standins) {
    if (standin) models.push_back(standin);
  }
  for (SceneObject* model : models) {
    // Registered under the model itself, so replacing a standin drops every slot it had.
    const bool wasActive = model->ActiveSelf();
    // Activated just for the scan, which finds nothing under an inactive root, and then put back
    // as it was.
    model->SetActive(true);
    AddMaterialMappings(*model);
    model->SetActive(wasActive);
  }
}

// ---------------------------------------------------------------- pages

void Volumina::WarnInvalidPage() const {
  Log::Warning("Invalid page number. Must be in the range [1..", LastPageNumber(), "]");
}

// Numbers past the end give the filler and numbers below 1 give no material. With 5 pages, page 6
// shows the filler, so an odd last page still has something opposite it.
std::shared_ptr<Material> Volumina::PageMaterial(int pageNumber) const {
  if (pageNumber > LastPageNumber()) return pageFillerMaterial;
  if (pageNumber < 1) return nullptr;
  return pageData[static_cast<std::size_t>(pageNumber - 1)].material;
}

// Puts the two pages of the spread holding this number on the models. The number is stored
// unchecked; PageMaterial copes with a side that has no page.
void Volumina::SetPageNumber(int pageNumber) {
  currentPageNumber = pageNumber;
  SetMaterial(MaterialEnum::BookPageLeft, PageMaterial(LeftPage(pageNumber)));
  SetMaterial(MaterialEnum::BookPageRight, PageMaterial(RightPage(pageNumber)));
}

PageData Volumina::GetPageData(int pageNumber) const {
  if (!ValidPage(pageNumber)) {
    WarnInvalidPage();
    return PageData::Default();
  }
  return pageData[static_cast<std::size_t>(pageNumber - 1)];
}

void Volumina::RefreshIfLastPageShown() {
  if (IsInCurrentPageGroup(LastPageNumber())) SetPageNumber(currentPageNumber);
}

// The new page holds the filler until SetPageData replaces it. The refresh follows the insertion
// because the last page number has just moved, perhaps into the spread on show.
PageData Volumina::AddPageData() {
  pageData.push_back(PageData{pageFillerMaterial});
  RefreshIfLastPageShown();
  return pageData.back();
}

PageData Volumina::InsertPageData(int pageNumber) {
  // One past the end is allowed and appends: with 5 pages, 1 to 6 are valid positions.
  if (pageNumber < 1 || pageNumber > LastPageNumber() + 1) {
    WarnInvalidPage();
    return PageData::Default();
  }
  const auto at = pageData.insert(pageData.begin() + (pageNumber - 1), PageData{pageFillerMaterial});
  const PageData inserted = *at;
  RefreshIfLastPageShown();
  return inserted;
}

void Volumina::SetPageData(int pageNumber, PageData data) {
  if (!ValidPage(pageNumber)) {
    WarnInvalidPage();
    return;
  }
  pageData[static_cast<std::size_t>(pageNumber - 1)] = std::move(data);
  if (IsInCurrentPageGroup(pageNumber)) SetPageNumber(currentPageNumber);
}

void Volumina::RemovePageData(int pageNumber) {
  if (!ValidPage(pageNumber)) {
    WarnInvalidPage();
    return;
  }
  pageData.erase(pageData.begin() + (pageNumber - 1));
  // When the page on show was the last and is gone, the book steps back by one: at page 6 of 6,
  // removing a page leaves 5 and shows page 5.
  if (currentPageNumber > LastPageNumber()) SetPageNumber(currentPageNumber - 1);
}

void Volumina::MovePageData(int pageNumber, int direction) {
  if (!ValidPage(pageNumber)) {
    WarnInvalidPage();
    return;
  }
  // Only the sign of the direction counts, so 5 moves the page one place on and -3 one place back.
  // A move past either end does nothing.
  const int sign = (direction > 0) - (direction < 0);
  if (sign == 0 || (pageNumber == 1 && sign < 0) || (pageNumber == LastPageNumber() && sign > 0)) return;
  std::swap(pageData[static_cast<std::size_t>(pageNumber - 1)],
            pageData[static_cast<std::size_t>(pageNumber - 1 + sign)]);
  SetPageNumber(currentPageNumber);
}

// Pages past the end take the new filler at once. Pages added earlier keep the material they were
// given then, because each stored its own pointer.
void Volumina::SetPageFillerMaterial(std::shared_ptr<Material> material) {
  pageFillerMaterial = std::move(material);
  SetPageNumber(currentPageNumber);
}

// ---------------------------------------------------------------- turning

void Volumina::TurnForward(float time, StateChangedDelegate onCompleted, PageTurnDelegate onPageTurnStart,
                           PageTurnDelegate onPageTurnEnd) {
  // Ignored without a callback when the book is not open in the middle or has no further spread.
  // The open time of 1 passed below is not used, since the book is already open.
  if (currentState != StateEnum::OpenMiddle || IsLastPageGroup()) return;
  TurnToPage(CurrentLeftPageNumber() + 2, PageTurnTimeTypeEnum::TimePerPage, time, 1, std::move(onCompleted),
             std::move(onPageTurnStart), std::move(onPageTurnEnd));
}

void Volumina::TurnBackward(float time, StateChangedDelegate onCompleted, PageTurnDelegate onPageTurnStart,
                            PageTurnDelegate onPageTurnEnd) {
  if (currentState != StateEnum::OpenMiddle || IsFirstPageGroup()) return;
  TurnToPage(CurrentLeftPageNumber() - 2, PageTurnTimeTypeEnum::TimePerPage, time, 1, std::move(onCompleted),
             std::move(onPageTurnStart), std::move(onPageTurnEnd));
}

// Goes to any valid page, opening the book first if need be. If the open book already shows the
// target's spread, only the page number changes, and none of the callbacks is called.
void Volumina::TurnToPage(int pageNumber, PageTurnTimeTypeEnum turnType, float time, float openTime,
                          StateChangedDelegate onCompleted, PageTurnDelegate onPageTurnStart,
                          PageTurnDelegate onPageTurnEnd) {
  Prepare();
  if (isTurningPages || isChangingState) return;
  if (currentState == StateEnum::OpenMiddle && IsInCurrentPageGroup(pageNumber)) {
    if (pageNumber != currentPageNumber) SetPageNumber(pageNumber);
    return;
  }
  if (!ValidPage(pageNumber)) {
    WarnInvalidPage();
    return;
  }
  // The whole request is stored before the book opens, because the opening callback receives only
  // the states and the page on show and must find the target here.
  turnToPage = TurnToPageData{};
  turnToPage.pageNumber = pageNumber;
  turnToPage.time = time;
  turnToPage.turnDirection = TurnDirectionEnum::TurnForward;
  turnToPage.turnTimeType = turnType;
  turnToPage.onCompleted = std::move(onCompleted);
  turnToPage.onPageTurnStart = std::move(onPageTurnStart);
  turnToPage.onPageTurnEnd = std::move(onPageTurnEnd);
  turnToPage.lastActivePageIndex = 0;
  if (currentState == StateEnum::OpenMiddle) {
    TurnToPageInternal(currentState, currentState, currentPageNumber);
  } else if (IsInCurrentPageGroup(pageNumber)) {
    SetState(StateEnum::OpenMiddle, openTime, turnToPage.onCompleted);
  } else {
    SetState(StateEnum::OpenMiddle, openTime,
             [this](StateEnum from, StateEnum to, int shown) { TurnToPageInternal(from, to, shown); });
  }
}

// Turns the stored request into a run. One leaf carries two pages, so the distance between the
// right pages, halved, is the number of leaves: from right page 2 to right page 8, d is 6 and n is
// 3.
void Volumina::TurnToPageInternal(StateEnum, StateEnum, int pageNumber) {
  TurnToPageData& run = turnToPage;
  const int c = pageNumber, t = run.pageNumber;
  const int d = RightPage(t) - RightPage(c);
  const int n = std::abs(d) / 2;
  run.pagesLeftToTurn = run.pagesLeftToComplete = n;
  run.turnDirection = d >= 0 ? TurnDirectionEnum::TurnForward : TurnDirectionEnum::TurnBackward;
  const float k = static_cast<float>(n - 1), m = static_cast<float>(maxPagesTurningCount);
  // Leaves overlap so that each starts 1/m of a turn after the one before. With 1 second per page,
  // n = 4 and m = 3, spread is 2, total is 2 and the delay is 1/3: starts at 0, 1/3, 2/3 and 1,
  // the last landing at 2. The pool holds m + 1 leaves, so a leaf has landed before its next turn
  // comes.
  const float spread = m > 0 ? k / m + 1 : 1;  // a pool of one leaf turns them one after another
  float total = 1;
  switch (run.turnTimeType) {
    case PageTurnTimeTypeEnum::TotalTurnTime:
      total = run.time;
      run.pageTurnTime = run.time / (m > 0 ? spread : static_cast<float>(std::max(n, 1)));
      break;
    case PageTurnTimeTypeEnum::TimePerPage:
      run.pageTurnTime = run.time;
      total = m > 0 ? run.time * spread : run.time * static_cast<float>(std::max(n, 1));
      break;
    default:
      run.pageTurnTime = 1;
      total = 1;
      break;
  }
  run.delayBetweenPageTurns = n > 1 ? (total - run.pageTurnTime) / k : 0;
  // With -1 here and no delay below, the next OnFrame starts leaf 0 at once.
  run.lastActivePageIndex = -1;
  run.lastPageNumber = RightPage(c);
  // farPageNumber tracks the outer page on the side where leaves land, and lastPageNumber the
  // right page of the spread being uncovered. The first moves when a leaf lands, the second when
  // one starts.
  run.farPageNumber = run.turnDirection == TurnDirectionEnum::TurnForward ? LeftPage(c) : RightPage(c);
  run.delayTimeRemaining = 0;
  isTurningPages = true;
  // Nothing to turn (the page shown reached the target's spread while the book opened): the
  // run is over at once rather than never.
  if (n == 0) EndRun();
}

void Volumina::OnFrame() {
  // Once the last leaf has started there is nothing to launch, though leaves may still be in the
  // air; the run then ends through PageTurnCompleted.
  if (!isTurningPages || turnToPage.pagesLeftToTurn <= 0) return;
  turnToPage.delayTimeRemaining -= Time::deltaTime();
  if (turnToPage.delayTimeRemaining > 0) return;
  // Leaves are reused in a circle: with maxPagesTurningCount 3 the order is 0, 1, 2, 3, 0. The
  // size check covers a pool that came out shorter because some leaves could not be made.
  int index = turnToPage.lastActivePageIndex + 1;
  if (index > maxPagesTurningCount || index >= static_cast<int>(pages.size())) index = 0;
  turnToPage.lastActivePageIndex = index;
  if (pages.empty() || !pages[static_cast<std::size_t>(index)]) {
    Log::Error("Book: no leaf to turn; the book shows the target page at once");
    // Copied because the callback may call TurnToPage, which overwrites the stored request while
    // it runs.
    const StateChangedDelegate callback = turnToPage.onCompleted;
    StopTurningPages();
    if (callback) callback(StateEnum::OpenMiddle, StateEnum::OpenMiddle, currentPageNumber);
    return;
  }
  TurnPage(*pages[static_cast<std::size_t>(index)]);
}

// Launches one leaf. Going forward from pages 1 and 2, lastPageNumber goes from 2 to 4 and the
// leaf carries 2 on its front and 3 on its back; going backward from 3 and 4 it becomes 2 and the
// leaf carries the same pair.
void Volumina::TurnPage(Page& leaf) {
  TurnToPageData& run = turnToPage;
  run.pagesLeftToTurn -= 1;
  run.delayTimeRemaining = run.delayBetweenPageTurns;
  const bool forward = run.turnDirection == TurnDirectionEnum::TurnForward;
  run.lastPageNumber += forward ? 2 : -2;
  const int l = run.lastPageNumber;
  const int front = forward ? l - 2 : l;
  const int back = forward ? l - 1 : l + 1;
  const int firstVisible = forward ? run.farPageNumber : l - 1;
  const int lastVisible = forward ? l : run.farPageNumber;
  // Called before the materials are read below, so a callback that fills these pages through
  // SetPageData still affects this turn.
  if (run.onPageTurnStart) run.onPageTurnStart(&leaf, front, back, firstVisible, lastVisible, run.turnDirection);
  const bool animates = leaf.Turn(run.turnDirection, run.pageTurnTime, PageMaterial(front), PageMaterial(back));
  // The page under the rising leaf changes as the leaf starts. The opposite side keeps its old
  // page until the leaf lands on it.
  if (forward) SetMaterial(MaterialEnum::BookPageRight, PageMaterial(l));
  else SetMaterial(MaterialEnum::BookPageLeft, PageMaterial(l - 1));
  // A leaf that cannot move is counted as landed right away; otherwise pagesLeftToComplete would
  // not reach zero and the run would not end.
  if (!animates) {
    Log::Warning("Book: leaf ", leaf.Index(), " cannot animate; the page lands at once");
    leaf.Object().SetActive(false);
    PageTurnCompleted(leaf);
  }
}

void Volumina::PageTurnCompleted(Page& leaf) {
  // Ignores a leaf that lands after StopTurningPages has already ended the run.
  if (!isTurningPages) return;
  TurnToPageData& run = turnToPage;
  const bool forward = run.turnDirection == TurnDirectionEnum::TurnForward;
  // Going forward from pages 1 and 2, the first landing moves this from 1 to 3, and the end
  // callback gets front 2 and back 3, with 3 as the first visible page.
  run.farPageNumber += forward ? 2 : -2;
  const int f = run.farPageNumber;
  run.pagesLeftToComplete -= 1;
  if (run.onPageTurnEnd) {
    if (forward) run.onPageTurnEnd(&leaf, f - 1, f, f, run.lastPageNumber, run.turnDirection);
    else run.onPageTurnEnd(&leaf, f, f + 1, LeftPage(run.lastPageNumber), f, run.turnDirection);
  }
  if (!isTurningPages) return;  // the landing callback stopped the run
  // While more leaves are due, the side just covered takes over the material of the landed leaf,
  // so the page stays visible when that leaf is used again. The last landing leaves both sides to
  // SetPageNumber in EndRun.
  if (run.pagesLeftToComplete > 0) {
    if (forward) SetMaterial(MaterialEnum::BookPageLeft, leaf.PageBackMaterial());
    else SetMaterial(MaterialEnum::BookPageRight, leaf.PageFrontMaterial());
    return;
  }
  EndRun();
}

void Volumina::EndRun() {
  // Cleared first, because SetMaxPagesTurningCount would otherwise queue the count again and a
  // TurnToPage from the completion callback would be refused.
  isTurningPages = false;
  if (queueMaxPagesTurning >= 1) {
    const int count = queueMaxPagesTurning;
    queueMaxPagesTurning = 0;
    SetMaxPagesTurningCount(count);
  }
  queueMaxPagesTurning = 0;
  SetPageNumber(turnToPage.pageNumber);
  if (turnToPage.onCompleted) {
    const StateChangedDelegate callback = turnToPage.onCompleted;
    callback(StateEnum::OpenMiddle, StateEnum::OpenMiddle, currentPageNumber);
  }
}

// Cuts a run short: hides the leaves and shows the target page, without calling the completion
// callback. OnFrame calls that itself when it has no leaf to turn.
void Volumina::StopTurningPages() {
  if (!isTurningPages) return;
  isTurningPages = false;
  for (Page* leaf : pages) {
    if (leaf) leaf->Object().SetActive(false);
  }
  SetPageNumber(turnToPage.pageNumber);
}

// Rebuilds the pool of leaves. During a run the count is queued for EndRun, since the leaves in
// the air are the ones that would be destroyed.
void Volumina::SetMaxPagesTurningCount(int newCount) {
  if (isTurningPages) {
    queueMaxPagesTurning = newCount;
    return;
  }
  if (newCount < 0) return;
  if (pagesTransform) {
    const auto& children = pagesTransform->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      (*it)->SetActive(false);
      pagesTransform->OwnerScene().Destroy(**it);
    }
  }
  // Drops the pointers to the leaves just destroyed before new ones are added.
  pages.clear();
  // Makes one leaf more than the count, so 3 gives four leaves and 0 gives a single one that turns
  // page after page. Leaves that fail to load are not stored.
  for (int i = 0; i <= newCount; ++i) {
    if (Page* leaf = CreateLeaf(i)) pages.push_back(leaf);
  }
  maxPagesTurningCount = newCount;
}

Page* Volumina::CreateLeaf(int index) {
  if (!pagesTransform) return nullptr;
  SceneObject* instance = instantiateResource ? instantiateResource("Page", *pagesTransform) : nullptr;
  if (!instance) {
    Log::Error("Book: the leaf model 'Page' is missing or damaged; pages change without turning");
    return nullptr;
  }
  instance->SetName("Page");
  Page* leaf = instance->GetComponent<Page>();
  // The resource may come without a Page component, in which case one is added.
  if (!leaf) leaf = &instance->AddComponent<Page>();
  leaf->SetIndex(index);
  leaf->pageTurnCompleted = [this](Page& landed) { PageTurnCompleted(landed); };
  SetLayerRecursively(*instance, pagesTransform->Layer());
  // A leaf waits hidden in the pool until a turn needs it.
  instance->SetActive(false);
  return leaf;
}

}  // namespace glimmer
