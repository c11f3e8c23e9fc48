/*
 * Turns a back press into the game manager's close or return call for the panel whose tag this
 * object carries. The rules run from top to bottom and the first match acts and ends the search,
 * so their order is their priority. Rules on the tag are mixed with rules on which overlay is
 * showing, and a showing overlay can hold back its panel's own rule.
 */
#include "game/dismiss_dialog.h"

#include "game/game_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "presentation/panel_messages.h"
#include "services/firebase_manager.h"

namespace glimmer {

namespace {
bool Shown(const SceneObject* panel) { return panel && panel->ActiveInHierarchy(); }

// A message panel closes as its own close button does, which also offers the game-services sign-in.
void CloseMessagePanel(SceneObject& panel) {
  if (PanelMessages* messages = panel.GetComponent<PanelMessages>()) {
    messages->ClosePanel();
  } else {
    panel.SetActive(false);
  }
}
}  // namespace

void DismissDialog::OnFirstFrame() {
  if (!gManager) gManager = GameManager::instance;
}

bool DismissDialog::HandleBackKey() {
  // Covers a press that comes before OnFirstFrame has filled gManager.
  GameManager* g = gManager ? gManager : GameManager::instance;
  if (!g) return false;
  const std::string& tag = Object().Tag();
  // With the button missing or not interactable, the press falls through to the overlay rules
  // below.
  if (tag == "PanelDownload" && g->panelDownloadBackButton && g->panelDownloadBackButton->Interactable()) {
    g->BackFromDownload();
    return true;
  }
  if (tag == "PanelDownloadDefault") {
    g->BackFromDownloadDefault();
    return true;
  }
  if (tag == "PanelFlags") {
    g->BackFromPanelFlags();
    return true;
  }
  if (tag == "PanelShop") {
    g->BackFromShop();
    return true;
  }
  if (tag == "PanelInfo" && !Shown(g->panelStartOver)) {
    g->BackFromInfo();
    return true;
  }
  if (tag == "PanelGame" && !Shown(g->panelRateBox)) {
    g->BackFromGameScreen();
    return true;
  }
  // The tag does not matter here: this closes the rate box that made the PanelGame rule above step
  // aside.
  if (Shown(g->panelRateBox)) {
    g->CloseRateBox();
    return true;
  }
  const FirebaseManager* analytics = g->GetFirebase();
  // With no analytics manager registered there is no notification panel to ask about, so it counts
  // as hidden.
  const bool notificationHidden = !analytics || !Shown(analytics->panelNotification);
  if (tag == "PanelMain" && notificationHidden && !Shown(g->panelRateBoxStart) && !Shown(g->welcomeScreen)) {
    g->Quit();
    return true;
  }
  if (Shown(g->welcomeScreen)) {
    CloseMessagePanel(*g->welcomeScreen);
    return true;
  }
  if (Shown(g->panelRateBoxStart)) {
    g->CloseRateBoxStart();
    return true;
  }
  if (tag == "PanelQuit") {
    g->QuitCanceled();
    return true;
  }
  if (tag == "PanelStartOver") {
    g->NoConfirm();
    return true;
  }
  if (tag == "PanelThumbs") {
    g->BackFromMenuThumbs();
    return true;
  }
  if (tag == "PanelOptions" && !Shown(g->bookIntro) && !Shown(g->downloadDialog)) {
    g->BackFromSettings();
    return true;
  }
  if (Shown(g->downloadDialog)) {
    g->DownloadNo();
    return true;
  }
  if (Shown(g->bookIntro)) {
    CloseMessagePanel(*g->bookIntro);
    return true;
  }
  return false;
}

}  // namespace glimmer
