/*
 * Turns pointer events into clicks and blends the tint whenever the state changes. Presses and
 * changes of interactability first call StartFade, which stores the tint shown at that moment;
 * OnFrame then advances the time that CurrentTint uses to move towards the new state's colour.
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace glimmer {

namespace {
Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void Button::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  // Must come before the flags change, since StartFade reads the tint of the old state.
  StartFade();
  interactable_ = interactable;
  // Forgetting the press means a later PointerUp does not click, even if the button is
  // interactable again by then.
  if (!interactable) pressed_ = false;
}

void Button::Click() {
  if (!interactable_ || !IsActiveAndEnabled()) return;
  // Listeners may change the list (a panel rebinding its buttons): call a copy.
  const auto listeners = onClick_;
  for (const auto& listener : listeners) listener();
}

void Button::PointerDown() {
  if (!interactable_ || !IsActiveAndEnabled()) return;
  StartFade();
  pressed_ = true;
}

void Button::PointerUp(bool releasedOverButton) {
  if (!pressed_) return;
  StartFade();
  // Cleared before Click, so listeners already see the button released.
  pressed_ = false;
  if (releasedOverButton) Click();
}

void Button::PointerCancel() {
  if (!pressed_) return;
  StartFade();
  pressed_ = false;
}

Button::State Button::CurrentState() const {
  if (!interactable_) return State::Disabled;
  if (pressed_) return State::Pressed;
  return State::Normal;
}

Color Button::CurrentTint() const {
  Color target = colors.normal;
  switch (CurrentState()) {
    case State::Normal: target = colors.normal; break;
    case State::Highlighted: target = colors.highlighted; break;
    case State::Pressed: target = colors.pressed; break;
    case State::Disabled: target = colors.disabled; break;
  }
  // Also keeps a zero duration out of the division below.
  if (colors.fadeDuration <= 0 || fadeElapsed_ >= colors.fadeDuration) return target;
  return Lerp(fadeFrom_, target, std::clamp(fadeElapsed_ / colors.fadeDuration, 0.0f, 1.0f));
}

void Button::StartFade() {
  // Taken mid-fade, this is the blended colour, so a quick press and release does not jump.
  fadeFrom_ = CurrentTint();
  fadeElapsed_ = 0;
}

// A time far past the usual fade durations shows the state's colour at once, with no fade on
// appearing.
void Button::OnEnable() { fadeElapsed_ = 1e9f; }

void Button::OnDisable() { pressed_ = false; }

void Button::OnFrame() { fadeElapsed_ += static_cast<float>(Time::unscaledDeltaTime()); }

}  // namespace glimmer
