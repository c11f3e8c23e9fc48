/*
 * Shows the prompt panel once a stored event count has reached a stored minimum. Both numbers are
 * read from the preference store at each call, so only the panel pointer lives in this object.
 */
#include "platform/services/rate_prompt.h"

#include "platform/core/scene_object.h"
#include "platform/store/preference_store.h"

namespace glimmer {

namespace {
constexpr const char* kMinimumKey = "MinCustomEventsCount";
constexpr const char* kCountKey = "RatePromptCustomEvents";
}  // namespace

RatePrompt& RatePrompt::Instance() {
  static RatePrompt prompt;
  return prompt;
}

bool RatePrompt::Show() {
  // With a minimum of 3, a count of 2 is refused and 3 shows the panel. Showing leaves the count
  // alone, so later calls pass too until SetCustomEventCount lowers it.
  if (!panel_ || CustomEventCount() < MinCustomEventsCount()) return false;
  panel_->SetActive(true);
  return true;
}

int RatePrompt::MinCustomEventsCount() const { return PreferenceStore::Instance().GetInt(kMinimumKey); }

void RatePrompt::SetMinCustomEventsCount(int count) {
  PreferenceStore::Instance().SetInt(kMinimumKey, count);
}

int RatePrompt::CustomEventCount() const { return PreferenceStore::Instance().GetInt(kCountKey); }

void RatePrompt::SetCustomEventCount(int count) {
  PreferenceStore& store = PreferenceStore::Instance();
  store.SetInt(kCountKey, count);
  store.Save();
}

void RatePrompt::CountCustomEvent() {
  PreferenceStore& store = PreferenceStore::Instance();
  store.SetInt(kCountKey, store.GetInt(kCountKey) + 1);
  store.Save();
}

}  // namespace glimmer
