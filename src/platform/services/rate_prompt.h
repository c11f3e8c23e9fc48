#pragma once

#include <memory>

namespace glimmer {

class SceneObject;

// The store's rate-prompt component: one shared instance that shows its prompt only when its
// own conditions allow. Its one condition: at least `MinCustomEventsCount` custom events since
// the count was last reset.
//
// The desktop's component shows the game's own prompt panel. Its custom events are the game's
// starts, which it counts itself; the minimum and the count live in the preference store
// ("MinCustomEventsCount", which the game also writes, and "RatePromptCustomEvents").
class RatePrompt {
 public:
  static RatePrompt& Instance();

  // The panel that is the prompt; null: Show shows nothing.
  void SetPromptPanel(SceneObject* panel) { panel_ = panel; }
  SceneObject* PromptPanel() const { return panel_; }

  // Shows the prompt if at least the minimum number of custom events happened; true if shown.
  bool Show();

  int MinCustomEventsCount() const;
  void SetMinCustomEventsCount(int count);
  int CustomEventCount() const;
  void SetCustomEventCount(int count);
  // One custom event of the component's own (a start of the game).
  void CountCustomEvent();

 private:
  SceneObject* panel_ = nullptr;
};

}  // namespace glimmer
