#include "scene/book_panel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "book/book_controller.h"
#include "book/book_intro.h"
#include "book/book_position.h"
#include "book/book_swipe.h"
#include "book/fill_book_page.h"
#include "book/panel_settings_controller.h"
#include "book/volumina.h"
#include "game/dismiss_dialog.h"
#include "game/game_manager.h"
#include "game/sound_manager.h"
#include "packages/package_manager.h"
#include "photo/camera_manager.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_data.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/device/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/text_label.h"
#include "presentation/panel_messages.h"
#include "scene/book_art.h"
#include "scene/book_model.h"
#include "scene/message_box.h"
#include "scene/profile_camera.h"
#include "scene/scene_kit.h"

namespace glimmer {

namespace {

std::shared_ptr<Material> MaterialOf(std::shared_ptr<Picture> picture, const std::string& name) {
  auto material = std::make_shared<Material>();
  material->mainTexture = std::move(picture);
  material->name = name;
  return material;
}

// The pictures the page filler draws with, dressed while the book is shown.
void AddPageArt(BookArt& art, FillBookPage& fill) {
  const auto slot = [&art](FillBookPage::PicturePtr& field, const std::string& name) {
    art.AddPicture(name, [&field](FillBookPage::PicturePtr picture) { field = std::move(picture); });
  };
  // Package order 3, 1, 2, 0 in the field names; the pictures are named by theme word.
  slot(fill.ambrelsOn, "ambrelsOn");
  slot(fill.bexonsOn, "bexonsOn");
  slot(fill.corvilsOn, "corvilsOn");
  slot(fill.dravensOn, "dravensOn");
  slot(fill.ambrelsIconSepia, "ambrelsIconSepia");
  slot(fill.bexonsIconSepia, "bexonsIconSepia");
  slot(fill.corvilsIconSepia, "corvilsIconSepia");
  slot(fill.dravensIconSepia, "dravensIconSepia");
  slot(fill.ambrelsIconColor, "ambrelsIconColor");
  slot(fill.bexonsIconColor, "bexonsIconColor");
  slot(fill.corvilsIconColor, "corvilsIconColor");
  slot(fill.dravensIconColor, "dravensIconColor");
  slot(fill.ambrelsIconCompleted, "ambrelsIconCompleted");
  slot(fill.bexonsIconCompleted, "bexonsIconCompleted");
  slot(fill.corvilsIconCompleted, "corvilsIconCompleted");
  slot(fill.dravensIconCompleted, "dravensIconCompleted");
  slot(fill.ambrelsChapterCompleted, "ambrelsChapterCompleted");
  slot(fill.bexonsChapterCompleted, "bexonsChapterCompleted");
  slot(fill.corvilsChapterCompleted, "corvilsChapterCompleted");
  slot(fill.dravensChapterCompleted, "dravensChapterCompleted");
  slot(fill.ambrelsChapter, "ambrelsChapter");
  slot(fill.bexonsChapter, "bexonsChapter");
  slot(fill.corvilsChapter, "corvilsChapter");
  slot(fill.dravensChapter, "dravensChapter");

  slot(fill.bookTapeUp, "tapeUp");
  slot(fill.bookTapeDown, "tapeDown");
  for (int k = 0; k < 10; ++k) {
    slot(fill.achiTitles[static_cast<std::size_t>(k)], "achiTitle" + std::to_string(k + 1));
    slot(fill.achiTitlesSepia[static_cast<std::size_t>(k)], "achiTitleSepia" + std::to_string(k + 1));
    slot(fill.nums[static_cast<std::size_t>(k)], "num" + std::to_string(k));
  }
  for (int k = 0; k < 5; ++k) slot(fill.starsMini[static_cast<std::size_t>(k)], "starMini" + std::to_string(k + 1));
  slot(fill.numClear, "numClear");
  slot(fill.starClear, "starClear");

  // The six level pages show the clean level page until the level window is drawn on them.
  fill.preLeftMat = MaterialOf(nullptr, "preLeftMat");
  fill.preRightMat = MaterialOf(nullptr, "preRightMat");
  fill.middleLeftMat = MaterialOf(nullptr, "middleLeftMat");
  fill.middleRightMat = MaterialOf(nullptr, "middleRightMat");
  fill.postLeftMat = MaterialOf(nullptr, "postLeftMat");
  fill.postRightMat = MaterialOf(nullptr, "postRightMat");
  art.AddPicture("levelPageLeft", [&fill](FillBookPage::PicturePtr picture) {
    fill.levelPageLeftOrg = picture;
    for (const auto& material : {fill.preLeftMat, fill.middleLeftMat, fill.postLeftMat}) material->mainTexture = picture;
  });
  art.AddPicture("levelPageRight", [&fill](FillBookPage::PicturePtr picture) {
    fill.levelPageRightOrg = picture;
    for (const auto& material : {fill.preRightMat, fill.middleRightMat, fill.postRightMat}) {
      material->mainTexture = picture;
    }
  });
}

// A page the filler draws into: its clean picture and its own copy, shown by the page's material.
std::shared_ptr<Material> DrawnPage(BookArt& art, const std::string& picture, const std::string& name,
                                    FillBookPage::PicturePtr& clean, FillBookPage::PicturePtr& page) {
  std::shared_ptr<Material> material = MaterialOf(nullptr, name);
  art.AddDrawnPage(picture, [&clean, &page, material](FillBookPage::PicturePtr original, FillBookPage::PicturePtr own) {
    clean = std::move(original);
    page = own;
    material->mainTexture = std::move(own);
  });
  return material;
}

// A page that only shows its picture.
std::shared_ptr<Material> PlainPage(BookArt& art, const std::string& picture, const std::string& name) {
  std::shared_ptr<Material> material = MaterialOf(nullptr, name);
  art.AddMaterial(material, picture);
  return material;
}

// The first 14 pages: profile, achievements, package chapter and grid, two blank pages, then the
// six pages of the level window.
std::vector<PageData> FirstPages(BookArt& art, FillBookPage& fill, std::shared_ptr<Picture> profile) {
  std::vector<PageData> pages;
  auto add = [&pages](std::shared_ptr<Material> material) { pages.push_back(PageData{std::move(material)}); };
  add(MaterialOf(std::move(profile), "profileLeft"));
  add(PlainPage(art, "pageBlankRight", "profileRight"));
  add(DrawnPage(art, "achiLeft", "achiL", fill.achiLORG, fill.achiL));
  add(DrawnPage(art, "achiRight", "achiR", fill.achiRORG, fill.achiR));
  add(DrawnPage(art, "chapterPage", "activeChapter", fill.activeChapterOrg, fill.activeChapter));
  add(DrawnPage(art, "selectorPage", "activeLevels", fill.activeLevelsOrg, fill.activeLevels));
  add(PlainPage(art, "pageBlankLeft", "blankLeft"));
  add(PlainPage(art, "pageBlankRight", "blankRight"));
  for (const auto& material : {fill.preLeftMat, fill.preRightMat, fill.middleLeftMat, fill.middleRightMat,
                               fill.postLeftMat, fill.postRightMat}) {
    add(material);
  }
  return pages;
}

// The placement animation: the book rises into place closed on the first visit of a run, and
// settles in open on later visits; the clip's last event says it has arrived.
std::shared_ptr<AnimatorController> PlacementController() {
  auto closed = std::make_shared<AnimationClip>("BookClosed", 0.6f);
  closed->AddCurve("", AnimatedProperty::LocalPositionY, {{0, -700}, {0.45f, 12}, {0.6f, 0}});
  closed->AddEvent(0.6f, BookPosition::kOnPositionEvent);
  auto open = std::make_shared<AnimationClip>("BookOpen", 0.35f);
  open->AddCurve("", AnimatedProperty::LocalScaleX, {{0, 0.92f}, {0.35f, 1}});
  open->AddCurve("", AnimatedProperty::LocalScaleY, {{0, 0.92f}, {0.35f, 1}});
  open->AddEvent(0.35f, BookPosition::kOnPositionEvent);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Idle");
  controller->AddState("BookClosed", closed);
  controller->AddState("BookOpen", open);
  controller->SetDefaultState("Idle");
  return controller;
}

struct ButtonSpec {
  Button** field;
  const char* name;
  const char* icon;
  Vector2 position;
  float size;
};

}  // namespace

PanelSettingsController& BuildBookPanel(Scene& scene, GameManager& game, PackageManager& packages,
                                        SoundManager& sounds, SceneObject& panel, SceneObject& bookIntro) {
  kit::Backdrop(panel, "background", "Sprites/UI/menuBackground");

  // Content drawn into the pages; enabled with the panel.
  SceneObject& fillerObject = panel.CreateChild("levelFiller");
  FillBookPage& fill = fillerObject.AddComponent<FillBookPage>();
  fill.pManager = &packages;
  packages.fbPage = &fill;
  // Ahead of every component that draws into the pages, which are enabled after it.
  BookArt& art = panel.AddComponent<BookArt>();
  AddPageArt(art, fill);

  // The book, placed by its own animation.
  SceneObject& placement = kit::Node(panel, "bookPlacement", {0, -20}, {480, 320});
  // The profile page gets the camera's photo pasted in, so it lives as long as the book.
  const auto profileTexture = std::make_shared<Picture>(206, 256, PixelFormat::RGB24);
  art.AddKeptPage(profileTexture, "profilePage");
  BookModel model = BuildBookModel(scene, placement, FirstPages(art, fill, profileTexture), &art);
  fill.eBook = model.book;

  PanelSettingsController& controller = panel.AddComponent<PanelSettingsController>();
  controller.gManager = &game;
  controller.sManager = &sounds;
  controller.levelFiller = &fill;
  controller.eBook = model.book;
  controller.book = model.bookObject;
  controller.bookCamera = model.cameraObject;

  BookPosition& position = placement.AddComponent<BookPosition>();
  position.sController = &controller;
  position.sManager = &sounds;
  position.book = model.book;
  Animator& placementAnimator = placement.AddComponent<Animator>(PlacementController());
  placementAnimator.SetEnabled(false);
  placementAnimator.AddEventListener([&position](const std::string& name) {
    if (name == BookPosition::kOnPositionEvent) position.BookOnPosition();
  });
  position.bookAnimator = &placementAnimator;

  // Title and the two ways out.
  const Canvas* canvas = panel.Parent() ? panel.Parent()->GetComponent<Canvas>() : nullptr;
  const float canvasScale = canvas ? canvas->ScaleFactor() : 1.0f;
  // The bar keeps inside the safe area, clear of a notch.
  SceneObject& top = kit::Anchored(kit::SafeArea(panel), "topBar", {0.5f, 1}, {0, -84.0f / 2 - 4}, {470, 84});
  kit::MakeImage(top, "Sprites/UI/banner");
  kit::MakeButton(top, "backButton", "Sprites/UI/Buttons/back", {-196, 0}, {64, 64},
                  [&game] { game.BackFromSettings(); });
  controller.settingsTitle = &kit::MakeLabel(top, "settingsTitle", "", {0, 0}, {300, 54}, 32);
  packages.settingsTitle = controller.settingsTitle;
  game.homeButton = &kit::MakeButton(top, "homeButton", "Sprites/UI/Buttons/home", {196, 0}, {64, 64},
                                     [&game] { game.ShowMenu(); })
                         .Object();

  // The book's buttons, over the spread; names are the controller's field names.
  SceneObject& buttons = kit::Node(placement, "bookButtons", {0, 0}, {480, 320});
  PanelSettingsController* c = &controller;
  const ButtonSpec specs[] = {
      {&controller.openFrontButton, "openFrontButton", "Sprites/UI/Buttons/book", {0, -190}, 72},
      {&controller.openFrontButtonSmall, "openFrontButtonSmall", "Sprites/UI/Buttons/book", {-200, 178}, 52},
      {&controller.openBackButton, "openBackButton", "Sprites/UI/Buttons/close", {200, 178}, 52},
      {&controller.openBackButtonSmall, "openBackButtonSmall", "Sprites/UI/Buttons/close", {200, 178}, 52},
      {&controller.listNextButton, "listNextButton", "Sprites/UI/Buttons/next", {150, -190}, 72},
      {&controller.listBackButton, "listBackButton", "Sprites/UI/Buttons/previous", {-150, -190}, 72},
      {&controller.nextButton, "nextButton", "Sprites/UI/Buttons/book", {150, -190}, 72},
      {&controller.backButton, "backButton", "Sprites/UI/Buttons/previous", {-150, -190}, 72},
      {&controller.cameraSnapshotButton, "cameraSnapshotButton", "Sprites/UI/Buttons/snapshot", {-150, -108}, 52},
      {&controller.tvOnOffButton, "tvOnOffButton", "Sprites/UI/Buttons/tvOn", {-80, -108}, 52},
      {&controller.goToProfileButton, "goToProfileButton", "Sprites/UI/Buttons/camera", {72, 2}, 58},
      {&controller.goToAchievemetsButton, "goToAchievemetsButton", "Sprites/UI/Buttons/achievements", {158, 2}, 58},
      {&controller.goToActiveLevelsButton, "goToActiveLevelsButton", "Sprites/UI/Buttons/thumbs", {72, -74}, 58},
      {&controller.goToMoreLevelsButton, "goToMoreLevelsButton", "Sprites/UI/Buttons/next", {158, -74}, 58},
      {&controller.goToMoreGamesButton, "goToMoreGamesButton", "Sprites/UI/Buttons/shop", {-115, 0}, 72},
      {&controller.getPackage0Button, "getPackage0Button", "", {0, 0}, 0},
      {&controller.getPackage1Button, "getPackage1Button", "", {0, 0}, 0},
      {&controller.getPackage2Button, "getPackage2Button", "", {0, 0}, 0},
      {&controller.getPackage3Button, "getPackage3Button", "", {0, 0}, 0},
  };
  for (const ButtonSpec& spec : specs) {
    *spec.field = &kit::MakeButton(buttons, spec.name, spec.icon, spec.position, {spec.size, spec.size}, nullptr);
    (*spec.field)->Object().SetActive(false);
  }
  // The corner buttons sit just above the open book and the arrows just below it, wherever the
  // view puts the book on this screen.
  {
    const float top = std::max(model.leftPage.y + model.leftPage.height, model.rightPage.y + model.rightPage.height);
    const float bottom = std::min(model.leftPage.y, model.rightPage.y);
    const float leftEdge = model.leftPage.x, rightEdge = model.rightPage.x + model.rightPage.width;
    const auto place = [](Button* b, float x, float y) { b->Object().Transform().localPosition = {x, y, 0}; };
    place(controller.openFrontButtonSmall, leftEdge + 26, top + 42);
    place(controller.openBackButtonSmall, rightEdge - 26, top + 42);
    place(controller.openBackButton, rightEdge - 26, top + 42);
    for (Button* b : {controller.listBackButton, controller.backButton}) place(b, -150, bottom - 56);
    for (Button* b : {controller.listNextButton, controller.nextButton}) place(b, 150, bottom - 56);
    place(controller.openFrontButton, 0, bottom - 56);
  }
  // A level page's picture is its play button, with a play badge in its corner.
  for (const bool left : {true, false}) {
    const Rect page = left ? model.leftPage : model.rightPage;
    const float sx = page.width / 206.0f, sy = page.height / 256.0f;
    const Vector2 centre{page.x + (31 + 72) * sx, page.y + (88 + 58.5f) * sy};
    Button& play = kit::MakeButton(buttons, left ? "playLButton" : "playRButton", "", centre, {144 * sx, 117 * sy},
                                   nullptr);
    if (Image* area = play.Object().GetComponent<Image>()) area->color = {1, 1, 1, 0};
    kit::MakeImage(play.Object(), "badge", "Sprites/UI/Buttons/play", {144 * sx / 2 - 24, -117 * sy / 2 + 24},
                   {40, 40});
    play.Object().SetActive(false);
    (left ? controller.playLButton : controller.playRButton) = &play;
  }
  controller.openFrontButton->AddListener([c] { c->SetState(2); });
  controller.openFrontButtonSmall->AddListener([c] { c->SetState(2); });
  controller.openBackButton->AddListener([c] { c->SetState(4); });
  controller.openBackButtonSmall->AddListener([c] { c->SetState(4); });
  controller.listNextButton->AddListener([c] { c->ListNext(); });
  controller.listBackButton->AddListener([c] { c->ListBack(); });
  controller.nextButton->AddListener([c] { c->Next(); });
  controller.backButton->AddListener([c] { c->Back(); });
  controller.playLButton->AddListener([c] { c->Play(1); });
  controller.playRButton->AddListener([c] { c->Play(2); });
  controller.goToProfileButton->AddListener([c] { c->GoToProfile(); });
  controller.goToAchievemetsButton->AddListener([c] { c->GoToAchievements(); });
  controller.goToActiveLevelsButton->AddListener([c] { c->GoToActiveLevels(); });
  controller.goToMoreLevelsButton->AddListener([c] { c->GoToMoreLevels(); });
  controller.goToMoreGamesButton->AddListener([c] { c->GoToMoreGames(); });
  // The television on the profile page and its two buttons.
  CameraManager& camera = BuildProfileCamera(placement, panel, model.leftPagePoint, profileTexture, sounds,
                                             *controller.tvOnOffButton);
  controller.cManager = &camera;
  controller.cameraSnapshotButton->AddListener([&camera] { camera.TakeSnapshot(); });
  controller.tvOnOffButton->AddListener([&camera] { camera.TVOnOff(); });
  // The four package buttons lie over the icons of the grid on the right page (page 6): a
  // clear tap area each, the picture under them shows the icon.
  const Rect right = model.rightPage;
  Button* packageButtons[4] = {controller.getPackage0Button, controller.getPackage1Button,
                               controller.getPackage2Button, controller.getPackage3Button};
  constexpr float kIconX[4] = {35, 194, 35, 194};
  constexpr float kIconY[4] = {250, 250, 68, 68};
  for (int k = 0; k < 4; ++k) {
    Button& button = *packageButtons[k];
    const float sx = right.width / 380.0f, sy = right.height / 472.0f;
    button.Object().Transform().localPosition = {right.x + (kIconX[k] + 75) * sx, right.y + (kIconY[k] + 86) * sy, 0};
    button.Object().Transform().sizeDelta = {150 * sx, 172 * sy};
    if (Image* image = button.Object().GetComponent<Image>()) image->color = {1, 1, 1, 0};
    button.AddListener([&game, k] { game.ShowPanelDownload(k); });
  }

  // For bindings that show the book with the level buttons or change its state directly.
  BookController& bookController = placement.AddComponent<BookController>();
  bookController.eBook = model.book;
  bookController.bookHolder = model.bookObject;
  bookController.buttons = {controller.playLButton, controller.playRButton};

  BookSwipe& swipe = placement.AddComponent<BookSwipe>();
  swipe.sController = &controller;
  swipe.canvasScale = canvasScale;

  panel.AddComponent<DismissDialog>().gManager = &game;

  // The book introduction: typed out by the message panel, the guide character beside it.
  controller.panelBookIntro = &bookIntro;
  kit::MakeImage(bookIntro, "shade", "", {0, 0}, {2000, 3000}).color = {0, 0, 0, 0.35f};
  const MessageBox introBox = BuildMessageBox(bookIntro, "introText");
  // The message stands higher than the other messages' and the guide character below it, so
  // she covers neither its five lines nor its button.
  introBox.box->Transform().localPosition.y = 100;
  PanelMessages& messages = *introBox.messages;
  kit::MakeIconButton(*introBox.box, "okButton", "Sprites/UI/buttonWideGreen", "Sprites/UI/Buttons/yes", {0, -140},
                      {180, 70}, [&messages] { messages.ClosePanel(); });
  // Facing the message, so the hand she holds out points at it and stays on the screen.
  SceneObject& character = kit::Node(kit::SafeArea(bookIntro), "character", {160, -430}, {160, 300});
  character.Transform().localScale = {-0.75f, 0.75f, 1};
  SkeletonAnimation& skeleton = character.AddComponent<SkeletonAnimation>();
  skeleton.SetSkeletonData(SkeletonData::LoadFromResourceRoot(
      PackagedResources::Instance().Root(),
      [](const std::string& path) { return PackagedResources::Instance().LoadPicture(path); }));
  skeleton.material = game.girlMaterial;
  BookIntro& intro = bookIntro.AddComponent<BookIntro>();
  intro.sGraphics = &skeleton;
  bookIntro.AddComponent<DismissDialog>().gManager = &game;
  return controller;
}

}  // namespace glimmer
