/*
 * Assembles the level screen from objects in code: two world-space pictures, each on its own layer
 * with its own camera, a third such world for the backdrop, and the bars of controls under
 * panelGame. The helpers return pointers to what they create, and BuildLevelScreen hands these to
 * GameManager, PinchZoom and LevelScreenLayout. Input runs the other way, from button and relay
 * callbacks into GameManager. Many sizes start at zero; LevelScreenLayout fills them in at the
 * very end, once it holds every pointer it places.
 */
#include "scene/level_screen.h"

#include <algorithm>
#include <string>

#include "game/game_manager.h"
#include "game/cursor.h"
#include "game/pinch_zoom.h"
#include "platform/anim/particle_system.h"
#include "platform/core/scene.h"
#include "platform/device/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/pointer_click_handler.h"
#include "presentation/count_badge.h"
#include "scene/found_marker_view.h"
#include "scene/level_screen_layout.h"
#include "scene/scene_kit.h"
#include "scene/show_with_panel.h"

namespace glimmer {

namespace {

// A layer number is used as a bit in a 32-bit culling mask, so each must be below 32 and differ
// from the others. The picture cameras also take it as their depth.
constexpr int kOriginalLayer = 8;
constexpr int kDifferenceLayer = 9;
constexpr int kBackdropLayer = 7;

// Taken from the layout so that the bars are built as high as the room it reserves for them when
// it sizes the pictures.
constexpr float kBarHeight = LevelPictureLayout::kBarHeight;

using PictureWorld = LevelScreenLayout::PictureWorld;

// Sizes and the camera's viewport come from LevelScreenLayout.
PictureWorld BuildWorld(Scene& scene, const std::string& name, int layer, Vector2 worldOrigin) {
  // Every size here is zero until PlaceWorld sets root, frame, container, scaled and picture to
  // the same picture size, and gives the camera its viewport and orthographic size.
  PictureWorld world;
  SceneObject& root = scene.CreateObject(name);
  root.SetLayer(layer);
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  root.Transform().localPosition = {worldOrigin.x, worldOrigin.y, 0};
  world.root = &root;

  // The frame is a sibling of the container, not its child, so it stays put while the picture is
  // panned and zoomed.
  SceneObject& background = kit::Node(root, "frame", {0, 0}, {0, 0});
  kit::MakeImage(background, "Sprites/UI/levelFrame");
  world.frame = &background;
  // Panning moves the outer node and zooming scales the inner one, so the scale does not multiply
  // the pan: at double zoom, moving the container by 10 still moves the picture by 10.
  SceneObject& container = kit::Node(root, name + "Position", {0, 0}, {0, 0});
  SceneObject& scaled = kit::Node(container, name + "Scale", {0, 0}, {0, 0});
  SceneObject& pictureObject = kit::Node(scaled, name + "Picture", {0, 0}, {0, 0});
  // PlaceWorld puts the picture at minus half its size, which centres it only with the pivot in
  // the lower left corner: a 480 by 350 picture goes to (-240, -175).
  pictureObject.Transform().pivot = {0, 0};
  PictureElement& picture = pictureObject.AddComponent<PictureElement>();
  // Needed for the click relay that BuildLevelScreen adds to this object: it has to receive the
  // taps that miss the targets.
  picture.raycastTarget = true;
  world.container = &container;
  world.scaled = &scaled;
  world.picture = &picture;

  // The camera shares the world's x and y, so it looks at the picture's centre. It is not a child
  // of the root, so hiding the root does not hide it; both have to be switched.
  SceneObject& cameraObject = scene.CreateObject(name + "Camera");
  cameraObject.Transform().localPosition = {worldOrigin.x, worldOrigin.y, -10};
  Camera& camera = cameraObject.AddComponent<Camera>();
  // Layer 8 gives the mask 256, so this camera draws its own picture and not the other one.
  camera.cullingMask = 1u << layer;
  camera.depth = static_cast<float>(layer);
  world.camera = &camera;
  return world;
}

// A single burst, created inactive. It hangs on the world's root beside the pan and zoom nodes, so
// it does not move along with the picture and has to be positioned for the current zoom.
SceneObject& BuildSparkle(SceneObject& worldRoot, const std::string& name) {
  SceneObject& effect = kit::Node(worldRoot, name, {0, 0}, {10, 10});
  SceneObject& emitter = kit::Node(effect, "sparkle", {0, 0}, {10, 10});
  ParticleSystem& particles = emitter.AddComponent<ParticleSystem>();
  if (auto sprite = kit::LoadSprite("Sprites/UI/sparkle")) particles.picture = sprite->picture;
  particles.additive = true;
  particles.looping = false;
  particles.playOnAwake = false;
  particles.duration = 0.6f;
  particles.rateOverTime = 0;
  // With a rate of zero, these 28 particles at time 0 are the whole effect. The longest-lived last
  // 0.9 seconds, beyond the duration of 0.6; at full speed one travels 180 * 0.9 = 162 units, in a
  // world where a unit is a screen pixel.
  particles.bursts = {{0.0f, 28}};
  particles.startLifetime = {0.5f, 0.9f};
  particles.startSpeed = {60.0f, 180.0f};
  particles.startSize = {18.0f, 42.0f};
  particles.startColorMin = Color::FromBytes(255, 244, 180);
  particles.startColorMax = Color::FromBytes(255, 210, 120);
  particles.shape = ParticleShape::Circle;
  particles.radius = 12;
  particles.simulationSpace = ParticleSimulationSpace::World;
  particles.colorOverLifetime = ColorGradient::Between(Color::White(), Color{1, 1, 1, 0});
  effect.SetActive(false);
  return effect;
}

// Tap target k over a picture: invisible, with a button that reports the find.
SceneObject& BuildTarget(SceneObject& picture, const std::string& name, std::function<void()> onFound) {
  SceneObject& target = kit::Node(picture, name, {0, 0}, {40, 40});
  Image& hitArea = target.AddComponent<Image>();
  // Transparency hides the image, but as a raycast target it still catches taps.
  hitArea.color = Color::Clear();
  hitArea.raycastTarget = true;
  Button& button = target.AddComponent<Button>();
  button.targetGraphic = &hitArea;
  button.colors.pressed = Color::White();
  button.AddListener(std::move(onFound));
  return target;
}

// One found mark on one picture: the circle and a second copy of it. ringTransform is the ring
// inside circle, not the copy's, and is what ends up in the game's circleMaskRectTransform arrays.
struct Marker {
  SceneObject* circle = nullptr;
  SceneObject* circleMask = nullptr;
  RectTransform* ringTransform = nullptr;
};

// Both parts are children of the picture, so they pan and zoom with it, and both start hidden. k
// is the difference's number counted from 1.
Marker BuildMarker(SceneObject& picture, int k, const std::string& suffix) {
  Marker marker;
  SceneObject& circle = kit::Node(picture, "circle" + suffix, {0, 0}, {10, 10});
  SceneObject& ringObject = kit::Node(circle, "ring", {0, 0}, {60, 60});
  Image& ring = kit::MakeImage(ringObject, "Sprites/UI/circle");
  FoundMarkerView& view = ringObject.AddComponent<FoundMarkerView>();
  view.difference = k;
  view.ring = &ring;
  circle.SetActive(false);

  // The copy has its own ring image but is given the first circle and ring to follow. Its view
  // sits on the outer node, whereas the first one's sits on the ring.
  SceneObject& copyObject = kit::Node(picture, "circleMask" + suffix, {0, 0}, {10, 10});
  SceneObject& copyRing = kit::Node(copyObject, "ring", {0, 0}, {60, 60});
  Image& copy = kit::MakeImage(copyRing, "Sprites/UI/circle");
  FoundMarkerView& follower = copyObject.AddComponent<FoundMarkerView>();
  follower.difference = k;
  follower.ring = &copy;
  follower.follow = &circle;
  follower.followRing = &ring;
  copyObject.SetActive(false);

  marker.circle = &circle;
  marker.circleMask = &copyObject;
  marker.ringTransform = &ringObject.Transform();
  return marker;
}

// The level screen's backdrop: a world of its own behind the pictures, since screen canvases
// draw over camera content.
struct Backdrop {
  SceneObject* root = nullptr;
  SceneObject* picture = nullptr;
  Camera* camera = nullptr;
};
Backdrop BuildBackdrop(Scene& scene) {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  SceneObject& root = scene.CreateObject("levelBackdrop");
  root.SetLayer(kBackdropLayer);
  root.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
  root.Transform().localPosition = {0, -20000, 0};
  root.Transform().sizeDelta = {w, h};
  SceneObject& image = kit::Node(root, "background", {0, 0}, {w, h});
  kit::MakeImage(image, "Sprites/UI/levelBackground");
  SceneObject& cameraObject = scene.CreateObject("levelBackdropCamera");
  cameraObject.Transform().localPosition = {0, -20000, -10};
  Camera& camera = cameraObject.AddComponent<Camera>();
  // Half the height, since the camera sees this far both up and down: on a screen 2000 pixels high
  // it is 1000, making one unit one pixel. PlaceForScreen repeats this sizing when the screen
  // changes.
  camera.orthographicSize = h / 2;
  camera.cullingMask = 1u << kBackdropLayer;
  // Lower than the picture cameras' 8 and 9, which keeps the backdrop behind them; the layer
  // number is not used as depth here.
  camera.depth = 1;
  return {&root, &image, &camera};
}

}  // namespace

// The callbacks hold game by reference, so it must outlive the buttons. The returned zoom lives on
// a child of panelGame.
PinchZoom& BuildLevelScreen(Scene& scene, GameManager& game, SceneObject& panelGame) {
  const Backdrop backdrop = BuildBackdrop(scene);
  PictureWorld original = BuildWorld(scene, "original", kOriginalLayer, {0, 20000});
  PictureWorld difference = BuildWorld(scene, "difference", kDifferenceLayer, {0, 0});
  game.orgCamera = original.camera;
  game.diffCamera = difference.camera;
  game.imageOriginal = original.picture;
  game.imageDifference = difference.picture;
  // The same element as imageDifference, so a change made through either pointer shows in both.
  game.diffImage = difference.picture;

  // A tap on a picture beside the targets is a wrong tap.
  for (PictureElement* picture : {original.picture, difference.picture}) {
    PointerClickRelay& relay = picture->Object().AddComponent<PointerClickRelay>();
    relay.onClick = [&game](Vector2) { game.NotDifference(); };
  }

  // Names and DiffFound count from 1, the arrays from 0: k = 3 makes orgButton3 and diffButton3,
  // stores them in slot 2 and reports DiffFound(3) from either picture. The lambdas copy k because
  // the loop goes on changing it.
  for (int k = 1; k <= 5; ++k) {
    const std::string n = std::to_string(k);
    // Doubling the digit keeps the original picture's marker names apart: for k = 3 the changed
    // picture has circle3, the original circle33.
    const std::string nn = n + n;
    SceneObject& org = BuildTarget(original.picture->Object(), "orgButton" + n, [&game, k] { game.DiffFound(k); });
    SceneObject& diff =
        BuildTarget(difference.picture->Object(), "diffButton" + n, [&game, k] { game.DiffFound(k); });
    game.orgButton[k - 1] = &org;
    game.orgButtonRectTransform[k - 1] = &org.Transform();
    game.diffButton[k - 1] = &diff;
    game.diffButtonRectTransform[k - 1] = &diff.Transform();

    const Marker lower = BuildMarker(difference.picture->Object(), k, n);
    game.circle[k - 1] = lower.circle;
    game.circleMask[k - 1] = lower.circleMask;
    game.circleMaskRectTransform[k - 1] = lower.ringTransform;
    const Marker upper = BuildMarker(original.picture->Object(), k, nn);
    game.circleUpper[k - 1] = upper.circle;
    game.circleMaskUpper[k - 1] = upper.circleMask;
    game.circleMaskRectTransformUpper[k - 1] = upper.ringTransform;
  }
  game.circleMaskSprite = kit::LoadSprite("Sprites/UI/circle");

  // The magnifier lies on the changed picture, over a target.
  Image& magnifier = kit::MakeImage(difference.picture->Object(), "magnifierGlass", "Sprites/UI/magnifier", {0, 0},
                                    {80, 80});
  magnifier.Object().SetActive(false);
  game.magnifierGlass = &magnifier;

  game.magicEffectOrg = &BuildSparkle(*original.root, "magicEffectOrg");
  game.magicEffectDiff = &BuildSparkle(*difference.root, "magicEffectDiff");

  // The worlds and cameras exist on screen only with the level screen.
  ShowWithPanel& toggle = panelGame.AddComponent<ShowWithPanel>();
  // The cameras are listed beside their roots because they are separate objects. Everything starts
  // hidden, as the panel does not own these objects.
  for (SceneObject* object : {backdrop.root, &backdrop.camera->Object(), original.root, difference.root,
                              &original.camera->Object(), &difference.camera->Object()}) {
    toggle.objects.push_back(object);
    object->SetActive(false);
  }

  // Bars above and below the pictures, in canvas units, placed by the layout below.
  SceneObject& top = kit::Node(panelGame, "topBar", {0, 0}, {470, kBarHeight});
  kit::MakeImage(top, "Sprites/UI/banner");
  // From the left: home, the thumbnail menu, the level, the differences found, the stars, the coins;
  // the book at the right end.
  game.smallMenuButton = &kit::MakeButton(top, "smallMenuButton", "Sprites/UI/Buttons/home", {-204, 0}, {56, 56},
                                          [&game] { game.ShowMenu(); });
  kit::MakeButton(top, "thumbsButton", "Sprites/UI/Buttons/thumbs", {-146, 0}, {56, 56},
                  [&game] { game.ShowMenuThumbs(); });
  game.levelText = &kit::MakeLabel(top, "levelText", "1", {-90, 0}, {52, 50}, 28);
  game.currentLevelText = &kit::MakeLabel(top, "currentLevelText", "0/5", {-32, 0}, {64, 50}, 28);
  game.star1 = &kit::MakeImage(top, "star1", "Sprites/UI/star", {15, 0}, {28, 28});
  game.star2 = &kit::MakeImage(top, "star2", "Sprites/UI/star", {42, 0}, {28, 28});
  game.star3 = &kit::MakeImage(top, "star3", "Sprites/UI/star", {69, 0}, {28, 28});
  // The balance ends where the banner's band does (180); the book button sits on the tail.
  game.coinsButton = &kit::MakeButton(top, "coinsButton", "Sprites/UI/coin", {98, 0}, {30, 30},
                                      [&game] { game.Shop(4); });
  game.coinsGame = &kit::MakeCoinCount(top, "coinsGame", {146, 0}, {68, 40}, 24, Color::FromBytes(255, 248, 230));
  // This button's right edge, 212 + 28 = 240 from the centre, is the bar's furthest reach. Twice
  // that is kBarsWidth, by which the layout shrinks the bars on narrow screens, so a wider row
  // needs that constant raised too.
  kit::MakeButton(top, "bookButton", "Sprites/UI/Buttons/book", {212, 0}, {56, 56}, [&game] { game.Settings(1); });

  SceneObject& bottom = kit::Node(panelGame, "bottomBar", {0, 0}, {470, kBarHeight});
  kit::MakeImage(bottom, "Sprites/UI/banner");
  kit::MakeButton(bottom, "backButton", "Sprites/UI/Buttons/previous", {-196, 0}, {64, 64}, [&game] { game.Back(); });
  game.hintOnOffButton = &kit::MakeButton(bottom, "hintOnOffButton", "Sprites/UI/Buttons/circlesOn", {-100, 0},
                                          {64, 64}, [&game] { game.OnOffUpCircles(); });
  game.hintOn = kit::LoadSprite("Sprites/UI/Buttons/circlesOn");
  game.hintOff = kit::LoadSprite("Sprites/UI/Buttons/circlesOff");
  kit::MakeButton(bottom, "hintButton", "Sprites/UI/Buttons/hint", {0, 0}, {72, 72}, [&game] { game.Help(); });
  SceneObject& hintCount = kit::Node(bottom, "hintCount", {30, 28}, {34, 34});
  kit::MakeImage(hintCount, "Sprites/UI/badge");
  game.helpCountText = &kit::MakeLabel(hintCount, "helpCountText", "0", {0, 0}, {30, 26}, 18, Color::White());
  game.helpCountText->wrap = false;
  hintCount.AddComponent<CountBadge>().count = game.helpCountText;
  // Built without a listener because the PinchZoom it calls does not exist yet; the listener is
  // added once it does.
  Button& zoomButton = kit::MakeButton(bottom, "zoomButton", "Sprites/zoomIn", {100, 0}, {64, 64}, nullptr);
  game.nextButton = &kit::MakeButton(bottom, "nextButton", "Sprites/UI/Buttons/next", {196, 0}, {64, 64},
                                     [&game] { game.Next(); });

  // Zoom and pan move and scale both pictures together.
  SceneObject& zoomObject = panelGame.CreateChild("PinchZoom");
  PinchZoom& zoom = zoomObject.AddComponent<PinchZoom>();
  zoom.originalPosition = original.container;
  zoom.originalRectTransform = &original.scaled->Transform();
  zoom.differencePosition = difference.container;
  zoom.differenceRectTransform = &difference.scaled->Transform();
  zoom.zoomButton = &zoomButton;
  zoomButton.AddListener([&zoom] { zoom.ZoomButton(); });
  SceneObject& cursorObject = kit::Node(panelGame, "cursor", {0, 0}, {90, 90});
  kit::MakeImage(cursorObject, "Sprites/UI/Buttons/thumbs");
  cursorObject.AddComponent<Cursor>();
  cursorObject.SetActive(false);
  zoom.cursor = &cursorObject;

  // The same layout again whenever the screen changes while the game runs.
  LevelScreenLayout& relayout = panelGame.AddComponent<LevelScreenLayout>();
  // The worlds are copied, so their pointers must be complete by now; later changes to the local
  // structs would not reach the layout.
  relayout.original = original;
  relayout.difference = difference;
  relayout.backdrop = backdrop.root;
  relayout.backdropPicture = backdrop.picture;
  relayout.backdropCamera = backdrop.camera;
  relayout.topBar = &top;
  relayout.bottomBar = &bottom;
  relayout.game = &game;
  relayout.zoom = &zoom;
  // Not Apply, which would also reset the zoom and have the game place its level; that follows in
  // OnCreate. The bars must already be under panelGame, since the canvas scale is found through
  // the top bar's parents and falls back to 1 without them.
  relayout.PlaceForScreen();
  return zoom;
}

}  // namespace glimmer
