#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math_types.h"

namespace glimmer {

class Graphic;

// Button with a colour-tint transition: its target graphic is tinted by the colour of its state.
// Input presses and releases it like a phone's UI: a click is a release over the button that
// was pressed, while it is interactable.
class Button : public Component {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  struct ColorBlock {
    Color normal = Color::White();
    Color highlighted = Color::FromBytes(245, 245, 245);
    Color pressed = Color::FromBytes(200, 200, 200);
    Color disabled = Color::FromBytes(200, 200, 200, 128);
    float fadeDuration = 0.1f;
  };

  Graphic* targetGraphic = nullptr;
  ColorBlock colors;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);

  void AddListener(std::function<void()> listener) { onClick_.push_back(std::move(listener)); }
  void RemoveAllListeners() { onClick_.clear(); }
  // Runs the click bindings if the button is interactable and shown.
  void Click();

  void PointerDown();
  void PointerUp(bool releasedOverButton);
  void PointerCancel();
  bool IsPressed() const { return pressed_; }

  State CurrentState() const;
  // Tint now, with the fade from the previous state's colour.
  Color CurrentTint() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void StartFade();

  bool interactable_ = true;
  bool pressed_ = false;
  Color fadeFrom_ = Color::White();
  float fadeElapsed_ = 1e9f;
  std::vector<std::function<void()>> onClick_;
};

}  // namespace glimmer
