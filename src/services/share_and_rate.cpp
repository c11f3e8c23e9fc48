/*
 * Hands the game's store link to the share sheet or opens the store page, using the addresses and
 * manager pointer that OnCreate must prepare before either button is clicked.
 */
#include "services/share_and_rate.h"

#include "game/game_manager.h"
#include "game/sound_manager.h"
#include "platform/core/scene_object.h"
#include "platform/services/share_sheet.h"
#include "platform/services/url_opener.h"
#include "services/firebase_manager.h"

namespace glimmer {

// Defined here, where ShareSheet is a complete type, because destroying the unique_ptr to it needs
// that; the header only forward-declares it.
ShareAndRate::ShareAndRate() = default;
ShareAndRate::~ShareAndRate() = default;

void ShareAndRate::OnCreate() {
  // Copied before the id is added; otherwise StoreAddress would append the id a second time.
  storeWebAddress_ = body;
  body += id;
  gManager = GameManager::instance;
}

void ShareAndRate::OnTextSharingClick() {
  StartRoutine(ShareText());
  if (gManager) {
    if (FirebaseManager* analytics = gManager->GetFirebase()) analytics->LogFirebaseEvent("SHARE_BUTTON");
  }
}

Routine ShareAndRate::ShareText() {
  co_await EndOfFrame();
  if (!ns) ns = std::make_unique<ShareSheet>();
  ns->SetTitle(subject);
  ns->SetText(body);
  ns->Share();
}

std::string ShareAndRate::StoreAddress() const { return storeWebAddress_ + id; }

void ShareAndRate::RateUs() {
  if (gManager && gManager->panelRateBoxStart) gManager->panelRateBoxStart->SetActive(false);
  if (gManager && gManager->sManager) gManager->sManager->Play(SoundManager::SOUND_BUTTON_SELECTION);
  // A desktop has no store app to take a market link: the store's web page stands in for it.
  UrlOpener::Open(StoreAddress());
  if (gManager) {
    if (FirebaseManager* analytics = gManager->GetFirebase()) analytics->LogFirebaseEvent("RATE_BUTTON");
  }
}

}  // namespace glimmer
