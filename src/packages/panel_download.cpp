/*
 * Passes the panel's opening and closing on to pManager as Reset and Release.
 */
#include "packages/panel_download.h"

#include "packages/package_manager.h"

namespace glimmer {

void PanelDownload::OnEnable() {
  if (pManager) pManager->Reset();
}

void PanelDownload::OnDisable() {
  if (pManager) pManager->Release();
}

}  // namespace glimmer
