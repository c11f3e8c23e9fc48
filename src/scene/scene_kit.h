#pragma once

#include <functional>
#include <string>

#include "platform/core/math_types.h"
#include "platform/ui/text_label.h"

namespace glimmer {

class SceneObject;
class Image;
class Button;
class PictureElement;
struct Sprite;
struct Material;
class SkeletonAnimation;

// Small builders for the scene's objects. Positions are local positions (from the parent's
// pivot) in canvas units; sprites are packaged picture paths.
namespace kit {

std::shared_ptr<Sprite> LoadSprite(const std::string& path);

SceneObject& Node(SceneObject& parent, const std::string& name, Vector2 position = {}, Vector2 size = {100, 100});
SceneObject& Panel(SceneObject& parent, const std::string& name, bool shown, const std::string& tag = "");
// A panel that blocks taps to everything behind it while it is shown (dialogs, messages, pop-ups).
SceneObject& ModalPanel(SceneObject& parent, const std::string& name, bool shown, const std::string& tag = "");
// The parent of a panel's content: a "SafeArea" child kept over the screen's safe area (clear of
// notches and gesture bars) by the panel's NotchedDevicesSupport. Backdrops go on the panel
// itself and cover the whole screen; paths look through "SafeArea" ("panelMain/playButton").
// Made once per panel; later calls give the same child.
SceneObject& SafeArea(SceneObject& panel);
// A child anchored to one edge of its parent: anchorY 1 the top, 0 the bottom, 0.5 the middle.
// It stays at that edge when the parent is re-laid for another screen.
SceneObject& Anchored(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 offset, Vector2 size);
Image& MakeImage(SceneObject& parent, const std::string& name, const std::string& sprite, Vector2 position,
                 Vector2 size);
Image& MakeImage(SceneObject& object, const std::string& sprite);
// A full-panel picture that covers its parent whatever the screen's shape, keeping its aspect;
// it also stops taps from reaching panels behind.
Image& Backdrop(SceneObject& parent, const std::string& name, const std::string& sprite);
// A button with an icon drawn over it as its caption.
Button& MakeIconButton(SceneObject& parent, const std::string& name, const std::string& sprite,
                       const std::string& icon, Vector2 position, Vector2 size, std::function<void()> onClick);
TextLabel& MakeLabel(SceneObject& parent, const std::string& name, const std::string& text, Vector2 position,
                     Vector2 size, int fontSize, Color color = Color::FromBytes(74, 46, 24),
                     TextAnchor alignment = TextAnchor::MiddleCenter);
Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& sprite, Vector2 position,
                   Vector2 size, std::function<void()> onClick);
// A coin balance to the right of its coin: one line read from the coin on, which shrinks until
// the largest balance a player can have (nine digits) fits its box.
TextLabel& MakeCoinCount(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size, int fontSize,
                         Color color = Color::FromBytes(74, 46, 24));
// A button with a caption label as its child.
Button& MakeCaptionButton(SceneObject& parent, const std::string& name, const std::string& sprite,
                          const std::string& caption, Vector2 position, Vector2 size, int fontSize,
                          std::function<void()> onClick, TextLabel** captionOut = nullptr);

// The guide character playing "Idle", dressed by the shared material.
SkeletonAnimation& GuideCharacter(SceneObject& parent, std::shared_ptr<Material> clothes, Vector2 position,
                                  float scale);

}  // namespace kit
}  // namespace glimmer
