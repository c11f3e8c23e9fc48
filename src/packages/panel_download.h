#pragma once

#include "platform/core/component.h"

namespace glimmer {

class PackageManager;

// The download panel's controller: opening the panel starts the package controller's download
// or load, closing it stops them and deletes or activates.
class PanelDownload : public Component {
 public:
  PackageManager* pManager = nullptr;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace glimmer
