#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"

namespace glimmer {

class GameManager;
class ShareSheet;

// Shares the game's store link and opens its store page.
class ShareAndRate : public Component {
 public:
  std::string subject = "GLIMMERDOWN";
  std::string id = "com.vantorel.glimmerdown";
  // The store's web address of an app's details page; the id is appended when the object starts.
  std::string body = "https://glimmerdown.example/store/apps/details?id=";
  std::unique_ptr<ShareSheet> ns;
  GameManager* gManager = nullptr;

  ShareAndRate();
  ~ShareAndRate() override;

  void OnTextSharingClick();
  void RateUs();
  // The store page the rate button opens.
  std::string StoreAddress() const;

 protected:
  void OnCreate() override;

 private:
  Routine ShareText();
  std::string storeWebAddress_;
};

}  // namespace glimmer
