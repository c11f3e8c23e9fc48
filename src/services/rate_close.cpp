/*
 * Hides the rate prompt and, for a postponing button, first makes the prompt wait for more events.
 */
#include "services/rate_close.h"

#include "platform/core/scene_object.h"
#include "platform/services/rate_prompt.h"
#include "platform/store/preference_store.h"

namespace glimmer {

void RateClose::CloseRate() {
  RatePrompt& component = RatePrompt::Instance();
  // 1.
  if (affectSettings) {
    component.SetCustomEventCount(0);
    // Each postponement restarts the count at 0 and adds 3 to the threshold: a minimum of 5
    // becomes 8, then 11.
    const int minimum = component.MinCustomEventsCount() + 3;
    component.SetMinCustomEventsCount(minimum);
    PreferenceStore& store = PreferenceStore::Instance();
    store.SetInt("MinCustomEventsCount", minimum);
    store.Save();
  }
  // 2.
  SceneObject* carrier = prompt ? prompt : component.PromptPanel();
  // An assigned prompt object takes precedence over the prompt's own panel.
  if (carrier) carrier->SetActive(false);
}

}  // namespace glimmer
