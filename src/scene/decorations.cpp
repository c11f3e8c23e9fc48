#include "scene/decorations.h"

#include <memory>
#include <string>

#include "game/game_manager.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_data.h"
#include "platform/assets/packaged_resources.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/sprite.h"
#include "presentation/accelerometer.h"
#include "presentation/animator_cross_fade.h"
#include "presentation/character_chlotes.h"
#include "presentation/gif_animation.h"
#include "presentation/info_animation_helper.h"
#include "presentation/light_manager.h"
#include "presentation/move_clock_hinch.h"
#include "presentation/take_screenshot.h"
#include "scene/scene_kit.h"

namespace glimmer {

namespace {

// A clock hand: its picture turns about the picture's centre, which sits on the clock's pin.
SceneObject& ClockHand(SceneObject& clock, const std::string& name, const std::string& sprite) {
  SceneObject& hand = kit::Node(clock, name, {0, 0}, {90, 90});
  kit::MakeImage(hand, sprite);
  return hand;
}

}  // namespace

void AddInfoDemonstration(GameManager& game, SceneObject& panelInfo, SceneObject& demonstrationPicture) {
  // The two differences of the demonstration picture (the sun and the door of the lower
  // picture), circled when the character has touched them.
  SceneObject& circle1 = kit::Node(demonstrationPicture, "circle1", {125, -58}, {74, 74});
  kit::MakeImage(circle1, "Sprites/UI/circle");
  SceneObject& circle2 = kit::Node(demonstrationPicture, "circle2", {-50, -171}, {58, 82});
  kit::MakeImage(circle2, "Sprites/UI/circle");
  SceneObject& magic = kit::Node(demonstrationPicture, "magic", {125, -58}, {90, 90});
  kit::MakeImage(magic, "Sprites/UI/sparkle");

  // The guide character in the corner, dressed for the active package.
  SceneObject& character = kit::Node(panelInfo, "infoCharacter", {130, -300}, {160, 300});
  character.Transform().localScale = {0.65f, 0.65f, 1};
  SkeletonAnimation& skeleton = character.AddComponent<SkeletonAnimation>();
  skeleton.SetSkeletonData(SkeletonData::LoadFromResourceRoot(
      PackagedResources::Instance().Root(),
      [](const std::string& path) { return PackagedResources::Instance().LoadPicture(path); }));
  auto clothes = std::make_shared<Material>();
  skeleton.material = clothes;
  skeleton.SetAnimation(0, "Idle", true);
  character.AddComponent<CharacterChlotes>().material = clothes;
  InfoAnimationHelper& helper = panelInfo.AddComponent<InfoAnimationHelper>();
  helper.circle1 = &circle1;
  helper.circle2 = &circle2;
  helper.magic = &magic;
  helper.sGraphics = &skeleton;

  // A clock with the real time on the panel's lower band.
  SceneObject& clock = kit::Node(panelInfo, "clock", {-150, -228}, {90, 90});
  kit::MakeImage(clock, "Sprites/UI/Decor/clockFace");
  MoveClockHinch& hinch = clock.AddComponent<MoveClockHinch>();
  hinch.hours = &ClockHand(clock, "hours", "Sprites/UI/Decor/clockHour");
  hinch.minutes = &ClockHand(clock, "minutes", "Sprites/UI/Decor/clockMinute");
  hinch.seconds = &ClockHand(clock, "seconds", "Sprites/UI/Decor/clockSecond");
  ClockHand(clock, "pin", "Sprites/UI/Decor/clockPin");
  SceneObject& tick = clock.CreateChild("tickAudio");
  hinch.sfxWatch = &tick.AddComponent<AudioSource>();
  hinch.sfxWatch->volume = 0.5f;
  hinch.watchClip = AudioClips::Load("Sounds/clock_tick");
  (void)game;
}

void AddShopSparkles(SceneObject& coinPile) {
  // Each sparkle flares and fades on its own beat, on real time: showing the shop freezes game time.
  auto clip = std::make_shared<AnimationClip>("bling", 1.4f, true);
  clip->AddCurve("", AnimatedProperty::ColorA, {{0, 0}, {0.35f, 1}, {0.7f, 0}, {1.4f, 0}});
  clip->AddCurve("", AnimatedProperty::LocalScaleX, {{0, 0.4f}, {0.35f, 1.1f}, {0.7f, 0.4f}, {1.4f, 0.4f}});
  clip->AddCurve("", AnimatedProperty::LocalScaleY, {{0, 0.4f}, {0.35f, 1.1f}, {0.7f, 0.4f}, {1.4f, 0.4f}});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("bling", clip);
  controller->SetDefaultState("bling");
  AnimatorCrossFade& crossFade = coinPile.AddComponent<AnimatorCrossFade>();
  const Vector2 places[] = {{-52, 30}, {8, 50}, {48, 8}, {-20, -22}, {62, 40}};
  for (int i = 0; i < 5; ++i) {
    SceneObject& bling = kit::Node(coinPile, "bling" + std::to_string(i + 1), places[i], {34, 34});
    kit::MakeImage(bling, "Sprites/UI/sparkle");
    Animator& animator = bling.AddComponent<Animator>(controller);
    animator.useUnscaledTime = true;
    crossFade.blings.push_back(&animator);
  }
}

void AddMainMenuDecorations(SceneObject& panelMain, AudioSource& effects) {
  // A lantern on the hill that the player lights and puts out.
  SceneObject& lanternObject = kit::Anchored(panelMain, "lantern", {0.5f, 0}, {-196, 55}, {64, 100});
  Image& lantern = kit::MakeImage(lanternObject, "Sprites/UI/Decor/lanternOn");
  lantern.raycastTarget = true;
  LightManager& light = lanternObject.AddComponent<LightManager>();
  light.sfx = &effects;
  light.clip = AudioClips::Load("Sounds/light_switch");
  light.lightOn = kit::LoadSprite("Sprites/UI/Decor/lanternOn");
  light.lightOff = kit::LoadSprite("Sprites/UI/Decor/lanternOff");
  Button& button = lanternObject.AddComponent<Button>();
  button.targetGraphic = &lantern;
  button.AddListener([&light] { light.LightSwitch(); });

  // A star that twinkles beside the moon.
  SceneObject& star = kit::Anchored(panelMain, "twinkle", {0.5f, 1}, {88, -50}, {44, 44});
  kit::MakeImage(star, "");
  GifAnimation& twinkle = star.AddComponent<GifAnimation>();
  twinkle.framesPerSecond = 8;
  for (int frame = 0; frame < 8; ++frame) {
    if (auto sprite = kit::LoadSprite("Sprites/UI/Decor/twinkle" + std::to_string(frame))) {
      twinkle.frames.push_back(sprite);
    }
  }

  // The flag sways with the sideways tilt of the device.
  if (SceneObject* flag = panelMain.Find("languageButton/flag")) flag->AddComponent<Accelerometer>();
}

void AddScreenshotKey(SceneObject& gameObject) { gameObject.AddComponent<TakeScreenshot>(); }

}  // namespace glimmer
